/*
 * Turns a square's position into edge effects, using the caller's `sent` as a latch between
 * frames.
 */
#include "players/wall_zone.h"

#include "effects/channels.h"

namespace pel {

void wall_zone(Instance& square, int& sent, bool left, PictureId spark, bool buzz) {
  Runtime& rt = square.rt();
  Game& game = *static_cast<Game*>(rt.context());
  const double x = square.x;
  const bool arrived = left ? x <= 90 : x > 620;
  const bool beyond = left ? x < 90 : x > 620;
  if (arrived && sent == 0) {
    sent = 1;
    rt.create("impact", x, square.y);
  }
  // At exactly 620 the right square neither arrives nor re-arms, so `sent` keeps its value. The
  // buzz and edge sparks below ignore the latch.
  if (left ? x > 90 : x < 620) sent = 0;
  if (left && buzz && beyond) rt.sounds().play("sound3", 5, false, rt.pan_at(x));
  if (beyond && game.g.HD == 1) {
    edge_spark(game, left ? Channel::kLtop : Channel::kRtop, spark);
    edge_spark(game, left ? Channel::kLbottom : Channel::kRbottom, spark);
  }
}

}  // namespace pel
