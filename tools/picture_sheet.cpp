// Writes every picture of the game into one PNG to look at, plus a few scenes that put the
// pair together the way the game draws it. Built with the project (CMake target
// pelmaxo_picture_sheet):
//   pelmaxo_picture_sheet [--only=NAME,NAME..] OUT.png [X Y W H ZOOM CROP.png]
// --only keeps the pictures named (NAME* for every name starting so) and skips the scenes; the
// optional crop is a zoomed part of the sheet.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "art/pictures/pictures.h"
#include "compose.h"
#include "platform/sdl/png_file.h"
#include "runtime/picture.h"

namespace {

using namespace pel::compose;
using pel::Image;
using pel::Picture;
using pel::PictureBank;

void copy_rows(Image& dst, const Image& src, int src_y, int rows, int dx, int dy) {
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < src.w; ++x) {
      if (x + dx >= dst.w || y + dy >= dst.h) continue;
      std::copy_n(src.at(x, src_y + y), 4, dst.at(x + dx, y + dy));
    }
}

// The pair at one pose over the backdrop rows 620..1040, placed at (dx, dy) on the sheet.
void scene(Image& sheet, const PictureBank& bank, int dx, int dy, float lx, float rx, float from_l,
           float from_r, bool home) {
  constexpr int kTop = 620;
  copy_rows(sheet, pic(bank, "bg_night").frames[0], kTop, 420, dx, dy);
  std::printf("scene at %d %d (720x420)\n", dx, dy);
  const float y = 800 - kTop + float(dy);
  if (from_l != lx) trail(sheet, pic(bank, "trail_left"), from_l + float(dx), lx + float(dx), y);
  if (from_r != rx) trail(sheet, pic(bank, "trail_right"), from_r + float(dx), rx + float(dx), y);
  const char* squares[2] = {"spr_player_left", "spr_player_right"};
  const char* tops[2] = {home ? "playerLtop" : "playerLtop1", home ? "playerRtop" : "playerRtop1"};
  const char* pieces[2] = {"spr_playerparticle", "spr_playerparticlered"};
  const float xs[2] = {lx + float(dx), rx + float(dx)};
  for (int i = 0; i < 2; ++i) {
    glow_disc(sheet, xs[i], y, 16);
    glow_disc(sheet, xs[i], y, 8);
    draw(sheet, pic(bank, squares[i]), 0, xs[i], y, 1, 0, 0.7f);
    draw(sheet, pic(bank, tops[i]), 0, xs[i], y);
    if (home) continue;
    // Pieces falling under each square, shrinking and fading.
    for (int k = 0; k < 8; ++k) {
      const float t = float(k) / 8;
      const float jitter = float((k * 37 + i * 11) % 23) - 11;
      draw(sheet, pic(bank, pieces[i]), 0, xs[i] + jitter * 2.5f, y + 90 + t * 110, 1 - 0.7f * t, 0,
           1 - t);
    }
  }
  if (home) return;
  // Edge sparks flying out from the outer edges, and a few tinted particles.
  for (int k = 0; k < 7; ++k) {
    const float a = float(k * 23 % 60) - 30;
    const float len = 1 + float(k % 3) * 0.15f;
    draw(sheet, pic(bank, "spark_left"), 0, xs[0] - 40 - float(k) * 9, y + 4 + float(k * 3), len,
         180 + a);
    draw(sheet, pic(bank, "spark_right"), 0, xs[1] + 40 + float(k) * 9, y + 4 + float(k * 3), len,
         -a);
  }
  for (int k = 0; k < 6; ++k) {
    draw(sheet, pic(bank, k % 2 ? "pt_disc" : "pt_square"), 0, float(dx) + 120 + float(k) * 95,
         float(dy) + 60 + float(k % 3) * 30, 3, 0, 0.8f, {0.3f, 0.5f, 1.0f});
  }
  draw(sheet, pic(bank, "pt_spark"), 0, float(dx) + 620, float(dy) + 90, 2, 0, 1, {1, 0.9f, 0.5f});
}

// The room on the left panel: the backdrop framed by the side rails, a few catalogue pieces
// falling where the game drops them, and the floating gem between its two marks.
void room(Image& sheet, const PictureBank& bank) {
  draw(sheet, pic(bank, "bg_night"), 0, 0, 0);
  draw(sheet, pic(bank, "spr_side_wall"), 0, 0, 0);
  draw(sheet, pic(bank, "spr_side_Wallrihgt"), 0, 708, 0);
  draw(sheet, pic(bank, "spr_collision_sq1"), 1, 150, 170);
  draw(sheet, pic(bank, "spr_collision_sq2"), 1, 568, 170);
  draw(sheet, pic(bank, "spr_collision_5"), 3, 360, 420, 1, 30);
  draw(sheet, pic(bank, "spr_collision_S"), 0, 140, 600, 1, 12);
  draw(sheet, pic(bank, "spr_collision_D"), 2, 590, 600, 1, -12);
  draw(sheet, pic(bank, "spr_collision_C1"), 3, 360, 640);
  draw(sheet, pic(bank, "spr_collision_CSX"), 2, 360, 980);
  draw(sheet, pic(bank, "spr_object106"), 0, 620, 760);
  draw(sheet, pic(bank, "spr_object105"), 2, 620, 820);
  draw(sheet, pic(bank, "spr_object1061"), 0, 620, 880);
  draw(sheet, pic(bank, "spr_collision_sx"), 1, 110, 1160);
}

// Whether the picture is on the sheet: every one, or those named (a trailing * for a prefix).
bool wanted(const std::vector<std::string>& only, const std::string& name) {
  if (only.empty()) return true;
  for (const std::string& p : only) {
    const bool prefix = p.back() == '*';
    const size_t n = prefix ? p.size() - 1 : p.size();
    if (name.compare(0, n, p, 0, n) == 0 && (prefix || name.size() == n)) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> only, args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--only=", 0) != 0) {
      args.push_back(a);
      continue;
    }
    for (size_t from = 7; from <= a.size();) {
      const size_t comma = std::min(a.find(',', from), a.size());
      if (comma > from) only.push_back(a.substr(from, comma - from));
      from = comma + 1;
    }
  }
  if (args.size() != 1 && args.size() != 7) {
    std::fputs(
        "usage: pelmaxo_picture_sheet [--only=NAME,NAME..] OUT.png [X Y W H ZOOM CROP.png]\n",
        stderr);
    return 2;
  }
  int crop_box[5] = {};
  for (size_t i = 1; i < args.size() && i < 6; ++i) {
    const std::string& a = args[i];
    const auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), crop_box[i - 1]);
    if (ec != std::errc() || end != a.data() + a.size() || (i > 2 && crop_box[i - 1] < 1)) {
      std::fprintf(stderr, "pelmaxo_picture_sheet: '%s' is no crop number\n", a.c_str());
      return 2;
    }
  }
  const std::string out = args[0];
  PictureBank bank;
  const auto t0 = std::chrono::steady_clock::now();
  pel::art::make_pictures(bank);
  const auto t1 = std::chrono::steady_clock::now();
  std::printf("make_pictures: %.2f ms, %d pictures\n",
              std::chrono::duration<double, std::milli>(t1 - t0).count(), bank.size());

  constexpr int kPanelX = 740, kW = 740 + 1480;
  // Shelves: the pictures at full size, then the smaller ones four times larger (left to the
  // crop when only some pictures are shown). Laid out once to measure the sheet, then drawn.
  const auto shelves = [&](Image* sheet) {
    int cx = kPanelX, cy = 10, shelf = 0;
    for (float zoom : {1.f, 4.f}) {
      if (zoom > 1 && !only.empty()) break;
      for (int id = 0; id < bank.size(); ++id) {
        const Picture& p = *bank.get(id);
        if (p.name == "bg_night" || !wanted(only, p.name)) continue;
        // Larger only what stays legible on the panel.
        if (zoom > 1 && (float(p.width()) * zoom > kW - kPanelX - 20 || p.height() > 140)) continue;
        // At full size every image (a long animation spread over 16), larger the first only.
        const int shown = zoom > 1 ? 1 : std::min(p.frame_count(), 16);
        for (int k = 0; k < shown; ++k) {
          const int f = k * p.frame_count() / shown;
          const int w = int(float(p.width()) * zoom), h = int(float(p.height()) * zoom);
          if (cx + w > kW - 10) cx = kPanelX, cy += shelf + 14, shelf = 0;
          if (sheet)
            draw(*sheet, p, f, float(cx) + p.xorigin * zoom, float(cy) + p.yorigin * zoom, zoom, 0,
                 1, {}, zoom > 1);
          if (sheet && zoom == 1)
            std::printf("%-22s frame %d  %3dx%-3d origin (%.1f, %.1f) mask (%d,%d)-(%d,%d)\n",
                        p.name.c_str(), f, p.width(), p.height(), p.xorigin, p.yorigin, p.mask_left,
                        p.mask_top, p.mask_right, p.mask_bottom);
          cx += w + 14;
          shelf = std::max(shelf, h);
        }
      }
      cx = kPanelX, cy += shelf + 24, shelf = 0;
    }
    return cy;
  };
  const int cy = shelves(nullptr);
  const int kH = std::max(1290, only.empty() ? cy + 860 : cy);
  Image sheet(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = sheet.at(x, y);
      p[0] = kBack[0], p[1] = kBack[1], p[2] = kBack[2], p[3] = 255;
    }
  shelves(&sheet);
  if (only.empty()) {
    room(sheet, bank);
    // Scenes: at rest in play, spread apart with trails, and the home-screen finish.
    scene(sheet, bank, kPanelX, cy, 322, 399, 322, 399, false);
    scene(sheet, bank, kPanelX + 740, cy, 88, 631, 322, 399, false);
    scene(sheet, bank, kPanelX, cy + 430, 322, 399, 322, 399, true);
    scene(sheet, bank, kPanelX + 740, cy + 430, 88, 166, 322, 399, false);
  }
  if (!pel::write_png(out, sheet)) {
    std::fprintf(stderr, "pelmaxo_picture_sheet: could not write %s\n", out.c_str());
    return 1;
  }
  std::printf("wrote %s\n", out.c_str());
  if (args.size() == 7) {
    const auto [x, y, w, h, zoom] = crop_box;
    Image crop(w * zoom, h * zoom);
    for (int py = 0; py < crop.h; ++py)
      for (int px = 0; px < crop.w; ++px) {
        const int sx = std::clamp(x + px / zoom, 0, kW - 1),
                  sy = std::clamp(y + py / zoom, 0, kH - 1);
        std::copy_n(sheet.at(sx, sy), 4, crop.at(px, py));
      }
    if (!pel::write_png(args[6], crop)) {
      std::fprintf(stderr, "pelmaxo_picture_sheet: could not write %s\n", args[6].c_str());
      return 1;
    }
  }
  return 0;
}
