#include "obstacles/falling_obstacle.h"

#include "obstacles/shard.h"

namespace pel {

int speed_bonus(int score) {
  int bonus = 0;
  for (int threshold = 10; threshold <= 100; threshold += 10)
    if (score > threshold) ++bonus;
  return bonus;
}

void FallingObstacle::on_create() {
  sprite_index = rt().picture(look_.picture);
  // Fixed once: a later score or room speed does not change an obstacle already falling.
  vspeed = G().vspeed + speed_bonus(G().score);
  hspeed = 0;
  if (look_.themed) {
    image_index = G().colore;
    image_speed = 0;
  } else {
    image_speed = look_.image_speed;
  }
}

void FallingObstacle::on_collision(Instance& /*other*/, KindId /*with*/) {
  shatter();
}

void FallingObstacle::shatter() {
  rt().sounds().play("object_blast", 1, false, rt().pan_at(x));
  cut_into_shards(*this, "particle", 50);
  // A second square touching in the same frame finds it gone.
  rt().destroy(*this);
}

}  // namespace pel
