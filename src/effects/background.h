// Decoration without game rules: the background stream, the spark burst, and the three
// objects that move view 0 (a keyboard zoom, a following zoom and a tilt with the halves).
#pragma once

#include "game/game.h"

namespace pel {

// Each makes a new background type in the global pt_snow; they differ in the shape only.
void particle_background(Game& game);
void particle_background1(Game& game);
void particle_background2(Game& game);

void register_background_kinds(Runtime& rt);

}  // namespace pel
