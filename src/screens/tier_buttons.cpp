#include "screens/tier_buttons.h"

#include "effects/fade.h"
#include "game/game.h"
#include "screens/button_look.h"

namespace pel {

namespace {

struct Tier {
  const char* kind;
  const char* picture;
  int shown_from;  // tier unlocked at which it shows itself; -1: always shown
  int room;        // the room's fixed index
};

constexpr Tier kTiers[] = {
    {"easyy", "spr_easyy", -1, 1},
    {"mid", "spr_mid", 1, 7},
    {"highh", "spr_highh", 2, 3},
    {"highh1", "spr_highh1", 3, 5},
};

class TierButton : public GameInstance {
 public:
  explicit TierButton(const Tier& tier) : tier_(tier) {}
  void on_create() override {
    if (tier_.shown_from < 0) {
      set_button_look(*this, tier_.picture, 0.6);
      G().score = 0;
      return;
    }
    set_button_look(*this, tier_.picture);
    // Read once: the tier rises only in the tier rooms, never while a menu is shown.
    visible = G().livello >= tier_.shown_from;
  }
  void on_tap_released() override {
    if (visible) fadeToRoom(rt(), tier_.room, 30, Color{255, 0, 0});
  }

 private:
  const Tier& tier_;
};

}  // namespace

int top_tier_room(double livello) {
  int room = 1;
  for (const Tier& t : kTiers)
    if (livello >= t.shown_from) room = t.room;
  return room;
}

void register_tier_buttons(Runtime& rt) {
  for (const Tier& t : kTiers)
    rt.kinds().add(t.kind, {}, [&t] { return std::make_unique<TierButton>(t); });
}

}  // namespace pel
