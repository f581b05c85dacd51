#pragma once

#include "game/game.h"

namespace pel {

// Made where a square reaches its edge: a click at a random pitch. It stays until the room
// ends, one for each arrival.
class Impact : public GameInstance {
 public:
  void on_create() override;
  void on_draw() override {}
};

// The invisible walls just outside the squares' extreme places.
class Wall : public GameInstance {
 public:
  void on_create() override;
};

// The touch halves: a finger on a half holds that arrow key. The GUI is always drawn in
// 720x1280 units, so they need not set its size.
class TouchLeft : public GameInstance {
 public:
  void on_create() override;
  void on_draw() override {}
};
class TouchRight : public GameInstance {
 public:
  void on_create() override;
  void on_draw() override {}
};

void register_pair_kinds(Runtime& rt);

}  // namespace pel
