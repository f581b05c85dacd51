// End-of-run effects: the full-screen death flash, the blast shards and the speed line.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"
#include "runtime/fmath.h"
#include "runtime/types.h"

namespace pel::art {

// The power pickup, the power squares and their counter (power_pictures.cpp).
void add_power_pictures(PictureBank& bank);

namespace {

// The flash is drawn at (-134, -85), so it overhangs the screen by the shake's reach.
constexpr int kFlashLeft = 134;
constexpr int kFlashTop = 85;
constexpr int kFlashW = 988;
constexpr int kFlashH = 1450;
// The pair at rest, in flash pixels.
constexpr float kPairX = kFlashLeft + kScreenW * 0.5f;
constexpr float kPairY = kFlashTop + 800;
// Vertical distances count less: the glow is a tall ellipse, like the screen.
constexpr float kSquash = 0.78f;

uint8_t to_byte(float v) {
  return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// The flash colour and strength at a distance d from the pair: a white-hot centre, pink
// around it and a faint violet-pink veil that still reaches every corner.
Rgba flash_at(float d) {
  const float hot = fmath::exp(-fmath::pow(d / 150.f, 2.f));
  const float wide = fmath::exp(-fmath::pow(d / 430.f, 2.f));
  const Rgba veil = rgb255(215, 120, 225), pink = rgb255(255, 165, 215);
  Rgba c = mix(mix(veil, pink, wide), rgb255(255, 250, 252), hot);
  c.a = 0.15f + 0.45f * wide + 0.4f * hot;
  return c;
}

// The flash's right half, from the pair's column on: the flash is the same either side of it,
// and is drawn as this and its mirror image, half the picture to paint and to keep. Written
// straight into bytes from a table by distance: a float layer this big would cost more than the
// maths.
Image death_flash() {
  const float far_x = std::max(kPairX, kFlashW - kPairX);
  const float far_y = std::max(kPairY, kFlashH - kPairY) * kSquash;
  const int reach = int(std::ceil(std::sqrt(far_x * far_x + far_y * far_y))) + 2;
  // The colour turns slowly enough to take whole pixels of distance; the strength, which
  // the eye sees banding in, is interpolated and dithered.
  struct Entry {
    std::array<uint8_t, 4> rgb;  // the alpha byte is filled in per pixel
    float a, slope;
  };
  std::vector<Entry> table(size_t(reach) + 1);
  for (int i = 0; i <= reach; ++i) {
    const Rgba c = flash_at(float(i)), next = flash_at(float(i + 1));
    table[size_t(i)] = {
        {to_byte(c.r), to_byte(c.g), to_byte(c.b), 0}, c.a * 255.f, (next.a - c.a) * 255.f};
  }
  // A 4x4 ordered dither: the offset in 0..1 that replaces rounding's 0.5.
  static constexpr std::array<float, 16> kBayer = {0, 8,  2, 10, 12, 4, 14, 6,
                                                   3, 11, 1, 9,  15, 7, 13, 5};
  // The pair stands on the middle column.
  static_assert(kPairX * 2 == kFlashW);
  constexpr int kHalf = kFlashW / 2;
  Image img(kFlashW - kHalf, kFlashH);
  for (int y = 0; y < kFlashH; ++y) {
    const float dy = (float(y) + 0.5f - kPairY) * kSquash;
    const float* dither = &kBayer[size_t(y & 3) * 4];
    for (int x = kHalf; x < kFlashW; ++x) {
      const float dx = float(x) + 0.5f - kPairX;
      const float d = std::sqrt(dx * dx + dy * dy);
      const int i = std::min(int(d), reach - 1);
      const Entry& e = table[size_t(i)];
      const float a = e.a + e.slope * (d - float(i));
      std::array<uint8_t, 4> px = e.rgb;
      px[3] = uint8_t(std::min(int(a + (dither[x & 3] + 0.5f) / 16.f), 255));
      std::copy(px.begin(), px.end(), img.at(x - kHalf, y));
    }
  }
  return img;
}

struct Point {
  float x, y;
};

// A convex polygon as a distance: the farthest of its edge lines (exact inside, a little short
// past the corners, which only squares the halo's corners a touch).
Shape convex(std::vector<Point> pts) {
  float area = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Point a = pts[i], b = pts[(i + 1) % pts.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(pts.begin(), pts.end());
  // Each edge as an outward unit normal and offset.
  std::vector<std::array<float, 3>> edges;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Point a = pts[i], b = pts[(i + 1) % pts.size()];
    const float len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    // With a positive area the outside lies to the right of a -> b.
    const float nx = (b.y - a.y) / len, ny = -(b.x - a.x) / len;
    edges.push_back({nx, ny, nx * a.x + ny * a.y});
  }
  return [edges](float x, float y) {
    float d = -1e9f;
    for (const auto& e : edges) d = std::max(d, e[0] * x + e[1] * y - e[2]);
    return d;
  };
}

struct ShardLook {
  Rgba fringe;  // the halo and the outer glass
  Rgba light;   // the lit edge
  Rgba core;    // the hot middle
};

constexpr ShardLook kCoolShard{rgb255(0, 185, 255), rgb255(140, 240, 255), rgb255(240, 255, 255)};
constexpr ShardLook kWarmShard{rgb255(255, 35, 60), rgb255(255, 130, 150), rgb255(255, 228, 236)};

// A broken piece of a square, long along +x because it flies turned to its motion: two
// overlapping splinters, so its outline has the notches of broken glass.
Image shard(const ShardLook& look, std::vector<Point> big, std::vector<Point> small) {
  constexpr int kW = 14, kH = 10;
  Layer layer(kW, kH);
  Point mid{0, 0};
  for (const Point& p : big) mid.x += p.x / float(big.size()), mid.y += p.y / float(big.size());
  const Shape a = convex(std::move(big)), b = convex(std::move(small));
  const Shape body = [&](float x, float y) { return std::min(a(x, y), b(x, y)); };
  halo(layer, body, fade(look.fringe, 0.6f), 1.f);
  fill(layer, body, radial_gradient(mid.x, mid.y, 5.f, look.core, fade(look.fringe, 0.8f)),
       Blend::kAdd);
  rim(layer, body, 0.9f, solid(fade(look.light, 0.9f)), Blend::kAdd);
  return layer.image();
}

// A speed line: a hair of blue-white light, brightest half-way down, gone at both ends.
Image speed_line() {
  constexpr int kW = 3, kH = 160;
  Layer layer(kW, kH);
  paint(layer, [&](float x, float y) {
    const float along = fmath::pow(fmath::sin(3.14159265f * y / kH), 1.4f);
    const float across = fmath::exp(-fmath::pow((x - kW * 0.5f) / 0.9f, 2.f));
    Rgba c = mix(rgb255(80, 140, 255), rgb255(225, 238, 255), across * along);
    c.a = along * (0.2f + 0.55f * across);
    return c;
  });
  return layer.image();
}

}  // namespace

void add_effect_pictures(PictureBank& bank) {
  bank.add(single_frame("dead_blending", death_flash(), 0, 0));
  bank.add(single_frame("blast_left",
                        shard(kCoolShard, {{0.6f, 6.4f}, {13.4f, 2.f}, {8.6f, 7.4f}},
                              {{1.6f, 9.3f}, {3.6f, 3.2f}, {7.6f, 6.9f}}),
                        7, 5));
  bank.add(single_frame("blast_right",
                        shard(kWarmShard, {{0.6f, 3.4f}, {13.4f, 6.6f}, {5.f, 8.9f}},
                              {{3.4f, 0.7f}, {9.4f, 3.6f}, {4.4f, 5.6f}}),
                        7, 5));
  bank.add(single_frame("spr_liner", speed_line(), 1.5f, 0));
  add_power_pictures(bank);
}

}  // namespace pel::art
