#include "obstacles/turning_obstacle.h"

namespace pel {

void TurningObstacle::on_create() {
  FallingObstacle::on_create();
  // 0 is a possible draw: such a piece falls without turning.
  angolo = rt().random().irange(turn_.angolo_min, turn_.angolo_max);
}

}  // namespace pel
