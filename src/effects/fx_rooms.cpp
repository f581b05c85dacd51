#include "effects/fx_rooms.h"

#include <string>

#include "effects/bolt_objects.h"
#include "effects/fx_pack.h"
#include "game/game.h"

namespace pel {

namespace {

// The showcases' captions and ways back: Backspace returns to `room0`, N goes to the other
// showcase; in the bolt showcase a press anywhere strikes a flash.
class FxShowcaseKeys : public GameInstance {
 public:
  void on_create() override { depth = -1000; }
  void on_key_pressed(Key key) override {
    if (key == Key::kBackspace) rt().room_goto("room0");
    if (key == Key::kN)
      rt().room_goto(rt().room_name() == kLensShowcase ? kBoltShowcase : kLensShowcase);
  }
  void on_global_pointer_pressed(double, double) override {
    if (rt().room_name() != kBoltShowcase) return;
    Instance* flash = rt().create("o_lightning_flash", 0, 0);
    flash->image_alpha = 0.6;
    flash->image_blend = {200, 210, 255};
  }
  void on_draw() override {}
  void on_draw_gui() override {
    Canvas& c = rt().canvas();
    c.set_font(FontId::kTitleSmall);
    c.set_halign(HAlign::kCenter);
    c.set_color(kWhite);
    c.set_alpha(0.8f);
    const bool lens = rt().room_name() == kLensShowcase;
    c.text(360, 24,
           lens ? "LENSES#click: shockwave   wheel: sides"
                : "BOLTS#click: flash   right click: metal#wheel: curl   P: sparks");
    c.text(360, 1200, "N: next showcase   BACKSPACE: back");
    c.set_alpha(1);
    c.set_halign(HAlign::kLeft);
  }
};

// In `room0`, F opens the showcase.
class FxDoor : public GameInstance {
 public:
  void on_key_pressed(Key key) override {
    if (key == Key::kF && developer_keys(game())) rt().room_goto(kLensShowcase);
  }
  void on_draw() override {}
};

}  // namespace

bool is_showcase_room(std::string_view room) {
  return room == kLensShowcase || room == kBoltShowcase;
}

bool developer_keys(const Game& game) {
  return game.dev || is_showcase_room(game.rt.room_name());
}

std::vector<Placement> effects_placements(std::string_view room) {
  if (room == "room0") return {{"fx_door", 0, 0}};
  if (room == kLensShowcase)
    return {{"fx", 360, 640},
            {"o_example", 360, 420},
            {"o_laserturret", 360, 980},
            {"o_magnifier", 360, 640},
            {"fx_showcase_keys", 0, 0}};
  if (room == kBoltShowcase)
    return {{"fx", 360, 640},
            {"p_metal", 140, 260},
            {"p_metal", 560, 420},
            {"p_metal", 200, 860},
            {"o_lightning_color", 40, 1240},
            {"o_lightning_flat", 680, 1240},
            {"o_lightning_textured", 360, 40},
            {"mouse", 360, 640},
            {"o_magnifier_path", 360, 640},
            {"fx_showcase_keys", 0, 0}};
  if (fx_bolts_for_room(std::string(room)).empty()) return {};
  // The path bolts rise from the home pair, the menu's empty right side or the foot of the
  // screen; the play rooms' bolts strike down from above the field.
  if (room == "home") return {{"fx", 360, 820}};
  if (room == "menuu") return {{"fx", 600, 720}};
  if (room.starts_with("game_play")) return {{"fx", 360, -16}};
  return {{"fx", 360, 1240}};
}

void register_fx_room_kinds(Runtime& rt) {
  rt.kinds().add<FxShowcaseKeys>("fx_showcase_keys");
  rt.kinds().add<FxDoor>("fx_door");
}

}  // namespace pel
