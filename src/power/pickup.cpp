#include "power/pickup.h"

namespace pel {

namespace {
// Until the pickup's picture exists, a 60-unit square of the particle square stands in as its
// shape, and a gold disc is drawn instead.
constexpr double kStandInScale = 10;
}  // namespace

void PowerPickup::on_create() {
  vspeed = rt().room_name() == "game_play" ? 30 : 13;
  sprite_index = rt().pictures().find("spr_power");
  if (sprite_index == kNoPicture) {
    sprite_index = rt().pictures().find("pt_square");
    image_xscale = image_yscale = kStandInScale;
    drawn_by_hand_ = true;
  }
  image_index = 1;
  image_speed = 0;
}

void PowerPickup::on_collision(Instance& /*other*/, KindId /*with*/) {
  // Gone at the end of the step, so the players' own touch still sees it this frame whichever
  // handler runs first.
  taken_ = true;
}

void PowerPickup::on_end_step() {
  if (taken_) rt().destroy(*this);
}

void PowerPickup::on_draw() {
  if (!drawn_by_hand_) {
    draw_self();
    return;
  }
  Canvas& c = rt().canvas();
  const BlendMode before = c.blend();
  c.set_blend(BlendMode::kAdditive);
  c.disc(x, y, 46, Color{90, 70, 10}, kBlack);
  c.set_blend(BlendMode::kNormal);
  c.disc(x, y, 24, Color{255, 240, 170}, Color{230, 170, 20});
  c.set_blend(before);
}

void register_pickup_kind(Runtime& rt) {
  rt.kinds().add<PowerPickup>("power", {}, {"player_left", "player_right"});
}

}  // namespace pel
