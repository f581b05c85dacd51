// The small kinds the pair needs around it: the edge spark, the walls and the touch halves.
#include "players/pair_kinds.h"

namespace pel {

void Impact::on_create() {
  visible = false;
  rt().reseed_from_clock();
  VoiceId v = rt().sounds().play("wallimpact", 1, false, rt().pan_at(x));
  rt().sounds().set_pitch(v, rt().random().range(0.8, 1.2));
  // Its work is done: kept until the room ends, an hour in the endless room would leave
  // thousands behind for every phase and the collision pass to walk.
  rt().destroy(*this);
}

void Wall::on_create() {
  sprite_index = rt().picture("spr_coll");
  visible = false;
}

void TouchLeft::on_create() {
  rt().input().add_virtual_key({0, 0, 360, 1280}, Key::kLeft);
}
void TouchRight::on_create() {
  rt().input().add_virtual_key({360, 0, 720, 1280}, Key::kRight);
}

void register_pair_kinds(Runtime& rt) {
  Kinds& k = rt.kinds();
  k.add<Impact>("impact");
  k.add<Wall>("coll");
  k.add<Wall>("coll2");  // stops a power square from returning to rest; none laid out yet
  k.add<TouchLeft>("left");
  k.add<TouchRight>("right");
}

}  // namespace pel
