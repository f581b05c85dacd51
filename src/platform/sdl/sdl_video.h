// The game's window: SDL video, a window, its renderer, the canvas backend drawing into it
// and the input events it receives.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_canvas_backend.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/window_size.h"
#include "platform/sdl/window_state.h"
#include "runtime/input_event.h"
#include "runtime/types.h"

namespace pel {

// The smallest window, an eighth of the room each way.
inline constexpr int kMinWindowW = kScreenW / 8, kMinWindowH = kScreenH / 8;

class SdlVideo {
  struct Parts;  // only the open functions can make one

 public:
  // A resizable window titled "Pelmaxo" with a vsynced renderer (OpenGL preferred). With w and
  // h 0 the window is the largest 9:16 size that fits the display. With `place` (a remembered
  // one) the window opens there instead, moved and shrunk to fit the displays present. Null,
  // with *error set, when there is no display or renderer.
  static std::unique_ptr<SdlVideo> open_window(int w, int h, bool fullscreen, std::string* error,
                                               const std::optional<WindowRect>& place = {});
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
  // Where the window is now: its place when not fullscreen (the last one it had before going
  // fullscreen, when it is), and whether it is fullscreen.
  WindowState state() const;
  void set_fullscreen(bool on);

 private:
  static std::unique_ptr<SdlVideo> open(WindowRect rect, bool remembered, uint32_t window_flags,
                                        uint32_t renderer_flags, bool allow_software, bool pads,
                                        std::string* error);
  // Notes the window's place while it is not fullscreen.
  void note_place();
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
  WindowRect windowed_;
};

}  // namespace pel
