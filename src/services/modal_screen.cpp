#include "services/modal_screen.h"

namespace pel {

namespace {
// In front of everything the game draws in screen space.
constexpr int kModalDepth = -100000;
}  // namespace

void ModalScreen::on_create() {
  modal = true;
  persistent = true;
  depth = kModalDepth;
  if (holds_sound()) rt().sounds().pause_all();
}

void ModalScreen::on_room_start() {
  // The room under the screen has started its music: it waits with the rest.
  if (holds_sound()) rt().sounds().pause_all();
}

void ModalScreen::on_step() {
  ++shown_frames_;
  // The press of a tap that opened the screen is not this screen's: its release is ignored.
  for (const Input::Tap& tap : rt().input().taps()) {
    if (tap.pressed) {
      pressed_here_ = true;
    } else if (pressed_here_) {
      pressed_here_ = false;
      on_screen_tap(tap.x, tap.y);
      if (!alive()) return;
    }
  }
}

void ModalScreen::on_key_pressed(Key key) {
  if (key == Key::kBackspace || key == Key::kEscape || key == Key::kEnter) on_back();
}

void ModalScreen::close() {
  if (!alive()) return;
  rt().destroy(*this);
  if (holds_sound()) rt().sounds().resume_all();
}

}  // namespace pel
