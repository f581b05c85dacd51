#include "art/sounds/sounds.h"

#include <string>
#include <utility>

#include "art/sounds/effects.h"
#include "art/sounds/tracks.h"
#include "runtime/background_work.h"

namespace pel::art {

namespace {

void add_effects(SoundBank& bank) {
  auto add = [&bank](std::string name, Samples samples, std::string group = {}) {
    bank.add(SoundData{std::move(name), encode_samples(samples), {}, 1.0f, std::move(group)});
  };
  add("wallimpact", wall_impact());
  add("sound3", edge_buzz());
  add("chunk_player", player_death());
  add("object_blast", object_blast());
  add("object_closed", object_closed());
  add("powerup", powerup());
  add("levelup", level_up());
  add("stage1", stage_jingle(1), "stage");
  add("stage2", stage_jingle(2), "stage");
  add("winner", winner());
  add("button", button_tick());
  add("wallimpact1", coin_ping(0));
  add("wallimpact11", coin_ping(1));
  add("wallimpact111", coin_ping(2));
}

// The home screen's loop, the one most played: kept once made.
constexpr std::string_view kHomeLoop = "menu";

}  // namespace

void make_sounds(SoundBank& bank) {
  for (const Track& track : music_tracks()) {
    StereoLoop loop = render(track);
    bank.add(SoundData{std::string(track.name), encode_samples(loop.left),
                       encode_samples(loop.right), 1.0f});
  }
  add_effects(bank);
}

void make_sounds_on_demand(SoundBank& bank, MusicMaker& maker) {
  for (const Track& track : music_tracks())
    bank.add_on_demand(std::string(track.name), track.name == kHomeLoop);
  bank.set_maker(&maker);
  add_effects(bank);
}

MusicMaker::MusicMaker(bool in_background, bool held)
    : tracks_(music_tracks()), in_background_(kThreads && in_background), held_(held) {
  if (in_background_)
    worker_ = std::thread([this] {
      give_way_to_the_game();
      run();
    });
}

MusicMaker::~MusicMaker() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void MusicMaker::read_from(const PackLoops* loops) {
  std::lock_guard lock(mutex_);
  pack_ = loops;
}

void MusicMaker::render_into(const PendingSound& slot) {
  const PackLoops* pack = nullptr;
  {
    std::lock_guard lock(mutex_);
    pack = pack_;
  }
  // From the pack, played from the file where it can be mapped, else read whole.
  if (pack) {
    if (auto mapped = pack->map(slot.data->name)) {
      slot.fill(std::move(mapped));
      return;
    }
    std::vector<Sample> left, right;
    if (pack->read(slot.data->name, left, right)) {
      slot.fill(std::move(left), std::move(right));
      return;
    }
  }
  for (const Track& track : tracks_) {
    if (track.name != slot.data->name) continue;
    // In the background nothing waits for the loop: its parts render one by one, holding
    // a quarter of the working buffers.
    StereoLoop loop = render(track, in_background_ ? PartOrder::kOneByOne : PartOrder::kSideBySide);
    slot.fill(encode_samples(loop.left), encode_samples(loop.right));
    break;
  }
  // A render's working buffers are several times the loop it leaves: hand them back.
  give_back_free_memory();
}

void MusicMaker::make(SoundId, PendingSound slot) {
  if (!in_background_) {
    render_into(slot);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(slot);
  }
  changed_.notify_all();
}

void MusicMaker::begin() {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
  }
  changed_.notify_all();
}

void MusicMaker::finish() {
  begin();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void MusicMaker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || (!queue_.empty() && !held_); });
    if (stopping_) return;  // the game is over: loops not started yet are not wanted
    const PendingSound slot = queue_.front();
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    render_into(slot);
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace pel::art
