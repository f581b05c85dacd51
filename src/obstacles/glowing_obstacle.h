// Glowing obstacles: a flickering glow on the inner tip, drawn additively under the picture,
// and a spark a frame rising from the tip. Some also turn by a fixed step every frame.
#pragma once

#include "obstacles/falling_obstacle.h"

namespace pel {

// Offsets from the obstacle's position. The spark's x is spread over [0, spark_spread), each
// glow disc's over [0, 15), every sum cut to a whole number.
struct GlowSpot {
  double spark_dx;
  double spark_dy;
  double spark_spread;
  double glow_dx;
  double glow_dy;
};

class GlowingObstacle : public FallingObstacle {
 public:
  GlowingObstacle(ObstacleLook look, GlowSpot spot, int turn = 0)
      : FallingObstacle(look), angolo(turn), spot_(spot) {}

  Color v_color = kWhite;
  int angolo;  // degrees a frame, counterclockwise

  void on_step() override;
  // Leaves additive blending on: what draws after it stays additive until someone resets it.
  void on_draw() override;

 private:
  GlowSpot spot_;
};

}  // namespace pel
