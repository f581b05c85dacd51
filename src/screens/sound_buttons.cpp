/*
 * Two button kinds that share one object on screen: the stop button turns into the toggle when
 * tapped, and the toggle then works from the global sound flag, which its tap handler changes and
 * its step handler applies.
 */
#include "screens/sound_buttons.h"

#include "game/game.h"
#include "game/saved_data.h"
#include "screens/button_look.h"

namespace pel {

namespace {

class SoundPlay : public GameInstance {
 public:
  void on_create() override {
    set_button_look(*this, "spr_soundPlay");
    G().sound = load_sound(rt());
  }
  // Every frame, so any other setting of the master volume in the room is overridden.
  void on_step() override {
    // A flag other than 0 or 1 leaves both the frame and the volume as they were.
    if (G().sound == 0) {
      image_index = 1;
      rt().sounds().set_master(0);
    } else if (G().sound == 1) {
      image_index = 0;
      rt().sounds().set_master(1);
    }
  }
  void on_tap_pressed() override {
    // Steps 0 to 1, and 1 to 2, which wraps to 0.
    G().sound += 1;
    if (G().sound == 2) G().sound = 0;
  }
};

class SoundStop : public GameInstance {
 public:
  void on_create() override {
    set_button_look(*this, "spr_soundStop", 0.2);
    rt().sounds().set_master(0);
    rt().sounds().stop("menu");
  }
  void on_tap_released() override {
    Runtime& r = rt();
    r.change_kind(*this, "soundPlay");
    r.sounds().play("menu", 10, true);
  }
};

}  // namespace

void register_sound_buttons(Runtime& rt) {
  rt.kinds().add<SoundPlay>("soundPlay");
  rt.kinds().add<SoundStop>("soundStop");
}

}  // namespace pel
