// The home screen's title: PELMAXO in neon, flickering through the three frames of its
// picture on a timer chain (0 for 30 frames, 1 for 10, 2 for 30, 1 for 10, after a first 60
// on frame 0). Creating it starts a visit to the menus: the level label and the colour theme
// go back to 0, and the tier unlocked and the room to continue are loaded.
#pragma once

#include "game/game.h"

namespace pel {

class HoeTitle : public GameInstance {
 public:
  void on_create() override;
  void on_timer(int index) override;
};

}  // namespace pel
