// The effects pack's white spark shapes (tinted by the particle system) and the textured
// bolt's band: a hot core along the middle with faint filaments that run its length.
#include <cmath>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"

namespace pel::art {

namespace {

constexpr int kSparkSize = 32;

// Round and soft, so a squashed copy reads as a streak of light.
Image spark_sphere() {
  Layer layer(kSparkSize, kSparkSize);
  const float c = kSparkSize * 0.5f;
  paint(layer, [&](float x, float y) {
    const float d = std::hypot(x - c, y - c) / c;
    const float a = std::clamp(1.f - d, 0.f, 1.f);
    return fade(kPureWhite, a * a * (3 - 2 * a));
  });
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
    float lit = std::exp(-v * v * 18.f);
    for (int k = 0; k < 3; ++k) {
      const float centre = 0.45f * std::sin(x * (0.045f + 0.02f * k) + 1.7f * k) *
                           std::sin(x * (0.011f + 0.004f * k) + k);
      const float d = v - centre;
      lit += 0.55f * std::exp(-d * d * 260.f);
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
  bank.add(single_frame("pt_sphere", spark_sphere(), c, c));
  bank.add(single_frame("pt_cube", spark_cube(), c, c));
  bank.add(single_frame("bg_bolt", bolt_band(), 0, 0));
}

}  // namespace pel::art
