#include "obstacles/sideways_obstacle.h"

namespace pel {

void SidewaysObstacle::on_step() {
  if (y <= rule_.turn_line) return;
  hspeed = rule_.direction * kVeerSpeed;
  vspeed = G().vspeed;
  // The setting of the speed alone would carry it through its wall: the wall blocks the move,
  // so it slides up to the wall and no further.
  Runtime& w = rt();
  if (w.free_at(*this, hspeed, 0, rule_.wall)) return;
  double reach = 0;
  while (reach + 1 <= kVeerSpeed && w.free_at(*this, rule_.direction * (reach + 1), 0, rule_.wall))
    reach += 1;
  x += rule_.direction * reach;
  hspeed = 0;
}

void SidewaysObstacle::on_collision(Instance& other, KindId with) {
  if (other.is(rule_.wall)) {
    hspeed = 0;
    vspeed = G().vspeed;
  } else {
    FallingObstacle::on_collision(other, with);
  }
}

}  // namespace pel
