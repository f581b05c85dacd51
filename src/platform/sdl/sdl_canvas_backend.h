// The canvas backend on an SDL renderer. Everything is drawn as SDL geometry into render
// targets: the world into a port-sized target (room units seen through the view, turned by
// the view angle), composited onto a screen target of the letterbox's pixel size (the drawing
// surface's aspect), the GUI on top in 720x1280 units stretched over it, and the screen target
// onto the window between black bars.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sdl/draw_counter.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_text.h"
#include "runtime/canvas_backend.h"
#include "runtime/picture.h"

namespace pel {

class SdlCanvasBackend final : public CanvasBackend {
 public:
  // The renderer must support target textures and outlive the backend. A frame's texture is
  // made on its first draw and kept by the frame and the address of its pixels (a frame moved
  // as its bank grew is made again), so pictures must outlive the backend and not change once
  // drawn.
  explicit SdlCanvasBackend(SDL_Renderer* renderer);
  ~SdlCanvasBackend() override;
  SdlCanvasBackend(const SdlCanvasBackend&) = delete;
  SdlCanvasBackend& operator=(const SdlCanvasBackend&) = delete;

  void begin_frame(Color clear) override;
  void begin_world(const View& view) override;
  void begin_gui() override;
  void end_frame() override;
  // Called with each frame once it is a texture, for its owner to free the pixels (the window's
  // pictures then live once, on the GPU side). A frame let go keeps its texture.
  using Uploaded = std::function<void(const Picture& picture, int frame)>;
  void on_uploaded(Uploaded uploaded) { uploaded_ = std::move(uploaded); }
  // Called straight after each frame is shown (a start-up benchmark times the first).
  void on_presented(std::function<void()> presented) { presented_hook_ = std::move(presented); }

  void picture(const Picture& pic, int frame, float x, float y, float xscale, float yscale,
               float angle, Color color, float alpha, BlendMode blend) override;
  void picture_part(const Picture& pic, int frame, int left, int top, int w, int h, float x,
                    float y, float xscale, float yscale, Color color, float alpha,
                    BlendMode blend) override;
  void triangles(const Picture* pic, int frame, const DrawVertex* vertices, int count,
                 BlendMode blend) override;
  void quads(const Picture& pic, int frame, const DrawVertex* vertices, int count,
             BlendMode blend) override;
  void text(FontId font, std::string_view text, float x, float y, HAlign halign, VAlign valign,
            Color color, float alpha, BlendMode blend) override;
  void text_size(FontId font, std::string_view text, float* w, float* h) override;

  SurfaceId create_surface(int w, int h) override;
  void free_surface(SurfaceId id) override;
  void set_target(SurfaceId id) override;
  void clear_target(Color color, float alpha) override;
  void surface(SurfaceId id, float x, float y, float xscale, float yscale, float angle, Color color,
               float alpha, BlendMode blend) override;

  // Call between frames (after end_frame): the last finished frame at the drawing surface's
  // size (720x1280 unless the display fitting chose another).
  bool screenshot(const std::string& png_path) override;
  bool read_frame(Image* out);

  // Glyphs are rendered at the scaled size (by yscale, stretched by xscale / yscale), so
  // scaled text stays sharp.
  void text_scaled(FontId font, std::string_view text, float x, float y, float xscale, float yscale,
                   HAlign halign, VAlign valign, Color color, float alpha,
                   BlendMode blend) override;
  void capture_world(SurfaceId target) override;
  void world_triangles(const DrawVertex* vertices, int count, BlendMode blend) override;
  void set_surface_size(int w, int h) override;
  int surface_w() const { return surface_w_; }
  int surface_h() const { return surface_h_; }
  // Draw calls of the last whole frame, as the renderer batches them.
  int draws_last_frame() const { return draws_.last_frame(); }

 private:
  // Maps the units of the current target to its pixels.
  struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float scale = 1;  // pixels per unit, for sizing glyphs
    SDL_FPoint apply(float x, float y) const { return {a * x + b * y + tx, c * x + d * y + ty}; }
  };
  enum class Phase { kIdle, kWorld, kGui };
  struct Surface {
    TexturePtr texture;
    int w = 0;
    int h = 0;
  };

  SDL_Texture* picture_texture(const Picture& pic, int frame);
  // (x, y) with the corner offsets (dx, dy) scaled and turned, in target units.
  void quad(SDL_Texture* texture, float x, float y, const float corners[8], float u0, float v0,
            float u1, float v1, Color color, float alpha, BlendMode blend, bool snap = false);
  void use_phase_target();
  void composite_world();
  // Before any draw: the phase's target made live and bound, unless a surface is.
  void bind_for_drawing();
  void make_world_live();
  void make_screen_live();
  // The screen target fills the whole output, so showing it as one colour is a clear.
  bool screen_fills_output() const;
  // Draws a pixel in each blend a frame uses, off the frame's own targets, so the driver builds
  // their code (tens of milliseconds on a software GL) straight after a plain first frame rather
  // than in the first frame that draws.
  void warm_up();
  // The screen target onto the window; shown when `present`.
  void finish_frame(bool present);
  bool ensure_target(TexturePtr& tex, int w, int h);
  void set_blend(SDL_Texture* texture, BlendMode blend);
  // Triangles into the current target through the current transform: count vertices taken
  // three at a time, or, with indices, index_count indices into them.
  void geometry(SDL_Texture* texture, const DrawVertex* vertices, int count, BlendMode blend,
                const int* indices = nullptr, int index_count = 0);
  // Every target change, copy and clear goes through these, so the draw count sees them.
  void set_target(SDL_Texture* target);
  void copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect* to);
  void clear_target();
  // The glyph size of a font at a text scale, in pixels of the current target.
  int glyph_pixels(FontId font, float scale) const;
  void measure(FontId font, std::string_view text, float xscale, float yscale, float* w, float* h);

  SDL_Renderer* renderer_;
  SdlText text_;
  Letterbox box_;
  int out_w_ = 0;  // the output's size as the frame began
  int out_h_ = 0;
  TexturePtr screen_;
  TexturePtr world_;
  TexturePtr readback_;
  Transform gui_xf_;
  Transform world_xf_;
  Transform xf_;
  Phase phase_ = Phase::kIdle;
  bool world_pending_ = false;  // drawn this frame, not yet on the screen target
  bool frame_done_ = false;
  // The world and screen targets are made, cleared and bound at a frame's first draw into them
  // (bind_for_drawing); until then the screen is one colour: black, or the world's clear colour.
  Color screen_colour_ = kBlack;
  bool screen_live_ = false;
  bool world_begun_ = false;
  bool world_live_ = false;
  int world_w_ = 0;
  int world_h_ = 0;
  SDL_Texture* bound_ = nullptr;  // the renderer's target
  bool warmed_ = false;           // the frame's copies have been drawn once
  bool blend_warned_ = false;
  bool uploaded_this_frame_ = false;
  DrawCounter draws_;
  Color clear_ = kBlack;
  int surface_w_ = kScreenW;
  int surface_h_ = kScreenH;
  SurfaceId current_surface_ = kNoSurface;
  std::vector<Surface> surfaces_;
  struct FrameTexture {
    TexturePtr texture;
    const uint8_t* pixels = nullptr;  // those it was made from; null once they are let go
  };
  std::unordered_map<const Image*, FrameTexture> textures_;
  Uploaded uploaded_;
  std::function<void()> presented_hook_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> quad_indices_;  // 0 1 2 0 2 3, then the same 4 on, for as many quads as drawn
  std::vector<DrawVertex> clamped_;
};

}  // namespace pel
