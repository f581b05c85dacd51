/*
 * Keeps pictures and sounds in banks where an id is the index of its entry and a name map leads to
 * the id. Pictures pass through the bank's pixel policy as they enter, which leaves their pixels
 * alone, packs them into run-length chunks or frees them. Sounds have a ready flag and a demand
 * record beside their data: a request hands an on-demand sound to the maker, the flag tells when
 * its samples may be read, and a release empties it so that it can be made again.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/picture.h"
#include "runtime/sound_data.h"

namespace pel {

namespace {
// Prints the name with an explicit length because a string_view need not end in a zero byte.
[[noreturn]] void missing(const char* what, std::string_view name) {
  std::fprintf(stderr, "pelmaxo: internal error: no %s named '%.*s'\n", what, int(name.size()),
               name.data());
  std::abort();
}
}  // namespace

namespace {

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
void free_pixels(Image& frame) {
  std::vector<uint8_t>().swap(frame.rgba);
  std::vector<uint8_t>().swap(frame.packed);
}

void keep_as(Picture& p, PixelUse use) {
  for (Image& frame : p.frames) {
    if (use == PixelUse::kNone) free_pixels(frame);
    if (use == PixelUse::kPacked) frame.pack();
  }
}

// Packed pixels are chunks, each a 16-bit count (low byte first) and then either that many
// pixels as they are or, with the count's top bit set, one pixel that many times over.
constexpr size_t kMaxChunk = 0x7fff;
// The top bit is free because a chunk holds at most 0x7fff pixels. Five equal pixels are stored as
// the bytes 05 80 and one pixel: 6 bytes instead of 20.
constexpr uint16_t kRunBit = 0x8000;

uint32_t pixel_at(const std::vector<uint8_t>& rgba, size_t i) {
  uint32_t v;
  std::memcpy(&v, &rgba[i * 4], 4);
  return v;
}

void put_count(std::vector<uint8_t>& out, size_t count, bool run) {
  const uint16_t c = uint16_t(count | (run ? kRunBit : 0));
  out.push_back(uint8_t(c & 0xff));
  out.push_back(uint8_t(c >> 8));
}

// A run of at least three pixels is worth its own chunk.
bool run_starts(const std::vector<uint8_t>& rgba, size_t i, size_t n) {
  return i + 2 < n && pixel_at(rgba, i) == pixel_at(rgba, i + 1) &&
         pixel_at(rgba, i) == pixel_at(rgba, i + 2);
}

}  // namespace

// Replaces rgba with packed, so a second call finds rgba empty and leaves the packed pixels alone.
void Image::pack() {
  if (rgba.empty()) return;
  const size_t n = rgba.size() / 4;
  std::vector<uint8_t> out;
  for (size_t i = 0; i < n;) {
    if (run_starts(rgba, i, n)) {
      size_t end = i + 3;
      while (end < n && end - i < kMaxChunk && pixel_at(rgba, end) == pixel_at(rgba, i)) ++end;
      put_count(out, end - i, true);
      out.insert(out.end(), &rgba[i * 4], &rgba[i * 4] + 4);
      i = end;
      continue;
    }
    // A plain chunk takes at least one pixel and grows until a run begins. For A B C C C it stops
    // after A B, and the next turn stores C three times.
    size_t end = i + 1;
    while (end < n && end - i < kMaxChunk && !run_starts(rgba, end, n)) ++end;
    put_count(out, end - i, false);
    // Forms the end pointer from the last byte copied, since indexing end * 4 would go past the
    // vector when end is n.
    out.insert(out.end(), &rgba[i * 4], &rgba[end * 4 - 1] + 1);
    i = end;
  }
  out.shrink_to_fit();
  packed = std::move(out);
  std::vector<uint8_t>().swap(rgba);
}

// Returns a copy in plain rgba and leaves this image as it is. A frame whose pixels were freed
// keeps its width and height but comes back with no pixels.
Image Image::unpacked() const {
  Image out;
  out.w = w;
  out.h = h;
  if (packed.empty()) {
    out.rgba = rgba;
    return out;
  }
  out.rgba.resize(size_t(w) * size_t(h) * 4);
  uint8_t* o = out.rgba.data();
  uint8_t* const end = o + out.rgba.size();
  for (size_t at = 0; at + 2 <= packed.size();) {
    const uint16_t c = uint16_t(packed[at] | (packed[at + 1] << 8));
    at += 2;
    // The count is cut to the room left in the output, so the chunks never write more than w * h
    // pixels.
    const size_t count = std::min(size_t(c & kMaxChunk), size_t(end - o) / 4);
    if (c & kRunBit) {
      for (size_t k = 0; k < count; ++k, o += 4) std::memcpy(o, &packed[at], 4);
      at += 4;
    } else {
      std::memcpy(o, &packed[at], 4 * count);
      o += 4 * count;
      at += 4 * count;
    }
  }
  return out;
}

// The pixel policy is applied before storing, so pictures added after keep_pixels are treated like
// those already there.
PictureId PictureBank::add(Picture picture) {
  keep_as(picture, pixels_);
  const PictureId id = PictureId(pictures_.size());
  by_name_.emplace(picture.name, id);  // the first picture of a name keeps it
  pictures_.push_back(std::move(picture));
  return id;
}

// Pictures get new ids here: with 10 already in the bank, the other bank's id 3 becomes 13.
void PictureBank::append(PictureBank other) {
  for (Picture& p : other.pictures_) add(std::move(p));
}

// Works one way only: freed pixels do not come back, nor are packed ones unpacked, when a later
// call asks for another use.
void PictureBank::keep_pixels(PixelUse use) {
  pixels_ = use;
  for (Picture& p : pictures_) keep_as(p, use);
}

// Only the pixels go; the frame stays in its list, so frame numbers and counts do not shift. Ids
// and frames out of range are ignored.
void PictureBank::release_frame(PictureId id, int frame) {
  if (id < 0 || id >= size() || frame < 0 || frame >= pictures_[size_t(id)].frame_count()) return;
  free_pixels(pictures_[size_t(id)].frames[size_t(frame)]);
}

PictureId PictureBank::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? kNoPicture : it->second;
}

// For names that must exist: an unknown one ends the program, where find returns kNoPicture.
PictureId PictureBank::require(std::string_view name) const {
  PictureId id = find(name);
  if (id == kNoPicture) missing("picture", name);
  return id;
}

Sample encode_sample(float x) {
  // Written as a negated test so that NaN enters this branch too, fails the second comparison and
  // becomes 0.
  if (!(x > -1)) return x <= -1 ? Sample(-kSampleScale) : 0;
  if (x >= 1) return Sample(kSampleScale);
  return Sample(std::lround(x * kSampleScale));
}

std::vector<Sample> encode_samples(const std::vector<float>& x) {
  std::vector<Sample> out(x.size());
  for (size_t i = 0; i < x.size(); ++i) out[i] = encode_sample(x[i]);
  return out;
}

// sounds_, ready_ and demand_ share one index, so each way of adding a sound must grow all three
// together.
SoundId SoundBank::add(SoundData sound) {
  const SoundId id = SoundId(sounds_.size());
  by_name_.emplace(sound.name, id);
  sounds_.push_back(std::move(sound));
  ready_.emplace_back(true);
  demand_.emplace_back();
  return id;
}

// Returns pointers to the slot itself, so the maker fills the data in place and then sets the
// flag. Both elements must keep their addresses while the bank grows.
PendingSound SoundBank::add_pending(std::string name, float gain) {
  // The name is needed here before the next line moves it away, and the size before the insertion
  // is the new sound's id.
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

// Asks the maker at most once until the sound is released, and returns whether the samples can be
// read now. Without a maker nothing is marked as asked, so a later request can still start the
// work.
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

// No voice may still be reading the samples when this runs. The flag drops before they are freed,
// and clearing asked lets the next request make them again. Kept sounds and those not ready yet
// are left alone.
void SoundBank::release(SoundId id) const {
  if (!on_demand(id) || demand_[size_t(id)].keep || !ready(id)) return;
  ready_[size_t(id)].store(false, std::memory_order_release);
  SoundData& data = sounds_[size_t(id)];
  std::vector<Sample>().swap(data.samples);
  std::vector<Sample>().swap(data.right);
  demand_[size_t(id)].asked = false;
}

void SoundBank::attach(const SoundPlayer* player) const {
  players_.push_back(player);
}

void SoundBank::detach(const SoundPlayer* player) const {
  std::erase(players_, player);
}

// With no player attached, none_of is true for every sound, so each ready on-demand sound not
// marked keep is freed.
void SoundBank::release_unplayed() const {
  for (SoundId id = 0; id < size(); ++id) {
    if (!on_demand(id) || !ready(id)) continue;
    if (std::none_of(players_.begin(), players_.end(),
                     [id](const SoundPlayer* p) { return p->plays(id); }))
      release(id);
  }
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
