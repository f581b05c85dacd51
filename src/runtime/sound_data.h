// Sound data: 16-bit samples at a fixed rate, mono or stereo, made by the sound generators.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/name_map.h"

namespace pel {

constexpr int kSampleRate = 44100;

// Sounds are kept as 16-bit integers, half the memory of floats at the depth of a CD; the mixer
// scales them back as it reads them. -1..1 maps to -32767..32767.
using Sample = int16_t;
constexpr float kSampleScale = 32767.0f;
// Rounds to the nearest step; out-of-range values clip and NaN becomes silence.
Sample encode_sample(float x);
inline float decode_sample(Sample s) {
  return float(s) * (1.0f / kSampleScale);
}
std::vector<Sample> encode_samples(const std::vector<float>& x);

struct SoundData {
  std::string name;
  std::vector<Sample> samples;  // at kSampleRate: mono, or the left channel of a stereo sound
  std::vector<Sample> right;    // a stereo sound's right channel, as long; empty for mono
  float gain = 1.0f;            // default playback level of this sound
};

// How loud each channel plays a sound placed at pan (-1 left .. 1 right): the near channel
// stays full and the far one turns down, so a centred sound plays as loud as a mono one.
struct PanGains {
  float left, right;
};
inline PanGains pan_gains(float pan) {
  return {pan > 0 ? 1 - pan : 1, pan < 0 ? 1 + pan : 1};
}

using SoundId = int;
constexpr SoundId kNoSound = -1;

// A sound added before its samples are made: another thread renders them and marks it ready.
struct PendingSound {
  SoundData* data = nullptr;
  std::atomic<bool>* ready = nullptr;
  void fill(std::vector<Sample> samples, std::vector<Sample> right = {}) const {
    data->samples = std::move(samples);
    data->right = std::move(right);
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
