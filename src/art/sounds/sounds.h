// Every sound and music loop of the game, synthesized at start-up.
#pragma once

#include "runtime/sound_data.h"

namespace pel::art {

// Adds every sound to the bank under its name.
void make_sounds(SoundBank& bank);

}  // namespace pel::art
