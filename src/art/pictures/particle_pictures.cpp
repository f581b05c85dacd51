// White particle shapes; the particle system tints and scales them.
#include <algorithm>
#include <cmath>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"
#include "runtime/fmath.h"

namespace pel::art {

namespace {

Image soft_square() {
  Layer layer(6, 6);
  fill(layer, round_rect({1, 1, 5, 5}, 0.8f), solid(kPureWhite), Blend::kOver, 1.5f);
  return layer.image();
}

Image soft_disc() {
  Layer layer(6, 6);
  fill(layer, disc(3, 3, 2.2f), radial_gradient(3, 3, 2.6f, kPureWhite, fade(kPureWhite, 0.7f)),
       Blend::kOver, 1.6f);
  return layer.image();
}

// A four-point flare: a round hot centre and two thin crossed rays that taper to nothing.
Image star() {
  constexpr int kSize = 16;
  constexpr float kC = kSize * 0.5f;
  Layer layer(kSize, kSize);
  paint(layer, [&](float x, float y) {
    const float dx = std::abs(x - kC), dy = std::abs(y - kC);
    const float reach = kC - 0.5f;
    const auto ray = [&](float along, float across) {
      const float taper = std::max(0.f, 1.f - along / reach);
      const float width = 0.35f + 0.9f * taper;
      return taper * taper * fmath::exp(-(across * across) / (width * width));
    };
    const float centre = fmath::exp(-(dx * dx + dy * dy) / 5.f);
    const float a = std::min(1.f, centre + ray(dx, dy) + ray(dy, dx));
    return fade(kPureWhite, a);
  });
  return layer.image();
}

}  // namespace

void add_particle_pictures(PictureBank& bank) {
  bank.add(single_frame("pt_square", soft_square(), 3, 3));
  bank.add(single_frame("pt_disc", soft_disc(), 3, 3));
  bank.add(single_frame("pt_spark", star(), 8, 8));
}

}  // namespace pel::art
