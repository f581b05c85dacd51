// The effects pack's white spark shapes (tinted by the particle system) and the textured
// bolt's band: a hot core along the middle with faint filaments that run its length.
#include <algorithm>
#include <cmath>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"
#include "runtime/fmath.h"

namespace pel::art {

namespace {

constexpr int kSparkSize = 32;
// The showcases' sparks: large enough that one squashed to a tenth of its height still spans
// a few pixels.
constexpr int kShowSparkSize = 64;

// Round and soft, so a squashed copy reads as a streak of light; `core` above 1 widens the
// solid middle, so the streak reads bright rather than as a faint hairline.
Image spark_sphere(int size, float core) {
  Layer layer(size, size);
  const float c = size * 0.5f;
  paint(layer, [&](float x, float y) {
    const float d = fmath::hypot(x - c, y - c) / c;
    const float a = std::clamp((1.f - d) * core, 0.f, 1.f);
    return fade(kPureWhite, a * a * (3 - 2 * a));
  });
  return layer.image();
}

// The lens showcase's turret, white for the game to tint: dark glass inside a bright ring,
// a hub and a barrel along +x that the game turns toward the pointer.
Image turret() {
  constexpr int kSize = 128;
  constexpr float c = kSize * 0.5f, kR = 32;
  Layer layer(kSize, kSize);
  fill(layer, disc(c, c, kR), solid(rgb255(10, 12, 28, 0.9f)));
  const Shape barrel = round_rect({c + 6, c - 7, c + kR + 22, c + 7}, 4);
  fill(layer, barrel, solid(rgb255(20, 24, 40)));
  rim(layer, barrel, 2.f, solid(kPureWhite));
  halo(layer, disc(c, c, kR), fade(kPureWhite, 0.55f), 9);
  rim(layer, disc(c, c, kR), 3.f, solid(kPureWhite));
  rim(layer, disc(c, c, kR - 10), 1.5f, solid(fade(kPureWhite, 0.6f)));
  fill(layer, disc(c, c, 9), solid(kPureWhite));
  halo(layer, disc(c, c, 9), fade(kPureWhite, 0.7f), 6);
  return layer.image();
}

// The lens showcase's card: a crisp chequer in a bright frame, white for the game to tint,
// so every ripple and bend of the shockwaves shows in its straight lines.
Image example_card() {
  constexpr int kW = 440, kH = 260, kCell = 20;
  constexpr float kFrame = 10;
  Layer layer(kW, kH);
  const Shape card = round_rect({4, 4, kW - 4.f, kH - 4.f}, 18);
  fill(layer, card, [&](float x, float y) {
    const int cx = int((x - kFrame) / kCell), cy = int((y - kFrame) / kCell);
    return (cx + cy) % 2 ? fade(kPureWhite, 0.85f) : rgb255(8, 10, 22, 0.85f);
  });
  rim(layer, card, 4.f, solid(kPureWhite));
  return layer.image();
}

Image spark_cube() {
  Layer layer(kSparkSize, kSparkSize);
  const float c = kSparkSize * 0.5f;
  fill(layer, round_rect({4, 4, kSparkSize - 4.f, kSparkSize - 4.f}, 3), solid(kPureWhite),
       Blend::kOver, 1.5f);
  halo(layer, round_rect({c - 6, c - 6, c + 6, c + 6}, 3), fade(kPureWhite, 0.5f), 4);
  return layer.image();
}

// u runs along the bolt, v across it; the band repeats nothing, so one copy spans a bolt.
Image bolt_band() {
  constexpr int kW = 256, kH = 32;
  Layer layer(kW, kH);
  paint(layer, [&](float x, float y) {
    const float v = (y - kH * 0.5f) / (kH * 0.5f);
    // Three filaments wander about the core at their own rates.
    float lit = fmath::exp(-v * v * 18.f);
    for (int k = 0; k < 3; ++k) {
      const float centre = 0.45f * fmath::sin(x * (0.045f + 0.02f * k) + 1.7f * k) *
                           fmath::sin(x * (0.011f + 0.004f * k) + k);
      const float d = v - centre;
      lit += 0.55f * fmath::exp(-d * d * 260.f);
    }
    const float edge = 1.f - v * v;
    return fade(mix(rgb255(150, 190, 255), kPureWhite, std::min(1.f, lit)),
                std::clamp(lit, 0.f, 1.f) * edge);
  });
  return layer.image();
}

}  // namespace

void add_fx_pictures(PictureBank& bank) {
  const float c = kSparkSize * 0.5f;
  bank.add(single_frame("pt_sphere", spark_sphere(kSparkSize, 1), c, c));
  bank.add(single_frame("pt_sphere_bright", spark_sphere(kShowSparkSize, 2.2f),
                        kShowSparkSize * 0.5f, kShowSparkSize * 0.5f));
  bank.add(single_frame("pt_cube", spark_cube(), c, c));
  bank.add(single_frame("bg_bolt", bolt_band(), 0, 0));
  bank.add(single_frame("spr_laserturret", turret(), 64, 64));
  bank.add(single_frame("spr_example", example_card(), 220, 130));
}

}  // namespace pel::art
