// The window's size as the window system has it. SDL takes a fullscreen toggle as done at once
// and reports the display's size from then on; without a window manager to carry the toggle
// out, the window keeps its own size, and a frame drawn at SDL's size shows only a corner of
// itself until the next resize.
#pragma once

#include <SDL.h>

namespace pel {

// The window's size in pixels from the window system itself; false where it cannot be asked
// (a system other than X11), and then SDL's own size is all there is.
bool system_window_size(SDL_Window* window, int* w, int* h);

// Decides when SDL's idea of the window's size has gone stale: a window manager answers a
// toggle or a resize within moments, so a difference that outlasts the grace period will not
// be put right by anyone else.
class WindowSizeWatch {
 public:
  static constexpr double kGraceSeconds = 0.5;
  // Called every frame with SDL's size, the system's and the time; true when SDL should be
  // told the system's size now.
  bool stale(int sdl_w, int sdl_h, int real_w, int real_h, double now_seconds);

 private:
  bool differing_ = false;
  double since_ = 0;
};

}  // namespace pel
