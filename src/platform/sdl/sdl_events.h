// Turns SDL events into the runtime's input events, in logical screen units. Game controllers
// become keys here, so the game needs nothing of its own for them: the left stick, the d-pad's
// left and right and the shoulders are the arrow keys (the two halves), the d-pad's up and down
// the up and down keys, A is Enter, B Backspace (back) and Start Escape.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_handles.h"
#include "runtime/input_event.h"
#include "runtime/types.h"

namespace pel {

// How far the left stick must lean, of its full travel, to hold the key of that side.
inline constexpr double kStickDeadZone = 0.35;

class SdlEventTranslator {
 public:
  // Appends what `event` means to `out` (nothing for events the game does not use).
  // window_w and window_h are the window's size in the units of its mouse coordinates.
  void translate(const SDL_Event& event, int window_w, int window_h, std::vector<InputEvent>& out);
  // Controllers plugged in (each is opened when SDL reports it, closed when it goes away).
  int controller_count() const { return int(pads_.size()); }
  // The drawing surface's size, whose letterbox the window's points are mapped through.
  void set_surface_size(int w, int h) {
    surface_w_ = w;
    surface_h_ = h;
  }

 private:
  // Touch fingers get small ids 1.. while held, so the game sees the same id down to up.
  struct HeldFinger {
    int64_t touch = 0;
    int64_t finger = 0;
    int id = 0;
  };
  int finger_id(int64_t touch, int64_t finger) const;
  int hold_finger(int64_t touch, int64_t finger);

  // A key goes down when its first holder takes it and up when its last one lets go: the
  // keyboard and any number of pad inputs (a button, or the stick leaning to a side) may hold
  // the same key at once.
  struct PadHold {
    SDL_JoystickID pad = 0;
    int input = 0;
    Key key = Key::kNone;
  };
  bool holds(Key key) const;
  void set_keyboard(Key key, bool down, std::vector<InputEvent>& out);
  void set_pad(SDL_JoystickID pad, int input, Key key, bool down, std::vector<InputEvent>& out);
  void release_pad(SDL_JoystickID pad, std::vector<InputEvent>& out);
  void plug(int device_index);

  std::vector<HeldFinger> held_;
  bool keyboard_[int(Key::kCount)] = {};
  std::vector<PadHold> pad_holds_;
  std::vector<ControllerPtr> pads_;
  bool mouse_down_ = false;
  int surface_w_ = kScreenW;
  int surface_h_ = kScreenH;
};

}  // namespace pel
