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
  opened_in_frame_ = rt().frame();
  if (holds_sound()) rt().sounds().pause_all();
}

void ModalScreen::on_room_start() {
  // The room under the screen has started its music: it waits with the rest.
  if (holds_sound()) rt().sounds().pause_all();
}

void ModalScreen::on_step() {
  ++shown_frames_;
  // A press in the frame that opened the screen (the button's own press) is not this
  // screen's, so its release does not close it at once.
  for (const Input::Tap& tap : rt().input().taps()) {
    if (tap.pressed) {
      if (rt().frame() == opened_in_frame_) continue;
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
