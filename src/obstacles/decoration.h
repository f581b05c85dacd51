// What rooms lay out around the falling things: the walls of the sideways kinds, and a gem that
// floats up and down between two marks.
#pragma once

#include "game/game.h"

namespace pel {

// Shows its picture and does nothing else.
class StillPicture : public GameInstance {
 public:
  explicit StillPicture(const char* picture) : picture_(picture) {}
  void on_create() override { sprite_index = rt().picture(picture_); }

 private:
  const char* picture_;
};

// object105: drifts down at 1 unit a frame; the mark above sends it down, the mark below up.
class FloatingGem : public GameInstance {
 public:
  void on_create() override;
  // Registered against both marks.
  void on_collision(Instance& other, KindId with) override;
};

}  // namespace pel
