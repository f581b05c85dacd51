#include "screens/room_buttons.h"

#include "effects/fade.h"
#include "game/game.h"
#include "game/saved_data.h"
#include "screens/button_look.h"

namespace pel {

namespace {

constexpr Color kFadeRed{255, 0, 0};

bool on_home(const Runtime& rt) {
  return rt.room_def().name == "home";
}

// Shrinks while pressed; back to its size when released or when the finger slides off.
class PressButton : public GameInstance {
 public:
  void on_tap_pressed() override {
    set_scale(pressed_scale_);
    pressed();
  }
  void on_tap_released() override { released(); }
  void on_pointer_leave() override { set_scale(rest_scale_); }

 protected:
  PressButton(double rest, double pressed) : rest_scale_(rest), pressed_scale_(pressed) {}
  virtual void pressed() {}
  virtual void released() = 0;
  void set_scale(double s) { image_xscale = image_yscale = s; }
  void rest() { set_scale(rest_scale_); }

 private:
  double rest_scale_;
  double pressed_scale_;
};

// Play on the home screen (through the red fade), continue at once anywhere else.
class SelectHD : public PressButton {
 public:
  SelectHD() : PressButton(0.7, 0.65) {}
  void on_create() override {
    set_button_look(*this, "spr_selectHD");
    rest();
    G().HD = 0;
    rt().sounds().set_master(0);
  }

 protected:
  // The sound toggle is kept only through this button.
  void pressed() override { save_sound(rt(), G().sound); }
  void released() override {
    G().score = 0;
    const int to = int(G().roomname);
    if (on_home(rt()))
      fadeToRoom(rt(), to, 30, kFadeRed);
    else
      rt().room_goto(to);
    G().HD = 1;
    rest();
    rt().sounds().play("button", 1, false);
  }
};

// The endless room from the home screen; back home from anywhere else.
class SelectSD : public PressButton {
 public:
  SelectSD() : PressButton(1, 0.9) {}
  void on_create() override { set_button_look(*this, on_home(rt()) ? "spr_selectSD" : "spr_home"); }

 protected:
  void released() override {
    G().score = 0;
    rt().room_goto(on_home(rt()) ? "game_play" : "home");
    rest();
    rt().sounds().play("button", 1, false);
  }
};

// On from a level-complete screen to the next room of the order.
class Object1081 : public GameInstance {
 public:
  void on_create() override { set_button_look(*this, "spr_object1081"); }
  void on_tap_released() override {
    G().score = 0;
    rt().room_goto_next();
  }
};

// A badge: it shows its picture and reacts to nothing (nothing arms its timer).
class RemoveAd : public GameInstance {
 public:
  RemoveAd() = default;
  void on_create() override {
    set_button_look(*this, picture_);
    pressed = 0;
  }
  void on_timer(int index) override {
    if (index == 0) pressed = 0;
  }
  int pressed = 0;

 protected:
  explicit RemoveAd(const char* picture) : picture_(picture) {}

 private:
  const char* picture_ = "spr_remove_ad";
};

// The menu button.
class RemoveAd11 : public RemoveAd {
 public:
  RemoveAd11() : RemoveAd("spr_remove_ad11") {}
  void on_tap_pressed() override { rt().room_goto("menuu"); }
};

// The gear: the settings over the home screen.
class SettingsButton : public PressButton {
 public:
  SettingsButton() : PressButton(1, 0.9) {}
  void on_create() override { set_button_look(*this, "spr_settings"); }

 protected:
  void released() override {
    rest();
    rt().sounds().play("button", 1, false);
    rt().create("settings_screen", 0, 0);
  }
};

}  // namespace

void register_room_buttons(Runtime& rt) {
  Kinds& k = rt.kinds();
  k.add<SelectHD>("selectHD");
  k.add<SelectSD>("selectSD");
  k.add<Object1081>("object1081");
  k.add<RemoveAd>("remove_ad");
  k.add<RemoveAd11>("remove_ad11");
  k.add<SettingsButton>("settings_button");
}

}  // namespace pel
