// The game's sound effects, each a short one-shot that starts and ends on silence.
#pragma once

#include "art/sounds/synth.h"

namespace pel::art {

// Effects peak at most this high; quiet ones (ticks, buzzes) sit well below.
constexpr float kEffectPeak = 0.8f;
// No effect's loudest tenth of a second is louder than this RMS (-15 dBFS): a few dB over the
// music's usual level, so a ping or a jingle sits in the mix instead of jumping out of it.
constexpr float kEffectLoudest = 0.178f;
// The span that loudness is measured over, in seconds.
constexpr float kLoudnessWindow = 0.1f;

// The RMS of the loudest kLoudnessWindow of s (of all of it, when shorter).
float loudest_rms(const Samples& s);

Samples wall_impact();    // bright click of a square meeting a screen edge
Samples edge_buzz();      // soft buzz, restarted every frame while a square rests at its edge
Samples player_death();   // crunchy crumble
Samples object_blast();   // glassy shatter
Samples object_closed();  // door slam
Samples powerup();        // rising sweep
Samples level_up();       // short upward jingle
Samples stage_jingle(int which);  // 1 or 2: the two stage jingles
Samples winner();                 // fanfare
Samples button_tick();            // soft interface tick
Samples coin_ping(int which);     // 0, 1 or 2: the coin ping, each higher than the last

}  // namespace pel::art
