#include "obstacles/stage_marker.h"

#include "obstacles/falling_obstacle.h"

namespace pel {

void StageMarker::on_create() {
  sprite_index = rt().picture(rule_.picture);
  sent = 0;
  image_index = 0;
  vspeed = G().vspeed + speed_bonus(G().score);
}

void StageMarker::on_step() {
  // Rests on its first image; only a frame of contact moves it on.
  image_speed = 0;
  image_index = 0;
  if (y >= 800 && sent == 0) {
    sent = 1;
    rt().create("dead_blending", -135, -85);
  }
}

void StageMarker::on_collision(Instance& /*other*/, KindId /*with*/) {
  image_speed = rule_.contact_speed;
  Runtime& w = rt();
  switch (rule_.contact) {
    case MarkerContact::kStageSound:
      w.sounds().play(w.random().chance(2) ? "stage1" : "stage2", 10, false);
      break;
    case MarkerContact::kLevelUp:
      w.sounds().play("levelup", 10, false);
      break;
    case MarkerContact::kFinish:
      w.sounds().play("winner", 10, false);
      // Silences the winner at once and removes the squares, so this runs once.
      w.create("player_b_last", x, y);
      break;
  }
}

}  // namespace pel
