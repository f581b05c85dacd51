#include "obstacles/coin.h"

#include "obstacles/shard.h"
#include "players/freeze.h"

namespace pel {

void Coin::on_collision(Instance& /*other*/, KindId /*with*/) {
  G().score += 1;
  rt().sounds().play(rule_.sound, 1, false, rt().pan_at(x));
  cut_into_shards(*this, "particle1", 100);
  // The other square touching it this frame finds it gone: one point.
  rt().destroy(*this);
}

void Coin::on_outside_room() {
  Runtime& w = rt();
  if (rule_.miss != CoinMiss::kNoFreeze) {
    freeze_room(w);
    stop_room_director(w, true);
  }
  // The first death object stands where the coin left, below the screen.
  w.create("player_b_last0", x, y);
  Instance* right = w.first("player_right");
  if (right) w.create("player_b_last0", right->x, right->y);
  w.sounds().play("chunk_player", 1, false, w.pan_at(x));
  if (right) w.destroy(*right);
  if (rule_.miss == CoinMiss::kFreezeAll)
    if (Instance* left = w.first("player_left")) w.destroy(*left);
  w.destroy(*this);
}

void DeadlyCoin::on_create() {
  FallingObstacle::on_create();
  if (G().score > 10) vspeed += 0.5;
}

}  // namespace pel
