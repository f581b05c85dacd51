#include "art/sounds/sounds.h"

#include <future>
#include <string>
#include <utility>
#include <vector>

#include "art/sounds/effects.h"
#include "art/sounds/tracks.h"

namespace pel::art {

namespace {
void add(SoundBank& bank, std::string name, Samples samples, Samples right = {}) {
  bank.add(SoundData{std::move(name), std::move(samples), std::move(right), 1.0f});
}
}  // namespace

void make_sounds(SoundBank& bank) {
  // The loops are the bulk of the work and independent: render them side by side while the
  // effects are made here. Each render is deterministic, so the result never depends on timing.
  const std::vector<Track> tracks = music_tracks();
  std::vector<std::future<StereoLoop>> music;
  for (const Track& track : tracks)
    music.push_back(
        std::async(std::launch::async | std::launch::deferred, [&track] { return render(track); }));

  std::vector<std::pair<std::string, Samples>> effects;
  effects.emplace_back("wallimpact", wall_impact());
  effects.emplace_back("sound3", edge_buzz());
  effects.emplace_back("chunk_player", player_death());
  effects.emplace_back("object_blast", object_blast());
  effects.emplace_back("object_closed", object_closed());
  effects.emplace_back("powerup", powerup());
  effects.emplace_back("levelup", level_up());
  effects.emplace_back("stage1", stage_jingle(1));
  effects.emplace_back("stage2", stage_jingle(2));
  effects.emplace_back("winner", winner());
  effects.emplace_back("button", button_tick());
  effects.emplace_back("wallimpact1", coin_ping(0));
  effects.emplace_back("wallimpact11", coin_ping(1));
  effects.emplace_back("wallimpact111", coin_ping(2));

  for (size_t i = 0; i < tracks.size(); ++i) {
    StereoLoop loop = music[i].get();
    add(bank, std::string(tracks[i].name), std::move(loop.left), std::move(loop.right));
  }
  for (auto& [name, samples] : effects) add(bank, std::move(name), std::move(samples));
}

}  // namespace pel::art
