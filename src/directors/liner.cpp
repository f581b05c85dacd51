#include "directors/liner.h"

#include <cmath>

namespace pel {

namespace {

constexpr int kDepth = 100;  // behind everything that plays
// Without its picture a line is drawn as a streak this many frames of its fall long.
constexpr double kFallbackFrames = 4;

}  // namespace

void Liner::on_create() {
  depth = kDepth;
  sprite_index = rt().pictures().find("spr_liner");
  // Anywhere across the width with the whole picture in the room, starting at the top edge.
  const Box b = rt().bounds_of(*this);
  const RoomDef& room = rt().room_def();
  const int lo = int(std::ceil(x - b.left)), hi = int(std::floor(room.width - (b.right - x)));
  x = hi >= lo ? rt().random().irange(lo, hi) : 0;
  y = 0;
  pick_speed_and_scale();
}

void Liner2::on_create() {
  depth = kDepth;
  sprite_index = rt().pictures().find("spr_liner");
  x += 10 * rt().random().irange(-2, 2);
  pick_speed_and_scale();
}

void Liner::pick_speed_and_scale() {
  vspeed = 30 + 2 * rt().random().irange(0, 10);
  image_xscale = rt().random().irange(2, 10) / 10.0;
  image_yscale = 1;
  image_angle = 0;
}

void Liner::on_step() {
  if (y < -30 || rt().bounds_of(*this).top >= rt().room_def().height) rt().destroy(*this);
}

void Liner::on_draw() {
  Canvas& c = rt().canvas();
  const BlendMode before = c.blend();
  c.set_blend(BlendMode::kAdditive);
  if (sprite_index != kNoPicture) {
    draw_self();
  } else {
    // Dark tail to a blue-white head: added light, so the tail fades into the night.
    const double len = vspeed * kFallbackFrames;
    c.line_colored(x, y, x, y + len, 1 + 3 * image_xscale, kBlack, Color{30, 50, 110});
    c.line_colored(x, y, x, y + len, 1, kBlack, Color{200, 220, 255});
  }
  c.set_blend(before);
}

void register_liner_kind(Runtime& rt) {
  rt.kinds().add<Liner>("liner");
  rt.kinds().add<Liner2>("liner2");
}

}  // namespace pel
