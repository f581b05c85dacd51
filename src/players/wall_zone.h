// What every square of the pair does at its screen edge, the players and the power form alike:
// one click when it arrives, re-armed when it leaves, and the edge sparks in HD play.
#pragma once

#include "game/game.h"

namespace pel {

// The state at the edge that a square keeps across frames, and across the change between a
// player and its power form (a square already at its wall must not click again).
struct WallState {
  int sent = 0;
  void carry_wall_state(const Instance& from) {
    if (const auto* w = dynamic_cast<const WallState*>(&from)) sent = w->sent;
  }
};

// The left square's zone starts at x 90 (a square exactly there sparks but neither buzzes nor
// throws edge sparks); the right square's above 620. `buzz` plays the left player's sound3.
void wall_zone(Instance& square, int& sent, bool left, PictureId spark, bool buzz);

}  // namespace pel
