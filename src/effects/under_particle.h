// The small pieces that fall under the squares (and rise behind obstacles): they fade by
// `delta` a frame, shrink, and remove themselves once invisible or out of the room.
#pragma once

#include "game/game.h"

namespace pel {

class UnderParticle : public GameInstance {
 public:
  double delta = 0;

  void on_create() override;
  void on_step() override;
  void on_outside_room() override { rt().destroy(*this); }
  void on_room_end() override { rt().destroy(*this); }

 protected:
  virtual const char* picture_name() const = 0;
  // At the training room's falling speed of 15 a piece starts fully opaque; faster rooms make
  // it start above 1, so it lasts longer before fading.
  virtual double start_alpha() const { return G().vspeed - 14; }
  virtual bool shrinks() const { return true; }
};

// The two pieces a square sheds below itself every frame, of the given under-particle kind.
void shed_pieces(Instance& square, const char* kind);

// Under the right square.
class PlayerParticleRed : public UnderParticle {
  const char* picture_name() const override { return "spr_playerparticlered"; }
};
// Under the left square and in spark bursts.
class PlayerParticle : public UnderParticle {
  const char* picture_name() const override { return "spr_playerparticle"; }
};

void register_under_particle_kinds(Runtime& rt);

}  // namespace pel
