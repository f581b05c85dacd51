// The shards a broken obstacle or a caught coin leaves: each flies off in a random direction
// for 60 frames. Every new shard re-aims and prolongs the shards of its kind still in flight
// and throws blast pieces and sparks on the right-hand channels.
#pragma once

#include <string_view>

#include "game/game.h"

namespace pel {

// `particle`: shows the size x size square of `spr` whose top-left is (xx, yy).
class Shard : public GameInstance {
 public:
  PictureId spr = kNoPicture;
  int xx = 0;
  int yy = 0;
  int size = 50;

  void on_create() override;
  void on_timer(int index) override;
  // A shard that has flown wholly out of the room goes, or every new burst would keep
  // re-aiming it and it would never end.
  void on_end_step() override;
  void on_draw() override;

 private:
  friend void cut_into_shards(Instance& source, std::string_view shard_kind, int cell);
  // The last aim drawn during a cut, turned into motion once the cut is made.
  double aim_speed_ = 0;
  double aim_direction_ = 0;
  bool aimed_ = false;
};

// `particle1`: the same flight, drawn with its own picture; the cut it is given goes unused.
class CoinShard : public Shard {
 public:
  void on_create() override;
  void on_draw() override { draw_self(); }
};

// Cuts the source's picture (unrotated, unscaled) into cell-sized squares laid from the
// source's position, column by column, and makes one shard of `shard_kind` for each.
void cut_into_shards(Instance& source, std::string_view shard_kind, int cell);

void register_shard_kinds(Runtime& rt);

}  // namespace pel
