/*
 * Runs the fading pieces and spawns them in pairs: creation sets picture and opacity, then
 * shed_pieces() sets the motion and the fade rate that each step subtracts.
 */
#include "effects/under_particle.h"

#include <cmath>

namespace pel {

void UnderParticle::on_create() {
  sprite_index = rt().picture(picture_name());
  image_speed = 0;
  image_alpha = start_alpha();
}

void UnderParticle::on_step() {
  image_alpha -= delta;
  // Starting at 1 with a delta of 0.03, a piece is removed on its 34th step. A delta left at 0
  // never fades it.
  if (image_alpha <= 0) {
    rt().destroy(*this);
    return;
  }
  if (!shrinks()) return;
  image_xscale -= 0.022;
  image_yscale -= 0.022;
}

void shed_pieces(Instance& square, const char* kind) {
  struct Piece {
    double vspeed, gravity, delta;
  };
  // The second piece is a little faster and fades sooner.
  static constexpr Piece kPieces[2] = {{1, 2, 0.03}, {1.1, 1.8, 0.04}};
  Runtime& rt = square.rt();
  for (const Piece& p : kPieces) {
    double px = std::trunc(square.x - 32 + rt.random().random(70));
    auto* u = dynamic_cast<UnderParticle*>(rt.create(kind, px, square.y + 78));
    // The cast gives null when the kind is not an under-particle.
    if (!u || !u->alive()) continue;
    u->vspeed = p.vspeed;
    u->gravity = p.gravity;
    u->gravity_direction = 270;
    u->delta = p.delta;
  }
}

void register_under_particle_kinds(Runtime& rt) {
  rt.kinds().add<PlayerParticleRed>("playerparticlered");
  rt.kinds().add<PlayerParticle>("playerparticle");
}

}  // namespace pel
