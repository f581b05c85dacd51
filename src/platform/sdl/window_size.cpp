/*
 * Reads the window's real size from X11, where built in, and decides when SDL's differing size has
 * lasted too long.
 */
#include "platform/sdl/window_size.h"

#include <SDL_syswm.h>

namespace pel {

bool system_window_size(SDL_Window* window, int* w, int* h) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(PELMAXO_X11)
  SDL_SysWMinfo info;
  // SDL checks this version before filling the structure, so it must be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
  *w = attributes.width;
  *h = attributes.height;
  return *w > 0 && *h > 0;
#else
  (void)window;
  (void)w;
  (void)h;
  return false;
#endif
}

// The first mismatch only starts the timer, and a match resets it.
bool WindowSizeWatch::stale(int sdl_w, int sdl_h, int real_w, int real_h, double now_seconds) {
  if (sdl_w == real_w && sdl_h == real_h) {
    differing_ = false;
    return false;
  }
  if (!differing_) {
    differing_ = true;
    since_ = now_seconds;
    return false;
  }
  if (now_seconds - since_ < kGraceSeconds) return false;
  // Restarts the wait, so a mismatch that persists is reported once per grace period rather than
  // on each call.
  differing_ = false;
  return true;
}

}  // namespace pel
