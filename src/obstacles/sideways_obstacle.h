// The sideways kinds: they fall like any obstacle until their turn line, then veer toward their
// wall at 15 units a frame while falling at the room's own speed. The wall stops them: they
// come to rest against it and fall on along the edge of the room.
#pragma once

#include "obstacles/falling_obstacle.h"

namespace pel {

struct VeerRule {
  double turn_line;  // veers while y is greater than this
  int direction;     // -1 left, +1 right
  const char* wall;  // the kind that stops it
};

inline constexpr double kVeerSpeed = 15;

class SidewaysObstacle : public FallingObstacle {
 public:
  SidewaysObstacle(ObstacleLook look, VeerRule rule) : FallingObstacle(look), rule_(rule) {}

  const VeerRule& rule() const { return rule_; }

  // Sets its speeds again every frame, so a frozen room does not stop one past its line.
  void on_step() override;
  // Registered against the shatterers and its wall.
  void on_collision(Instance& other, KindId with) override;

 private:
  VeerRule rule_;
};

}  // namespace pel
