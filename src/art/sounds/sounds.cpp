#include "art/sounds/sounds.h"

#include <string>
#include <utility>

#include "art/sounds/effects.h"
#include "art/sounds/tracks.h"

namespace pel::art {

namespace {
void add(SoundBank& bank, std::string name, Samples samples) {
  bank.add(SoundData{std::move(name), std::move(samples), 1.0f});
}
}  // namespace

void make_sounds(SoundBank& bank) {
  for (const Track& track : music_tracks()) add(bank, std::string(track.name), render(track));

  add(bank, "wallimpact", wall_impact());
  add(bank, "sound3", edge_buzz());
  add(bank, "chunk_player", player_death());
  add(bank, "object_blast", object_blast());
  add(bank, "object_closed", object_closed());
  add(bank, "powerup", powerup());
  add(bank, "levelup", level_up());
  add(bank, "stage1", stage_jingle(1));
  add(bank, "stage2", stage_jingle(2));
  add(bank, "winner", winner());
  add(bank, "button", button_tick());
  add(bank, "wallimpact1", coin_ping(0));
  add(bank, "wallimpact11", coin_ping(1));
  add(bank, "wallimpact111", coin_ping(2));
}

}  // namespace pel::art
