#include "runtime/art_pack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/scratch_dir.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

Image patterned(int w, int h, int seed) {
  Image im(w, h);
  for (size_t i = 0; i < im.rgba.size(); ++i)
    im.rgba[i] = uint8_t((i * 7 + i / 977) ^ size_t(seed));
  return im;
}

// A small bank as the game's holds them: frames packed in memory and kept whole, a frame big
// enough for several stripes, one without pixels, origins and masks of every sign.
PictureBank small_bank() {
  PictureBank bank;
  Picture a;
  a.name = "spr_a";
  a.frames = {patterned(300, 300, 1), patterned(300, 300, 2)};
  a.frames[0].pack();
  a.xorigin = 150.5f;
  a.yorigin = -3.25f;
  a.mask_left = -2;
  a.mask_top = 4;
  a.mask_right = 301;
  a.mask_bottom = 290;
  bank.add(std::move(a));
  Picture b;
  b.name = "b";
  b.frames = {patterned(7, 3, 9), Image()};
  b.mask_full();
  bank.add(std::move(b));
  return bank;
}

std::vector<PackedLoop> small_loops() {
  return {{"menu", {0, 1, -1, 32767, -32767, 12345}, {5, -5, 300, -300, 0, -32768}},
          {"game", {-7}, {7}}};
}

void expect_same_pictures(const PictureBank& want, const PictureBank& got) {
  ASSERT_EQ(got.size(), want.size());
  for (PictureId id = 0; id < want.size(); ++id) {
    const Picture &w = *want.get(id), &g = *got.get(id);
    SCOPED_TRACE(w.name);
    EXPECT_EQ(g.name, w.name);
    EXPECT_EQ(g.xorigin, w.xorigin);
    EXPECT_EQ(g.yorigin, w.yorigin);
    EXPECT_EQ(std::tie(g.mask_left, g.mask_top, g.mask_right, g.mask_bottom),
              std::tie(w.mask_left, w.mask_top, w.mask_right, w.mask_bottom));
    ASSERT_EQ(g.frame_count(), w.frame_count());
    for (int f = 0; f < w.frame_count(); ++f) {
      EXPECT_EQ(g.frames[size_t(f)].w, w.frames[size_t(f)].w);
      EXPECT_EQ(g.frames[size_t(f)].h, w.frames[size_t(f)].h);
      EXPECT_EQ(g.frames[size_t(f)].has_pixels(), w.frames[size_t(f)].has_pixels());
      EXPECT_TRUE(g.frames[size_t(f)].unpacked().rgba == w.frames[size_t(f)].unpacked().rgba)
          << "frame " << f;
    }
  }
}

TEST(ArtPack, GivesBackEveryPictureAndLoopItWasMadeWith) {
  ScratchDir dir("art-pack");
  const std::string path = (dir.path / "art.pack").string();
  const PictureBank bank = small_bank();
  std::string error;
  ASSERT_TRUE(write_art_pack(bank, small_loops(), "build-1", path, &error)) << error;
  EXPECT_FALSE(fs::exists(path + ".part"));

  PictureBank read;
  PixelStore pixels;
  PackLoops loops;
  ASSERT_TRUE(read_art_pack(path, "build-1", read, pixels, &loops));
  EXPECT_TRUE(pixels.is_open());
  EXPECT_GT(read.get(0)->frames[1].stored.size, 0u) << "frames stay in the file until drawn";
  EXPECT_TRUE(read.get(0)->frames[1].rgba.empty());
  expect_same_pictures(bank, read);
  EXPECT_EQ(read.find("b"), 1);

  for (const PackedLoop& want : small_loops()) {
    std::vector<Sample> left, right;
    ASSERT_TRUE(loops.read(want.name, left, right)) << want.name;
    EXPECT_EQ(left, want.left) << want.name;
    EXPECT_EQ(right, want.right) << want.name;
  }
  std::vector<Sample> left{1}, right{2};
  EXPECT_FALSE(loops.read("none", left, right));
  EXPECT_EQ(left, std::vector<Sample>{1}) << "a loop it does not have leaves the buffers";
}

// A frame read from the pack keeps its bytes there when the bank lets it go (as once it is a
// texture), so a texture let go can be made again; one parked in the scratch file does not.
TEST(ArtPack, AFrameLetGoKeepsItsBytesInThePackButNotInTheScratchFile) {
  ScratchDir dir("art-pack");
  const std::string path = (dir.path / "art.pack").string();
  std::string error;
  ASSERT_TRUE(write_art_pack(small_bank(), {}, "k", path, &error)) << error;
  PictureBank read;
  PixelStore pixels;
  ASSERT_TRUE(read_art_pack(path, "k", read, pixels, nullptr));
  const std::vector<uint8_t> want = read.get(0)->frames[1].unpacked().rgba;
  read.release_frame(0, 1);
  ASSERT_TRUE(read.get(0)->frames[1].has_pixels());
  EXPECT_TRUE(read.get(0)->frames[1].unpacked().rgba == want);

  PixelStore scratch;
  ASSERT_TRUE(scratch.open((dir.path / "scratch").string()));
  PictureBank parked;
  Picture p;
  p.name = "p";
  p.frames = {patterned(40, 40, 3)};
  const std::vector<uint8_t> bytes = p.frames[0].rgba;
  p.frames[0].pack();  // into memory: the scratch store is not the one packing uses
  const std::span<const uint8_t> part[] = {p.frames[0].packed};
  p.frames[0].stored = scratch.put(part);
  p.frames[0].packed.clear();
  ASSERT_TRUE(p.frames[0].unpacked().rgba == bytes);
  parked.add(std::move(p));
  parked.release_frame(0, 0);
  EXPECT_FALSE(parked.get(0)->frames[0].has_pixels());
}

TEST(ArtPack, WritesNoPackOfALoopWhoseChannelsDiffer) {
  ScratchDir dir("art-pack");
  const std::string path = (dir.path / "art.pack").string();
  std::string error;
  EXPECT_FALSE(write_art_pack(PictureBank(), {{"odd", {1, 2}, {1}}}, "k", path, &error));
  EXPECT_NE(error.find("odd"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(path));
}

// Bytes of a whole pack, changed by each case; every one must be refused with nothing taken.
TEST(ArtPack, RefusesAnotherBuildsOrADamagedPackAndTakesNothing) {
  ScratchDir dir("art-pack");
  const std::string good = (dir.path / "good.pack").string();
  std::string error;
  ASSERT_TRUE(write_art_pack(small_bank(), small_loops(), "build-1", good, &error)) << error;
  std::ifstream in(good, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Where the index starts: the magic, the key's length and bytes, the index's length.
  const size_t index = 8 + 4 + 7 + 4;
  const size_t first_frame = index + 4 + 4 + 5 + 8 + 16 + 4;  // spr_a's first frame entry

  constexpr size_t kAll = std::string::npos;
  struct Case {
    const char* what;
    std::string key;
    size_t keep = kAll;  // the bytes kept from the start
    size_t at = kAll;    // a byte changed to `to`
    char to = 0;
  };
  const Case cases[] = {
      {"another build's", "build-2"},
      {"no key at all", ""},
      {"not a pack", "build-1", 0},
      {"cut short in the data", "build-1", whole.size() - 100},
      {"cut short in the index", "build-1", index + 10},
      {"a frame past the end", "build-1", kAll, first_frame + 8 + 7, 0x7f},  // its offset's top
      {"a frame of an impossible size", "build-1", kAll, first_frame + 3, 0x7f},  // width's top
      {"an index that claims more", "build-1", kAll, index - 4, char(whole[index - 4] + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir.path / "changed.pack").string();
    std::string bytes = whole.substr(0, c.keep);
    if (c.at != kAll) bytes.at(c.at) = c.to;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    PictureBank bank;
    PixelStore pixels;
    PackLoops loops;
    EXPECT_FALSE(read_art_pack(path, c.key, bank, pixels, &loops));
    EXPECT_EQ(bank.size(), 0);
    EXPECT_FALSE(pixels.is_open());
    std::vector<Sample> left, right;
    EXPECT_FALSE(loops.read("menu", left, right));
  }
  PictureBank bank;
  PixelStore pixels;
  EXPECT_FALSE(
      read_art_pack((dir.path / "missing.pack").string(), "build-1", bank, pixels, nullptr));
  // A store already open holds other frames: the pack's could not be read through it.
  ASSERT_TRUE(pixels.open_to_read(good));
  EXPECT_FALSE(read_art_pack(good, "build-1", bank, pixels, nullptr));
  EXPECT_EQ(bank.size(), 0);
}

}  // namespace
}  // namespace pel
