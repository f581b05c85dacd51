// The game's music: the home screen loop and nine gameplay loops, each with its own key,
// tempo, groove and sounds.
#pragma once

#include <vector>

#include "art/sounds/music.h"

namespace pel::art {

// `menu`, then `gameplay`, `gameplay1` .. `gameplay8`.
std::vector<Track> music_tracks();

}  // namespace pel::art
