// The four saved files: the highscore, the room to continue, the tier unlocked and the
// sound flag. Each access opens the file, reads or writes one value and closes it.
#pragma once

#include "runtime/runtime.h"

namespace pel {

inline constexpr const char* kScoreFile = "score.ini";
inline constexpr const char* kRoomFile = "rata.ini";
inline constexpr const char* kTierFile = "data.ini";
inline constexpr const char* kSoundFile = "datas.ini";

// Reads the stored highscore into var_highScoreData; a missing or damaged file leaves it.
void load_highscore(Runtime& rt, double& var_highScoreData);
// Writes the score when it is above var_highScoreData (which it does not change).
void save_highscore(Runtime& rt, int score, double var_highScoreData);

// The room to continue: 1 with no file, and also when what is stored is not a play room's
// index (a file without the key, a fraction, a room that does not exist or is no play room).
double load_roomname(Runtime& rt);
void save_roomname(Runtime& rt, double index);
// The tier unlocked, 0 when nothing (or no whole number) is saved.
double load_livello(Runtime& rt);
void save_livello(Runtime& rt, double tier);
// The sound flag, 0 when nothing (or no whole number) is saved.
double load_sound(Runtime& rt);
void save_sound(Runtime& rt, double sound);

}  // namespace pel
