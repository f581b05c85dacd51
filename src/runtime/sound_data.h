// Sound data: 16-bit samples at a fixed rate, mono or stereo, made by the sound generators.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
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

class MappedSamples;

struct SoundData {
  std::string name;
  std::vector<Sample> samples;  // at kSampleRate: mono, or the left channel of a stereo sound
  std::vector<Sample> right;    // a stereo sound's right channel, as long; empty for mono
  float gain = 1.0f;            // default playback level of this sound
  // Sounds of one group (the same name here; empty: the sound alone) stand in for each other
  // when started again at once: a marker that draws one of two jingles on each frame of its
  // touch is heard as one jingle.
  std::string group;
  // A stereo loop played from a file instead (an art pack's), when samples and right are empty.
  std::shared_ptr<const MappedSamples> mapped;

  // What plays: the samples, else the mapped loop's.
  std::span<const Sample> left_samples() const;
  std::span<const Sample> right_samples() const;  // empty for mono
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
  void fill(std::shared_ptr<const MappedSamples> loop) const {
    data->mapped = std::move(loop);
    ready->store(true, std::memory_order_release);
  }
};

// Makes the samples of the bank's on-demand sounds (the music loops) when they are asked for.
class SoundMaker {
 public:
  virtual ~SoundMaker() = default;
  // Called on the game thread for a sound neither made nor being made. Fills the slot before it
  // returns, or later from a thread of its own.
  virtual void make(SoundId id, PendingSound slot) = 0;
};

// Whatever plays a bank's sounds (a game, through its mixer). Several games may share a bank.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual bool plays(SoundId id) const = 0;
};

class SoundBank {
 public:
  SoundId add(SoundData sound);
  // Adds a sound whose samples another thread fills in later through the handle. Slots never
  // move (adds and moves of the bank keep them where they are), so the filling thread needs
  // nothing else of the bank.
  PendingSound add_pending(std::string name, float gain = 1.0f);
  // Adds a sound the maker makes when request() first asks for it, and that release() lets go
  // of again. A kept one stays once made.
  SoundId add_on_demand(std::string name, bool keep = false, float gain = 1.0f);
  // The maker must outlive every request.
  void set_maker(SoundMaker* maker) { maker_ = maker; }
  // Game thread: has the sound made if it is an on-demand one not made yet; true once it is
  // ready. The bank is a cache of what is made, so these work through a const bank.
  bool request(SoundId id) const;
  // Game thread: frees a made on-demand sound that is not kept. Only for a sound no voice
  // plays: its samples go at once.
  void release(SoundId id) const;
  // The games that play this bank's sounds, for release_unplayed to ask. Game thread only.
  void attach(const SoundPlayer* player) const;
  void detach(const SoundPlayer* player) const;
  // Releases every made on-demand sound that no attached player plays (a loop of a room left
  // behind). The players must start voices on this thread alone, so one found silent here
  // stays silent while its samples go.
  void release_unplayed() const;
  bool on_demand(SoundId id) const;
  // False for a pending sound not filled in yet: its samples must not be touched.
  bool ready(SoundId id) const;
  // The flag ready() reads, for a voice that waits for its samples.
  const std::atomic<bool>* ready_flag(SoundId id) const;
  const SoundData* get(SoundId id) const;
  SoundId find(std::string_view name) const;
  SoundId require(std::string_view name) const;
  int size() const { return int(sounds_.size()); }

 private:
  // How an on-demand sound stands; touched by the game thread alone.
  struct OnDemand {
    bool on_demand = false;
    bool keep = false;
    bool asked = false;  // handed to the maker, and not released since
  };
  // Mutable for the on-demand sounds alone, which come and go in a const bank.
  mutable std::deque<SoundData> sounds_;
  mutable std::deque<std::atomic<bool>> ready_;
  mutable std::vector<OnDemand> demand_;
  mutable std::vector<const SoundPlayer*> players_;
  NameMap<SoundId> by_name_;
  SoundMaker* maker_ = nullptr;
};

}  // namespace pel
