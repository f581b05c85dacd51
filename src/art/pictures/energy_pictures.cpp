// Blocks with a fixed palette whose light runs across them: the electrified barriers, energy
// flowing left to right (CDX: right to left), and the sideways blocks, chevrons marching the way
// they veer. The moving light is one period of a pattern worked out once and slid a whole
// number of pixels an image, so the last image flows into the first.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"
#include "art/pictures/solid.h"
#include "runtime/fmath.h"

namespace pel::art {

namespace {

// Premultiplied light to add.
struct Light {
  float r = 0, g = 0, b = 0, a = 0;
};

Light light_of(Rgba c, float k) {
  const float w = c.a * k;
  return {c.r * w, c.g * w, c.b * w, w};
}

// Adds light to a straight-alpha pixel, as drawing it additively over the pixel would.
void add_light(uint8_t* px, const Light& l) {
  const float a = float(px[3]) / 255.f;
  const float r = float(px[0]) / 255.f * a + l.r, g = float(px[1]) / 255.f * a + l.g,
              b = float(px[2]) / 255.f * a + l.b;
  const float out = std::min(1.f, a + l.a);
  if (out <= 0) return;
  px[0] = to_byte(r / out);
  px[1] = to_byte(g / out);
  px[2] = to_byte(b / out);
  px[3] = to_byte(out);
}

// A pattern repeating every `period` pixels along x, slid `step` pixels an image (to the right
// when positive) over a still base, through a weight that keeps it where it belongs.
struct Flow {
  int period;
  int step;
  std::function<Light(float u, float y)> pattern;  // u in [0, period)
  std::function<float(float x, float y)> weight;
};

std::vector<Image> flowing(const Image& base, int images, const Flow& flow) {
  const int w = base.w, h = base.h, period = flow.period;
  struct Spot {
    size_t index;
    int x, y;
    float weight;
  };
  std::vector<Spot> spots;
  std::vector<bool> row_used(size_t(h), false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float k = flow.weight(float(x) + 0.5f, float(y) + 0.5f);
      if (k <= 0) continue;
      spots.push_back({size_t(y) * w + size_t(x), x, y, k});
      row_used[size_t(y)] = true;
    }
  // The pattern only on the rows the light reaches.
  std::vector<Light> tile(size_t(period) * size_t(h));
  for (int y = 0; y < h; ++y)
    if (row_used[size_t(y)])
      for (int u = 0; u < period; ++u)
        tile[size_t(y) * period + size_t(u)] = flow.pattern(float(u) + 0.5f, float(y) + 0.5f);
  std::vector<Image> out;
  for (int f = 0; f < images; ++f) {
    Image img = base;
    const int shift = ((f * flow.step) % period + period) % period;
    for (const Spot& s : spots) {
      const int u = ((s.x - shift) % period + period) % period;
      const Light& t = tile[size_t(s.y) * period + size_t(u)];
      add_light(&img.rgba[s.index * 4],
                {t.r * s.weight, t.g * s.weight, t.b * s.weight, t.a * s.weight});
    }
    out.push_back(std::move(img));
  }
  return out;
}

std::vector<Image> mirrored(std::vector<Image> images) {
  for (Image& img : images) img = flipped(img);
  return images;
}

// --- Electrified barrier -----------------------------------------------------------------------

constexpr int kBarrierImages = 8;
constexpr int kBarrierStep = 22;
constexpr int kBarrierPeriod = kBarrierImages * kBarrierStep;
// The slab in the molten frame is darker inside, so the current stands out.
constexpr Theme kCharred{rgb255(26, 3, 0), rgb255(150, 36, 6), rgb255(255, 190, 120),
                         rgb255(255, 80, 20)};

// A jagged bolt that repeats every period: kinks at uneven steps, each at its own height.
class Bolt {
 public:
  Bolt(uint32_t seed, float amplitude) {
    const auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / float(1u << 24);
    };
    for (float u = 0, side = 1; u < float(kBarrierPeriod) - 12; u += 12 + 16 * next()) {
      kinks_.push_back({u, side * amplitude * (0.2f + 0.8f * next())});
      if (next() < 0.75f) side = -side;
    }
    kinks_.push_back({float(kBarrierPeriod), kinks_[0].y});
  }
  // Distance from (u, dy), u in [0, period), dy from the middle line.
  float distance(float u, float dy) const {
    float d = 1e9f;
    for (float shift : {-float(kBarrierPeriod), 0.f, float(kBarrierPeriod)})
      for (size_t i = 0; i + 1 < kinks_.size(); ++i) {
        const Point a{kinks_[i].x + shift, kinks_[i].y},
            b{kinks_[i + 1].x + shift, kinks_[i + 1].y};
        if (std::max(a.x, b.x) < u - 8 || std::min(a.x, b.x) > u + 8) continue;
        d = std::min(d, sd_segment(u, dy, a, b));
      }
    return d;
  }

 private:
  std::vector<Point> kinks_;
};

// 440 x 120: a dark slab in a molten frame with electrodes at both ends, a white-hot current
// along its middle and two bolts crackling around it, all running to the right.
void add_barriers(PictureBank& bank) {
  constexpr Plate p = plate(440, 120);
  constexpr float kElectrode = 26;
  const Rect field{p.body.left + 44, p.body.top + 16, p.body.right - 44, p.body.bottom - 16};
  Finish finish{.halo_within = true};
  finish.inlays.push_back(round_rect(field, 12));
  for (float x : {p.body.left + kElectrode, p.body.right - kElectrode}) {
    finish.lamps.push_back(disc(x, p.cy, 10));
    finish.inlays.push_back(disc(x, p.cy, 17));
  }
  const Image base = Solid(p.w, p.h, round_rect(p.body, 24), finish).shade(kCharred);

  const Bolt bolts[2] = {Bolt(7, 26), Bolt(31, 20)};
  const Rgba plasma = rgb255(255, 110, 40), hot = rgb255(255, 236, 200);
  Flow flow;
  flow.period = kBarrierPeriod;
  flow.step = kBarrierStep;
  flow.pattern = [=](float u, float y) {
    const float dy = y - p.cy;
    // Surges of current, one a period.
    const float surge = 0.5f + 0.5f * fmath::cos(2 * kPi * u / float(kBarrierPeriod));
    const float core = fmath::exp(-dy * dy / 18.f) * (0.45f + 0.55f * surge);
    const float sheath = fmath::exp(-dy * dy / 260.f) * (0.15f + 0.35f * surge);
    float arcs = 0;
    for (const Bolt& bolt : bolts) {
      const float d = bolt.distance(u, dy);
      arcs += coverage(d - 0.8f) * 0.9f + 0.3f * fmath::exp(-d * d / 12.f);
    }
    const float white = std::min(1.f, core + 0.6f * coverage(std::abs(dy) - 1.5f) * surge);
    const Light l = light_of(mix(plasma, hot, white), std::min(1.f, core + sheath));
    const Light b = light_of(mix(plasma, kPureWhite, 0.55f + 0.3f * surge), std::min(1.f, arcs));
    return Light{l.r + b.r, l.g + b.g, l.b + b.b, l.a + b.a};
  };
  // Inside the field, fading at its ends where the electrodes take over.
  flow.weight = [=](float x, float y) {
    const float in = coverage(sd_round_rect(x, y, field, 12) + 2, 4);
    return in * smoothstep(field.left, field.left + 16, x) *
           smoothstep(field.right, field.right - 16, x);
  };
  std::vector<Image> right = flowing(base, kBarrierImages, flow);
  bank.add(centred("spr_collision_CSX", right, p));
  bank.add(centred("spr_collision_CDX", mirrored(std::move(right)), p));
}

// --- Sideways blocks ---------------------------------------------------------------------------

constexpr int kSidewaysImages = 6;
constexpr int kChevronStep = 7;
constexpr int kChevronPeriod = kSidewaysImages * kChevronStep;
// Electric blue, away from the pair's cyan and the themes: the blocks that swerve.
constexpr Theme kVolt{rgb255(4, 18, 78), rgb255(30, 100, 250), rgb255(160, 205, 255),
                      rgb255(50, 120, 255)};

// 160 x 160: chevrons pointing left, marching left through a window; the right one mirrors it.
void add_sideways_blocks(PictureBank& bank) {
  constexpr Plate p = plate(160, 160);
  const Rect window{p.body.left + 20, p.cy - 34, p.body.right - 20, p.cy + 34};
  Finish finish{.halo_within = true};
  finish.inlays.push_back(round_rect(window, 10));
  for (float dy : {-52.f, 52.f})
    finish.inlays.push_back(
        stroke({p.body.left + 30, p.cy + dy}, {p.body.right - 30, p.cy + dy}, 2));
  const Image base = Solid(p.w, p.h, round_rect(p.body, 24), finish).shade(kVolt);

  const Rgba glow_colour = rgb255(120, 190, 255);
  Flow flow;
  flow.period = kChevronPeriod;
  flow.step = -kChevronStep;
  flow.pattern = [=](float u, float y) {
    // The tip at u 10, the arms reaching right.
    const float dy = std::abs(y - p.cy);
    const float d = std::abs((u - 10.f - dy * 0.75f)) * 0.8f - 3.2f;
    const float arm = dy < 24.f ? 1.f : coverage(dy - 24.f - 0.5f);
    const float line = coverage(d) * arm;
    const float halo = 0.5f * glow(d, 3.f) * arm;
    return light_of(mix(glow_colour, kPureWhite, line), std::min(1.f, line + halo));
  };
  // Brighter toward the side it heads for.
  flow.weight = [=](float x, float y) {
    const float in = coverage(sd_round_rect(x, y, window, 10) + 3, 3) *
                     smoothstep(window.left, window.left + 12, x) *
                     smoothstep(window.right, window.right - 12, x);
    return in * (1.f - 0.55f * smoothstep(window.left, window.right, x));
  };
  std::vector<Image> left = flowing(base, kSidewaysImages, flow);
  bank.add(centred("spr_collision_sx", left, p));
  bank.add(centred("spr_collision_dx", mirrored(std::move(left)), p));
}

}  // namespace

void add_energy_pictures(PictureBank& bank) {
  add_barriers(bank);
  add_sideways_blocks(bank);
}

}  // namespace pel::art
