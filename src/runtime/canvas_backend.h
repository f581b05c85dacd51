// What a drawing backend must do. The runtime's Canvas keeps the drawing state (blend mode,
// colour, alpha, font, alignment) and turns lines, discs and rectangles into triangles, so a
// backend only draws pictures, triangles and text, manages off-screen surfaces and presents.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/picture.h"
#include "runtime/types.h"

namespace pel {

// View 0: the part of the room shown, turned by angle (degrees, counterclockwise) onto the port.
struct View {
  double x = 0;
  double y = 0;
  double w = kScreenW;
  double h = kScreenH;
  double angle = 0;
  int port_w = kScreenW;
  int port_h = kScreenH;
};

struct DrawVertex {
  float x = 0;
  float y = 0;
  float u = 0;  // texture coordinates 0..1 across the picture frame
  float v = 0;
  Color color = kWhite;
  float alpha = 1;
};

using SurfaceId = int;
constexpr SurfaceId kNoSurface = -1;

class CanvasBackend {
 public:
  virtual ~CanvasBackend() = default;

  // A frame is: begin_frame, begin_world, world draws, begin_gui, GUI draws, end_frame.
  virtual void begin_frame(Color clear) = 0;
  // World draws that follow are in room units seen through the view.
  virtual void begin_world(const View& view) = 0;
  // GUI draws that follow are in 720x1280 screen units.
  virtual void begin_gui() = 0;
  virtual void end_frame() = 0;

  // A picture frame with its origin at (x, y), scaled, turned by angle degrees counterclockwise.
  virtual void picture(const Picture& pic, int frame, float x, float y, float xscale, float yscale,
                       float angle, Color color, float alpha, BlendMode blend) = 0;
  // The part (left, top, w, h) of a frame, its top-left placed at (x, y).
  virtual void picture_part(const Picture& pic, int frame, int left, int top, int w, int h, float x,
                            float y, float xscale, float yscale, Color color, float alpha,
                            BlendMode blend) = 0;
  // A triangle list (3 vertices each), textured with a picture frame or untextured (pic null).
  virtual void triangles(const Picture* pic, int frame, const DrawVertex* vertices, int count,
                         BlendMode blend) = 0;
  // Quads of one picture frame as one batch, 4 vertices each going round the quad (drawn as
  // the triangles 0 1 2 and 0 2 3). By default they go to triangles.
  virtual void quads(const Picture& pic, int frame, const DrawVertex* vertices, int count,
                     BlendMode blend) {
    std::vector<DrawVertex> tris;
    tris.reserve(size_t(count / 4) * 6);
    for (int i = 0; i + 4 <= count; i += 4)
      for (int k : {0, 1, 2, 0, 2, 3}) tris.push_back(vertices[i + k]);
    triangles(&pic, frame, tris.data(), int(tris.size()), blend);
  }
  virtual void text(FontId font, std::string_view text, float x, float y, HAlign halign,
                    VAlign valign, Color color, float alpha, BlendMode blend) = 0;
  // Size of a text in screen units (lines split on '\n').
  virtual void text_size(FontId font, std::string_view text, float* w, float* h) = 0;

  // Off-screen surfaces: drawn into after set_target, drawn like a picture afterwards.
  virtual SurfaceId create_surface(int w, int h) = 0;
  virtual void free_surface(SurfaceId id) = 0;
  // kNoSurface returns drawing to the world or GUI target that was active.
  virtual void set_target(SurfaceId id) = 0;
  virtual void clear_target(Color color, float alpha) = 0;
  virtual void surface(SurfaceId id, float x, float y, float xscale, float yscale, float angle,
                       Color color, float alpha, BlendMode blend) = 0;

  // Writes the last finished frame as a 720x1280 PNG. False when it cannot.
  virtual bool screenshot(const std::string& png_path) = 0;

  // Text at (xscale, yscale) times its font's size. A backend that cannot scale text draws it
  // at the font's size.
  virtual void text_scaled(FontId font, std::string_view text, float x, float y, float xscale,
                           float yscale, HAlign halign, VAlign valign, Color color, float alpha,
                           BlendMode blend) {
    (void)xscale;
    (void)yscale;
    this->text(font, text, x, y, halign, valign, color, alpha, blend);
  }
  // The drawing surface's size in pixels (720x1280 until the display fitting sets it): the
  // window shows it letterboxed at this aspect, the world fills it and the GUI's 720x1280
  // units stretch over it. A backend that shows nothing ignores it.
  virtual void set_surface_size(int /*w*/, int /*h*/) {}
  // Copies the world image drawn last into a surface, stretched over all of it: colour only,
  // so the surface ends opaque. A backend without images leaves the surface as it was.
  virtual void capture_world(SurfaceId /*target*/) {}
  // A triangle list in GUI units textured with the world image drawn this frame, sampled where
  // it lies (u, v 0..1 across the world's port). A backend without images draws nothing.
  virtual void world_triangles(const DrawVertex* /*vertices*/, int /*count*/, BlendMode /*blend*/) {
  }
  // Between frames: gets a frame ready that the next frame is sure to draw (a room's backdrop,
  // as the room is entered), so the time goes to the wait for that frame rather than to it.
  // A backend that keeps nothing of a picture ignores it.
  virtual void prepare(const Picture& /*pic*/, int /*frame*/) {}
};

// Draws nothing: headless runs without screenshots still run every draw handler through it.
// Test backends derive from it and record only what they look at.
class NullCanvasBackend : public CanvasBackend {
 public:
  void begin_frame(Color) override {}
  void begin_world(const View&) override {}
  void begin_gui() override {}
  void end_frame() override {}
  void picture(const Picture&, int, float, float, float, float, float, Color, float,
               BlendMode) override {}
  void picture_part(const Picture&, int, int, int, int, int, float, float, float, float, Color,
                    float, BlendMode) override {}
  void triangles(const Picture*, int, const DrawVertex*, int, BlendMode) override {}
  void quads(const Picture&, int, const DrawVertex*, int, BlendMode) override {}
  void text(FontId, std::string_view, float, float, HAlign, VAlign, Color, float,
            BlendMode) override {}
  void text_size(FontId, std::string_view text, float* w, float* h) override {
    *w = float(text.size()) * 20.0f;
    *h = 40.0f;
  }
  SurfaceId create_surface(int, int) override { return next_surface_++; }
  void free_surface(SurfaceId) override {}
  void set_target(SurfaceId) override {}
  void clear_target(Color, float) override {}
  void surface(SurfaceId, float, float, float, float, float, Color, float, BlendMode) override {}
  bool screenshot(const std::string&) override { return false; }

 private:
  SurfaceId next_surface_ = 0;
};

}  // namespace pel
