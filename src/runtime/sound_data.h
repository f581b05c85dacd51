// Sound data: float samples at a fixed rate, mono or stereo, made by the sound generators.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pel {

constexpr int kSampleRate = 44100;

struct SoundData {
  std::string name;
  std::vector<float> samples;  // -1..1 at kSampleRate: mono, or the left channel of a stereo sound
  std::vector<float> right;    // a stereo sound's right channel, as long; empty for mono
  float gain = 1.0f;           // default playback level of this sound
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

class SoundBank {
 public:
  SoundId add(SoundData sound);
  const SoundData* get(SoundId id) const;
  SoundId find(std::string_view name) const;
  SoundId require(std::string_view name) const;
  int size() const { return int(sounds_.size()); }

 private:
  std::vector<SoundData> sounds_;
  std::unordered_map<std::string, SoundId> by_name_;
};

}  // namespace pel
