// Writes the game's icon from its own generated art: the still pair on the night backdrop, as
// the home screen shows it, in a rounded square. Built with the game (CMake target
// pelmaxo_icon) and run by the build to make the installed icons, and by the web build for
// the page's manifest:
//   pelmaxo_icon DIR        writes DIR/pelmaxo-64.png, -128, -256 and -512
//   pelmaxo_icon --web DIR  writes DIR/pelmaxo-192.png, -512 and pelmaxo-maskable-512.png, the
//                           last without the rounded corners: a phone cuts its own shape out of
//                           it, and the pair stays inside the middle circle it always keeps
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

// The pair at rest (origins at their top centres) seen from the middle of its two squares, on
// a square of `size` pixels, its corners rounded or not.
Image draw_largest(const pel::PictureBank& bank, int size = kLargest, bool rounded = true) {
  constexpr float kLeftX = 322, kRightX = 399, kTop = 800, kCentreX = 360.5f, kCentreY = 839;
  // The pair fills about three fifths of the icon: its corners lie 0.34 of the size from the
  // middle, inside the 0.4 a maskable icon keeps.
  const float kScale = 2.0f * float(size) / kLargest;
  Image icon(size, size);
  auto at = [&](float x, float y, float* sx, float* sy) {
    *sx = (x - kCentreX) * kScale + float(size) / 2.f;
    *sy = (y - kCentreY) * kScale + float(size) / 2.f;
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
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
  if (!rounded) return icon;
  // Rounded corners, their edge smoothed over one pixel.
  const float r = float(size) * 0.18f, half = float(size) / 2.f;
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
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

bool write(const std::string& file, const Image& icon) {
  if (pel::write_png(file, icon)) return true;
  std::fprintf(stderr, "pelmaxo_icon: could not write %s\n", file.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool web = argc == 3 && std::string(argv[1]) == "--web";
  if (argc != 2 && !web) {
    std::fputs("usage: pelmaxo_icon [--web] DIR\n", stderr);
    return 2;
  }
  const std::string dir = argv[argc - 1];
  pel::PictureBank bank;
  pel::art::make_pictures(bank);
  if (web) {
    // 192 is no halving of 512: drawn at twice that and halved, as the smaller icons are.
    const bool ok = write(dir + "/pelmaxo-512.png", draw_largest(bank)) &&
                    write(dir + "/pelmaxo-192.png", halve(draw_largest(bank, 384))) &&
                    write(dir + "/pelmaxo-maskable-512.png", draw_largest(bank, kLargest, false));
    return ok ? 0 : 1;
  }
  Image icon = draw_largest(bank);
  for (int size = kLargest; size >= 64; size /= 2) {
    if (!write(dir + "/pelmaxo-" + std::to_string(size) + ".png", icon)) return 1;
    if (size > 64) icon = halve(icon);
  }
  return 0;
}
