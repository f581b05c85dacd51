#include "art/pictures/solid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "art/pictures/groups.h"
#include "runtime/fmath.h"

namespace pel::art {

Rgba over(Rgba a, Rgba b) {
  const float out = a.a + b.a * (1 - a.a);
  if (out <= 0) return {0, 0, 0, 0};
  const float kb = b.a * (1 - a.a);
  return {(a.r * a.a + b.r * kb) / out, (a.g * a.a + b.g * kb) / out, (a.b * a.a + b.b * kb) / out,
          out};
}

float sd_polygon(float x, float y, const Polygon& v) {
  float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    const float wx = x - v[i].x, wy = y - v[i].y;
    const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
    const float bx = wx - ex * t, by = wy - ey * t;
    d = std::min(d, bx * bx + by * by);
    const bool c1 = (y >= v[i].y);
    const bool c2 = (y < v[j].y);
    const bool c3 = (ex * wy > ey * wx);
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

Polygon inset(const Polygon& v, float r) {
  Point c{0, 0};
  for (const Point& p : v) c = {c.x + p.x / float(v.size()), c.y + p.y / float(v.size())};
  struct Line {
    Point a, d;
  };
  std::vector<Line> lines;
  for (size_t i = 0; i < v.size(); ++i) {
    const Point& p = v[i];
    const Point& q = v[(i + 1) % v.size()];
    const float len = fmath::hypot(q.x - p.x, q.y - p.y);
    Point d{(q.x - p.x) / len, (q.y - p.y) / len};
    Point n{-d.y, d.x};
    if (n.x * (c.x - p.x) + n.y * (c.y - p.y) < 0) n = {-n.x, -n.y};
    lines.push_back({{p.x + n.x * r, p.y + n.y * r}, d});
  }
  Polygon out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l1 = lines[(i + lines.size() - 1) % lines.size()];
    const Line& l2 = lines[i];
    const float cross = l1.d.x * l2.d.y - l1.d.y * l2.d.x;
    const float t = ((l2.a.x - l1.a.x) * l2.d.y - (l2.a.y - l1.a.y) * l2.d.x) / cross;
    out.push_back({l1.a.x + l1.d.x * t, l1.a.y + l1.d.y * t});
  }
  return out;
}

Shape rounded_polygon(const Polygon& v, float r) {
  Polygon core = inset(v, r);
  return [core, r](float x, float y) { return sd_polygon(x, y, core) - r; };
}

float sd_segment(float x, float y, Point a, Point b) {
  const float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
  const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
  const float dx = wx - ex * t, dy = wy - ey * t;
  return std::sqrt(dx * dx + dy * dy);
}

Shape stroke(Point a, Point b, float half_width) {
  return [=](float x, float y) { return sd_segment(x, y, a, b) - half_width; };
}

namespace {

// What the shading of a solid needs at one pixel.
struct SolidSample {
  float body;    // coverage of the body
  float halo;    // the glow outside it
  float light;   // lit colour against shadow: a faint top-down gradient, brighter at the edges
  float grain;   // brushed brightness
  float hazard;  // shadow of the stripes
  float lamp;    // the lamps' light: up to 1 toward the rim colour, past it toward white
  float lines;   // the inner echo line and the inlays
  float rim;     // the neon edge
  float hot;     // its white-hot outer line
};

// The inlays and lamps of a finish that reach a part of the picture.
struct Near {
  std::vector<const Shape*> inlays, lamps;
  bool hazard = false;
  bool halo_within = false;
};

SolidSample sample_at(float x, float y, int w, int h, const Shape& body, const Near& finish) {
  SolidSample s{};
  const float sd = body(x, y);
  s.body = coverage(sd, 1.2f);
  s.halo = (0.42f * glow(sd, 3.5f) + 0.22f * glow(sd, 9.f)) * (1 - s.body);
  if (finish.halo_within) s.halo *= border_fade(x, y, w, h);
  if (s.body <= 0) return s;
  const float depth = std::max(0.f, -sd);
  const float base = 0.3f + 0.22f * (1 - y / float(h));
  s.light = base + (1 - base) * 0.72f * fmath::exp(-depth / 9.f);
  s.grain = 0.93f + 0.07f * (0.5f + 0.5f * fmath::sin((x + y) * 0.33f)) * smoothstep(8, 16, depth);
  if (finish.hazard)
    s.hazard = 0.4f * smoothstep(-0.15f, 0.15f, fmath::sin((x - y) * 2 * kPi / 30)) *
               smoothstep(9, 13, depth);
  for (const Shape* lamp : finish.lamps) {
    const float d = (*lamp)(x, y);
    if (d < 4) s.lamp = std::max(s.lamp, smoothstep(4, -4, d) + smoothstep(-4, -16, d));
  }
  float keep = 1 - 0.38f * coverage(std::abs(depth - 11) - 0.7f);
  if (depth > 4) {
    const float deep_enough = smoothstep(4, 7, depth);
    for (const Shape* inlay : finish.inlays)
      keep *= 1 - 0.55f * coverage(std::abs((*inlay)(x, y)) - 0.9f) * deep_enough;
  }
  s.lines = 1 - keep;
  s.rim = coverage(depth - 2.8f);
  s.hot = coverage(depth - 1.1f);
  return s;
}

// The colour, step by step as weights of deep, body, rim and white: glass lit against shadow,
// grain, stripes, lamps, inlays, rim and its hot line; then the body over its halo.
Solid::Mix mix_of(const SolidSample& s) {
  float deep = 1 - s.light, lit = s.light, rim = 0, white = 0;
  deep *= s.grain, lit *= s.grain;
  const auto toward = [&](float& target, float k) {
    deep *= 1 - k, lit *= 1 - k, rim *= 1 - k, white *= 1 - k;
    target += k;
  };
  toward(deep, s.hazard);
  if (s.lamp > 0) {
    toward(rim, std::min(s.lamp, 1.f));
    toward(white, 0.8f * std::max(s.lamp - 1, 0.f));
  }
  toward(rim, s.lines);
  toward(rim, s.rim);
  toward(white, 0.5f * s.hot);
  // Premultiplied, then back to straight colour.
  const float k = s.body > 0 ? 0.96f * s.body : 0.f, keep = 1 - k;
  const float a = k + s.halo * keep;
  if (a <= 0) return {0, 0, 0, 0, 0, 0};
  const float body_k = k / a;
  return {deep * body_k,  lit * body_k,      rim * body_k,
          white * body_k, s.halo * keep / a, uint8_t(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f)};
}

}  // namespace

// An inlay lights pixels less than 1.4 from its line, a lamp those less than 4 outside it.
constexpr float kInlayReach = 1.4f, kLampReach = 4;

Solid::Solid(int w, int h, const Shape& body, const Finish& finish)
    : w_(w), h_(h), px_(size_t(w) * size_t(h)) {
  // Inlays are thin and lamps small, so the picture goes tile by tile and each pixel asks only
  // those that reach its tile. Distances change by at most a pixel a pixel, so one test at the
  // tile's centre tells which.
  constexpr int kTile = 8;
  constexpr float kSpread = kTile * 0.7072f + 0.5f;
  Near near;
  near.hazard = finish.hazard;
  near.halo_within = finish.halo_within;
  for (int ty = 0; ty < h; ty += kTile)
    for (int tx = 0; tx < w; tx += kTile) {
      const float cx = float(tx) + kTile * 0.5f, cy = float(ty) + kTile * 0.5f;
      near.inlays.clear();
      near.lamps.clear();
      for (const Shape& inlay : finish.inlays)
        if (std::abs(inlay(cx, cy)) < kInlayReach + kSpread) near.inlays.push_back(&inlay);
      for (const Shape& lamp : finish.lamps)
        if (lamp(cx, cy) < kLampReach + kSpread) near.lamps.push_back(&lamp);
      for (int iy = ty; iy < std::min(ty + kTile, h); ++iy)
        for (int ix = tx; ix < std::min(tx + kTile, w); ++ix)
          px_[size_t(iy) * size_t(w) + size_t(ix)] =
              mix_of(sample_at(float(ix) + 0.5f, float(iy) + 0.5f, w, h, body, near));
    }
}

Image Solid::shade(const Theme& t) const {
  Image img(w_, h_);
  const auto byte = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  for (size_t i = 0; i < px_.size(); ++i) {
    const Mix& m = px_[i];
    uint8_t* o = &img.rgba[i * 4];
    o[0] =
        byte(m.deep * t.deep.r + m.body * t.body.r + m.rim * t.rim.r + m.white + m.halo * t.halo.r);
    o[1] =
        byte(m.deep * t.deep.g + m.body * t.body.g + m.rim * t.rim.g + m.white + m.halo * t.halo.g);
    o[2] =
        byte(m.deep * t.deep.b + m.body * t.body.b + m.rim * t.rim.b + m.white + m.halo * t.halo.b);
    o[3] = m.alpha;
  }
  return img;
}

Image flipped(const Image& img) {
  Image out(img.w, img.h);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) std::copy_n(img.at(img.w - 1 - x, y), 4, out.at(x, y));
  return out;
}

Picture placed(const char* name, std::vector<Image> frames, float xo, float yo, Rect mask) {
  Picture p;
  p.name = name;
  p.frames = std::move(frames);
  p.xorigin = xo;
  p.yorigin = yo;
  p.mask_left = int(mask.left);
  p.mask_top = int(mask.top);
  p.mask_right = int(mask.right);
  p.mask_bottom = int(mask.bottom);
  return p;
}

Picture centred(const char* name, std::vector<Image> frames, const Plate& p) {
  return placed(name, std::move(frames), p.cx, p.cy, p.body);
}

Picture themed(const char* name, const Solid& solid, float xo, float yo, Rect mask, bool flip) {
  std::vector<Image> frames;
  for (const Theme& t : kThemes) {
    Image img = solid.shade(t);
    add_frame(frames, flip ? flipped(img) : std::move(img));
  }
  return placed(name, std::move(frames), xo, yo, mask);
}

Picture themed(const char* name, const Solid& solid, const Plate& p, bool flip) {
  return themed(name, solid, p.cx, p.cy, p.body, flip);
}

}  // namespace pel::art
