/*
 * Overrides the base's animation start after its on_create, then animates at half speed in
 * game_play.
 */
#include "obstacles/animated_obstacle.h"

namespace pel {

void AnimatedObstacle::on_create() {
  FallingObstacle::on_create();
  image_index = 0;
  image_speed = 0;
}

void AnimatedObstacle::on_step() {
  if (y > 400) image_speed = rt().room_name() == "game_play" ? 0.15 : 0.3;
}

}  // namespace pel
