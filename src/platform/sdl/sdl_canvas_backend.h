// The canvas backend on an SDL renderer. Everything is drawn as SDL geometry. A frame's draws
// are listed first and sent at its end, so the frame knows whether anything samples the world
// image before a pixel is drawn. When nothing does, the world (room units seen through the
// view, turned by the view angle on the CPU, cut to the port) and the GUI (720x1280 units
// stretched over the letterbox) go straight into the window through the letterbox's viewport:
// one clear, no copy. When a lens or a capture samples the world, the world goes into one
// port-sized target, copied once into the window, and the GUI draws over that.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sdl/draw_counter.h"
#include "platform/sdl/gl_direct.h"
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
  // Makes the frame's texture now, as its first draw would.
  void prepare(const Picture& pic, int frame) override { picture_texture(pic, frame); }
  // Keeps each finished frame's pixels for read_frame and screenshot (the window reads nothing
  // back).
  void keep_frames(bool keep) { keep_frames_ = keep; }
  // Whether the last finished frame went through the world target (something sampled it).
  bool last_frame_used_world_target() const { return last_used_target_; }
  // Whether the last finished frame's lenses sampled a copy of part of the window instead.
  bool last_frame_copied_lens() const { return lens_copied_; }
  // Off: a frame whose lenses sample the world draws it through the world target, as a
  // renderer that cannot copy from the window does (for tests that compare the two).
  void allow_lens_copies(bool allow) { lens_allowed_ = allow; }
  bool copies_from_window() const { return gl_.copies_from_window(); }
  int surface_w() const { return surface_w_; }
  int surface_h() const { return surface_h_; }
  // Draw calls of the last whole frame, as the renderer batches them.
  int draws_last_frame() const { return draws_.last_frame(); }
  // Clears of the last whole frame, of the window and of targets.
  int clears_last_frame() const { return draws_.last_clears(); }
  // Pictures' frames that have a texture now.
  int picture_textures() const;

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

  // Where a listed command draws: the world (view 0), the GUI, a surface, or the window itself
  // outside a frame.
  enum class Dest : uint8_t { kWindow, kWorld, kGui, kSurface };
  struct Command {
    enum class Kind : uint8_t { kDraw, kClear, kCapture, kGuiBegins } kind = Kind::kDraw;
    Dest dest = Dest::kWindow;
    bool samples_world = false;  // textured with the world image
    BlendMode blend = BlendMode::kNormal;
    SDL_Texture* target = nullptr;   // the surface drawn into, cleared or captured into
    SDL_Texture* texture = nullptr;  // the texture sampled
    int first = 0;                   // into commands' vertices
    int count = 0;
    int indices = 0;  // 0: a triangle list; else that many of the quad indices
    SDL_Color colour{};
    bool opaque = false;  // an opaque picture drawn whole: it replaces what is under it
  };
  // How the window is bound: whole, through the letterbox, or through the world's port.
  enum class WindowClip : uint8_t { kNone, kWhole, kBox, kPort };

  SDL_Texture* picture_texture(const Picture& pic, int frame);
  // (x, y) with the corner offsets (dx, dy) scaled and turned, in target units.
  void quad(SDL_Texture* texture, float x, float y, const float corners[8], float u0, float v0,
            float u1, float v1, Color color, float alpha, BlendMode blend, bool snap = false);
  void use_phase_target();
  // Draws a pixel in each blend a frame uses, off the window, so the driver builds their code
  // (tens of milliseconds on a software GL) straight after a plain first frame rather than in
  // the first frame that draws.
  void warm_up();
  // Sends the listed frame and shows it when `present`.
  void finish_frame(bool present);
  bool ensure_target(TexturePtr& tex, int w, int h);
  void set_blend(SDL_Texture* texture, BlendMode blend);
  // Room for n vertices of the next command: in the frame's list, or scratch outside a frame.
  SDL_Vertex* next_vertices(int n);
  // Lists (or, outside a frame, draws) the vertices next_vertices gave.
  void submit(SDL_Texture* texture, int count, int indices, BlendMode blend, bool world = false);
  void submit(Command c);
  void run(const Command& c, const SDL_Vertex* vertices);
  void draw(const Command& c, SDL_Texture* texture, const SDL_Vertex* vertices);
  // The frame's commands sent in order; `direct`: the world and GUI into the window.
  void replay(bool direct);
  // When the listed world begins with opaque rectangles that cover every pixel the world shows
  // in the window, so no clear need go under them: the index of the command after the last of
  // them; else 0.
  size_t opaque_cover_end() const;
  // A texture's filter for the next draw; the filter changes between batches only.
  void set_scale_mode(SDL_Texture* texture, SDL_ScaleMode mode);
  // The last frame's world drawn again into the world target, for a capture between frames.
  void redraw_world();
  // Binds where a command draws; in the window, the letterbox's viewport and the port's clip.
  void bind(Dest dest, SDL_Texture* surface);
  void bind_window(WindowClip clip);
  // The world target cleared to the frame's colour on its first use in a frame.
  void make_world_live();
  void copy_world_to_window();
  // Whether this frame's lenses can sample a copy of only the window's part of the world they
  // show; if so, readies the texture for it and where it comes from.
  bool plan_lens_copy();
  void copy_lens();
  // A lens draw sampling that copy: its world-image coordinates made the copy's.
  void draw_lens(const Command& c, const SDL_Vertex* vertices);
  void fill(const SDL_Rect& rect, SDL_Color colour);
  // Makes sure the shared quad indices cover n indices.
  void grow_quad_indices(size_t n);
  // Reads the window's letterbox back as the surface-sized frame (before it is presented).
  bool keep_frame();
  void read_window(Image* out);
  // Triangles into the current target through the current transform: count vertices taken
  // three at a time, or, with indices, index_count of the quad indices into them.
  void geometry(SDL_Texture* texture, const DrawVertex* vertices, int count, BlendMode blend,
                int index_count = 0, bool world = false);
  // Every target change, copy and clear goes through these, so the draw count sees them.
  void set_target(SDL_Texture* target);
  void copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect* to);
  void clear_target();
  // The glyph size of a font at a text scale, in pixels of the current target.
  int glyph_pixels(FontId font, float scale) const;
  void measure(FontId font, std::string_view text, float xscale, float yscale, float* w, float* h);

  SDL_Renderer* renderer_;
  SdlText text_;
  GlDirect gl_;
  Letterbox box_;
  int out_w_ = 0;  // the output's size as the frame began
  int out_h_ = 0;
  TexturePtr world_;
  TexturePtr readback_;
  Transform gui_xf_;
  Transform world_xf_;
  Transform xf_;
  Phase phase_ = Phase::kIdle;
  bool frame_done_ = false;
  bool recording_ = false;      // between begin_frame and end_frame
  bool samples_world_ = false;  // something in this frame's list samples the world image
  bool last_used_target_ = false;
  bool world_begun_ = false;
  bool world_live_ = false;  // the world target holds this frame's clear, during a replay
  // The copy lenses sample, grown to the largest part a frame's lenses have shown: its size
  // (while it is made) and, in world pixels, the top left of the part it holds this frame.
  TexturePtr lens_;
  int lens_w_ = 0, lens_h_ = 0, lens_x_ = 0, lens_y_ = 0;
  bool lens_allowed_ = true;
  bool lens_copy_ = false;    // this frame's lenses sample lens_
  bool lens_copied_ = false;  // and the copy was made
  std::vector<SDL_Vertex> lens_vertices_;
  int world_idle_ = 0, lens_idle_ = 0;  // frames since each was last used
  int world_w_ = 0;
  int world_h_ = 0;
  SDL_Texture* bound_ = nullptr;  // the renderer's target
  WindowClip window_clip_ = WindowClip::kNone;
  bool warmed_ = false;
  bool blend_warned_ = false;
  bool uploaded_this_frame_ = false;
  uint64_t frame_number_ = 0;  // frames presented
  bool keep_frames_ = false;
  // The next submitted draw is an opaque picture at full alpha in the normal blend: drawn
  // without blending, which gives the same pixels and spares a software GL reading the target.
  bool opaque_next_ = false;
  bool last_opaque_ = false;  // of the frame picture_texture returned last
  Image kept_;                // the last finished frame, when frames are kept
  bool kept_ok_ = false;
  std::vector<Command> commands_;
  std::vector<SDL_Vertex> listed_;  // the commands' vertices
  // Textures let go while listed commands may still draw them: freed when the next frame begins.
  std::vector<TexturePtr> retired_;
  DrawCounter draws_;
  Color clear_ = kBlack;
  int surface_w_ = kScreenW;
  int surface_h_ = kScreenH;
  SurfaceId current_surface_ = kNoSurface;
  std::vector<Surface> surfaces_;
  struct FrameTexture {
    TexturePtr texture;
    const void* pixels = nullptr;  // the key of those it was made from; null once they went
    bool opaque = false;           // every texel's alpha is full
    uint64_t used = 0;             // the last frame that drew it
    bool let_go = false;           // idle, and made again from the pixels when drawn next
  };
  // Lets go of the small textures no frame drew for a while whose pixels are still there to make
  // them again (a countdown's hundreds of frames, each drawn once in a while).
  void let_go_idle_textures();
  std::unordered_map<const Image*, FrameTexture> textures_;
  Uploaded uploaded_;
  std::function<void()> presented_hook_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> quad_indices_;  // 0 1 2 0 2 3, then the same 4 on, for as many quads as drawn
};

}  // namespace pel
