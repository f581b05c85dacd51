#pragma once

#include "frame/game.h"

namespace pel {

// The start room's fitting object: after five frames it moves on to the next room (or to the
// room asked for on the command line).
class UpScale : public GameInstance {
 public:
  void on_create() override { set_timer(0, 5); }
  void on_timer(int index) override;
  void on_draw() override {}
};

}  // namespace pel
