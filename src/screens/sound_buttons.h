// The sound toggle soundPlay: it loads the sound flag and sets the master volume from it on
// every frame (frame 0 on, frame 1 off); a tap steps the flag, which reaches the saved file
// only when play is pressed after it. soundStop mutes and stops the menu music until tapped,
// then turns into the toggle and starts the music again.
#pragma once

#include "runtime/runtime.h"

namespace pel {

void register_sound_buttons(Runtime& rt);

}  // namespace pel
