// The coins, gold in every theme with only a thin accent ring in the theme's colour, and the
// deadly red coins with a saw edge whose engraved mark pulses. Each coin is a disc 110 across in
// the halo margin, origin at its centre; the marks show the turning of those that turn.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"
#include "art/pictures/solid.h"
#include "runtime/fmath.h"

namespace pel::art {

namespace {

constexpr Plate kCoin = plate(110, 110);
constexpr float kRadius = 55;
// Light falls from the upper left.
constexpr Point kLight{-0.6f, -0.8f};

constexpr Theme kGoldMetal{rgb255(120, 64, 0), rgb255(250, 186, 36), rgb255(255, 236, 150),
                           rgb255(255, 176, 30)};
constexpr Theme kRedMetal{rgb255(58, 0, 6), rgb255(206, 14, 26), rgb255(255, 96, 90),
                          rgb255(255, 20, 32)};
constexpr Rgba kEmber = rgb255(255, 54, 44);

// What the shading of a coin needs at one pixel; the same for every image.
struct CoinSample {
  float body;    // coverage of the disc
  float halo;    // the glow around it
  float metal;   // lit metal: 0 shadow, 1 the plain colour, up to 1.5 toward the rim colour
  float groove;  // the dark ring inside the rim
  float accent;  // the thin ring in the theme's colour
  float mark;    // inside the mark
  float shine;   // the gloss at the upper left
  float hot;     // the white-hot outer line
};

struct CoinLook {
  Theme metal;
  Rgba accent;
  float heat = 0;  // how strongly the mark glows in kEmber
  float glow = 1;  // the halo's strength
};

// A mark as a distance and whether it is raised (gold) or engraved (the deadly coins).
struct Mark {
  Shape shape;
  bool raised;
};

float dot(Point a, Point b) {
  return a.x * b.x + a.y * b.y;
}

class Coin {
 public:
  Coin(const Shape& body, const Mark& mark) {
    px_.reserve(size_t(kCoin.w) * size_t(kCoin.h));
    for (int iy = 0; iy < kCoin.h; ++iy)
      for (int ix = 0; ix < kCoin.w; ++ix)
        px_.push_back(sample(float(ix) + 0.5f, float(iy) + 0.5f, body, mark));
  }

  Image shade(const CoinLook& look) const {
    Image img(kCoin.w, kCoin.h);
    const Theme& t = look.metal;
    const auto lerp = [](Rgba a, Rgba b, float k) {
      return Rgba{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1};
    };
    const auto byte = [](float v) { return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (size_t i = 0; i < px_.size(); ++i) {
      const CoinSample& s = px_[i];
      const float halo = std::min(1.f, s.halo * look.glow);
      float r = t.halo.r * halo, g = t.halo.g * halo, b = t.halo.b * halo, a = halo;
      if (s.body > 0) {
        Rgba c = s.metal < 1 ? lerp(t.deep, t.body, std::max(s.metal, 0.f))
                             : lerp(t.body, t.rim, std::min(s.metal - 1, 0.5f) * 2);
        c = lerp(c, t.deep, s.groove);
        c = lerp(c, look.accent, s.accent);
        c = lerp(c, kEmber, s.mark * look.heat);
        c = lerp(c, kPureWhite, s.shine);
        c = lerp(c, kPureWhite, 0.55f * s.hot);
        const float k = 0.97f * s.body, keep = 1 - k;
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
  static CoinSample sample(float x, float y, const Shape& body, const Mark& mark) {
    CoinSample s{};
    const float sd = body(x, y);
    s.body = coverage(sd, 1.2f);
    s.halo = (0.45f * glow(sd, 3.5f) + 0.25f * glow(sd, 9.f)) * (1 - s.body) *
             border_fade(x, y, kCoin.w, kCoin.h);
    if (s.body <= 0) return s;
    const float dx = x - kCoin.cx, dy = y - kCoin.cy;
    const float d = std::max(std::sqrt(dx * dx + dy * dy), 1e-3f);
    const Point out{dx / d, dy / d};
    const float depth = std::max(0.f, -sd);
    // The raised rim: its outer slope faces out, its inner slope in.
    const float facing = dot(out, kLight);
    const float outer = 1 - smoothstep(7, 8.5f, depth), inner = smoothstep(9, 10.5f, depth);
    float metal = 0.92f + 0.45f * facing * outer;
    metal -= 0.3f * facing * (inner - smoothstep(12, 13.5f, depth));
    // The face: brighter toward the light.
    metal += (0.14f * dot({dx, dy}, kLight) / kRadius - 0.12f) * smoothstep(12, 13.5f, depth);
    s.groove = 0.65f * coverage(std::abs(depth - 9) - 1.f);
    s.accent = 0.9f * coverage(std::abs(depth - 15) - 0.9f);
    // The mark: raised, it catches the light on its edges facing the light and throws a shadow
    // on the far side; engraved, the other way round.
    const float m = mark.shape(x, y);
    s.mark = coverage(m);
    metal += (mark.raised ? 0.22f : -0.5f) * s.mark;
    // Near its edge only, where the bevel and the shadow are.
    if (std::abs(m) < 3.5f) {
      const float gx = mark.shape(x + 0.5f, y) - mark.shape(x - 0.5f, y);
      const float gy = mark.shape(x, y + 0.5f) - mark.shape(x, y - 0.5f);
      const float lit = dot({gx, gy}, kLight) * (mark.raised ? 1.f : -1.f);
      const float edge = coverage(std::abs(m + 1.2f) - 1.4f);
      const float shadow = coverage(std::abs(m - 1.2f) - 1.2f) * std::max(0.f, -lit);
      metal += 0.55f * edge * lit - 0.45f * shadow;
    }
    s.metal = metal;
    // Gloss: a soft oval at the upper left, turned along the light.
    const float u = (dx + 18) * 0.7071f - (dy + 20) * 0.7071f;
    const float v = (dx + 18) * 0.7071f + (dy + 20) * 0.7071f;
    s.shine = 0.42f * fmath::exp(-(u * u) / 300.f - (v * v) / 70.f);
    s.hot = coverage(depth - 1.1f);
    return s;
  }

  std::vector<CoinSample> px_;
};

// A polygon that every ray from the coin's centre crosses once.
// Only the edges near a point's own direction can be nearest, so a distance costs a handful of
// edges however many teeth or points it has.
class Radial {
 public:
  explicit Radial(Polygon corners) : v_(std::move(corners)) {
    const auto turn_of_corner = [](Point p) { return turn_of(p.x - kCoin.cx, p.y - kCoin.cy); };
    std::sort(v_.begin(), v_.end(),
              [&](Point a, Point b) { return turn_of_corner(a) < turn_of_corner(b); });
    for (const Point& p : v_) turn_.push_back(turn_of_corner(p));
  }

  float operator()(float x, float y) const {
    const float dx = x - kCoin.cx, dy = y - kCoin.cy;
    const int n = int(v_.size());
    // The edge from corner j to j + 1 is the one the ray through (x, y) crosses.
    const float t = turn_of(dx, dy);
    int j = int(std::upper_bound(turn_.begin(), turn_.end(), t) - turn_.begin()) - 1;
    if (j < 0) j = n - 1;
    float d2 = 1e9f;
    for (int k = j - kReach; k <= j + kReach; ++k) {
      const Point& a = v_[size_t((k + n) % n)];
      const Point& b = v_[size_t((k + 1 + n) % n)];
      const float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
      const float s = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
      const float qx = wx - ex * s, qy = wy - ey * s;
      d2 = std::min(d2, qx * qx + qy * qy);
    }
    // Inside when on the centre's side of the crossed edge.
    const Point& a = v_[size_t(j)];
    const Point& b = v_[size_t((j + 1) % n)];
    const float side = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    const float centre = (b.x - a.x) * (kCoin.cy - a.y) - (b.y - a.y) * (kCoin.cx - a.x);
    const float d = std::sqrt(d2);
    return (side > 0) == (centre > 0) ? -d : d;
  }

 private:
  static constexpr int kReach = 3;
  static float turn_of(float dx, float dy) {
    const float t = fmath::atan2(dy, dx);
    return t < 0 ? t + 2 * kPi : t;
  }

  Polygon v_;
  std::vector<float> turn_;
};

// A star of `points` points about the coin's centre, the first pointing up.
Shape star(int points, float outer, float inner) {
  Polygon v;
  for (int i = 0; i < 2 * points; ++i) {
    const float a = float(i) * kPi / float(points);
    const float r = i % 2 ? inner : outer;
    v.push_back({kCoin.cx + r * fmath::sin(a), kCoin.cy - r * fmath::cos(a)});
  }
  const Radial shape(std::move(v));
  return [shape](float x, float y) { return shape(x, y) - 1; };
}

Shape ring(float radius, float half_width) {
  return [=](float x, float y) {
    const float dx = x - kCoin.cx, dy = y - kCoin.cy;
    return std::abs(std::sqrt(dx * dx + dy * dy) - radius) - half_width;
  };
}

Shape cross(float reach, float half_width) {
  const Point c{kCoin.cx, kCoin.cy};
  return [=](float x, float y) {
    return std::min(sd_segment(x, y, {c.x - reach, c.y - reach}, {c.x + reach, c.y + reach}),
                    sd_segment(x, y, {c.x - reach, c.y + reach}, {c.x + reach, c.y - reach})) -
           half_width;
  };
}

Shape either(Shape a, Shape b) {
  return [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// A saw blade: slanted teeth all round, so even the still one looks like it would cut.
Shape saw_edge() {
  constexpr int kTeeth = 22;
  Polygon v;
  for (int i = 0; i < kTeeth; ++i) {
    const float a = 2 * kPi * float(i) / kTeeth;
    v.push_back({kCoin.cx + kRadius * fmath::cos(a), kCoin.cy + kRadius * fmath::sin(a)});
    const float b = a + 2 * kPi * 0.8f / kTeeth;
    v.push_back(
        {kCoin.cx + (kRadius - 6) * fmath::cos(b), kCoin.cy + (kRadius - 6) * fmath::sin(b)});
  }
  return Radial(std::move(v));
}

constexpr int kDeadlyImages = 6;

Picture deadly_coin(const char* name, const Shape& edge, const Shape& mark) {
  const Coin coin(edge, {mark, false});
  std::vector<Image> frames;
  for (int f = 0; f < kDeadlyImages; ++f) {
    const float pulse = 0.5f - 0.5f * fmath::cos(2 * kPi * float(f) / kDeadlyImages);
    add_frame(frames, coin.shade({kRedMetal, rgb255(120, 0, 10), 0.45f + 0.55f * pulse,
                                  0.85f + 0.45f * pulse}));
  }
  return centred(name, std::move(frames), kCoin);
}

Picture gold_coin(const char* name, const Shape& mark) {
  const Coin coin(disc(kCoin.cx, kCoin.cy, kRadius), {mark, true});
  std::vector<Image> frames;
  for (const Theme& t : kThemes) add_frame(frames, coin.shade({kGoldMetal, t.halo}));
  return centred(name, std::move(frames), kCoin);
}

}  // namespace

void add_coin_pictures(PictureBank& bank) {
  const Shape edge = saw_edge();
  // Each coin is made on its own; the shapes are only read.
  add_side_by_side(
      bank,
      {[](PictureBank& b) { b.add(gold_coin("spr_collision_S", star(5, 25, 11))); },
       [](PictureBank& b) { b.add(gold_coin("spr_collision_D", star(4, 27, 8))); },
       [](PictureBank& b) {
         b.add(gold_coin("spr_collision_C", either(ring(19, 4.5f), disc(kCoin.cx, kCoin.cy, 5))));
       },
       [&edge](PictureBank& b) { b.add(deadly_coin("spr_collision_S1", edge, cross(17, 5.5f))); },
       [&edge](PictureBank& b) { b.add(deadly_coin("spr_collision_D1", edge, star(8, 28, 10))); },
       [&edge](PictureBank& b) {
         b.add(deadly_coin("spr_collision_C1", edge, either(ring(25, 3), cross(12, 4.5f))));
       }});
}

}  // namespace pel::art
