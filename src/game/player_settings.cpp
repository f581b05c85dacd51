/*
 * Puts the player's volumes on the mixer and writes the player's settings back to their file,
 * reporting the outcome in the trace.
 */
#include "game/player_settings.h"

#include <string>

namespace pel {

void apply_player_volumes(Game& game) {
  const PlayerSettings& p = game.service_settings.player;
  Mixer& mixer = game.rt.sounds().mixer();
  // Percent becomes gain: 70 gives 0.7.
  mixer.set_bus_gain(Bus::kMusic, float(p.music_volume) / 100.0f);
  mixer.set_bus_gain(Bus::kEffects, float(p.effects_volume) / 100.0f);
}

namespace {

std::string value_of(const PlayerSettings& p, std::string_view key) {
  if (key == "music_volume") return std::to_string(p.music_volume);
  if (key == "effects_volume") return std::to_string(p.effects_volume);
  // A key that is none of the four named ones falls through to fullscreen, so a new setting needs
  // its own case here.
  const bool on = key == "reduced_flashing" ? p.reduced_flashing
                  : key == "reduced_shake"  ? p.reduced_shake
                                            : p.fullscreen;
  return on ? "on" : "off";
}

}  // namespace

void save_player_settings(Game& game, const char* key) {
  SaveFolder& folder = game.settings_folder ? *game.settings_folder : game.rt.saves();
  const std::string& name = game.settings_file_name;
  const std::optional<std::string> old = folder.read(name);
  Saved saved;  // failed unless written
  // No text from a file that exists means the read failed: nothing is written, and `saved` keeps
  // its failed state for the trace below.
  if (old || !folder.exists(name))
    saved =
        folder.write(name, with_player_settings(old.value_or(""), game.service_settings.player));
  Trace& t = game.rt.trace();
  if (!t.enabled() || saved.kind == Saved::kHeld) return;
  t.begin(game.rt.frame(), saved ? "save" : "save_failed")
      .str("file", name)
      .str("section", "player")
      .str("key", key);
  if (saved) t.str("value", value_of(game.service_settings.player, key));
  t.end();
}

}  // namespace pel
