// Writes the game's icon from its own generated art: the still pair on the night backdrop, as
// the home screen shows it, in a rounded square. Built with the game (CMake target
// pelmaxo_icon) and run by the build to make the installed icons:
//   pelmaxo_icon DIR      writes DIR/pelmaxo-64.png, -128, -256 and -512
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "art/pictures/pictures.h"
#include "compose.h"
#include "platform/sdl/png_file.h"

namespace {

using namespace pel::compose;
using pel::Image;

constexpr int kLargest = 512;

// The pair at rest (origins at their top centres) seen from the middle of its two squares.
Image draw_largest(const pel::PictureBank& bank) {
  constexpr float kLeftX = 322, kRightX = 399, kTop = 800, kCentreX = 360.5f, kCentreY = 839;
  constexpr float kScale = 2.0f;  // the pair fills about three fifths of the icon
  Image icon(kLargest, kLargest);
  auto at = [](float x, float y, float* sx, float* sy) {
    *sx = (x - kCentreX) * kScale + kLargest / 2.f;
    *sy = (y - kCentreY) * kScale + kLargest / 2.f;
  };
  for (int y = 0; y < kLargest; ++y)
    for (int x = 0; x < kLargest; ++x) {
      uint8_t* p = icon.at(x, y);
      p[0] = kBack[0], p[1] = kBack[1], p[2] = kBack[2], p[3] = 255;
    }
  float x = 0, y = 0;
  at(0, 0, &x, &y);
  draw(icon, pic(bank, "bg_night"), 0, x, y, kScale);
  const char* squares[2] = {"spr_player_left", "spr_player_right"};
  const char* tops[2] = {"playerLtop", "playerRtop"};
  const float xs[2] = {kLeftX, kRightX};
  for (int i = 0; i < 2; ++i) {
    at(xs[i], kTop, &x, &y);
    glow_disc(icon, x, y, 16 * kScale);
    glow_disc(icon, x, y, 8 * kScale);
    draw(icon, pic(bank, squares[i]), 0, x, y, kScale, 0, 0.7f);
    draw(icon, pic(bank, tops[i]), 0, x, y, kScale);
  }
  // Rounded corners, their edge smoothed over one pixel.
  const float r = kLargest * 0.18f, half = kLargest / 2.f;
  for (int py = 0; py < kLargest; ++py)
    for (int px = 0; px < kLargest; ++px) {
      const float dx = std::max(std::abs(float(px) + 0.5f - half) - (half - r), 0.f);
      const float dy = std::max(std::abs(float(py) + 0.5f - half) - (half - r), 0.f);
      const float cover = std::clamp(r - std::hypot(dx, dy) + 0.5f, 0.f, 1.f);
      icon.at(px, py)[3] = uint8_t(std::lround(cover * 255));
    }
  return icon;
}

// Halves the image, averaging each 2x2 block with its alpha weighting the colour.
Image halve(const Image& big) {
  Image small(big.w / 2, big.h / 2);
  for (int y = 0; y < small.h; ++y)
    for (int x = 0; x < small.w; ++x) {
      float sum[4] = {};
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          const uint8_t* p = big.at(2 * x + i, 2 * y + j);
          for (int c = 0; c < 3; ++c) sum[c] += float(p[c]) * float(p[3]);
          sum[3] += float(p[3]);
        }
      uint8_t* d = small.at(x, y);
      for (int c = 0; c < 3; ++c) d[c] = sum[3] > 0 ? uint8_t(std::lround(sum[c] / sum[3])) : 0;
      d[3] = uint8_t(std::lround(sum[3] / 4));
    }
  return small;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: pelmaxo_icon DIR\n", stderr);
    return 2;
  }
  pel::PictureBank bank;
  pel::art::make_pictures(bank);
  Image icon = draw_largest(bank);
  for (int size = kLargest; size >= 64; size /= 2) {
    const std::string file = std::string(argv[1]) + "/pelmaxo-" + std::to_string(size) + ".png";
    if (!pel::write_png(file, icon)) {
      std::fprintf(stderr, "pelmaxo_icon: could not write %s\n", file.c_str());
      return 1;
    }
    if (size > 64) icon = halve(icon);
  }
  return 0;
}
