// Every picture of the game, drawn in code at start-up.
#pragma once

#include "runtime/picture.h"

namespace pel::art {

// Adds every picture to the bank under its name. Fast enough to run at each start. Without
// keep_pixels each picture lets its pixels go as soon as it is made, so a run that draws nothing
// never holds them all.
void make_pictures(PictureBank& bank, bool keep_pixels = true);

}  // namespace pel::art
