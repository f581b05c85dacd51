// The player's settings at work: the two volumes on the mixer, the softened flash and shake,
// and their file, written back whenever the settings screen changes one.
#pragma once

#include "game/game.h"

namespace pel {

// Reduced flashing and reduced shake scale the effect by this.
inline constexpr double kReducedEffect = 0.25;

inline double flash_scale(const Game& game) {
  return game.service_settings.player.reduced_flashing ? kReducedEffect : 1.0;
}
inline double shake_scale(const Game& game) {
  return game.service_settings.player.reduced_shake ? kReducedEffect : 1.0;
}

// The music and effects volumes onto the mixer's buses, at once.
void apply_player_volumes(Game& game);

// Writes the [player] section into the settings file (the rest of the file as it was), and
// traces `key`'s new value as a save of settings.ini. A file that is there but cannot be read
// is never replaced.
void save_player_settings(Game& game, const char* key);

}  // namespace pel
