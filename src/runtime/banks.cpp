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

namespace {
void free_pixels(Picture& p) {
  for (Image& frame : p.frames) std::vector<uint8_t>().swap(frame.rgba);
}
}  // namespace

PictureId PictureBank::add(Picture picture) {
  if (!keep_pixels_) free_pixels(picture);
  const PictureId id = PictureId(pictures_.size());
  by_name_.emplace(picture.name, id);  // the first picture of a name keeps it
  pictures_.push_back(std::move(picture));
  return id;
}

void PictureBank::append(PictureBank other) {
  for (Picture& p : other.pictures_) add(std::move(p));
}

void PictureBank::release_pixels() {
  keep_pixels_ = false;
  for (Picture& p : pictures_) free_pixels(p);
}

void PictureBank::release_frame(PictureId id, int frame) {
  if (id < 0 || id >= size() || frame < 0 || frame >= pictures_[size_t(id)].frame_count()) return;
  std::vector<uint8_t>().swap(pictures_[size_t(id)].frames[size_t(frame)].rgba);
}

const Picture* PictureBank::get(PictureId id) const {
  if (id < 0 || id >= int(pictures_.size())) return nullptr;
  return &pictures_[size_t(id)];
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
  demand_.emplace_back();
  return id;
}

PendingSound SoundBank::add_pending(std::string name, float gain) {
  by_name_.emplace(name, SoundId(sounds_.size()));
  SoundData& data = sounds_.emplace_back(SoundData{std::move(name), {}, {}, gain});
  std::atomic<bool>& ready = ready_.emplace_back(false);
  demand_.emplace_back();
  return {&data, &ready};
}

SoundId SoundBank::add_on_demand(std::string name, bool keep, float gain) {
  add_pending(std::move(name), gain);
  demand_.back() = {.on_demand = true, .keep = keep};
  return SoundId(sounds_.size()) - 1;
}

bool SoundBank::on_demand(SoundId id) const {
  return id >= 0 && id < size() && demand_[size_t(id)].on_demand;
}

bool SoundBank::request(SoundId id) const {
  if (!on_demand(id) || ready(id)) return ready(id);
  OnDemand& d = demand_[size_t(id)];
  if (maker_ && !d.asked) {
    d.asked = true;
    // The slot is written by the maker alone until it marks the sound ready.
    maker_->make(id, {&sounds_[size_t(id)], &ready_[size_t(id)]});
  }
  return ready(id);
}

void SoundBank::release(SoundId id) const {
  if (!on_demand(id) || demand_[size_t(id)].keep || !ready(id)) return;
  ready_[size_t(id)].store(false, std::memory_order_release);
  SoundData& data = sounds_[size_t(id)];
  std::vector<Sample>().swap(data.samples);
  std::vector<Sample>().swap(data.right);
  demand_[size_t(id)].asked = false;
}

bool SoundBank::ready(SoundId id) const {
  return id >= 0 && id < int(ready_.size()) && ready_[size_t(id)].load(std::memory_order_acquire);
}

const std::atomic<bool>* SoundBank::ready_flag(SoundId id) const {
  return id >= 0 && id < int(ready_.size()) ? &ready_[size_t(id)] : nullptr;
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
