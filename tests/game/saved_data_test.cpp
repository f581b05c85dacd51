/*
 * Checks how the score, the room to continue, the tier and the sound flag are stored in small ini
 * files and read back, above all what the readers give for a missing or damaged file or an
 * unusable value. Each test has a fresh folder and a runtime that points to it. Files come either
 * from the save functions or, byte for byte, from write(). load_highscore differs from the other
 * readers: it fills a variable of the caller and leaves it untouched when there is nothing to
 * read.
 */
#include "game/saved_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/game_fixture.h"

namespace pel {
namespace {

class SavedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::fresh_dir("saves");
    RuntimeConfig c;
    c.save_dir = dir_.string();
    rt_ = std::make_unique<Runtime>(c);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before a reader opens it.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_;
  std::unique_ptr<Runtime> rt_;
};

TEST_F(SavedDataTest, FreshFolderGivesTheDefaults) {
  double high = 42;
  load_highscore(*rt_, high);
  EXPECT_EQ(high, 42);  // no file: the reader's value stays
  EXPECT_EQ(load_roomname(*rt_), 1);
  EXPECT_EQ(load_livello(*rt_), 0);
  EXPECT_EQ(load_sound(*rt_), 0);
}

TEST_F(SavedDataTest, ARoomToContinueThatIsNoPlayRoomReadsAsRoomOne) {
  // Going to any of these would leave a death waiting in a frozen room for ever.
  const std::string kStored[] = {
      "[rata]\nother=5\n",       // no key: would be room 0, the start room
      "[rata]\nbivello=2\n",     // the home screen
      "[rata]\nbivello=27.5\n",  // between two rooms
      "[rata]\nbivello=999\n",   // no room has that index
  };
  for (const std::string& bytes : kStored) {
    write("rata.ini", bytes);
    EXPECT_EQ(load_roomname(*rt_), 1) << bytes;
  }
  // The same section and key with a proper value is accepted, which shows that the cases above
  // fail on their values and not on their form.
  write("rata.ini", "[rata]\nbivello=27\n");
  EXPECT_EQ(load_roomname(*rt_), 27);
}

TEST_F(SavedDataTest, AFractionalFlagOrTierReadsAsNothingSaved) {
  write("datas.ini", "[datas]\ncorvablitz1=0.5\n");
  // The fraction must not be cut off: 2.5 reads as 0, not as tier 2.
  write("data.ini", "[data]\nlivello=2.5\n");
  EXPECT_EQ(load_sound(*rt_), 0);
  EXPECT_EQ(load_livello(*rt_), 0);
}

TEST_F(SavedDataTest, ValuesRoundTrip) {
  save_roomname(*rt_, 27);
  save_livello(*rt_, 3);
  save_sound(*rt_, 1);
  save_highscore(*rt_, 12, 0);
  double high = 0;
  load_highscore(*rt_, high);
  EXPECT_EQ(high, 12);
  EXPECT_EQ(load_roomname(*rt_), 27);
  EXPECT_EQ(load_livello(*rt_), 3);
  EXPECT_EQ(load_sound(*rt_), 1);
}

TEST_F(SavedDataTest, HighscoreIsWrittenOnlyAboveTheStoredBest) {
  // The last argument is the best score known to the caller, and the new score is compared with
  // it.
  save_highscore(*rt_, 5, 0);
  save_highscore(*rt_, 5, 5);  // equal: no write
  save_highscore(*rt_, 3, 5);  // below: no write
  double high = 0;
  load_highscore(*rt_, high);
  EXPECT_EQ(high, 5);
  // Rewriting the same score would leave the contents equal, so only the file's time can betray a
  // write. Moving it back an hour keeps a quick rewrite from landing on the same stamp.
  std::filesystem::last_write_time(
      dir_ / "score.ini", std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  // The time is read back because the file system may store it more coarsely than it was set.
  auto stamp = std::filesystem::last_write_time(dir_ / "score.ini");
  save_highscore(*rt_, 5, 5);
  EXPECT_EQ(std::filesystem::last_write_time(dir_ / "score.ini"), stamp);
}

TEST_F(SavedDataTest, DamagedFilesReadAsMissing) {
  const std::string kDamage[] = {"",
                                 "garbage",
                                 std::string("\0\x01\x02\xff", 4),
                                 "99999999999999999999999",
                                 "[rata]\nbivello=1e400\n",
                                 "[data]\nlivello=7\n",
                                 "[datas]\ncorvablitz1=-1\n"};
  for (const std::string& bytes : kDamage) {
    SCOPED_TRACE(bytes);
    // Every sample goes into all four files, so a reader also meets well-formed text that belongs
    // to another file's section.
    for (const char* f : {"score.ini", "rata.ini", "data.ini", "datas.ini"}) write(f, bytes);
    double high = 9;
    load_highscore(*rt_, high);
    EXPECT_EQ(high, 9);
    double room = load_roomname(*rt_);
    EXPECT_TRUE(room == 1 || room == 0) << room;
    EXPECT_EQ(load_livello(*rt_), 0);
    EXPECT_EQ(load_sound(*rt_), 0);
  }
}

}  // namespace
}  // namespace pel
