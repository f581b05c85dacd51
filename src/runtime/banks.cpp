#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "runtime/background_work.h"
#include "runtime/mapped_samples.h"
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

void free_pixels(Image& frame) {
  std::vector<uint8_t>().swap(frame.rgba);
  std::vector<uint8_t>().swap(frame.packed);
  // Bytes in a pack cost the game nothing to keep, and a texture let go is made from them again;
  // a stretch of the scratch file stays unused.
  if (!(frame.stored.store && frame.stored.store->read_only())) frame.stored = {};
}

void keep_as(Picture& p, PixelUse use) {
  if (use == PixelUse::kPacked) pack_side_by_side(p.frames);
  if (use == PixelUse::kNone)
    for (Image& frame : p.frames) free_pixels(frame);
}

// Packed pixels are stripes of at most kStripe bytes, each deflated on its own (so the stripes
// of a big frame pack side by side): a 32-bit size, low byte first, then a raw deflate stream.
// Deflate's fastest level leaves about a fifth of the glows' gradients and margins, and is
// undone at about half a gigabyte a second when a frame is first drawn. The stream carries no
// checksum (a twentieth of the packing's work): a stripe that does not inflate to its exact
// length is damaged.
constexpr size_t kStripe = 256 * 1024;
constexpr int kRawDeflate = -15;  // window bits; negative for a stream without header or sum

struct Stripe {
  const uint8_t* pixels;
  size_t size;
  std::vector<uint8_t> packed;  // empty if deflate failed
};

// Deflated into a scratch buffer of the worst case's size, then kept at the size it came to: a
// stripe packs to about a fifth, and every stripe of a picture is held until the last is done.
// The deflate state is made for each stripe and let go before its result is kept (a state kept
// for a thread's stripes left holes between them that held the window's memory about 10 MB up).
void deflate_stripe(Stripe& s, std::vector<uint8_t>& scratch) {
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, kRawDeflate, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  const uLong bound = deflateBound(&z, uLong(s.size));
  scratch.resize(bound + 4);
  z.next_in = const_cast<uint8_t*>(s.pixels);
  z.avail_in = uInt(s.size);
  z.next_out = scratch.data() + 4;
  z.avail_out = uInt(bound);
  const bool whole = deflate(&z, Z_FINISH) == Z_STREAM_END;
  const size_t size = bound - z.avail_out;
  deflateEnd(&z);
  if (!whole) return;
  for (int k = 0; k < 4; ++k) scratch[size_t(k)] = uint8_t(size >> (8 * k));
  s.packed.assign(scratch.begin(), scratch.begin() + std::ptrdiff_t(size + 4));
}

// Inflates one stripe into `out`, exactly `size` bytes; false if the stream is damaged or of
// another length.
bool unpack_stripe(const uint8_t* stream, size_t stream_size, uint8_t* out, size_t size) {
  z_stream z{};
  if (inflateInit2(&z, kRawDeflate) != Z_OK) return false;
  z.next_in = const_cast<uint8_t*>(stream);
  z.avail_in = uInt(stream_size);
  z.next_out = out;
  z.avail_out = uInt(size);
  const bool whole = inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_out == 0;
  inflateEnd(&z);
  return whole;
}

// Runs work(i, scratch) for every i below count, on the calling thread and helpers beside it,
// each with a scratch buffer of its own for as long as it works: a small picture is not worth
// a thread; a big one takes as many as there are processors.
template <typename Work>
void each_side_by_side(size_t count, Work work) {
  const size_t threads =
      kThreads ? std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), count / 2) : 1;
  std::atomic<size_t> next{0};
  auto run = [&] {
    std::vector<uint8_t> scratch;
    for (size_t i; (i = next++) < count;) work(i, scratch);
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
  run();
  for (std::thread& t : helpers) t.join();
}

}  // namespace

void pack_side_by_side(std::span<Image> frames) {
  std::vector<Stripe> stripes;
  for (const Image& f : frames)
    for (size_t at = 0; at < f.rgba.size(); at += kStripe)
      stripes.push_back({f.rgba.data() + at, std::min(kStripe, f.rgba.size() - at), {}});
  each_side_by_side(stripes.size(), [&stripes](size_t i, std::vector<uint8_t>& scratch) {
    deflate_stripe(stripes[i], scratch);
  });

  size_t at = 0;
  for (Image& f : frames) {
    const size_t count = (f.rgba.size() + kStripe - 1) / kStripe;
    size_t bytes = 0;
    bool whole = true;
    for (size_t i = at; i < at + count; ++i) {
      bytes += stripes[i].packed.size();
      whole = whole && !stripes[i].packed.empty();
    }
    if (whole && count > 0) {  // else the frame stays as it is
      std::vector<std::span<const uint8_t>> parts;
      for (size_t i = at; i < at + count; ++i) parts.emplace_back(stripes[i].packed);
      f.packed.clear();
      f.stored = pixel_store().put(parts);
      if (f.stored.size == 0) {  // no store, or it could not take them: kept here
        f.packed.reserve(bytes);
        for (std::span<const uint8_t> part : parts)
          f.packed.insert(f.packed.end(), part.begin(), part.end());
      }
      for (size_t i = at; i < at + count; ++i) std::vector<uint8_t>().swap(stripes[i].packed);
      std::vector<uint8_t>().swap(f.rgba);
    }
    at += count;
  }
}

void keep_frame_as(Image& frame, PixelUse use) {
  if (use == PixelUse::kPacked) frame.pack();
  if (use == PixelUse::kNone) free_pixels(frame);
}

void Image::pack() {
  pack_side_by_side({this, 1});
}

Image Image::unpacked() const {
  Image out;
  out.w = w;
  out.h = h;
  std::vector<uint8_t> read;
  if (packed.empty() && stored.size > 0 && (!stored.store || !stored.store->get(stored, read)))
    read.assign(1, 0);  // unreadable: unpacks as damaged below
  const std::vector<uint8_t>& bytes = read.empty() ? packed : read;
  if (bytes.empty()) {
    out.rgba = rgba;
    return out;
  }
  out.rgba.resize(size_t(w) * size_t(h) * 4);
  // Where each stripe's stream starts and how long it is, then the stripes inflated side by
  // side: the first draw of a big frame (a backdrop) waits for them, in the frame that shows it.
  struct Stream {
    size_t from = 0, size = 0;
  };
  std::vector<Stream> streams;
  bool whole = true;
  size_t from = 0;
  for (size_t to = 0; whole && to < out.rgba.size(); to += kStripe) {
    uLong size = 0;
    for (int k = 0; k < 4 && from + size_t(k) < bytes.size(); ++k)
      size |= uLong(bytes[from + size_t(k)]) << (8 * k);
    from += 4;
    whole = from + size <= bytes.size();
    streams.push_back({from, size});
    from += size;
  }
  std::atomic<bool> damaged{!whole};
  if (whole)
    each_side_by_side(streams.size(), [&](size_t i, std::vector<uint8_t>&) {
      const size_t to = i * kStripe;
      if (!unpack_stripe(bytes.data() + streams[i].from, streams[i].size, out.rgba.data() + to,
                         std::min(kStripe, out.rgba.size() - to)))
        damaged = true;
    });
  if (damaged) {
    // Only a damaged heap or a scratch file that cannot be read gets here: show the frame clear
    // rather than garbage.
    std::fprintf(stderr, "pelmaxo: a packed %dx%d picture does not unpack\n", w, h);
    std::fill(out.rgba.begin(), out.rgba.end(), uint8_t(0));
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
  if (it == by_name_.end() && on_first_miss_) {
    const std::function<void()> fill = std::move(on_first_miss_);
    on_first_miss_ = nullptr;
    fill();
    it = by_name_.find(name);
  }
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

std::span<const Sample> SoundData::left_samples() const {
  return mapped && samples.empty() ? mapped->left() : std::span<const Sample>(samples);
}

std::span<const Sample> SoundData::right_samples() const {
  return mapped && samples.empty() ? mapped->right() : std::span<const Sample>(right);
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

void SoundBank::release(SoundId id) const {
  if (!on_demand(id) || demand_[size_t(id)].keep || !ready(id)) return;
  ready_[size_t(id)].store(false, std::memory_order_release);
  SoundData& data = sounds_[size_t(id)];
  std::vector<Sample>().swap(data.samples);
  std::vector<Sample>().swap(data.right);
  data.mapped.reset();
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
