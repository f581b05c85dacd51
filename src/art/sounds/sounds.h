// Every sound and music loop of the game, synthesized in code.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "art/sounds/music.h"
#include "runtime/art_pack.h"
#include "runtime/sound_data.h"

namespace pel::art {

// Adds every sound to the bank under its name, all made when it returns.
void make_sounds(SoundBank& bank);

// Renders the music loops of a bank when they are asked for. In the background they render one
// after another on a thread of the maker's own, so no frame waits for one (its voice starts
// once it is there); otherwise each renders where it is asked for, so runs replay exactly.
// Each render is deterministic: the samples never depend on when or where they were made.
class MusicMaker final : public SoundMaker {
 public:
  // In the background with `held`, loops wait to render until begin(): a loop's working buffers
  // are tens of megabytes, which the window's start would otherwise hold on top of painting's.
  explicit MusicMaker(bool in_background, bool held = false);
  ~MusicMaker() override;  // finishes the loop being rendered; the others are dropped
  MusicMaker(const MusicMaker&) = delete;
  MusicMaker& operator=(const MusicMaker&) = delete;

  void make(SoundId id, PendingSound slot) override;
  // Loops from now on are read from `loops` where it has them, not rendered; it must outlive
  // the maker.
  void read_from(const PackLoops* loops);
  // Lets held loops render.
  void begin();
  // Waits until every loop asked for is made (beginning them if held).
  void finish();

 private:
  void render_into(const PendingSound& slot);
  void run();

  std::vector<Track> tracks_;
  bool in_background_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PendingSound> queue_;
  const PackLoops* pack_ = nullptr;
  bool busy_ = false;
  bool held_;
  bool stopping_ = false;
  std::thread worker_;  // last: it starts once the rest is set up
};

// Makes the effects now and adds the music loops, to be made by `maker` when they are first
// played (the home screen's is kept once made, the others go when no voice plays them). The
// bank keeps using the maker, which must outlive it.
void make_sounds_on_demand(SoundBank& bank, MusicMaker& maker);

}  // namespace pel::art
