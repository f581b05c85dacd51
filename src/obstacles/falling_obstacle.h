// The frame every falling obstacle shares: a falling speed fixed at creation from the room's
// speed and the score, the room's colour theme, removal once it has left the room, and
// shattering when a square of the power form touches it.
#pragma once

#include "game/game.h"

namespace pel {

// One unit for each of the scores 10, 20, ..., 100 that `score` strictly exceeds.
int speed_bonus(int score);

// The power squares: the kinds an obstacle shatters on.
inline constexpr const char* kShatterers[] = {"power_pleft", "power_pright"};

struct ObstacleLook {
  const char* picture;
  bool themed;             // shows image `colore`, held still
  double image_speed = 1;  // images a frame otherwise
};

class FallingObstacle : public GameInstance {
 public:
  explicit FallingObstacle(ObstacleLook look) : look_(look) {}

  void on_create() override;
  void on_outside_room() override { rt().destroy(*this); }
  // Registered only against the shatterers.
  void on_collision(Instance& other, KindId with) override;

  // Plays the blast, leaves shards over the picture and removes the obstacle.
  void shatter();

 private:
  ObstacleLook look_;
};

}  // namespace pel
