/*
 * Each step turns the obstacle and launches a spark, while each draw jitters two glow discs under
 * the picture; both take from the runtime's random source, so adding or dropping a call there
 * shifts the numbers that follow.
 */
#include "obstacles/glowing_obstacle.h"

#include <cmath>

#include "effects/under_particle.h"

namespace pel {

void GlowingObstacle::on_step() {
  image_angle += angolo;
  Random& random = rt().random();
  const double sx = std::trunc(x + spot_.spark_dx + random.random(spot_.spark_spread));
  auto* spark =
      dynamic_cast<UnderParticle*>(rt().create("playerparticle1", sx, y + spot_.spark_dy));
  // Null when nothing was created or it is no UnderParticle.
  if (!spark || !spark->alive()) return;
  // A negative pull toward 270 degrees: the spark rises faster and faster.
  spark->vspeed = -1;
  spark->gravity = -0.4;
  spark->gravity_direction = 270;
  spark->delta = 0.03;
}

void GlowingObstacle::on_draw() {
  Canvas& canvas = rt().canvas();
  Random& random = rt().random();
  canvas.set_blend(BlendMode::kAdditive);
  const double gy = y + spot_.glow_dy;
  canvas.disc(std::trunc(x + spot_.glow_dx + random.random(15)), gy, 32, v_color, kBlack);
  canvas.disc(std::trunc(x + spot_.glow_dx + random.random(15)), gy, 8, kWhite, kBlack);
  draw_self();
}

}  // namespace pel
