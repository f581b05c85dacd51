// The night backdrop under everything, and the never-shown wall block.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"
#include "runtime/fmath.h"
#include "runtime/types.h"

namespace pel::art {

namespace {

// The floor line sits just under the pair (whose squares end at about y 878).
constexpr float kHorizonY = 884;
constexpr float kCentreX = kScreenW * 0.5f;

struct Rgb {
  float r, g, b;
};

Rgb lerp(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Small deterministic noise: the same sky every start.
uint32_t hash(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352dU;
  v ^= v >> 15;
  v *= 0x846ca68bU;
  v ^= v >> 16;
  return v;
}

float hash01(uint32_t v) {
  return float(hash(v) & 0xffffff) / float(0x1000000);
}

// Sky colour for a row: darkest at the top, warming to a deep blue towards the floor line.
Rgb sky_row(float y) {
  const Rgb top{4, 5, 14}, mid{7, 9, 24}, low{10, 12, 32}, floor{5, 6, 17};
  if (y < 600) return lerp(top, mid, smoothstep(0, 600, y));
  if (y < kHorizonY) return lerp(mid, low, smoothstep(600, kHorizonY, y));
  return lerp(low, floor, smoothstep(kHorizonY, kScreenH, y));
}

// A perspective floor grid below the horizon, faint and fading into the distance, worked
// out one screen row at a time.
class GridRow {
 public:
  explicit GridRow(float y) : d_(y - kHorizonY) {
    if (d_ <= 0) return;
    // World units per screen pixel shrink as the floor nears the viewer.
    const float wz = kDepth / d_;
    const float px_z = kDepth / (d_ * d_);
    const float fz = std::abs(wz - std::floor(wz + 0.5f)) / px_z;
    // Lines closer together than a few pixels fade instead of shimmering.
    across_ = std::clamp(1.1f - fz, 0.f, 1.f) * smoothstep(0.02f, 0.3f, 1.f / (px_z * 6.f));
    along_ = std::clamp(d_ / (kAcross * 8.f), 0.f, 1.f);
    strength_ = smoothstep(0, 260, d_) * (1.f - 0.35f * smoothstep(200, 396, d_));
  }
  float at(float x) const {
    if (strength_ <= 0) return 0;
    const float wx = (x - kCentreX) * kAcross / d_;
    const float fx = std::abs(wx - std::floor(wx + 0.5f)) * d_ / kAcross;
    return std::max(std::clamp(1.1f - fx, 0.f, 1.f) * along_, across_) * strength_;
  }

 private:
  static constexpr float kAcross = 4.2f, kDepth = 2400.f;
  float d_;
  float across_ = 0;
  float along_ = 0;
  float strength_ = 0;
};

// A dim star: a tiny gaussian dot added onto the finished sky.
void add_star(Image& img, float sx, float sy, float radius, Rgb c) {
  const int x0 = int(sx - 3), y0 = int(sy - 3);
  for (int y = std::max(0, y0); y < std::min(kScreenH, y0 + 7); ++y)
    for (int x = std::max(0, x0); x < std::min(kScreenW, x0 + 7); ++x) {
      const float dx = float(x) + 0.5f - sx, dy = float(y) + 0.5f - sy;
      const float k = fmath::exp(-(dx * dx + dy * dy) / (radius * radius));
      uint8_t* p = img.at(x, y);
      const float add[3] = {c.r * k, c.g * k, c.b * k};
      for (int ch = 0; ch < 3; ++ch)
        p[ch] = uint8_t(std::min(255.f, float(p[ch]) + add[ch] + 0.5f));
    }
}

Image night() {
  // Noise against banding in the slow gradients; a repeating tile is plenty at this strength.
  std::vector<float> dither_tile(64 * 64);
  for (uint32_t i = 0; i < dither_tile.size(); ++i) dither_tile[i] = hash01(i);
  std::vector<float> column_glow(kScreenW), vignette(kScreenW);
  for (int x = 0; x < kScreenW; ++x) {
    const float u = (float(x) + 0.5f - kCentreX) / kCentreX;
    column_glow[size_t(x)] = 0.45f + 0.55f * fmath::exp(-u * u * 1.6f);
    vignette[size_t(x)] = 1.f - 0.22f * u * u;
  }
  const Rgb glow_colour{11, 15, 44};
  const Rgb line_colour{32, 40, 105};
  const Rgb grid_colour{14, 20, 58};
  Image img(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y) {
    const float fy = float(y) + 0.5f;
    const Rgb sky = sky_row(fy);
    const float dy = fy - kHorizonY;
    // Wide haze over the floor line, a little taller above it than below.
    const float haze = fmath::exp(-dy * dy / (dy < 0 ? 2 * 80.f * 80.f : 2 * 55.f * 55.f));
    const float line = fmath::exp(-dy * dy / 2.f) * 0.7f + fmath::exp(-dy * dy / 40.f) * 0.3f;
    const GridRow grid(fy);
    for (int x = 0; x < kScreenW; ++x) {
      const float fx = float(x) + 0.5f;
      const float cg = column_glow[size_t(x)];
      const float g = grid.at(fx);
      const float v = vignette[size_t(x)];
      const float dither = dither_tile[size_t((y & 63) * 64 + (x & 63))];
      const float rgb[3] = {
          (sky.r + glow_colour.r * haze * cg + line_colour.r * line * cg + grid_colour.r * g) * v,
          (sky.g + glow_colour.g * haze * cg + line_colour.g * line * cg + grid_colour.g * g) * v,
          (sky.b + glow_colour.b * haze * cg + line_colour.b * line * cg + grid_colour.b * g) * v};
      uint8_t* o = img.at(x, y);
      // Adding uniform noise in [0, 1) before truncating rounds without bias.
      for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::clamp(rgb[c] + dither, 0.f, 255.f));
      o[3] = 255;
    }
  }
  // A few dim stars, thinning out towards the haze.
  for (uint32_t i = 0; i < 90; ++i) {
    const float sx = hash01(i * 4 + 1) * kScreenW;
    const float sy = fmath::pow(hash01(i * 4 + 2), 1.3f) * (kHorizonY - 90);
    const float bright = 28 + 80 * fmath::pow(hash01(i * 4 + 3), 3.f);
    const float dim_low = 1.f - 0.6f * smoothstep(500, kHorizonY - 90, sy);
    const float warm = hash01(i * 4 + 4);
    const Rgb tint = warm < 0.2f ? Rgb{1.0f, 0.85f, 0.8f} : Rgb{0.75f, 0.85f, 1.0f};
    const float k = bright * dim_low;
    add_star(img, sx, sy, 0.6f + 0.45f * hash01(i * 7 + 11), {tint.r * k, tint.g * k, tint.b * k});
  }
  return img;
}

Image wall_block() {
  Image img(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = img.at(x, y);
      p[0] = 18;
      p[1] = 28;
      p[2] = 64;
      p[3] = 255;
    }
  return img;
}

}  // namespace

void add_backdrop_pictures(PictureBank& bank) {
  bank.add(single_frame("bg_night", night(), 0, 0));
  bank.add(single_frame("spr_coll", wall_block(), 0, 0));
}

}  // namespace pel::art
