// The game's window: SDL video, a window, its renderer, the canvas backend drawing into it
// and the input events it receives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_canvas_backend.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/window_size.h"
#include "runtime/input_event.h"
#include "runtime/types.h"

namespace pel {

class SdlVideo {
  struct Parts;  // only the open functions can make one

 public:
  // A resizable window titled "Pelmaxo" with a vsynced renderer (OpenGL preferred). With w and
  // h 0 the window is the largest 9:16 size that fits the display. Null, with *error set,
  // when there is no display or renderer.
  static std::unique_ptr<SdlVideo> open_window(int w, int h, bool fullscreen, std::string* error);
  // A hidden window on SDL's offscreen driver with the OpenGL renderer, for screenshots
  // without a display. Null, with *error set, when it cannot open.
  static std::unique_ptr<SdlVideo> open_offscreen(std::string* error, int w = kScreenW,
                                                  int h = kScreenH);

  explicit SdlVideo(Parts parts);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // Appends the input that arrived since the last call, in logical units. F11 also toggles
  // fullscreen here, and SDL's size of the window is checked against the window system's.
  void poll_events(std::vector<InputEvent>& out);
  // The window's size in device pixels: what the display fitting measures on a desktop.
  void pixel_size(int* w, int* h) const;
  // The display's refresh rate in Hz, 60 when the display does not say.
  double refresh_rate() const;
  SdlCanvasBackend& canvas() { return *canvas_; }
  SDL_Window* window() const { return window_.get(); }
  void toggle_fullscreen();

 private:
  static std::unique_ptr<SdlVideo> open(int w, int h, uint32_t window_flags,
                                        uint32_t renderer_flags, bool allow_software, bool pads,
                                        std::string* error);
  // A toggle no window manager carried out leaves SDL at the display's size while the window
  // kept its own: past the grace period SDL is put back to the size the window really has.
  void settle_window_size();

  std::unique_ptr<SdlSubsystem> video_;
  // Before events_, which holds the open controllers: they close before the subsystem quits.
  std::unique_ptr<SdlSubsystem> pads_;
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<SdlCanvasBackend> canvas_;
  SdlEventTranslator events_;
  WindowSizeWatch size_watch_;
};

}  // namespace pel
