// Turns SDL events into the runtime's input events, in logical screen units.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "runtime/input_event.h"
#include "runtime/types.h"

namespace pel {

class SdlEventTranslator {
 public:
  // Appends what `event` means to `out` (nothing for events the game does not use).
  // window_w and window_h are the window's size in the units of its mouse coordinates.
  void translate(const SDL_Event& event, int window_w, int window_h, std::vector<InputEvent>& out);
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

  std::vector<HeldFinger> held_;
  bool mouse_down_ = false;
  int surface_w_ = kScreenW;
  int surface_h_ = kScreenH;
};

}  // namespace pel
