#include "effects/under_particle.h"
#include "frame/game.h"
#include "frame/rooms.h"
#include "frame/start_room.h"
#include "players/pair_kinds.h"
#include "players/player.h"

namespace pel {

void UpScale::on_timer(int index) {
  if (index != 0) return;
  if (game().start_room >= 0)
    rt().room_goto(game().start_room);
  else
    rt().room_goto_next();
}

namespace {
// The bolt between the squares draws itself from the pair's places each frame.
class Lightning : public GameInstance {
 public:
  void on_draw() override {}
};
}  // namespace

void register_game(Runtime& rt) {
  Kinds& k = rt.kinds();
  k.add<UpScale>("o_up_scale");
  k.add<Lightning>("lightning");
  register_pair_kinds(rt);
  register_under_particle_kinds(rt);
  register_player_kinds(rt);
  register_rooms(rt);
}

}  // namespace pel
