// Sound data: mono float samples at a fixed rate, made by the sound generators.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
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

class SoundBank {
 public:
  SoundId add(SoundData sound);
  const SoundData* get(SoundId id) const;
  SoundId find(std::string_view name) const;
  SoundId require(std::string_view name) const;
  int size() const { return int(sounds_.size()); }

 private:
  std::vector<SoundData> sounds_;
  NameMap<SoundId> by_name_;
};

}  // namespace pel
