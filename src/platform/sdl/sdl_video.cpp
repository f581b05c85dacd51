#include "platform/sdl/sdl_video.h"

#include <cstdio>
#include <vector>

#include "platform/sdl/letterbox.h"

namespace pel {

struct SdlVideo::Parts {
  std::unique_ptr<SdlSubsystem> video;
  std::unique_ptr<SdlSubsystem> pads;
  WindowPtr window;
  RendererPtr renderer;
};

namespace {
std::string sdl_failure(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}
}  // namespace

SdlVideo::SdlVideo(Parts parts)
    : video_(std::move(parts.video)),
      pads_(std::move(parts.pads)),
      window_(std::move(parts.window)),
      renderer_(std::move(parts.renderer)),
      canvas_(std::make_unique<SdlCanvasBackend>(renderer_.get())) {
  SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_.get(), &windowed_.w, &windowed_.h);
}

// Members go in reverse order: the canvas frees its textures while the renderer still lives, and
// the video subsystem stops last.
SdlVideo::~SdlVideo() = default;

std::unique_ptr<SdlVideo> SdlVideo::open_window(int w, int h, bool fullscreen, std::string* error,
                                                const std::optional<WindowRect>& place) {
  // An earlier offscreen run in this process must not keep the game off the display.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  uint32_t window_flags = SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#ifdef __EMSCRIPTEN__
  // A phone's page is three or so device pixels a CSS pixel: the canvas gets them all, and
  // the game draws sharp at the screen's own resolution. Events stay in CSS pixels, the
  // window's size, which the letterbox maps as before.
  window_flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  WindowRect rect{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), w, h};
  if (place) rect = *place;
  return open(rect, place.has_value(), window_flags,
              SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, true, true, error);
}

std::unique_ptr<SdlVideo> SdlVideo::open_offscreen(std::string* error, int w, int h) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  auto video = open({int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), w, h}, false,
                    SDL_WINDOW_HIDDEN, SDL_RENDERER_ACCELERATED, false, false, error);
  // Nobody sees this window: its frames are there to be read back.
  if (video) video->canvas().keep_frames(true);
  return video;
}

std::unique_ptr<SdlVideo> SdlVideo::open(WindowRect rect, bool remembered, uint32_t window_flags,
                                         uint32_t renderer_flags, bool allow_software, bool pads,
                                         std::string* error) {
  auto fail = [error](const char* what) {
    if (error) *error = sdl_failure(what);
    return nullptr;
  };
  Parts parts;
  parts.video = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO);
  if (!parts.video->ok()) return fail("cannot start SDL video");
  if (pads) {
    // Plugged pads arrive as added devices on the first poll, later ones when plugged in.
    parts.pads = std::make_unique<SdlSubsystem>(SDL_INIT_GAMECONTROLLER);
    if (!parts.pads->ok())
      std::fprintf(stderr, "pelmaxo: no game controllers (%s); the keyboard and touch still play\n",
                   SDL_GetError());
  }

  if (remembered) {
    std::vector<WindowRect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect b;
      if (SDL_GetDisplayUsableBounds(i, &b) == 0 || SDL_GetDisplayBounds(i, &b) == 0)
        displays.push_back({b.x, b.y, b.w, b.h});
    }
    rect = clamp_to_displays(rect, displays, kMinWindowW, kMinWindowH);
  } else if (rect.w <= 0 || rect.h <= 0) {
    SDL_Rect usable{0, 0, kScreenW, kScreenH};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    WindowSize size = fit_window_size(usable.w, usable.h);
    rect.w = size.w;
    rect.h = size.h;
  }
  // The renderer draws in order and never tests depth or stencil. Without those buffers the
  // window is a window-sized buffer lighter, and a software driver keeps its fast span paths.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  parts.window.reset(SDL_CreateWindow("Pelmaxo", rect.x, rect.y, rect.w, rect.h, window_flags));
  if (!parts.window) return fail("cannot open the window");
  SDL_SetWindowMinimumSize(parts.window.get(), kMinWindowW, kMinWindowH);

  // Our strips, custom blend modes and rotated copies need a real GPU-style renderer.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Naming a driver turns SDL's batching off unless asked for: without it every picture is a
  // draw call of its own (about two thousand a frame in a busy room).
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  const uint32_t targets = SDL_RENDERER_TARGETTEXTURE;
  parts.renderer.reset(SDL_CreateRenderer(parts.window.get(), -1, renderer_flags | targets));
  if (!parts.renderer && allow_software) {
    std::fprintf(stderr,
                 "pelmaxo: no accelerated renderer (%s); using SDL's software renderer, which "
                 "draws some effects wrongly\n",
                 SDL_GetError());
    parts.renderer.reset(SDL_CreateRenderer(parts.window.get(), -1, targets));
  }
  if (!parts.renderer) return fail("cannot create a renderer");
  return std::make_unique<SdlVideo>(std::move(parts));
}

void SdlVideo::note_place() {
  if (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_.get(), &windowed_.w, &windowed_.h);
}

WindowState SdlVideo::state() const {
  const uint32_t flags = SDL_GetWindowFlags(window_.get());
  WindowState s{windowed_, (flags & SDL_WINDOW_FULLSCREEN) != 0};
  if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED))) {
    SDL_GetWindowPosition(window_.get(), &s.rect.x, &s.rect.y);
    SDL_GetWindowSize(window_.get(), &s.rect.w, &s.rect.h);
  }
  return s;
}

void SdlVideo::poll_events(std::vector<InputEvent>& out) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  events_.set_surface_size(canvas_->surface_w(), canvas_->surface_h());
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    size_t before = out.size();
    events_.translate(event, w, h, out);
    for (size_t i = before; i < out.size(); ++i)
      if (out[i].type == InputEvent::Type::kKeyDown && out[i].key == Key::kF11) toggle_fullscreen();
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      SDL_GetWindowSize(window_.get(), &w, &h);
    // Going fullscreen resizes the window first: its place is noted only while windowed.
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          event.window.event == SDL_WINDOWEVENT_MOVED))
      note_place();
  }
  settle_window_size();
}

void SdlVideo::settle_window_size() {
  int real_w = 0, real_h = 0, w = 0, h = 0;
  if (!system_window_size(window_.get(), &real_w, &real_h)) return;
  SDL_GetWindowSize(window_.get(), &w, &h);
  // SDL's ticks are milliseconds and the watch counts in seconds.
  if (!size_watch_.stale(w, h, real_w, real_h, double(SDL_GetTicks64()) / 1000.0)) return;
  // Fullscreen is left first, since SDL sizes a fullscreen window by the display and not by the
  // size set below.
  if (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN)
    SDL_SetWindowFullscreen(window_.get(), 0);
  SDL_SetWindowSize(window_.get(), real_w, real_h);
}

void SdlVideo::pixel_size(int* w, int* h) const {
  *w = 0;
  *h = 0;
  // Falls back to the window's size when the renderer reports none; on a high-density display that
  // can be smaller than the pixel count.
  if (SDL_GetRendererOutputSize(renderer_.get(), w, h) != 0 || *w <= 0 || *h <= 0)
    SDL_GetWindowSize(window_.get(), w, h);
}

double SdlVideo::refresh_rate() const {
  int display = SDL_GetWindowDisplayIndex(window_.get());
  SDL_DisplayMode mode;
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
    return 60;
  return mode.refresh_rate;
}

void SdlVideo::toggle_fullscreen() {
  set_fullscreen((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
}

void SdlVideo::set_fullscreen(bool on) {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (on && !full) note_place();  // the place to come back to
  SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace pel
