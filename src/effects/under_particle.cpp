#include "effects/under_particle.h"

namespace pel {

void UnderParticle::on_create() {
  sprite_index = rt().picture(picture_name());
  image_speed = 0;
  // At the training room's falling speed of 15 a piece starts fully opaque; faster rooms make
  // it start above 1, so it lasts longer before fading.
  image_alpha = G().vspeed - 14;
}

void UnderParticle::on_step() {
  image_alpha -= delta;
  if (image_alpha <= 0) {
    rt().destroy(*this);
    return;
  }
  image_xscale -= 0.022;
  image_yscale -= 0.022;
}

void register_under_particle_kinds(Runtime& rt) {
  rt.kinds().add<PlayerParticleRed>("playerparticlered");
  rt.kinds().add<PlayerParticle>("playerparticle");
}

}  // namespace pel
