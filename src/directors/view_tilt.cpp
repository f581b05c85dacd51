/*
 * Eases the view's angle one degree a step toward a target that the score switches through two
 * timers, or, in the trembling kind, jitters it about level.
 */
#include "directors/view_tilt.h"

#include <algorithm>
#include <memory>

namespace pel {

namespace {

constexpr int kTriggerDelay = 5;
constexpr double kTremble[] = {1, 0.5, 0, -0.5, -1};

}  // namespace

void ViewTilt::on_step() {
  if (!rule_.tremble) {
    const int score = G().score;
    auto hit = [&](const std::array<int, 2>& s) {
      return std::find(s.begin(), s.end(), score) != s.end();
    };
    if (hit(rule_.timer0_scores)) set_timer(0, kTriggerDelay);
    if (hit(rule_.timer1_scores)) set_timer(1, kTriggerDelay);
  }
  if (the_rotation < the_angle)
    ++the_rotation;
  else if (the_rotation > the_angle)
    --the_rotation;
  double angle = the_rotation;
  // The jitter goes into the local angle, so it never builds up in the_rotation.
  if (rule_.tremble) angle += kTremble[rt().random().irange(0, 4)];
  rt().view().angle = angle;
}

// Both timers share the_movement, so either one levels a tilted view. With rotazione1, passing 6,
// 10, 16 and 20 in turn gives 20, 0, -20 and 0 degrees.
void ViewTilt::on_timer(int index) {
  if (index > 1) return;
  if (the_movement > 0) {
    the_movement = 0;
    the_angle = 0;
  } else {
    the_movement = 1;
    the_angle = index == 0 ? rule_.timer0_angle : rule_.timer1_angle;
  }
}

void register_view_tilt_kinds(Runtime& rt) {
  Kinds& k = rt.kinds();
  k.add("rotazione", {}, [] { return std::make_unique<ViewTilt>(TiltRule{true, {}, {}, 0, 0}); });
  k.add("rotazione1", {}, [] {
    return std::make_unique<ViewTilt>(TiltRule{false, {6, 10}, {16, 20}, 20, -20});
  });
  k.add("rotazione11", {}, [] {
    return std::make_unique<ViewTilt>(TiltRule{false, {16, 20}, {26, 30}, 30, -40});
  });
}

}  // namespace pel
