// Turning obstacles: the picture and its touch area turn by `angolo` degrees a frame, drawn
// once at creation.
#pragma once

#include "obstacles/falling_obstacle.h"

namespace pel {

struct TurnRange {
  int sign;  // +1 counterclockwise, -1 clockwise
  int angolo_min;
  int angolo_max;
};

class TurningObstacle : public FallingObstacle {
 public:
  TurningObstacle(ObstacleLook look, TurnRange turn) : FallingObstacle(look), turn_(turn) {}

  int angolo = 0;

  void on_create() override;
  void on_step() override { image_angle += turn_.sign * angolo; }

 private:
  TurnRange turn_;
};

}  // namespace pel
