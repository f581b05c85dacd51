// The art pack: every picture of the game, its frames packed, and every music loop, in one file
// made when the game is built. A window reads its art from the pack instead of painting and
// rendering it as it starts, so no working surfaces or buffers are held beside the window, and
// each frame's pixels stay in the file (the system's file cache) until the frame is first drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/mapped_samples.h"
#include "runtime/picture.h"
#include "runtime/pixel_store.h"
#include "runtime/sound_data.h"

namespace pel {

// A music loop as the pack holds it.
struct PackedLoop {
  std::string name;
  std::vector<Sample> left, right;  // as long as each other
};

// The loops of a pack that was read: where each is, read when it is first played.
class PackLoops {
 public:
  // Reads the loop `name` into left and right; false (both left as they were) if the pack has
  // none of that name or it cannot be read.
  bool read(std::string_view name, std::vector<Sample>& left, std::vector<Sample>& right) const;
  // The loop `name` mapped, to be played from the file; null if the pack has none of that name
  // or it cannot be mapped here (then read() it).
  std::shared_ptr<const MappedSamples> map(std::string_view name) const;

 private:
  friend bool read_art_pack(const std::string&, const std::string&, PictureBank&, PixelStore&,
                            PackLoops*);
  struct Place {
    std::string name;
    uint64_t at = 0, samples = 0;  // the left channel's samples, then the right's
  };
  const Place* find(std::string_view name) const;
  std::string path_;
  std::vector<Place> places_;
};

// Writes the pictures of `bank` and the loops to `path` (through a new file put in its place
// once whole), stamped with `key`. False, with what went wrong in `error`, if it cannot be.
bool write_art_pack(const PictureBank& bank, const std::vector<PackedLoop>& loops,
                    const std::string& key, const std::string& path, std::string* error);

// Adds the pack's pictures to `bank`, their frames left in the file, which `pixels` opens to
// read them from as they are first drawn (it must stay as long as the bank), and tells `loops`
// where its loops are. False, with all three untouched, if there is no such file, it is damaged,
// or it is stamped with another key than `key` (another build's art).
bool read_art_pack(const std::string& path, const std::string& key, PictureBank& bank,
                   PixelStore& pixels, PackLoops* loops);

// What tells this build of the program from any other (its linker's build ID, in hex); empty
// when it has none, and then no pack is its own.
std::string program_build_key();

// Where this build's pack is: beside the program in the build tree, else in the data folder of
// an installed game; empty if neither holds one.
std::string art_pack_path();

}  // namespace pel
