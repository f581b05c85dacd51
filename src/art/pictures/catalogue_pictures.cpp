// The rest of the obstacle catalogue in the four colour themes: the short propeller, the glowing
// square cores, the turning and still squares and the wide slab; and the square with its own
// colour whose rim pulses. Every body sits in the halo margin with its origin at its centre.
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

float smooth_min(float a, float b, float k) {
  const float h = std::max(k - std::abs(a - b), 0.f) / k;
  return std::min(a, b) - h * h * k * 0.25f;
}

// A blade from a circle of radius ra at a to one of radius rb at b, its sides tangent to both.
Shape tapered(Point a, float ra, Point b, float rb) {
  const float len = fmath::hypot(b.x - a.x, b.y - a.y);
  const float ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
  const float slope = (ra - rb) / len, cosine = std::sqrt(1 - slope * slope);
  return [=](float x, float y) {
    const float along = (x - a.x) * ux + (y - a.y) * uy;
    const float across = std::abs((x - a.x) * uy - (y - a.y) * ux);
    const float k = -across * slope + along * cosine;
    if (k < 0) return fmath::hypot(across, along) - ra;
    if (k > cosine * len) return fmath::hypot(across, along - len) - rb;
    return across * cosine + along * slope - ra;
  };
}

// A chevron pointing toward `dir` (+1 right, -1 left) with its tip at (x, y), `reach` long
// and `half_height` tall, as a line of the given half width.
Shape chevron(float x, float y, float dir, float reach, float half_height, float half_width) {
  const Point tip{x, y}, top{x - dir * reach, y - half_height},
      bottom{x - dir * reach, y + half_height};
  return [=](float px, float py) {
    return std::min(sd_segment(px, py, top, tip), sd_segment(px, py, bottom, tip)) - half_width;
  };
}

// --- Propeller ---------------------------------------------------------------------------------

// Two blades 300 across from a hub the bar's full 48 high; spinning 30 degrees a frame it shows
// as a ringed hub and two bright tips, the blades set off the centre line like a real screw.
Picture propeller() {
  constexpr Plate p = plate(300, 48);
  constexpr float kHub = 24, kTip = 18, kOffset = 4;
  const Point right_tip{p.body.right - kTip, p.cy - kOffset};
  const Point left_tip{p.body.left + kTip, p.cy + kOffset};
  const Shape right_blade = tapered({p.cx, p.cy}, 12, right_tip, kTip);
  const Shape left_blade = tapered({p.cx, p.cy}, 12, left_tip, kTip);
  const Shape body = [=](float x, float y) {
    const float blades = std::min(right_blade(x, y), left_blade(x, y));
    return smooth_min(sd_disc(x, y, p.cx, p.cy, kHub), blades, 10);
  };
  Finish finish{.halo_within = true};
  finish.inlays.push_back(disc(p.cx, p.cy, 15));
  for (const Point tip : {right_tip, left_tip}) {
    const float dir = tip.x > p.cx ? 1.f : -1.f;
    finish.inlays.push_back(stroke({p.cx + dir * 36, p.cy}, {tip.x - dir * 24, tip.y}, 3));
    finish.lamps.push_back(disc(tip.x, tip.y, 8));
  }
  finish.lamps.push_back(disc(p.cx, p.cy, 7));
  return themed("spr_collision_5", Solid(p.w, p.h, body, finish), p);
}

// --- Square cores ------------------------------------------------------------------------------

// The core pair, 200 x 200: a lit core inside a ring with a rail to the inner side, where the
// spark rises. Drawn for the left one (its inner side on the right); the right one mirrors it.
void add_square_cores(PictureBank& bank) {
  constexpr Plate p = plate(200, 200);
  Finish finish{.halo_within = true};
  finish.lamps.push_back(disc(p.cx, p.cy, 20));
  finish.inlays.push_back(disc(p.cx, p.cy, 36));
  finish.inlays.push_back(round_rect(shrunk(p.body, 24), 16));
  finish.inlays.push_back(stroke({p.cx + 48, p.cy}, {p.body.right - 38, p.cy}, 4));
  // Vents on the outer side.
  for (float dy : {-22.f, 0.f, 22.f})
    finish.inlays.push_back(stroke({p.body.left + 42, p.cy + dy}, {p.cx - 54, p.cy + dy}, 2.5f));
  const Solid solid(p.w, p.h, round_rect(p.body, 30), finish);
  bank.add(themed("spr_collision_sq1", solid, p));
  bank.add(themed("spr_collision_sq2", solid, p, true));
}

// --- Turning and still squares -----------------------------------------------------------------

// 240 x 240, turning 8 degrees a frame about its core: a cross of rails and corner brackets.
Picture turning_core() {
  constexpr Plate p = plate(240, 240);
  Finish finish{.halo_within = true};
  finish.lamps.push_back(disc(p.cx, p.cy, 22));
  finish.inlays.push_back(disc(p.cx, p.cy, 36));
  constexpr float kReach = 120 - 34;
  for (const Point d : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
    finish.inlays.push_back(
        stroke({p.cx + d.x * 50, p.cy + d.y * 50}, {p.cx + d.x * kReach, p.cy + d.y * kReach}, 4));
    finish.lamps.push_back(disc(p.cx + d.x * (kReach + 12), p.cy + d.y * (kReach + 12), 4));
  }
  constexpr float kIn = 28, kArm = 34;
  for (float sx : {-1.f, 1.f})
    for (float sy : {-1.f, 1.f}) {
      const Point corner{p.cx + sx * (120 - kIn), p.cy + sy * (120 - kIn)};
      finish.inlays.push_back(stroke(corner, {corner.x - sx * kArm, corner.y}, 0));
      finish.inlays.push_back(stroke(corner, {corner.x, corner.y - sy * kArm}, 0));
    }
  return themed("spr_collision_sq19", Solid(p.w, p.h, round_rect(p.body, 28), finish), p);
}

// 200 x 200, turning slowly (turned corner to corner it still lets the pair slide past either
// side): nested frames and a hand of lamps reaching for one corner, so even
// a slow turn shows.
Picture framed_square() {
  constexpr Plate p = plate(200, 200);
  Finish finish{.halo_within = true};
  for (float in : {24.f, 48.f})
    finish.inlays.push_back(round_rect(shrunk(p.body, in), 26 - in / 3));
  finish.lamps.push_back(disc(p.cx, p.cy, 10));
  for (float step : {18.f, 34.f, 50.f})
    finish.lamps.push_back(disc(p.cx + step, p.cy - step, 7 - step / 12));
  finish.inlays.push_back(stroke({p.cx - 40, p.cy + 40}, {p.cx - 16, p.cy + 16}, 3));
  return themed("spr_collision_sq14", Solid(p.w, p.h, round_rect(p.body, 26), finish), p);
}

// 140 x 140, still: chevrons both ways, since the pair may pass it on either side.
Picture small_block() {
  constexpr Plate p = plate(140, 140);
  Finish finish{.halo_within = true};
  finish.inlays.push_back(round_rect(shrunk(p.body, 20), 10));
  finish.lamps.push_back(disc(p.cx, p.cy, 4));
  for (float dir : {-1.f, 1.f})
    for (float at : {24.f, 40.f})
      finish.lamps.push_back(chevron(p.cx + dir * at, p.cy, dir, 11, 15, 2.5f));
  return themed("spr_collision_sq17", Solid(p.w, p.h, round_rect(p.body, 20), finish), p);
}

// 340 x 220, still in the middle of the room: chevrons pointing out to both sides, the only
// way past it.
Picture wide_slab() {
  constexpr Plate p = plate(340, 220);
  Finish finish{.halo_within = true};
  finish.inlays.push_back(round_rect(shrunk(p.body, 24), 12));
  for (float dy : {-30.f, 0.f, 30.f})
    finish.inlays.push_back(stroke({p.cx - 60, p.cy + dy}, {p.cx + 60, p.cy + dy}, 0));
  for (float dir : {-1.f, 1.f})
    for (float step : {0.f, 22.f})
      finish.lamps.push_back(chevron(p.cx + dir * (112 + step), p.cy, dir, 22, 34, 3));
  return themed("spr_collision_sq3", Solid(p.w, p.h, round_rect(p.body, 22), finish), p);
}

// --- The square with its own colour ------------------------------------------------------------

constexpr int kPulseFrames = 8;
// Seafoam, a colour none of the themes or the pair use; the bright one is its pulse's peak.
constexpr Theme kSeafoam{rgb255(0, 40, 38), rgb255(0, 150, 132), rgb255(40, 170, 150),
                         rgb255(0, 150, 128)};
constexpr Theme kSeafoamLit{rgb255(0, 56, 52), rgb255(20, 200, 176), rgb255(225, 255, 245),
                            rgb255(120, 255, 225)};

// The two images mixed in premultiplied colour: t = 0 gives a, t = 1 gives b.
Image between(const Image& a, const Image& b, float t) {
  Image out(a.w, a.h);
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    const float aa = float(a.rgba[i + 3]), ab = float(b.rgba[i + 3]);
    const float alpha = aa + (ab - aa) * t;
    if (alpha <= 0) continue;
    for (size_t c = 0; c < 3; ++c) {
      const float v = (float(a.rgba[i + c]) * aa * (1 - t) + float(b.rgba[i + c]) * ab * t) / alpha;
      out.rgba[i + c] = uint8_t(std::min(v, 255.f) + 0.5f);
    }
    out.rgba[i + 3] = uint8_t(alpha + 0.5f);
  }
  return out;
}

// 200 x 200, turning: its rim, rings and corner lamps breathe from dim to white-hot and back.
Picture pulsing_square() {
  constexpr Plate p = plate(200, 200);
  Finish finish{.halo_within = true};
  finish.inlays.push_back(disc(p.cx, p.cy, 58));
  finish.inlays.push_back(
      [=](float x, float y) { return (std::abs(x - p.cx) + std::abs(y - p.cy) - 50) * 0.7071f; });
  finish.lamps.push_back(disc(p.cx, p.cy, 12));
  for (float sx : {-1.f, 1.f})
    for (float sy : {-1.f, 1.f}) finish.lamps.push_back(disc(p.cx + sx * 68, p.cy + sy * 68, 6));
  const Solid solid(p.w, p.h, round_rect(p.body, 30), finish);
  const Image dim = solid.shade(kSeafoam), lit = solid.shade(kSeafoamLit);
  std::vector<Image> frames;
  for (int f = 0; f < kPulseFrames; ++f)
    add_frame(frames,
              between(dim, lit, 0.5f - 0.5f * fmath::cos(2 * kPi * float(f) / kPulseFrames)));
  return centred("spr_collision_sq31", std::move(frames), p);
}

}  // namespace

void add_catalogue_pictures(PictureBank& bank) {
  // One of the slowest groups: each picture is made on its own.
  add_side_by_side(
      bank,
      {[](PictureBank& b) { b.add(propeller()); }, add_square_cores,
       [](PictureBank& b) { b.add(turning_core()); }, [](PictureBank& b) { b.add(wide_slab()); },
       [](PictureBank& b) { b.add(framed_square()); }, [](PictureBank& b) { b.add(small_block()); },
       [](PictureBank& b) { b.add(pulsing_square()); }});
}

}  // namespace pel::art
