// The player's progress on the home screen, small under the title: the best score and the
// furthest level reached, read from the saved files. A fresh install shows nothing, so the
// screen says nothing it cannot back up.
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace pel {

struct HomeProgress {
  std::string best;   // "BEST 80", or empty before any point
  std::string level;  // "LEVEL 20", or empty before any level room
};

// From the highscore, the room to continue (rata.ini) and the tier unlocked (data.ini): the
// furthest level is the later of the level to continue and the first level of the highest
// tier open, since a player may have gone back to an easier tier since.
HomeProgress read_home_progress(Runtime& rt);

// Kind "home_progress": draws the two figures centred on its place.
void register_home_progress(Runtime& rt);

}  // namespace pel
