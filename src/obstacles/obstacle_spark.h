// The sparks that rise from a glowing obstacle's tip: under-particles drawn behind the play
// objects.
#pragma once

#include "effects/under_particle.h"

namespace pel {

class ObstacleSpark : public UnderParticle {
 public:
  void on_create() override {
    UnderParticle::on_create();
    depth = 10;
  }

 protected:
  const char* picture_name() const override { return "spr_playerparticle1"; }
};

}  // namespace pel
