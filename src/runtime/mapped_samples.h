// A stereo loop played straight from a file, mapped rather than read: its pages come in from
// the system's file cache as they are played, a little ahead, and go back out once played, so
// the game holds a few pages of the loop rather than all of it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "runtime/sound_data.h"

namespace pel {

class MappedSamples {
 public:
  // Maps `samples` 16-bit samples of each channel at byte `at` of `path` (the left channel's,
  // then the right's, low byte first); null if it cannot be mapped (no such file or stretch, a
  // system without mapping, or one that stores samples the other way round).
  static std::shared_ptr<const MappedSamples> map(const std::string& path, uint64_t at,
                                                  size_t samples);
  ~MappedSamples();
  MappedSamples(const MappedSamples&) = delete;
  MappedSamples& operator=(const MappedSamples&) = delete;

  std::span<const Sample> left() const { return {base_, samples_}; }
  std::span<const Sample> right() const { return {base_ + samples_, samples_}; }
  // The player has read up to sample `pos` of each channel (after wrapping to the start, a
  // smaller one): the pages behind it go back to the file cache, those ahead are asked for.
  // One player at a time.
  void played_to(size_t pos) const;

 private:
  MappedSamples() = default;
  [[maybe_unused]] void* mapping_ = nullptr;  // where the system maps files
  [[maybe_unused]] size_t mapping_size_ = 0;
  const Sample* base_ = nullptr;
  size_t samples_ = 0;
  mutable std::atomic<size_t> let_go_to_{0};  // samples of each channel let go of from 0
};

}  // namespace pel
