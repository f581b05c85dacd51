/*
 * Each mark sets the gem's vspeed outright, so touching one for several frames keeps its
 * direction.
 */
#include "obstacles/decoration.h"

namespace pel {

void FloatingGem::on_create() {
  sprite_index = rt().picture("spr_object105");
  image_speed = 0.25;
  vspeed = 1;
}

void FloatingGem::on_collision(Instance& other, KindId /*with*/) {
  vspeed = other.is("object1061") ? -1 : 1;
}

}  // namespace pel
