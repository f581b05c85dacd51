// Every picture of the game, drawn in code at start-up.
#pragma once

#include <cstddef>

#include "runtime/picture.h"

namespace pel::art {

// Adds every picture to the bank under its name. Fast enough to run at each start. Each picture
// keeps its pixels as `pixels` says as soon as it is made, so a run that draws nothing never
// holds them all, nor a window all of them unpacked.
void make_pictures(PictureBank& bank, PixelUse pixels = PixelUse::kFull);

// The painting in pieces, in the bank's order: jobs [0, picture_jobs()) added to an empty bank
// in turn, a few at a time or all at once, give the bank make_pictures gives. The first
// home_picture_jobs() of them paint everything the home screen draws, so it can open before
// the rest are there.
size_t picture_jobs();
size_t home_picture_jobs();
// Paints jobs [first, last) side by side and adds their pictures to the bank in order.
void make_pictures(PictureBank& bank, PixelUse pixels, size_t first, size_t last);

}  // namespace pel::art
