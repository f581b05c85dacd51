// The drawing interface handlers use. It keeps the drawing state between handlers (a handler
// that switches to additive blending and does not switch back leaves later draws additive)
// and forwards to a backend; lines, discs, rectangles and strips become triangles here.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "runtime/canvas_backend.h"
#include "runtime/feathered_lines.h"
#include "runtime/picture.h"
#include "runtime/types.h"

namespace pel {

// A strip texture that stands for the world image drawn this frame: sampled in place by the
// GUI draws after it, u and v running 0..1 across view 0.
constexpr PictureId kWorldImage = -2;

// Alpha as a backend takes it: handlers may ask for more than 1 (drawn opaque) or less than 0
// (invisible).
inline float clamp_alpha(double a) {
  return a < 0 ? 0.0f : a > 1 ? 1.0f : float(a);
}

class Canvas {
 public:
  Canvas(CanvasBackend& backend, PictureSource pictures)
      : backend_(&backend), pictures_(std::move(pictures)) {}

  CanvasBackend& backend() { return *backend_; }
  // A new backend is told the drawing surface's size at once.
  void set_backend(CanvasBackend& backend) {
    flush_lines();
    backend_ = &backend;
    backend_->set_surface_size(surface_w_, surface_h_);
  }
  // The drawing surface in pixels: what the world's port fills and the window shows
  // letterboxed at its own aspect. The display fitting sizes it to the view.
  void set_surface_size(int w, int h);
  int surface_w() const { return surface_w_; }
  int surface_h() const { return surface_h_; }
  const PictureBank& pictures() const { return *pictures_; }

  // State that persists until changed.
  void set_blend(BlendMode mode) {
    if (mode != blend_) flush_lines();
    blend_ = mode;
  }
  BlendMode blend() const { return blend_; }
  void set_color(Color c) { color_ = c; }
  Color color() const { return color_; }
  void set_alpha(float a) { alpha_ = a; }
  float alpha() const { return alpha_; }
  void set_font(FontId f) { font_ = f; }
  FontId font() const { return font_; }
  void set_halign(HAlign a) { halign_ = a; }
  HAlign halign() const { return halign_; }
  void set_valign(VAlign a) { valign_ = a; }
  VAlign valign() const { return valign_; }
  // Back to normal blending, white, opaque, top-left text: done once at the start of a frame.
  void reset_state();

  void picture(PictureId pic, int frame, double x, double y, double xscale = 1, double yscale = 1,
               double angle = 0, Color color = kWhite, double alpha = 1);
  // Quads of a picture at hand, 4 vertices each (see CanvasBackend::quads), for callers that
  // draw thousands a frame (particles): one batch, with alphas already within 0..1 and a frame
  // already within the picture's frames.
  void picture_quads(const Picture& pic, int frame, const DrawVertex* vertices, int count) {
    flush_lines();
    backend_->quads(pic, frame, vertices, count, blend_);
  }
  void picture_part(PictureId pic, int frame, int left, int top, int w, int h, double x, double y,
                    double xscale = 1, double yscale = 1, Color color = kWhite, double alpha = 1);
  // Text in the current font, colour, alpha and alignment; '#' is a line break.
  void text(double x, double y, std::string_view text);
  void text_transformed(double x, double y, std::string_view text, double xscale, double yscale);
  // Lines glow: a soft-edged core of the given width over a halo that fades a few widths out.
  void line(double x1, double y1, double x2, double y2, double width);
  void line_colored(double x1, double y1, double x2, double y2, double width, Color c1, Color c2);
  // Lines between these go to the backend as one batch, and a line that starts where the last
  // one of its width ended is joined to it without a seam (a polyline, a bolt's strands).
  // Any other draw, or a change of blending, sends what was gathered first. Pairs nest.
  void begin_lines() { ++line_batches_; }
  void end_lines();
  // A filled disc shaded from the centre colour to the rim colour.
  void disc(double x, double y, double r, Color center, Color rim);
  void rectangle(double x1, double y1, double x2, double y2, bool outline);

  // Textured triangle strip: begin, vertices, end (drawn at end with the current blend).
  // kWorldImage textures it with this frame's world image (GUI draws only).
  void strip_begin(PictureId texture, int frame = 0);
  void strip_vertex(double x, double y, double u, double v, Color c, double alpha);
  void strip_end();

  int triangles_drawn() const { return triangles_drawn_; }
  void reset_counters() { triangles_drawn_ = 0; }

 private:
  // `clamped`: the vertices' alpha is already within 0..1 (lines and discs clamp theirs once).
  void tris(const Picture* pic, int frame, DrawVertex* v, int count, bool world = false,
            bool clamped = false);
  // Room for n vertices at the start of scratch_, which only grows, so a frame's discs and
  // lines write their vertices in place.
  DrawVertex* scratch(size_t n) {
    if (scratch_.size() < n) scratch_.resize(n);
    return scratch_.data();
  }
  void flush_lines();

  CanvasBackend* backend_;
  PictureSource pictures_;
  int surface_w_ = kScreenW;
  int surface_h_ = kScreenH;
  BlendMode blend_ = BlendMode::kNormal;
  Color color_ = kWhite;
  float alpha_ = 1;
  FontId font_ = FontId::kTitle;
  HAlign halign_ = HAlign::kLeft;
  VAlign valign_ = VAlign::kTop;
  PictureId strip_texture_ = kNoPicture;
  int strip_frame_ = 0;
  std::vector<DrawVertex> strip_;
  std::vector<DrawVertex> scratch_;
  FeatheredLines lines_;
  int line_batches_ = 0;
  // Unit-circle points by disc segment count, made once each: discs of several sizes are drawn
  // by the dozen a frame (the score's halo alone alternates two counts).
  std::vector<std::vector<Vec2>> circles_;
  int triangles_drawn_ = 0;
};

// Gathers the lines drawn while it lives into one batch.
class LineBatch {
 public:
  explicit LineBatch(Canvas& canvas) : canvas_(canvas) { canvas_.begin_lines(); }
  ~LineBatch() { canvas_.end_lines(); }
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;

 private:
  Canvas& canvas_;
};

}  // namespace pel
