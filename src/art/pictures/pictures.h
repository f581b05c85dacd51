// Every picture of the game, drawn in code at start-up.
#pragma once

#include "runtime/picture.h"

namespace pel::art {

// Adds every picture to the bank under its name. Fast enough to run at each start. Each picture
// keeps its pixels as `pixels` says as soon as it is made, so a run that draws nothing never
// holds them all, nor a window all of them unpacked.
void make_pictures(PictureBank& bank, PixelUse pixels = PixelUse::kFull);

}  // namespace pel::art
