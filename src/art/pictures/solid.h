// Solid neon shapes, the look of every obstacle: a soft halo, a body shadowed inside and lit
// toward its edges, brushed grain, inlays and a bright rim. The shading of a shape is worked out
// once per pixel and then coloured per theme, so four themes cost little more than one.
#pragma once

#include <cstdint>
#include <vector>

#include "art/pictures/paint.h"
#include "runtime/picture.h"

namespace pel::art {

constexpr float kPi = 3.14159265f;
// Room around each body for its halo.
constexpr int kSolidMargin = 12;

struct Theme {
  Rgba deep;  // the shadowed inside
  Rgba body;  // the lit glass near the edges
  Rgba rim;   // the neon edge and inlays
  Rgba halo;  // the glow around it
};

// colore 0..3: magenta, acid green, amber, violet.
constexpr Theme kThemes[4] = {
    {rgb255(70, 0, 48), rgb255(235, 30, 160), rgb255(255, 150, 225), rgb255(255, 40, 180)},
    {rgb255(16, 58, 0), rgb255(130, 230, 20), rgb255(215, 255, 140), rgb255(150, 255, 40)},
    {rgb255(80, 34, 0), rgb255(245, 150, 10), rgb255(255, 222, 130), rgb255(255, 170, 20)},
    {rgb255(32, 8, 92), rgb255(130, 60, 245), rgb255(205, 172, 255), rgb255(150, 80, 255)},
};
// The animated blocks keep one colour whatever the theme.
constexpr Theme kMolten{rgb255(64, 6, 0), rgb255(240, 66, 14), rgb255(255, 190, 120),
                        rgb255(255, 80, 20)};

struct Point {
  float x, y;
};
using Polygon = std::vector<Point>;

// Premultiplied "a over b", back to straight alpha.
Rgba over(Rgba a, Rgba b);
// Exact signed distance to a simple polygon.
float sd_polygon(float x, float y, const Polygon& v);
// A convex polygon with every edge moved inward by r.
Polygon inset(const Polygon& v, float r);
// A convex polygon with its corners rounded by r, within the same outline.
Shape rounded_polygon(const Polygon& v, float r);
float sd_segment(float x, float y, Point a, Point b);
// A line from a to b, `half_width` thick on each side, as an inlay outline or a body.
Shape stroke(Point a, Point b, float half_width);

struct Finish {
  std::vector<Shape> inlays;  // thin neon lines along each shape's outline
  std::vector<Shape> lamps;   // areas lit in the rim colour, white-hot deep inside
  bool hazard = false;        // darker diagonal bands across the inside
  // The halo fades out before the picture's border, so a turned picture shows no edge.
  bool halo_within = false;
};

// 1 inside the picture, fading to 0 over the last few pixels before its border.
inline float border_fade(float x, float y, int w, int h) {
  return smoothstep(0, 7, std::min(std::min(x, float(w) - x), std::min(y, float(h) - y)));
}

class Solid {
 public:
  Solid(int w, int h, const Shape& body, const Finish& finish);
  int width() const { return w_; }
  int height() const { return h_; }
  // One image in the theme's colours.
  Image shade(const Theme& t) const;

  // A pixel's straight colour is a weighted sum of the theme's colours and white, the same
  // weights for every theme, so shading a theme is a few multiply-adds a pixel.
  struct Mix {
    float deep, body, rim, white, halo;
    uint8_t alpha;
  };

 private:
  int w_, h_;
  std::vector<Mix> px_;
};

// A body w x h inside the halo margin.
struct Plate {
  int w, h;  // the picture
  Rect body;
  float cx, cy;  // the body's centre
};
constexpr Plate plate(int body_w, int body_h) {
  const int w = body_w + 2 * kSolidMargin, h = body_h + 2 * kSolidMargin;
  return {w,
          h,
          {kSolidMargin, kSolidMargin, float(w - kSolidMargin), float(h - kSolidMargin)},
          w * 0.5f,
          h * 0.5f};
}

// The rectangle moved in by `by` on every side.
constexpr Rect shrunk(Rect r, float by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

Image flipped(const Image& img);
// A picture of the given images with its origin and its mask on the body box.
Picture placed(const char* name, std::vector<Image> frames, float xo, float yo, Rect mask);
// The same with its origin at the body's centre.
Picture centred(const char* name, std::vector<Image> frames, const Plate& p);
// One image per theme, the mask on the body box; `flip` mirrors the images left to right.
Picture themed(const char* name, const Solid& solid, float xo, float yo, Rect mask,
               bool flip = false);
// The same with its origin at the body's centre.
Picture themed(const char* name, const Solid& solid, const Plate& p, bool flip = false);

}  // namespace pel::art
