// Every sound and music loop of the game, synthesized at start-up.
#pragma once

#include <future>

#include "runtime/sound_data.h"

namespace pel::art {

// Adds every sound to the bank under its name, all made when it returns.
void make_sounds(SoundBank& bank);
// The same, but returns once the effects and the home screen's loop are made; the other loops
// go on rendering, each ready in the bank as it is done, and the result is ready when all are.
// The bank's stand-in is the home screen's loop. The bank must stay alive until then.
std::future<void> make_sounds_in_background(SoundBank& bank);

}  // namespace pel::art
