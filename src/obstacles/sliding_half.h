// The halves of the closing pair: once below their line they slide sideways by 5 x
// `moveSpeed` a frame until they rest against their limit, and fall on there. The left half
// slams shut with a sound and stays until it is well below the room.
#pragma once

#include "obstacles/falling_obstacle.h"

namespace pel {

struct SlideRule {
  double start_below;  // slides while y is greater than this
  int direction;       // +1 right, -1 left
  double limit;        // x it rests at
  bool left_half;      // sounds on timer 0 and leaves only below y 1300
};

class SlidingHalf : public FallingObstacle {
 public:
  SlidingHalf(ObstacleLook look, SlideRule rule) : FallingObstacle(look), rule_(rule) {}

  double moveSpeed = 2.5;

  void on_create() override;
  void on_timer(int index) override;
  void on_step() override;
  void on_outside_room() override;

  double slide_step() const { return 5 * moveSpeed; }
  // Read by the bot to foresee the slide.
  const SlideRule& rule() const { return rule_; }

 private:
  SlideRule rule_;
};

}  // namespace pel
