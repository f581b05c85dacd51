/*
 * Checks that numbers saved in ini and plain text files come back exactly, and that damaged files
 * or values are refused rather than half read. Each test plants raw bytes with the fixture's put,
 * then calls the storage functions on the same folder and compares the bytes or the number. The
 * ini reader reports separately whether the file counts as existing and whether the key held a
 * usable number, while the text reader gives one optional.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "runtime/storage/ini.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

class SavedNumbersTest : public testing::Test {
 protected:
  void SetUp() override {
    // Clears leftovers first, since a process id can recur; an absent folder is no error here.
    fs::remove_all(folder_.dir());
    fs::create_directories(folder_.dir());
  }
  void TearDown() override {
    // The error_code overload does not throw, so failed cleanup cannot fail a test.
    std::error_code ec;
    fs::remove_all(folder_.dir(), ec);
  }
  void put(const std::string& name, const std::string& content) {
    // Binary mode keeps CR and NUL bytes as given. The temporary stream closes at the end of the
    // statement, so the next read sees everything.
    std::ofstream(folder_.dir() / name, std::ios::binary) << content;
  }

  // Process id plus test name keeps tests running in parallel processes apart.
  SaveFolder folder_{fs::temp_directory_path() /
                     ("pel-numbers-" + std::to_string(::getpid()) + "-" +
                      testing::UnitTest::GetInstance()->current_test_info()->name())};
};

bool same(const IniRead& read, bool file_exists, std::optional<double> value) {
  return read.file_exists == file_exists && read.value == value;
}

TEST_F(SavedNumbersTest, IniNumbersRoundTripAndKeepOtherKeys) {
  EXPECT_TRUE(same(ini_read_number(folder_, "rata.ini", "mouse", "speed", 0, 10), false, {}));

  put("rata.ini", "; settings\n[mouse]\nspeed=1\nname=Rata\n\n[sound]\nvolume=0.8\n");
  ASSERT_TRUE(ini_write_number(folder_, "rata.ini", "mouse", "speed", 0.5));
  ASSERT_TRUE(ini_write_number(folder_, "rata.ini", "score", "best", 1200));
  // Rewriting drops the comment line but keeps the other keys and the section order; a new section
  // goes last, after a blank line.
  EXPECT_EQ(folder_.read("rata.ini"),
            "[mouse]\nspeed=0.5\nname=Rata\n\n[sound]\nvolume=0.8\n\n[score]\nbest=1200\n");

  EXPECT_TRUE(same(ini_read_number(folder_, "rata.ini", "mouse", "speed", 0, 10), true, 0.5));
  EXPECT_TRUE(same(ini_read_number(folder_, "rata.ini", "sound", "volume", 0, 1), true, 0.8));
  EXPECT_TRUE(same(ini_read_number(folder_, "rata.ini", "score", "best", 0, 1e9), true, 1200));
  // A readable file without the key, or without the section, exists all the same.
  EXPECT_TRUE(same(ini_read_number(folder_, "rata.ini", "mouse", "size", 0, 10), true, {}));
  EXPECT_TRUE(same(ini_read_number(folder_, "rata.ini", "cat", "speed", 0, 10), true, {}));
  // NaN is refused before the stored 0.5 is lost, as the next read shows.
  EXPECT_FALSE(ini_write_number(folder_, "rata.ini", "mouse", "speed", std::nan("")));
  EXPECT_TRUE(same(ini_read_number(folder_, "rata.ini", "mouse", "speed", 0, 10), true, 0.5));
}

TEST_F(SavedNumbersTest, DamagedIniFilesReadAsMissingAndAreReplacedOnWrite) {
  // Strings holding NUL need an explicit length, or they would end at the first one: "[s]", "k=1"
  // and their newlines make 8 bytes, and the NUL is the ninth.
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"garbage", "hello world\nthis is not a settings file\n"},
      {"only comments", "; nothing\n# here\n"},
      {"binary with NUL", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR=\x01", 19)},
      {"valid text with a NUL", std::string("[s]\nk=1\n\0", 9)},
      {"over 64 KiB", "[s]\nk=1\n" + std::string(64 * 1024, ';')},
  };
  for (const auto& c : cases) {
    put("s.ini", c.content);
    EXPECT_TRUE(same(ini_read_number(folder_, "s.ini", "s", "k", 0, 10), false, {})) << c.what;
    // The write starts afresh, so even the intact-looking k=1 before a NUL leaves no trace.
    ASSERT_TRUE(ini_write_number(folder_, "s.ini", "s", "k", 4)) << c.what;
    EXPECT_EQ(folder_.read("s.ini"), "[s]\nk=4\n") << c.what;
  }

  fs::create_directory(folder_.dir() / "dir.ini");
  EXPECT_TRUE(same(ini_read_number(folder_, "dir.ini", "s", "k", 0, 10), false, {}));
}

TEST_F(SavedNumbersTest, DamagedIniValuesReadAsAbsent) {
  // Out-of-range numbers are dropped, not clamped: -1 lies below 0, and twenty nines exceed 1e9.
  const char* values[] = {"1e400", "99999999999999999999", "abc", "", "12 apples", "-1", "nan",
                          "0x5"};
  for (const char* value : values) {
    // The good key after the bad one shows that damage stays confined to its own line.
    put("s.ini", std::string("[s]\nk=") + value + "\nok=3\n");
    EXPECT_TRUE(same(ini_read_number(folder_, "s.ini", "s", "k", 0, 1e9), true, {})) << value;
    EXPECT_TRUE(same(ini_read_number(folder_, "s.ini", "s", "ok", 0, 1e9), true, 3)) << value;
  }
}

TEST_F(SavedNumbersTest, IniFileWithCrLfAndDuplicates) {
  // The last duplicate wins, with spaces and CR trimmed.
  put("s.ini", "[s]\r\nk = 7\r\nk = 8\r\n");
  EXPECT_TRUE(same(ini_read_number(folder_, "s.ini", "s", "k", 0, 10), true, 8));
}

TEST_F(SavedNumbersTest, TextNumberRoundTrip) {
  EXPECT_EQ(text_read_number(folder_, "highscore.txt", 0, 1e9), std::nullopt);
  ASSERT_TRUE(text_write_number(folder_, "highscore.txt", 1234));
  EXPECT_EQ(folder_.read("highscore.txt"), "1234\n");
  EXPECT_EQ(text_read_number(folder_, "highscore.txt", 0, 1e9), 1234);
  ASSERT_TRUE(text_write_number(folder_, "highscore.txt", 2.5));
  EXPECT_EQ(text_read_number(folder_, "highscore.txt", 0, 1e9), 2.5);
  put("highscore.txt", "  42\r\n");
  EXPECT_EQ(text_read_number(folder_, "highscore.txt", 0, 1e9), 42);
  // The refused infinity leaves the earlier 42 in place.
  EXPECT_FALSE(
      text_write_number(folder_, "highscore.txt", std::numeric_limits<double>::infinity()));
  EXPECT_EQ(text_read_number(folder_, "highscore.txt", 0, 1e9), 42);
}

TEST_F(SavedNumbersTest, DamagedTextNumbersReadAsMissing) {
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"garbage", "best score ever\n"},
      {"two numbers", "12 13\n"},
      {"too large for a double", "1e400\n"},
      {"above the top", "99999999999999999999\n"},
      {"binary with NUL", std::string("\0"
                                      "12\n",
                                      4)},
      {"NUL after the number", std::string("12\n\0", 4)},
  };
  for (const auto& c : cases) {
    put("highscore.txt", c.content);
    EXPECT_EQ(text_read_number(folder_, "highscore.txt", 0, 1e9), std::nullopt) << c.what;
  }
  // A directory under the file's name must read as missing too.
  fs::create_directory(folder_.dir() / "dir.txt");
  EXPECT_EQ(text_read_number(folder_, "dir.txt", 0, 1e9), std::nullopt);
}

}  // namespace
}  // namespace pel
