/*
 * Puts runs of bytes into a PixelStore and reads them back through the StoredPixels that each put
 * returns, which is the only way to find a run again. A store keeps nothing until it is open,
 * either by open or by the first put after open_when_used. Most tests use a store of their own;
 * the last one opens the process-wide store, where a PictureBank set to kPacked leaves its frames.
 */
#include "runtime/pixel_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runtime/picture.h"
#include "support/scratch_dir.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// Seeds that differ give runs that differ at every position, so bytes read from the wrong place
// show up. For example, bytes(3, 1) is 1, 32, 63.
std::vector<uint8_t> bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 31 + seed);
  return v;
}

TEST(PixelStore, GivesBackWhatWasPutInAFileThatLeavesNoName) {
  ScratchDir dir("pixel-store");
  PixelStore store;
  const std::vector<uint8_t> a = bytes(1000, 1), b = bytes(70000, 2);
  // Despite its name this spans the 1000 bytes of a. The closed store refuses it here, and the
  // same span is put again as `second` once the store is open.
  const std::span<const uint8_t> nothing[] = {std::span<const uint8_t>(a)};
  EXPECT_EQ(store.put(nothing).size, 0u) << "a closed store keeps nothing";

  const fs::path folder = dir.path / "cache" / "pelmaxo";  // made as it opens
  ASSERT_TRUE(store.open(folder.string()));
  EXPECT_FALSE(store.open(folder.string())) << "opened once";
  EXPECT_TRUE(fs::is_empty(folder)) << "the scratch file has no name";

  const std::span<const uint8_t> parts[] = {std::span<const uint8_t>(a),
                                            std::span<const uint8_t>(b)};
  const StoredPixels first = store.put(parts), second = store.put(nothing);
  ASSERT_EQ(first.size, a.size() + b.size());
  std::vector<uint8_t> both = a;
  both.insert(both.end(), b.begin(), b.end());
  std::vector<uint8_t> out;
  ASSERT_TRUE(store.get(first, out));
  EXPECT_TRUE(out == both);
  ASSERT_TRUE(store.get(second, out));
  EXPECT_TRUE(out == a);
  EXPECT_FALSE(store.get({}, out));
  // Asks for 72001 bytes from the start of the first run, one more than the 71000 and 1000 put so
  // far.
  EXPECT_FALSE(store.get({first.at, first.size + second.size + 1}, out)) << "past the end";
  // The buffer held a's bytes before the failed reads; a failure must not leave them to be taken
  // for the answer.
  EXPECT_TRUE(out.empty());
}

// Painters put side by side; each reads back its own bytes.
TEST(PixelStore, PutsFromManyThreadsKeepTheirOwnPlaces) {
  ScratchDir dir("pixel-store");
  PixelStore store;
  ASSERT_TRUE(store.open(dir.path.string()));
  constexpr int kThreads = 6, kEach = 40;
  // One list per thread, all made before any thread starts, so each thread grows only its own and
  // no lock is needed.
  std::vector<std::vector<StoredPixels>> places(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // The seed runs from 0 to 5 * 40 + 39 = 239 and fits a byte, so no two of the 240 runs
        // share one.
        const std::vector<uint8_t> v = bytes(size_t(100 + i * 37), uint8_t(t * kEach + i));
        const std::span<const uint8_t> part[] = {std::span<const uint8_t>(v)};
        places[size_t(t)].push_back(store.put(part));
      }
    });
  for (std::thread& t : threads) t.join();
  std::vector<uint8_t> out;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kEach; ++i) {
      ASSERT_TRUE(store.get(places[size_t(t)][size_t(i)], out));
      EXPECT_TRUE(out == bytes(size_t(100 + i * 37), uint8_t(t * kEach + i))) << t << " " << i;
    }
}

// A window names the folder as it starts; the file is made by the first painter that puts.
TEST(PixelStore, OpensWhenFirstUsed) {
  ScratchDir dir("pixel-store");
  const fs::path folder = dir.path / "later";
  PixelStore store;
  store.open_when_used(folder.string());
  EXPECT_FALSE(store.is_open());
  EXPECT_FALSE(fs::exists(folder)) << "nothing made before it is used";
  const std::vector<uint8_t> a = bytes(5000, 9);
  const std::span<const uint8_t> part[] = {std::span<const uint8_t>(a)};
  // A closed store would keep nothing, but this one has a folder named, so the put itself opens
  // it.
  const StoredPixels at = store.put(part);
  EXPECT_TRUE(store.is_open());
  std::vector<uint8_t> out;
  ASSERT_TRUE(store.get(at, out));
  EXPECT_TRUE(out == a);
}

TEST(PixelStore, CannotOpenWhereNoFolderCanBe) {
  ScratchDir dir("pixel-store");
  const fs::path file = dir.path / "a-file";
  std::ofstream(file) << "x";
  PixelStore store;
  EXPECT_FALSE(store.open((file / "pelmaxo").string()));
  EXPECT_FALSE(store.open(file.string()));
  EXPECT_FALSE(store.open(""));
  EXPECT_FALSE(store.is_open());
}

// With the process's store open, packed frames wait there and come back whole; let go, they
// are gone.
TEST(PixelStore, PackedFramesWaitInTheProcessStore) {
  ScratchDir dir("pixel-store");
  // A store opens only once, so this holds only while nothing else in the process has opened the
  // shared one.
  ASSERT_TRUE(pixel_store().open(dir.path.string()));
  PictureBank bank;
  Picture p;
  p.name = "p";
  for (int f = 0; f < 2; ++f) {
    Image img(300, 500);  // more than one stripe
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = uint8_t((i / 4) % 97 + f);
    p.frames.push_back(std::move(img));
  }
  // Copied before the move below empties p and the bank packs the frames, so there are plain
  // pixels to compare with.
  const Picture original = p;
  bank.keep_pixels(PixelUse::kPacked);
  const PictureId id = bank.add(std::move(p));
  for (int f = 0; f < 2; ++f) {
    const Image& frame = bank.get(id)->frames[size_t(f)];
    EXPECT_TRUE(frame.rgba.empty());
    EXPECT_TRUE(frame.packed.empty()) << "not held in memory";
    EXPECT_GT(frame.stored.size, 0u);
    EXPECT_TRUE(frame.has_pixels());
    EXPECT_NE(frame.pixels_key(), nullptr);
    EXPECT_TRUE(frame.unpacked().rgba == original.frames[size_t(f)].rgba) << f;
  }
  bank.release_frame(id, 0);
  EXPECT_FALSE(bank.get(id)->frames[0].has_pixels());
  EXPECT_EQ(bank.get(id)->frames[0].pixels_key(), nullptr);
  EXPECT_TRUE(bank.get(id)->frames[1].unpacked().rgba == original.frames[1].rgba);
}

}  // namespace
}  // namespace pel
