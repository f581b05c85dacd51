/*
 * Exercises SaveFolder on a real disk: writes that go through a temporary file and a rename, reads
 * with a size limit, refused names, and the wait after a failed write. The fixture tests work
 * under root_ and look at the folder itself as well as at results, because a leftover temporary
 * shows only there. Failures come from real obstacles, such as a regular file where a folder is
 * needed, and warnings are counted in captured stderr. Forked children provide a dead process id
 * and a user without rights. The last test takes the default folder from the environment, which
 * ScopedEnv puts back.
 */
#include "runtime/storage/save_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>

namespace pel {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards (even when a test locked it).
class SaveFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    // An earlier process with the same id may have left a folder of this name.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root_, ec)) {
      // Entries in a folder without write permission cannot be deleted, so the owner's rights are
      // added before the removal.
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(root_, ec);
  }

  // Writes past SaveFolder, as another program would. The stream is a temporary, so the file is
  // closed when the statement ends. The parent folder must exist.
  static void put(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  // One level deep, and a set, so the order in which the disk lists names does not matter.
  static std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
  }
  static int count(const std::string& haystack, const std::string& needle) {
    int n = 0;
    // The search moves on by one character, so overlapping matches would count too.
    for (size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1)) {
      ++n;
    }
    return n;
  }

  // The process id keeps parallel test runs apart, the test name keeps tests of one run apart.
  const fs::path root_ =
      fs::temp_directory_path() / ("pel-storage-" + std::to_string(::getpid()) + "-" +
                                   testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SaveFolderTest, WriteCreatesFolderAndReplacesWithoutLeftovers) {
  // Neither level exists yet; the first write creates both.
  SaveFolder folder(root_ / "nested" / "save");
  EXPECT_FALSE(folder.exists("score.ini"));
  ASSERT_TRUE(folder.write("score.ini", "[score]\nbest=120\nlast=3\n"));
  EXPECT_TRUE(folder.exists("score.ini"));
  EXPECT_EQ(folder.read("score.ini"), "[score]\nbest=120\nlast=3\n");

  // A temp file left by a crashed run with our pid must be overwritten, not written into.
  put(folder.dir() / ("score.ini.tmp." + std::to_string(::getpid())), std::string(100, '#'));
  // Six bytes over a hundred: without truncation, the rest of the '#' characters would end up in
  // score.ini.
  ASSERT_TRUE(folder.write("score.ini", "short\n"));
  EXPECT_EQ(folder.read("score.ini"), "short\n");
  ASSERT_TRUE(folder.write("empty.txt", ""));
  EXPECT_EQ(folder.read("empty.txt"), "");
  // The length keeps the NUL byte inside the string; text handling would lose it or what follows.
  const std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(folder.write("bytes.bin", binary));
  EXPECT_EQ(folder.read("bytes.bin"), binary);

  // The exact listing shows that no temporary outlived its write.
  EXPECT_EQ(names_in(folder.dir()), (std::set<std::string>{"score.ini", "empty.txt", "bytes.bin"}));
  EXPECT_FALSE(folder.warned());
}

TEST_F(SaveFolderTest, UnsuitableFilesReadAsMissing) {
  SaveFolder folder(root_);
  EXPECT_EQ(folder.read("missing.ini"), std::nullopt);

  fs::create_directory(root_ / "rata.ini");
  // A folder under the name does not count as a file, neither for exists() nor for read().
  EXPECT_FALSE(folder.exists("rata.ini"));
  EXPECT_EQ(folder.read("rata.ini"), std::nullopt);

  // Opening a FIFO for reading normally waits for a writer, and none will come here.
  ASSERT_EQ(::mkfifo((root_ / "pipe.ini").c_str(), 0600), 0);
  EXPECT_EQ(folder.read("pipe.ini"), std::nullopt);  // must not block

  // The limit is inclusive: 65536 bytes are read, 65537 are not. The larger file gives nothing at
  // all, not a shortened text, though exists() still reports it.
  put(root_ / "limit.ini", std::string(64 * 1024, 'x'));
  EXPECT_EQ(folder.read("limit.ini")->size(), 64u * 1024);
  put(root_ / "big.ini", std::string(64 * 1024 + 1, 'x'));
  EXPECT_TRUE(folder.exists("big.ini"));
  EXPECT_EQ(folder.read("big.ini"), std::nullopt);
}

TEST_F(SaveFolderTest, RefusesNamesThatAreNotPlainFileNames) {
  SaveFolder folder(root_ / "save");
  // A real file one level up, so a name that climbed out of the folder would find something to
  // read.
  put(root_ / "outside.ini", "secret=1\n");
  // Two dots are refused even inside a name, as in "x..ini". The last name holds a NUL, at which a
  // system call would cut it down to "a".
  const std::string names[] = {"",     "a/b",          "../outside.ini", "..",
                               "/etc", "sub/../x.ini", "x..ini",         std::string("a\0b", 3)};
  for (const std::string& name : names) {
    EXPECT_FALSE(folder.write(name, "k=1\n")) << testing::PrintToString(name);
    EXPECT_EQ(folder.read(name), std::nullopt) << testing::PrintToString(name);
    EXPECT_FALSE(folder.exists(name)) << testing::PrintToString(name);
  }
  // The refusal comes before the folder is created, so not even an empty one appears.
  EXPECT_FALSE(fs::exists(root_ / "save"));
  EXPECT_EQ(names_in(root_), std::set<std::string>{"outside.ini"});
  EXPECT_FALSE(folder.warned());  // a refused name is the game's bug, not the disk's
}

// A path under a regular file fails for every user, root included.
TEST_F(SaveFolderTest, UnwritableFolderFailsAndWarnsOnce) {
  put(root_ / "afile", "x");
  SaveFolder folder(root_ / "afile" / "sub");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(folder.write("score.ini", "best=1\n"));
  EXPECT_FALSE(folder.write("score.ini", "best=2\n"));
  EXPECT_FALSE(folder.write("rata.ini", "x=1\n"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(err, "pelmaxo: cannot save in"), 1) << err;
  EXPECT_EQ(count(err, (root_ / "afile" / "sub").string()), 1) << err;
  // Three failed writes to two files give a single line: the warning is per folder, not per file.
  EXPECT_EQ(count(err, "\n"), 1) << err;
  EXPECT_TRUE(folder.warned());
  EXPECT_EQ(folder.read("score.ini"), std::nullopt);
}

TEST_F(SaveFolderTest, ReadOnlyFolderFailsWithoutTempFiles) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes through chmod 0500";
  const fs::path locked = root_ / "locked";
  fs::create_directory(locked);
  // Without the write right the folder can still be listed, but no temporary can be created in it.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  SaveFolder folder(locked);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(folder.write("score.ini", "best=1\n"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(err, "Permission denied"), 1) << err;
  EXPECT_TRUE(names_in(locked).empty());
}

// The temp file is already written when the rename fails: it must not stay behind.
TEST_F(SaveFolderTest, FailedRenameRemovesTempFile) {
  SaveFolder folder(root_);
  // A file cannot be renamed onto a folder, so the write gets as far as its last step and fails
  // there.
  fs::create_directories(root_ / "score.ini" / "inside");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(folder.write("score.ini", "best=1\n"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(err, "pelmaxo: cannot save in"), 1) << err;
  EXPECT_EQ(names_in(root_), std::set<std::string>{"score.ini"});
  // The folder still works for other files, silently.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(folder.write("rata.ini", "x=1\n"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A file that cannot be replaced is tried again only when what is written changes, and at
// most once a second; a success ends the wait.
TEST_F(SaveFolderTest, AFailedWriteWaitsForANewValueAndASecond) {
  SaveFolder folder(root_);
  double now = 0;
  // Captured by reference, so the test moves time by changing now, in milliseconds.
  folder.set_clock([&] { return now; });
  fs::create_directories(root_ / "score.ini" / "inside");
  testing::internal::CaptureStderr();
  EXPECT_EQ(folder.write("score.ini", "1\n").kind, Saved::kFailed);
  // Long after the wait has passed, yet the same text is not tried again.
  now = 5000;
  EXPECT_EQ(folder.write("score.ini", "1\n").kind, Saved::kHeld) << "same value";
  // New text after the wait is tried; it fails as well, and the wait starts again from 5000.
  EXPECT_EQ(folder.write("score.ini", "2\n").kind, Saved::kFailed);
  // One millisecond short of the wait, so even a new text is held.
  now += SaveFolder::kRetryMs - 1;
  EXPECT_EQ(folder.write("score.ini", "3\n").kind, Saved::kHeld) << "too soon";
  EXPECT_EQ(folder.write("rata.ini", "x=1\n").kind, Saved::kWritten) << "other files go on";
  // Now exactly kRetryMs since the last try, which is enough. The "3" was held and never tried, so
  // it still counts as new.
  now += 1;
  fs::remove_all(root_ / "score.ini");
  EXPECT_EQ(folder.write("score.ini", "3\n").kind, Saved::kWritten);
  EXPECT_EQ(folder.write("score.ini", "3\n").kind, Saved::kWritten) << "no wait after success";
  const std::string err = testing::internal::GetCapturedStderr();
  // Two tries failed, but the folder warned once.
  EXPECT_EQ(count(err, "\n"), 1) << err;
}

TEST_F(SaveFolderTest, AFileKeptInMemoryIsReadOnceUntilForgotten) {
  SaveFolder folder(root_);
  // Applies to this name alone; rata.ini is the counterexample that follows the disk throughout.
  folder.keep_in_memory("score.ini");
  put(root_ / "score.ini", "4\n");
  put(root_ / "rata.ini", "a");
  EXPECT_EQ(folder.read("score.ini"), "4\n");
  EXPECT_EQ(folder.read("rata.ini"), "a");
  // Changes made behind the folder's back: the kept file vanishes, the other gets new text.
  fs::remove(root_ / "score.ini");
  put(root_ / "rata.ini", "b");
  EXPECT_EQ(folder.read("score.ini"), "4\n") << "from memory";
  EXPECT_TRUE(folder.exists("score.ini"));
  EXPECT_EQ(folder.read("rata.ini"), "b") << "not kept: from the disk";
  ASSERT_TRUE(folder.write("score.ini", "9\n"));
  // The disk now says 7 while memory holds the 9 just written; read() gives 9 until the memory is
  // forgotten.
  put(root_ / "score.ini", "7\n");
  EXPECT_EQ(folder.read("score.ini"), "9\n") << "memory follows the game's own writes";
  folder.forget_memory();
  EXPECT_EQ(folder.read("score.ini"), "7\n");
}

// The temporaries of writes that a killed process never finished; a live process's stay.
TEST_F(SaveFolderTest, OpeningRemovesOnlyStaleTemporariesOfItsOwnPattern) {
  // The child exits at once, and after waitpid its id belongs to no running process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  // The parent of the test is running, so its id stands for a write still under way.
  const std::string dead = std::to_string(child), live = std::to_string(::getppid());
  // Besides the live one, these are near misses: no number after ".tmp.", no file name before it,
  // or a letter after the number.
  const std::set<std::string> kept = {"score.ini", "score.ini.tmp." + live, "notes.tmp.x1",
                                      ".tmp." + dead, "a.tmp." + dead + "x"};
  for (const std::string& name : kept) put(root_ / name, "x");
  put(root_ / ("score.ini.tmp." + dead), "torn");
  put(root_ / ("rata.ini.tmp." + dead), "torn");
  // Construction alone does the cleaning; nothing is read or written first.
  SaveFolder folder(root_);
  EXPECT_EQ(names_in(root_), kept);
}

// A player's record that this user may not read stays as it is; root reads through mode 000,
// so the check runs as an unprivileged user then.
TEST_F(SaveFolderTest, AFileThatCannotBeReadIsNotSavedOver) {
  put(root_ / "score.ini", "3\n");
  fs::permissions(root_ / "score.ini", fs::perms::none);
  // Open to everyone, so the folder's own rights would let the child replace the file and the
  // refusal must come from the file.
  fs::permissions(root_, fs::perms::all);
  // Giving up root cannot be undone, so it happens in a child process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since after setuid the process may no longer change it. Exit code 3
    // means that the rights could not be dropped, which is kept apart from a failed check.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    SaveFolder folder(root_);
    // The result travels as the exit code. _exit ends the child without running the cleanup that
    // belongs to the parent.
    const bool refused = !folder.write("score.ini", "1\n");
    ::_exit(refused ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 3) << "no unprivileged user";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The rights come back so that the parent can read the file and see the old 3.
  fs::permissions(root_ / "score.ini", fs::perms::owner_all);
  std::ifstream in(root_ / "score.ini");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "3");
}

// Sets (or unsets, with nullptr) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied, because the string from getenv may not survive the setenv below.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Just the pointer is kept, so the name must outlive the object; the string literals used below
  // do.
  const char* name_;
  // Empty when the variable was unset, which the destructor restores as unset and not as an empty
  // text.
  std::optional<std::string> old_;
};

// A relative or empty XDG_DATA_HOME counts as unset, and an empty HOME counts like a missing one.
TEST(SaveFolderDefault, FollowsXdgThenHomeThenWorkingFolder) {
  const struct {
    const char* xdg;
    const char* home;
    const char* dir;
  } cases[] = {
      {"/xdg", "/home/u", "/xdg/pelmaxo"},
      {"relative/xdg", "/home/u", "/home/u/.local/share/pelmaxo"},
      {"", "/home/u", "/home/u/.local/share/pelmaxo"},
      {nullptr, "/home/u", "/home/u/.local/share/pelmaxo"},
      {nullptr, "", "./pelmaxo-save"},
      {nullptr, nullptr, "./pelmaxo-save"},
  };
  for (const auto& c : cases) {
    // Both variables are put back at the end of each round, so no case sees the values of the one
    // before.
    const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    const ScopedEnv home("HOME", c.home);
    EXPECT_EQ(SaveFolder::default_dir(), fs::path(c.dir))
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace pel
