/*
 * Turns drawing calls into calls on the backend, using the colour, alpha, blend mode and alignment
 * held here. Lines gather in lines_ and leave as one triangle list, at once or when the outermost
 * batch ends. Pictures, text, discs, filled rectangles and strips flush waiting lines first, so
 * what was drawn earlier stays underneath. Lines, discs and strips build their vertices in one
 * shared scratch buffer and pass through tris, so each must be sent before the next is built.
 */
#include "runtime/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/fmath.h"

namespace pel {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

void Canvas::set_surface_size(int w, int h) {
  // Neither side goes below 1, so a 0 by 0 surface is kept and passed on as 1 by 1.
  surface_w_ = std::max(w, 1);
  surface_h_ = std::max(h, 1);
  backend_->set_surface_size(surface_w_, surface_h_);
}

void Canvas::reset_state() {
  blend_ = BlendMode::kNormal;
  color_ = kWhite;
  alpha_ = 1;
  halign_ = HAlign::kLeft;
  valign_ = VAlign::kTop;
}

void Canvas::picture(PictureId pic, int frame, double x, double y, double xscale, double yscale,
                     double angle, Color color, double alpha) {
  flush_lines();
  const Picture* p = pictures_.get(pic);
  if (!p || p->frames.empty()) return;
  const int n = p->frame_count();
  // The remainder keeps the sign of frame in C++, hence the second step: with 4 frames, -1 becomes
  // 3 and 5 becomes 1.
  const int f = n == 1 ? 0 : ((frame % n) + n) % n;  // most pictures have one frame
  backend_->picture(*p, f, float(x), float(y), float(xscale), float(yscale), float(angle), color,
                    clamp_alpha(alpha), blend_);
}

void Canvas::picture_part(PictureId pic, int frame, int left, int top, int w, int h, double x,
                          double y, double xscale, double yscale, Color color, double alpha) {
  flush_lines();
  const Picture* p = pictures_.get(pic);
  if (!p || p->frames.empty()) return;
  const int n = p->frame_count();
  const int f = n == 1 ? 0 : ((frame % n) + n) % n;
  backend_->picture_part(*p, f, left, top, w, h, float(x), float(y), float(xscale), float(yscale),
                         color, clamp_alpha(alpha), blend_);
}

void Canvas::text(double x, double y, std::string_view text) {
  flush_lines();
  // The view is read-only, so a copy is made in which each '#' becomes a line break.
  std::string lines(text);
  for (char& c : lines)
    if (c == '#') c = '\n';
  backend_->text(font_, lines, float(x), float(y), halign_, valign_, color_, alpha_, blend_);
}

void Canvas::text_transformed(double x, double y, std::string_view text, double xscale,
                              double yscale) {
  flush_lines();
  std::string lines(text);
  for (char& c : lines)
    if (c == '#') c = '\n';
  backend_->text_scaled(font_, lines, float(x), float(y), float(xscale), float(yscale), halign_,
                        valign_, color_, alpha_, blend_);
}

// Clamping writes into the caller's vertices; `clamped` skips that pass for callers whose alphas
// are already in range. World triangles take no picture, so pic and frame are ignored for them.
void Canvas::tris(const Picture* pic, int frame, DrawVertex* v, int count, bool world,
                  bool clamped) {
  if (count < 3) return;
  triangles_drawn_ += count / 3;
  if (!clamped)
    for (int i = 0; i < count; ++i) v[i].alpha = clamp_alpha(v[i].alpha);
  if (world)
    backend_->world_triangles(v, count, blend_);
  else
    backend_->triangles(pic, frame, v, count, blend_);
}

void Canvas::line(double x1, double y1, double x2, double y2, double width) {
  line_colored(x1, y1, x2, y2, width, color_, color_);
}

void Canvas::line_colored(double x1, double y1, double x2, double y2, double width, Color c1,
                          Color c2) {
  // Colour and alpha are fixed here, line by line, while the blend mode is read only at the flush.
  lines_.add(x1, y1, x2, y2, width, c1, c2, clamp_alpha(alpha_));
  if (line_batches_ == 0) flush_lines();
}

void Canvas::end_lines() {
  // Batches nest: going from 2 to 1 sends nothing, from 1 to 0 flushes. An end without a begin
  // leaves the count at 0.
  if (line_batches_ > 0 && --line_batches_ == 0) flush_lines();
}

void Canvas::flush_lines() {
  if (lines_.empty()) return;
  // The buffer is sized for the most vertices the lines could need; build returns how many it
  // wrote.
  const int count = lines_.build(scratch(lines_.max_vertices()));
  lines_.clear();
  tris(&FeatheredLines::profile(), 0, scratch_.data(), count, false, true);
}

// Draws a fan of separate triangles around the centre. Radius 20 gives 30 segments, 4 is raised to
// 12 and 100 is held at 64.
void Canvas::disc(double x, double y, double r, Color center, Color rim) {
  flush_lines();
  // Enough segments that the rim stays round at the sizes the game draws.
  const int segments = std::max(12, std::min(64, int(r * 1.5)));
  // Unit circles are computed once per segment count and kept, indexed by that count. Each holds
  // one point more than its segments, so circle[i + 1] is valid for the last triangle and closes
  // the ring.
  if (circles_.size() <= size_t(segments)) circles_.resize(size_t(segments) + 1);
  std::vector<Vec2>& circle = circles_[size_t(segments)];
  if (circle.empty()) {
    circle.resize(size_t(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
      const double t = 2 * kPi * i / segments;
      circle[size_t(i)] = {fmath::cos(t), fmath::sin(t)};
    }
  }
  const float a = clamp_alpha(alpha_);
  DrawVertex* v = scratch(size_t(segments) * 3);
  const DrawVertex mid{float(x), float(y), 0, 0, center, a};
  DrawVertex rim0{float(x + r * circle[0].x), float(y - r * circle[0].y), 0, 0, rim, a};
  for (size_t i = 0; i < size_t(segments); ++i) {
    const Vec2 p1 = circle[i + 1];
    const DrawVertex rim1{float(x + r * p1.x), float(y - r * p1.y), 0, 0, rim, a};
    v[0] = mid;
    v[1] = rim0;
    v[2] = rim1;
    v += 3;
    // Neighbouring triangles reuse the same rim vertex, so their shared edge matches exactly.
    rim0 = rim1;
  }
  tris(nullptr, 0, scratch_.data(), segments * 3, false, true);
}

void Canvas::rectangle(double x1, double y1, double x2, double y2, bool outline) {
  if (outline) {
    // Outside a batch each line flushes by itself, which would make four draws of one outline.
    LineBatch batch(*this);
    line(x1, y1, x2, y1, 1);
    line(x2, y1, x2, y2, 1);
    line(x2, y2, x1, y2, 1);
    line(x1, y2, x1, y1, 1);
    return;
  }
  flush_lines();
  float a = alpha_;
  Color c = color_;
  // Two triangles share the diagonal from (x1, y1) to (x2, y2); tris clamps their alpha.
  DrawVertex q[6] = {
      {float(x1), float(y1), 0, 0, c, a}, {float(x2), float(y1), 0, 0, c, a},
      {float(x2), float(y2), 0, 0, c, a}, {float(x1), float(y1), 0, 0, c, a},
      {float(x2), float(y2), 0, 0, c, a}, {float(x1), float(y2), 0, 0, c, a},
  };
  tris(nullptr, 0, q, 6);
}

void Canvas::strip_begin(PictureId texture, int frame) {
  strip_texture_ = texture;
  strip_frame_ = frame;
  strip_.clear();
}

void Canvas::strip_vertex(double x, double y, double u, double v, Color c, double alpha) {
  strip_.push_back({float(x), float(y), float(u), float(v), c, float(alpha)});
}

void Canvas::strip_end() {
  // This must come before the scratch buffer is filled, since flushing builds the lines in that
  // same buffer.
  flush_lines();
  // Each vertex after the second adds a triangle: 5 vertices make 3 triangles, 9 vertices in the
  // list. Below 3 the unsigned subtraction could wrap, so the count is set to 0 and tris draws
  // nothing.
  const size_t count = strip_.size() < 3 ? 0 : (strip_.size() - 2) * 3;
  DrawVertex* v = scratch(count);
  for (size_t i = 2; i < strip_.size(); ++i) {
    *v++ = strip_[i - 2];
    *v++ = strip_[i - 1];
    *v++ = strip_[i];
  }
  const bool world = strip_texture_ == kWorldImage;
  tris(world ? nullptr : pictures_.get(strip_texture_), strip_frame_, scratch_.data(), int(count),
       world);
  strip_.clear();
}

}  // namespace pel
