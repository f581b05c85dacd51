/*
 * Turns one SDL event at a time into zero or more InputEvents appended to the caller's list.
 * Keyboard and controller input is mapped to a Key, then goes through set_keyboard or set_pad,
 * which compare holds() before and after the change and emit an event only when the combined state
 * flips. Mouse and touch points are mapped through a letterbox worked out again on each call; the
 * mouse reports as finger 0, touches as 1 and up. Held keys, fingers and the mouse button are
 * remembered between calls, so events must arrive in the order SDL queued them.
 */
#include "platform/sdl/sdl_events.h"

#include <algorithm>

#include "platform/sdl/letterbox.h"

namespace pel {

namespace {

// Matches keycodes, which follow the keyboard layout, not physical key positions. A kNone result
// makes translate drop the event.
Key key_of(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LEFT:
      return Key::kLeft;
    case SDLK_RIGHT:
      return Key::kRight;
    case SDLK_UP:
      return Key::kUp;
    case SDLK_DOWN:
      return Key::kDown;
    case SDLK_BACKSPACE:
      return Key::kBackspace;
    case SDLK_SPACE:
      return Key::kSpace;
    case SDLK_ESCAPE:
      return Key::kEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::kEnter;
    case SDLK_r:
      return Key::kR;
    case SDLK_q:
      return Key::kQ;
    case SDLK_n:
      return Key::kN;
    case SDLK_i:
      return Key::kI;
    case SDLK_o:
      return Key::kO;
    case SDLK_p:
      return Key::kP;
    case SDLK_l:
      return Key::kL;
    case SDLK_s:
      return Key::kS;
    case SDLK_v:
      return Key::kV;
    case SDLK_f:
      return Key::kF;
    case SDLK_F11:
      return Key::kF11;
    default:
      return Key::kNone;
  }
}

// A pad's stick sides count as inputs of their own, past the buttons' numbers.
constexpr int kStickLeft = SDL_CONTROLLER_BUTTON_MAX;
constexpr int kStickRight = SDL_CONTROLLER_BUTTON_MAX + 1;

// Two buttons may share a Key because set_pad records the button number too: with d-pad left and
// the left shoulder both down, kLeft goes up only when the second is released.
Key pad_key_of(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Key::kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Key::kRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::kUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::kDown;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::kEnter;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::kBackspace;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::kEscape;
    default:
      return Key::kNone;
  }
}

InputEvent key_event(Key key, bool down) {
  InputEvent e;
  e.type = down ? InputEvent::Type::kKeyDown : InputEvent::Type::kKeyUp;
  e.key = key;
  return e;
}

InputEvent at(InputEvent::Type type, int finger, Vec2 p) {
  InputEvent e;
  e.type = type;
  e.finger = finger;
  e.x = p.x;
  e.y = p.y;
  return e;
}

}  // namespace

// Compares touch device and finger together, as a finger number alone need not be unique across
// devices. 0 means not held, which works because hold_finger starts at 1.
int SdlEventTranslator::finger_id(int64_t touch, int64_t finger) const {
  for (const HeldFinger& h : held_)
    if (h.touch == touch && h.finger == finger) return h.id;
  return 0;
}

int SdlEventTranslator::hold_finger(int64_t touch, int64_t finger) {
  if (int id = finger_id(touch, finger)) return id;
  int id = 1;
  // Takes the smallest free id: with 1 and 3 held, a new finger gets 2.
  while (std::any_of(held_.begin(), held_.end(), [id](const HeldFinger& h) { return h.id == id; }))
    ++id;
  held_.push_back({touch, finger, id});
  return id;
}

// The key must be below Key::kCount, since it indexes keyboard_ directly.
bool SdlEventTranslator::holds(Key key) const {
  return keyboard_[int(key)] || std::any_of(pad_holds_.begin(), pad_holds_.end(),
                                            [key](const PadHold& h) { return h.key == key; });
}

void SdlEventTranslator::set_keyboard(Key key, bool down, std::vector<InputEvent>& out) {
  // Read before the write, so the two states can be compared. If a pad already holds kLeft,
  // pressing the left arrow leaves holds() true and nothing is emitted.
  const bool was = holds(key);
  keyboard_[int(key)] = down;
  if (holds(key) != was) out.push_back(key_event(key, !was));
}

void SdlEventTranslator::set_pad(SDL_JoystickID pad, int input, Key key, bool down,
                                 std::vector<InputEvent>& out) {
  const bool was = holds(key);
  auto same = [&](const PadHold& h) { return h.pad == pad && h.input == input; };
  // A leaning stick reports motion again and again; this check keeps one entry per pad and input,
  // so the list does not grow with each report.
  const bool had = std::any_of(pad_holds_.begin(), pad_holds_.end(), same);
  if (down && !had) pad_holds_.push_back({pad, input, key});
  if (!down) std::erase_if(pad_holds_, same);
  if (holds(key) != was) out.push_back(key_event(key, !was));
}

void SdlEventTranslator::release_pad(SDL_JoystickID pad, std::vector<InputEvent>& out) {
  // Copied first, because set_pad erases from pad_holds_ and would invalidate a loop running over
  // it.
  std::vector<PadHold> held;
  for (const PadHold& h : pad_holds_)
    if (h.pad == pad) held.push_back(h);
  // Going through set_pad means a key the keyboard or another pad still holds gets no key-up here.
  for (const PadHold& h : held) set_pad(h.pad, h.input, h.key, false, out);
}

void SdlEventTranslator::plug(int device_index) {
  ControllerPtr pad(SDL_GameControllerOpen(device_index));
  if (!pad) return;
  // SDL reports pads already plugged in at start-up as added too; opening one twice only
  // raises its count.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.get()));
  // On a match the early return destroys the new handle, whose close undoes the extra open.
  for (const ControllerPtr& open : pads_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open.get())) == id) return;
  pads_.push_back(std::move(pad));
}

void SdlEventTranslator::translate(const SDL_Event& event, int window_w, int window_h,
                                   std::vector<InputEvent>& out) {
  Letterbox box = fit_letterbox(window_w, window_h, surface_w_, surface_h_);
  switch (event.type) {
    case SDL_QUIT: {
      InputEvent e;
      e.type = InputEvent::Type::kQuit;
      out.push_back(e);
      break;
    }
    case SDL_WINDOWEVENT: {
      const uint8_t what = event.window.event;
      if (what != SDL_WINDOWEVENT_FOCUS_LOST && what != SDL_WINDOWEVENT_FOCUS_GAINED) break;
      InputEvent e;
      e.type = what == SDL_WINDOWEVENT_FOCUS_LOST ? InputEvent::Type::kFocusLost
                                                  : InputEvent::Type::kFocusGained;
      out.push_back(e);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) break;
      Key key = key_of(event.key.keysym.sym);
      if (key == Key::kNone) break;
      set_keyboard(key, event.type == SDL_KEYDOWN, out);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index, while for a removed one it is the instance
      // id; the two must not be mixed.
      plug(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      // A pad pulled out mid-press sends no button releases: let go of all it held.
      const SDL_JoystickID id = event.cdevice.which;
      release_pad(id, out);
      // Erasing the handle also closes the controller.
      std::erase_if(pads_, [id](const ControllerPtr& p) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.get())) == id;
      });
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const Key key = pad_key_of(event.cbutton.button);
      if (key == Key::kNone) break;
      set_pad(event.cbutton.which, event.cbutton.button, key,
              event.type == SDL_CONTROLLERBUTTONDOWN, out);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) break;
      // The axis runs from -32768 to 32767, so lean goes from just past -1 to 1. With a dead zone
      // of 0.35, a value of 11469 holds the right side and 11468 does not.
      const double lean = event.caxis.value / 32767.0;
      const SDL_JoystickID pad = event.caxis.which;
      // A swing straight across lets go of the side it left before taking the other.
      if (lean <= -kStickDeadZone) {
        set_pad(pad, kStickRight, Key::kRight, false, out);
        set_pad(pad, kStickLeft, Key::kLeft, true, out);
      } else {
        set_pad(pad, kStickLeft, Key::kLeft, false, out);
        // This branch also covers the centre: at a lean of 0.1 both sides are released. Swinging
        // from 0.6 to -0.6 takes the other branch and gives kRight up, then kLeft down, if nothing
        // else holds them.
        set_pad(pad, kStickRight, Key::kRight, lean >= kStickDeadZone, out);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      // SDL can also report touches as mouse events under this id. The finger cases handle
      // touches, so letting these through would count a touch twice.
      if (b.which == SDL_TOUCH_MOUSEID) break;
      // The right button reports its press only; its release falls through to the left-button
      // check and is dropped.
      if (b.button == SDL_BUTTON_RIGHT && event.type == SDL_MOUSEBUTTONDOWN) {
        out.push_back(at(InputEvent::Type::kSecondaryDown, 0, window_to_logical(box, b.x, b.y)));
        break;
      }
      if (b.button != SDL_BUTTON_LEFT) break;
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (down == mouse_down_) break;  // a release without its press (e.g. began outside)
      mouse_down_ = down;
      out.push_back(at(down ? InputEvent::Type::kFingerDown : InputEvent::Type::kFingerUp, 0,
                       window_to_logical(box, b.x, b.y)));
      break;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID) break;
      // Motion is a drag of finger 0 while the left button is held, and a plain hover otherwise.
      out.push_back(at(mouse_down_ ? InputEvent::Type::kFingerMove : InputEvent::Type::kPointerMove,
                       0, window_to_logical(box, m.x, m.y)));
      break;
    }
    case SDL_MOUSEWHEEL: {
      const SDL_MouseWheelEvent& w = event.wheel;
      if (w.which == SDL_TOUCH_MOUSEID) break;
      // SDL negates the wheel values when the direction is flipped, so negating again gives one
      // sign convention. A purely horizontal scroll leaves y at 0 and is dropped.
      int y = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y;
      if (y == 0) break;
      InputEvent e = at(InputEvent::Type::kWheel, 0, window_to_logical(box, w.mouseX, w.mouseY));
      // One event is one step whatever its size: a y of 3 gives 1, and -2 gives -1.
      e.wheel = y > 0 ? 1 : -1;
      out.push_back(e);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const SDL_TouchFingerEvent& t = event.tfinger;
      // SDL gives touch positions as fractions of the window, so they are scaled to window units
      // first: 0.5 in a window 800 wide becomes 400.
      Vec2 p = window_to_logical(box, double(t.x) * window_w, double(t.y) * window_h);
      if (event.type == SDL_FINGERDOWN) {
        out.push_back(at(InputEvent::Type::kFingerDown, hold_finger(t.touchId, t.fingerId), p));
        break;
      }
      int id = finger_id(t.touchId, t.fingerId);
      if (id == 0) break;  // never seen going down
      if (event.type == SDL_FINGERMOTION) {
        out.push_back(at(InputEvent::Type::kFingerMove, id, p));
        break;
      }
      out.push_back(at(InputEvent::Type::kFingerUp, id, p));
      // The id is freed only after the up event has used it, and the next finger down may then get
      // it.
      std::erase_if(held_, [id](const HeldFinger& h) { return h.id == id; });
      break;
    }
    default:
      break;
  }
}

}  // namespace pel
