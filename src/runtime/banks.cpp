#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/picture.h"
#include "runtime/sound_data.h"

namespace pel {

namespace {
[[noreturn]] void missing(const char* what, std::string_view name) {
  std::fprintf(stderr, "pelmaxo: internal error: no %s named '%.*s'\n", what, int(name.size()),
               name.data());
  std::abort();
}
}  // namespace

PictureId PictureBank::add(Picture picture) {
  const PictureId id = PictureId(pictures_.size());
  by_name_.emplace(picture.name, id);  // the first picture of a name keeps it
  pictures_.push_back(std::move(picture));
  return id;
}

void PictureBank::append(PictureBank other) {
  for (Picture& p : other.pictures_) add(std::move(p));
}

void PictureBank::release_pixels() {
  for (Picture& p : pictures_)
    for (Image& frame : p.frames) std::vector<uint8_t>().swap(frame.rgba);
}

PictureId PictureBank::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? kNoPicture : it->second;
}

PictureId PictureBank::require(std::string_view name) const {
  PictureId id = find(name);
  if (id == kNoPicture) missing("picture", name);
  return id;
}

Sample encode_sample(float x) {
  if (!(x > -1)) return x <= -1 ? Sample(-kSampleScale) : 0;
  if (x >= 1) return Sample(kSampleScale);
  return Sample(std::lround(x * kSampleScale));
}

std::vector<Sample> encode_samples(const std::vector<float>& x) {
  std::vector<Sample> out(x.size());
  for (size_t i = 0; i < x.size(); ++i) out[i] = encode_sample(x[i]);
  return out;
}

SoundId SoundBank::add(SoundData sound) {
  const SoundId id = SoundId(sounds_.size());
  by_name_.emplace(sound.name, id);
  sounds_.push_back(std::move(sound));
  ready_.emplace_back(true);
  return id;
}

PendingSound SoundBank::add_pending(std::string name, float gain) {
  by_name_.emplace(name, SoundId(sounds_.size()));
  SoundData& data = sounds_.emplace_back(SoundData{std::move(name), {}, {}, gain});
  std::atomic<bool>& ready = ready_.emplace_back(false);
  return {&data, &ready};
}

bool SoundBank::ready(SoundId id) const {
  return id >= 0 && id < int(ready_.size()) && ready_[size_t(id)].load(std::memory_order_acquire);
}

const SoundData* SoundBank::get(SoundId id) const {
  if (id < 0 || id >= int(sounds_.size())) return nullptr;
  return &sounds_[size_t(id)];
}

SoundId SoundBank::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? kNoSound : it->second;
}

SoundId SoundBank::require(std::string_view name) const {
  SoundId id = find(name);
  if (id == kNoSound) missing("sound", name);
  return id;
}

}  // namespace pel
