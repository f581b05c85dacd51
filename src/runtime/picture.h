// Pictures: named sets of same-sized RGBA frames with an origin and a collision mask box.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/name_map.h"
#include "runtime/pixel_store.h"

namespace pel {

// One frame, straight (not premultiplied) alpha, bytes R, G, B, A row by row. A run that never
// draws a picture (or has handed it to the GPU) may let its pixels go: rgba is then empty and
// the size stays. A window packs the frames it has not drawn yet (deflated: glows and margins
// shrink to about a fifth): rgba is then empty and `packed` holds them, or the pixel store does
// when it is open (`stored`).
struct Image {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> rgba;
  std::vector<uint8_t> packed;
  StoredPixels stored;

  Image() = default;
  Image(int width, int height) : w(width), h(height), rgba(size_t(width) * height * 4, 0) {}
  uint8_t* at(int x, int y) { return &rgba[(size_t(y) * w + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * w + x) * 4]; }
  bool has_pixels() const { return !rgba.empty() || !packed.empty() || stored.size > 0; }
  // Tells apart the pixels this frame holds, however it holds them; null once they are let go.
  const void* pixels_key() const {
    return !rgba.empty()     ? static_cast<const void*>(rgba.data())
           : !packed.empty() ? static_cast<const void*>(packed.data())
           : stored.size > 0 ? static_cast<const void*>(&stored)
                             : nullptr;
  }
  // Moves the pixels into `packed` (nothing to do without pixels or when packed already).
  void pack();
  // A copy with its pixels in rgba, whichever way this one holds them.
  Image unpacked() const;
};

// Packs every frame as Image::pack does, their parts side by side on as many threads as there
// are processors (a big picture would otherwise hold up its painter for tens of milliseconds).
void pack_side_by_side(std::span<Image> frames);

// How a bank keeps the pixels of the pictures added to it.
enum class PixelUse {
  kFull,    // as made, to be drawn or read any time
  kPacked,  // packed until each frame is first drawn (a window)
  kNone,    // let go, for a run that draws nothing; sizes, origins and masks stay
};

// Keeps one frame's pixels as a bank with `use` keeps a picture's: packed, let go (its size
// stays) or left as they are.
void keep_frame_as(Image& frame, PixelUse use);

struct Picture {
  std::string name;
  std::vector<Image> frames;
  // Origin in picture pixels: the point placed at the instance position.
  float xorigin = 0;
  float yorigin = 0;
  // Collision box in picture pixels relative to the top-left corner (right/bottom exclusive).
  int mask_left = 0;
  int mask_top = 0;
  int mask_right = 0;
  int mask_bottom = 0;

  int width() const { return frames.empty() ? 0 : frames[0].w; }
  int height() const { return frames.empty() ? 0 : frames[0].h; }
  int frame_count() const { return int(frames.size()); }
  // Mask covering the whole picture; call after the frames are filled in.
  void mask_full() {
    mask_left = mask_top = 0;
    mask_right = width();
    mask_bottom = height();
  }
};

using PictureId = int;
constexpr PictureId kNoPicture = -1;

// Owns every picture of the game; ids are indices and stay valid for the whole run.
class PictureBank {
 public:
  PictureId add(Picture picture);
  // Adds every picture of another bank, in its order.
  void append(PictureBank other);
  // Inline: drawing, outside tests and animation ask for hundreds a frame.
  const Picture* get(PictureId id) const {
    return id < 0 || id >= int(pictures_.size()) ? nullptr : &pictures_[size_t(id)];
  }
  // kNoPicture when no picture has that name.
  PictureId find(std::string_view name) const;
  // Like find, but a missing name is a programming error and aborts with a message.
  PictureId require(std::string_view name) const;
  // Keeps every frame's pixels as `use` says, and those of every picture added from now on as
  // it comes (kFull leaves what is there as it is).
  void keep_pixels(PixelUse use);
  // Called once, the first time find misses, before it answers: a bank made in parts adds the
  // rest there, so a room that asks for a picture not painted yet waits for it rather than
  // going without.
  void on_first_miss(std::function<void()> fill) const { on_first_miss_ = std::move(fill); }
  // Frees one frame's pixels (once the only copy needed is a texture), keeping its size.
  void release_frame(PictureId id, int frame);
  int size() const { return int(pictures_.size()); }

 private:
  std::vector<Picture> pictures_;
  NameMap<PictureId> by_name_;         // handlers look pictures up each frame
  PixelUse pixels_ = PixelUse::kFull;  // how pictures added from now on keep their pixels
  mutable std::function<void()> on_first_miss_;
};

// The bank a runtime draws from, which may still be in the making when the runtime starts (a
// window shows its first, plain frames while the pictures are painted): the first look waits for
// it. Used from one thread.
class PictureSource {
 public:
  PictureSource(const PictureBank& ready) : bank_(&ready) {}  // NOLINT: a bank is its own source
  explicit PictureSource(std::function<const PictureBank&()> when_needed)
      : wait_(std::move(when_needed)) {}
  const PictureBank& operator*() const { return bank_ ? *bank_ : fetch(); }
  const PictureBank* operator->() const { return &**this; }
  // No picture needs no bank: instances without one never wait for it.
  const Picture* get(PictureId id) const { return id == kNoPicture ? nullptr : (**this).get(id); }

 private:
  const PictureBank& fetch() const {
    bank_ = &wait_();
    return *bank_;
  }
  mutable const PictureBank* bank_ = nullptr;
  std::function<const PictureBank&()> wait_;
};

}  // namespace pel
