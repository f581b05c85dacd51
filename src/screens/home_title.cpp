/*
 * Flickers a picture by following kChain from timer 0, which on_create arms once the menu state is
 * reset and the saved values are loaded.
 */
#include "screens/home_title.h"

#include "game/saved_data.h"

namespace pel {

namespace {
// Each timer shows a frame and arms the next one.
struct Step {
  int frame;
  int next_timer;
  int after;
};
// Indexed by timer: the loop runs 0, 1, 3, 4 and back to 0. Entry 2 lies outside it, and its frame
// of -1 makes on_timer stop.
constexpr Step kChain[kTimers] = {{0, 1, 30}, {1, 3, 10}, {-1, -1, 0}, {2, 4, 30}, {1, 0, 10}};
}  // namespace

void HoeTitle::on_create() {
  sprite_index = rt().picture("spr_hoetitle");
  image_speed = 0;
  image_index = 0;
  depth = -10;
  G().livellos = 0;
  G().colore = 0;
  G().livello = load_livello(rt());
  G().roomname = load_roomname(rt());
  set_timer(0, 30);
}

void HoeTitle::on_timer(int index) {
  const Step& s = kChain[index];
  if (s.frame < 0) return;
  image_index = s.frame;
  set_timer(s.next_timer, s.after);
}

}  // namespace pel
