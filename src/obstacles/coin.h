// Coins: they turn and fall like any obstacle but must be caught. A square that touches one
// takes it for a point; a coin that leaves the room untaken ends the run. The deadly coins are
// their red counterparts, which the squares die on and the power form passes through.
#pragma once

#include "obstacles/falling_obstacle.h"

namespace pel {

// The squares that catch coins.
inline constexpr const char* kCoinCatchers[] = {"player_left", "player_right"};

// How a missed coin ends the run.
enum class CoinMiss {
  kFreezeAll,       // the room freezes and both squares go
  kFreezeKeepLeft,  // the room freezes, the left square stays movable
  kNoFreeze,        // nothing stops: the director spawns on, the left square plays on
};

struct CoinRule {
  const char* sound;  // the catch ping
  int turn;           // degrees a frame, counterclockwise
  CoinMiss miss;
};

class Coin : public FallingObstacle {
 public:
  Coin(ObstacleLook look, CoinRule rule) : FallingObstacle(look), rule_(rule) {}

  void on_step() override { image_angle += rule_.turn; }
  // Registered only against the catchers.
  void on_collision(Instance& other, KindId with) override;
  void on_outside_room() override;

 private:
  CoinRule rule_;
};

class DeadlyCoin : public FallingObstacle {
 public:
  DeadlyCoin(ObstacleLook look, int turn) : FallingObstacle(look), turn_(turn) {}

  // Half a unit faster than an obstacle once the run has passed 10 points.
  void on_create() override;
  void on_step() override { image_angle += turn_; }

 private:
  int turn_;
};

}  // namespace pel
