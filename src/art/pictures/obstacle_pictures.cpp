// Obstacles in four colour themes (one image each, colore 0 to 3), the animated blocks, the
// gates, the stage markers, the coin shard and the rising sparks. The sizes and origins are
// part of the game: the pair at rest (x 283.5..437.5) passes between the side blocks, the
// spread pair (..126.5 and 592.5..) around the centre pieces and the closed doors.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"

namespace pel::art {

namespace {

constexpr float kPi = 3.14159265f;
// Room around each body for its halo.
constexpr int kMargin = 12;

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
constexpr Rgba kGold = rgb255(255, 200, 70);

struct Point {
  float x, y;
};
using Polygon = std::vector<Point>;

// Premultiplied "a over b", back to straight alpha.
Rgba over(Rgba a, Rgba b) {
  const float out = a.a + b.a * (1 - a.a);
  if (out <= 0) return {0, 0, 0, 0};
  const float kb = b.a * (1 - a.a);
  return {(a.r * a.a + b.r * kb) / out, (a.g * a.a + b.g * kb) / out, (a.b * a.a + b.b * kb) / out,
          out};
}

// Exact signed distance to a simple polygon.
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

// A convex polygon with every edge moved inward by r.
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
    const float len = std::hypot(q.x - p.x, q.y - p.y);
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

// A convex polygon with its corners rounded by r, within the same outline.
Shape rounded_polygon(const Polygon& v, float r) {
  Polygon core = inset(v, r);
  return [core, r](float x, float y) { return sd_polygon(x, y, core) - r; };
}

float sd_segment(float x, float y, Point a, Point b) {
  const float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
  const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
  return std::hypot(wx - ex * t, wy - ey * t);
}

struct Finish {
  std::vector<Shape> inlays;  // thin neon lines along each shape's outline
  bool hazard = false;        // darker diagonal bands across the inside
};

// What the shading of a solid needs at one pixel; the same for every theme, so it is worked out
// once per shape.
struct SolidSample {
  float body;    // coverage of the body
  float halo;    // the glow outside it
  float light;   // lit colour against shadow: a faint top-down gradient, brighter at the edges
  float grain;   // brushed brightness
  float hazard;  // shadow of the stripes
  float lines;   // the inner echo line and the inlays
  float rim;     // the neon edge
  float hot;     // its white-hot outer line
};

// A solid neon shape: a soft halo, a body shadowed inside and lit toward its edges, brushed
// grain, an inner echo line, inlays and a bright rim.
class Solid {
 public:
  Solid(int w, int h, const Shape& body, const Finish& finish) : w_(w), h_(h) {
    px_.reserve(size_t(w) * size_t(h));
    for (int iy = 0; iy < h; ++iy)
      for (int ix = 0; ix < w; ++ix)
        px_.push_back(sample(float(ix) + 0.5f, float(iy) + 0.5f, body, finish));
  }

  // Runs once per theme over every pixel, so it keeps to inline arithmetic.
  Image shade(const Theme& t) const {
    Image img(w_, h_);
    const auto lerp = [](Rgba a, Rgba b, float k) {
      return Rgba{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1};
    };
    const auto byte = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (size_t i = 0; i < px_.size(); ++i) {
      const SolidSample& s = px_[i];
      // Premultiplied: the body over its halo.
      float r = t.halo.r * s.halo, g = t.halo.g * s.halo, b = t.halo.b * s.halo, a = s.halo;
      if (s.body > 0) {
        Rgba c = lerp(t.deep, t.body, s.light);
        c = {c.r * s.grain, c.g * s.grain, c.b * s.grain, 1};
        c = lerp(c, t.deep, s.hazard);
        c = lerp(c, t.rim, s.lines);
        c = lerp(c, t.rim, s.rim);
        c = lerp(c, kPureWhite, 0.5f * s.hot);
        const float k = 0.96f * s.body, keep = 1 - k;
        r = c.r * k + r * keep;
        g = c.g * k + g * keep;
        b = c.b * k + b * keep;
        a = k + a * keep;
      }
      uint8_t* o = &img.rgba[i * 4];
      if (a <= 0) continue;
      o[0] = byte(r / a);
      o[1] = byte(g / a);
      o[2] = byte(b / a);
      o[3] = byte(a);
    }
    return img;
  }

 private:
  SolidSample sample(float x, float y, const Shape& body, const Finish& finish) const {
    SolidSample s{};
    const float sd = body(x, y);
    s.body = coverage(sd, 1.2f);
    s.halo = (0.42f * glow(sd, 3.5f) + 0.22f * glow(sd, 9.f)) * (1 - s.body);
    if (s.body <= 0) return s;
    const float depth = std::max(0.f, -sd);
    const float base = 0.3f + 0.22f * (1 - y / float(h_));
    s.light = base + (1 - base) * 0.72f * std::exp(-depth / 9.f);
    s.grain = 0.93f + 0.07f * (0.5f + 0.5f * std::sin((x + y) * 0.33f)) * smoothstep(8, 16, depth);
    if (finish.hazard)
      s.hazard = 0.4f * smoothstep(-0.15f, 0.15f, std::sin((x - y) * 2 * kPi / 30)) *
                 smoothstep(9, 13, depth);
    float keep = 1 - 0.38f * coverage(std::abs(depth - 11) - 0.7f);
    if (depth > 4)
      for (const Shape& inlay : finish.inlays)
        keep *= 1 - 0.55f * coverage(std::abs(inlay(x, y)) - 0.9f) * smoothstep(4, 7, depth);
    s.lines = 1 - keep;
    s.rim = coverage(depth - 2.8f);
    s.hot = coverage(depth - 1.1f);
    return s;
  }

  int w_, h_;
  std::vector<SolidSample> px_;
};

Image flipped(const Image& img) {
  Image out(img.w, img.h);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) std::copy_n(img.at(img.w - 1 - x, y), 4, out.at(x, y));
  return out;
}

// One image per theme, the mask on the body box; `flip` mirrors the images left to right.
Picture themed(const char* name, const Solid& solid, float xo, float yo, Rect mask,
               bool flip = false) {
  Picture p;
  p.name = name;
  for (const Theme& t : kThemes) {
    Image img = solid.shade(t);
    p.frames.push_back(flip ? flipped(img) : std::move(img));
  }
  p.xorigin = xo;
  p.yorigin = yo;
  p.mask_left = int(mask.left);
  p.mask_top = int(mask.top);
  p.mask_right = int(mask.right);
  p.mask_bottom = int(mask.bottom);
  return p;
}

// --- Side blocks -------------------------------------------------------------------------------
// A slab from the wall with a pointed inner tip at mid-height, where the kind's glow sits. The
// origin is on the picture's bottom edge, below the slab.

struct BlockPlan {
  int w, h;         // picture; the origin is on its bottom edge
  float lift;       // how far above the origin the slab ends
  float tip_depth;  // how far the point reaches past the straight edge
  float xorigin;    // for the block pointing right; its mirror uses w - xorigin
};

// The block pointing right; the tip is on the right edge of the mask at mid-height.
Polygon block_outline(const BlockPlan& b) {
  const float l = kMargin, r = float(b.w - kMargin), top = kMargin, bottom = float(b.h) - b.lift;
  const float mid = (top + bottom) * 0.5f, c = r - b.tip_depth;
  return {{l, top}, {c, top}, {r, mid}, {c, bottom}, {l, bottom}};
}

void add_block_pair(PictureBank& bank, const char* right_name, const char* left_name,
                    const BlockPlan& b) {
  const Polygon outline = block_outline(b);
  const float top = outline[0].y, bottom = outline[4].y, mid = outline[2].y;
  // A rail running toward the tip and an echo of the outline inside it.
  const Point rail_from{kMargin + 40, mid}, rail_to{outline[1].x - 26, mid};
  Finish finish;
  finish.inlays.push_back(
      [=](float x, float y) { return sd_segment(x, y, rail_from, rail_to) - 4; });
  finish.inlays.push_back(rounded_polygon(inset(outline, 24), 6));
  const Solid solid(b.w, b.h, rounded_polygon(outline, 9), finish);
  const Rect mask{kMargin, top, float(b.w - kMargin), bottom};
  bank.add(themed(right_name, solid, b.xorigin, float(b.h), mask));
  bank.add(themed(left_name, solid, float(b.w) - b.xorigin, float(b.h), mask, true));
}

// --- Centre pieces ------------------------------------------------------------------------------

// A propeller bar 400 x 56, turning about its centre.
Picture spinning_bar() {
  constexpr int kW = 400 + 2 * kMargin, kH = 56 + 2 * kMargin;
  constexpr float cx = kW * 0.5f, cy = kH * 0.5f;
  const Shape body = [=](float x, float y) {
    return sd_segment(x, y, {kMargin + 28, cy}, {kW - kMargin - 28, cy}) - 28;
  };
  Finish finish;
  finish.inlays.push_back(disc(cx, cy, 15));
  for (float side : {-1.f, 1.f})
    finish.inlays.push_back([=](float x, float y) {
      return sd_segment(x, y, {cx + side * 42, cy}, {cx + side * 158, cy}) - 6;
    });
  return themed("spr_collision_3", Solid(kW, kH, body, finish), cx, cy,
                {kMargin, kMargin, kW - kMargin, kH - kMargin});
}

// A square blade 250 x 250, turning about its centre.
Picture spinning_square() {
  constexpr int kS = 250 + 2 * kMargin;
  constexpr float c = kS * 0.5f;
  const Shape body = round_rect({kMargin, kMargin, kS - kMargin, kS - kMargin}, 24);
  Finish finish;
  finish.inlays.push_back(
      [=](float x, float y) { return (std::abs(x - c) + std::abs(y - c) - 78) * 0.7071f; });
  finish.inlays.push_back(disc(c, c, 22));
  for (float dx : {-88.f, 88.f})
    for (float dy : {-88.f, 88.f}) finish.inlays.push_back(disc(c + dx, c + dy, 8));
  return themed("spr_collision_4", Solid(kS, kS, body, finish), c, c,
                {kMargin, kMargin, kS - kMargin, kS - kMargin});
}

// --- Closing doors -----------------------------------------------------------------------------
// Slabs 80 high with their origin at the top of the inner edge, hazard-striped, with a latch
// line along the edge that meets the other door.

Picture door(const char* name, int body_w, bool inner_edge_right) {
  const int w = body_w + 2 * kMargin, h = 80 + 2 * kMargin;
  const Rect box{kMargin, kMargin, float(w - kMargin), float(h - kMargin)};
  const Shape body = round_rect(box, 10);
  const float latch = inner_edge_right ? box.right - 20 : box.left + 20;
  Finish finish;
  finish.hazard = true;
  finish.inlays.push_back(round_rect({latch - 5, box.top + 12, latch + 5, box.bottom - 12}, 4));
  return themed(name, Solid(w, h, body, finish), inner_edge_right ? box.right : box.left, box.top,
                box);
}

// --- Animated blocks ---------------------------------------------------------------------------
// A molten block 170 x 170 around its centre with an eye that opens over images 1 to 4 and then
// pulses over images 5 to 9, chevrons on the side that faces the middle of the room.

constexpr int kEyeFrames = 10;

Image eye_frame(const Image& body, int frame) {
  constexpr int kS = 170 + 2 * kMargin;
  constexpr float c = kS * 0.5f;
  const float open = std::min(1.f, float(frame) / 4.f);
  const float pulse = frame >= 5 ? 0.5f + 0.5f * std::sin(float(frame - 5) / 5.f * 2 * kPi) : 0.f;
  const float ry = 3.f + 29.f * open + 4.f * pulse, rx = 34.f + 4.f * pulse;
  const float spin = float(frame) * 9.f * kPi / 180.f;
  Layer layer(kS, kS);
  paint(layer, [&](float x, float y) {
    const float dx = x - c, dy = y - c;
    const float e = std::sqrt((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry));
    const float sd_eye = (e - 1.f) * std::min(rx, ry);
    float light = 0.9f * coverage(sd_eye, 1.5f) + (0.35f + 0.35f * pulse) * glow(sd_eye, 10.f);
    // The hot pupil.
    const float core = std::exp(-(dx * dx + dy * dy) / (120.f + 240.f * open));
    // A ring of dashes around the eye, turning as it pulses.
    const float r = std::hypot(dx, dy), a = std::atan2(dy, dx) + spin;
    const float dash = smoothstep(0.2f, 0.5f, std::cos(a * 8.f)) * open;
    light += 0.8f * dash * coverage(std::abs(r - 58.f) - 2.f);
    // Chevrons pointing right, toward the middle of the room from the left.
    for (int i = 0; i < 3; ++i) {
      const float tip = 46.f + float(i) * 12.f;
      const float d = std::abs(dx - (tip - std::abs(dy) * 0.6f));
      if (std::abs(dy) < 18.f) light += 0.7f * open * coverage(d - 1.6f);
    }
    Rgba col = mix(kMolten.rim, kPureWhite, std::min(1.f, core * 1.4f));
    return fade(col, std::clamp(light + core * open, 0.f, 1.f));
  });
  Image out = body;
  composite(out, layer.image(), 0, 0, Blend::kAdd);
  return out;
}

// The left block; the right one is its mirror image.
void add_eye_blocks(PictureBank& bank) {
  constexpr int kS = 170 + 2 * kMargin;
  const Shape body = round_rect({kMargin, kMargin, kS - kMargin, kS - kMargin}, 28);
  Finish finish;
  finish.inlays.push_back(disc(kS * 0.5f, kS * 0.5f, 50));
  const Image base = Solid(kS, kS, body, finish).shade(kMolten);
  Picture left;
  left.name = "spr_obstacle_left_anim";
  for (int f = 0; f < kEyeFrames; ++f) left.frames.push_back(eye_frame(base, f));
  left.xorigin = left.yorigin = kS * 0.5f;
  left.mask_left = left.mask_top = kMargin;
  left.mask_right = left.mask_bottom = kS - kMargin;
  Picture right = left;
  right.name = "spr_obstacle_right_anim";
  for (Image& f : right.frames) f = flipped(f);
  bank.add(std::move(left));
  bank.add(std::move(right));
}

// --- Bands across the room ----------------------------------------------------------------------

// The middle marker: a gold bar with chevrons pointing up; image 1 is its flash.
Picture stage_band() {
  constexpr int kW = 720, kH = 44;
  constexpr float cy = kH * 0.5f;
  Picture p;
  p.name = "spr_stageup";
  for (float strength : {0.6f, 1.f, 0.8f}) {
    Layer layer(kW, kH);
    const Shape bar = round_rect({0, cy - 3, kW, cy + 3}, 3);
    paint(layer, [&](float x, float y) {
      const float sb = bar(x, y);
      const float lx = std::fmod(x, 48.f) - 24.f, ly = y - cy;
      const float sc =
          std::min(sd_segment(lx, ly, {-11, 8}, {0, -8}), sd_segment(lx, ly, {0, -8}, {11, 8})) -
          1.6f;
      const float core = std::max(coverage(sb), coverage(sc));
      const float a = 0.95f * core + 0.5f * glow(std::min(sb, sc), 5.f) +
                      0.18f * std::exp(-std::abs(ly) / 12.f);
      Rgba c = mix(kGold, kPureWhite, core * (0.35f + 0.6f * (strength - 0.6f) / 0.4f));
      return fade(c, std::min(1.f, a * strength));
    });
    p.frames.push_back(layer.image());
  }
  p.mask_full();
  return p;
}

// The finish line: two rows of chequers between bright rails; image 1 is brighter.
Picture finish_band() {
  constexpr int kW = 720, kH = 56, kCell = 14;
  constexpr float top = 14, bottom = 42;
  Picture p;
  p.name = "spr_stageuparrivo";
  for (float strength : {0.8f, 1.f}) {
    Layer layer(kW, kH);
    paint(layer, [&](float x, float y) {
      const float rail = std::min(std::abs(y - top), std::abs(y - bottom)) - 1.5f;
      const float glow_a = 0.55f * glow(rail, 5.f) * strength;
      if (y >= top + 1.5f && y < bottom - 1.5f) {
        const bool white = (int(x / kCell) + int((y - top) / kCell)) % 2 == 0;
        return white ? fade(mix(kPureWhite, kGold, 0.12f), 0.8f + 0.2f * strength)
                     : over(fade(rgb255(8, 8, 26), 0.85f), fade(kGold, glow_a));
      }
      const Rgba c = mix(kGold, kPureWhite, coverage(rail));
      return fade(c, std::min(1.f, coverage(rail) + glow_a));
    });
    p.frames.push_back(layer.image());
  }
  p.mask_full();
  return p;
}

// The score gate is never shown; a faint dashed line makes it readable on a picture sheet.
Image gate_band() {
  Layer layer(720, 30);
  paint(layer, [](float x, float y) {
    const float on = std::fmod(x, 20.f) < 12.f ? 1.f : 0.f;
    return fade(kPureWhite, 0.25f * on * coverage(std::abs(y - 15) - 1.f));
  });
  return layer.image();
}

// --- Small pieces -------------------------------------------------------------------------------

// A coin's shard: a gold splinter.
Image coin_shard() {
  const Shape body = rounded_polygon({{4, 6}, {20, 3}, {13, 21}}, 1.5f);
  const Theme gold{rgb255(120, 70, 0), rgb255(255, 190, 40), rgb255(255, 240, 170), kGold};
  return Solid(24, 24, body, Finish{}).shade(gold);
}

// The spark that rises from an obstacle's tip: a white-hot point with a soft pale glow.
Image ember() {
  Layer layer(10, 10);
  paint(layer, [](float x, float y) {
    const float r = std::hypot(x - 5, y - 5);
    const float a = std::min(1.f, coverage(r - 1.4f, 1.2f) + 0.55f * std::exp(-r * r / 5.f));
    return fade(mix(kPureWhite, rgb255(255, 200, 240), smoothstep(1, 4, r)), a);
  });
  return layer.image();
}

}  // namespace

void add_obstacle_pictures(PictureBank& bank) {
  // Body 280 x 160 from 170 left of the origin to the tip 110 right of it, at mid-height 110
  // above it: the glow's place.
  add_block_pair(bank, "spr_collision_1", "spr_collision_2", {280 + 2 * kMargin, 202, 30, 30, 182});
  // Body 480 x 204 from 265 left of the origin to the tip 215 right of it, 138 above it.
  add_block_pair(bank, "spr_collision_1big", "spr_collision_2big",
                 {480 + 2 * kMargin, 252, 36, 40, 277});
  bank.add(spinning_bar());
  bank.add(spinning_square());
  bank.add(door("spr_d_left", 240, true));
  bank.add(door("spr_d_right", 190, false));
  add_eye_blocks(bank);
  bank.add(single_frame("spr_point", gate_band(), 0, 0));
  bank.add(stage_band());
  bank.add(finish_band());
  bank.add(single_frame("spr_particle1", coin_shard(), 12, 12));
  bank.add(single_frame("spr_playerparticle1", ember(), 5, 5));
}

}  // namespace pel::art
