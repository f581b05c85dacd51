// The animated obstacles: held on image 0 while high, they play their images once when they
// come below y 400 and then loop over image 5 to the last.
#pragma once

#include "obstacles/falling_obstacle.h"

namespace pel {

class AnimatedObstacle : public FallingObstacle {
 public:
  explicit AnimatedObstacle(ObstacleLook look) : FallingObstacle(look) {}

  void on_create() override;
  // Set again every frame, so a frozen room does not stop it.
  void on_step() override;
  void on_animation_end() override { image_index = 5; }
};

}  // namespace pel
