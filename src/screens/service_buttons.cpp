/*
 * Three menu buttons that take their picture when created and pass a tap straight on to a service
 * action with the current game. They keep no state of their own.
 */
#include "screens/service_buttons.h"

#include "game/game.h"
#include "screens/button_look.h"
#include "services/service_actions.h"

namespace pel {

namespace {

class Leaderboard : public GameInstance {
 public:
  void on_create() override { set_button_look(*this, "spr_leaderboard"); }
  void on_tap_pressed() override { leaderboard_button(game()); }
};

class OTwitter : public GameInstance {
 public:
  void on_create() override { set_button_look(*this, "spr_oTwitter"); }
  void on_tap_pressed() override { share_button(game()); }
};

class OFB : public GameInstance {
 public:
  void on_create() override { set_button_look(*this, "spr_oFB"); }
  // This one acts when the tap is released, while the two above act as soon as it is pressed.
  void on_tap_released() override { rate_button(game()); }
};

}  // namespace

void register_service_buttons(Runtime& rt) {
  Kinds& k = rt.kinds();
  k.add<Leaderboard>("leaderboard");
  k.add<OTwitter>("oTwitter");
  k.add<OFB>("oFB");
}

}  // namespace pel
