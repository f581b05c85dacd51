// Every picture of the game, drawn in code at start-up.
#pragma once

#include "runtime/picture.h"

namespace pel::art {

// Adds every picture to the bank under its name. Fast enough to run at each start.
void make_pictures(PictureBank& bank);

}  // namespace pel::art
