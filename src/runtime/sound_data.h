// Sound data: mono float samples at a fixed rate, made by the sound generators.
#pragma once

#include <atomic>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/name_map.h"

namespace pel {

constexpr int kSampleRate = 44100;

struct SoundData {
  std::string name;
  std::vector<float> samples;  // mono, -1..1, at kSampleRate
  float gain = 1.0f;           // default playback level of this sound
};

using SoundId = int;
constexpr SoundId kNoSound = -1;

// A sound added before its samples are made: another thread renders them and marks it ready.
struct PendingSound {
  SoundData* data = nullptr;
  std::atomic<bool>* ready = nullptr;
  void fill(std::vector<float> samples) const {
    data->samples = std::move(samples);
    ready->store(true, std::memory_order_release);
  }
};

class SoundBank {
 public:
  SoundId add(SoundData sound);
  // Adds a sound whose samples another thread fills in later through the handle. Slots never
  // move (adds and moves of the bank keep them where they are), so the filling thread needs
  // nothing else of the bank.
  PendingSound add_pending(std::string name, float gain = 1.0f);
  // False for a pending sound not filled in yet: its samples must not be touched.
  bool ready(SoundId id) const;
  // What plays in place of a sound that is not ready yet (kNoSound: nothing).
  SoundId stand_in() const { return stand_in_; }
  void set_stand_in(SoundId id) { stand_in_ = id; }
  const SoundData* get(SoundId id) const;
  SoundId find(std::string_view name) const;
  SoundId require(std::string_view name) const;
  int size() const { return int(sounds_.size()); }

 private:
  std::deque<SoundData> sounds_;
  std::deque<std::atomic<bool>> ready_;
  NameMap<SoundId> by_name_;
  SoundId stand_in_ = kNoSound;
};

}  // namespace pel
