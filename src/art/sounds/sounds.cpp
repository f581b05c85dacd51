#include "art/sounds/sounds.h"

#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "art/sounds/effects.h"
#include "art/sounds/tracks.h"

namespace pel::art {

namespace {

void add_effects(SoundBank& bank) {
  auto add = [&bank](std::string name, Samples samples) {
    bank.add(SoundData{std::move(name), encode_samples(samples), {}, 1.0f});
  };
  add("wallimpact", wall_impact());
  add("sound3", edge_buzz());
  add("chunk_player", player_death());
  add("object_blast", object_blast());
  add("object_closed", object_closed());
  add("powerup", powerup());
  add("levelup", level_up());
  add("stage1", stage_jingle(1));
  add("stage2", stage_jingle(2));
  add("winner", winner());
  add("button", button_tick());
  add("wallimpact1", coin_ping(0));
  add("wallimpact11", coin_ping(1));
  add("wallimpact111", coin_ping(2));
}

}  // namespace

std::future<void> make_sounds_in_background(SoundBank& bank) {
  // The loops are the bulk of the work. The first (the home screen's) renders while the effects
  // are made here; the others follow one after another on one thread, so only one loop's
  // working buffers are held at a time (each loop renders its parts side by side). Each render
  // is deterministic, so the result never depends on timing, only when it is there.
  auto tracks = std::make_shared<const std::vector<Track>>(music_tracks());
  std::vector<PendingSound> slots;
  for (size_t i = 0; i < tracks->size(); ++i) {
    slots.push_back(bank.add_pending(std::string((*tracks)[i].name)));
    if (i == 0) bank.set_stand_in(bank.size() - 1);
  }
  std::future<void> first = std::async(std::launch::async, [tracks, slot = slots[0]] {
    StereoLoop loop = render((*tracks)[0]);
    slot.fill(encode_samples(loop.left), encode_samples(loop.right));
  });
  add_effects(bank);
  first.wait();
  return std::async(std::launch::async, [tracks, slots] {
    for (size_t i = 1; i < tracks->size(); ++i) {
      StereoLoop loop = render((*tracks)[i]);
      slots[i].fill(encode_samples(loop.left), encode_samples(loop.right));
    }
  });
}

void make_sounds(SoundBank& bank) {
  make_sounds_in_background(bank).wait();
}

}  // namespace pel::art
