// The leaderboard file: runs kept across opens, best-first reads, a run written again, a file
// that is damaged, not this game's, from a newer game or cut off by a kill mid-write, and a
// disk that fails.
#include "platform/desktop/score_db.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <set>

#include "support/fault_vfs.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

class ScoreDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pelmaxo-db-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "scores.db";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<ScoreDb> open() {
    warning_.clear();
    return ScoreDb::open(path_, &warning_);
  }
  // Files in the folder whose names start with the database's name and the word.
  int files_named(const std::string& infix) const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().starts_with("scores.db" + infix)) ++n;
    return n;
  }
  static StoredRun run(int64_t score, int64_t at, const std::string& player = "ada") {
    return {score, "game_playHD3", 3, at, player};
  }
  static void sql(const fs::path& p, const char* text) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // A sound file of this game with 300 runs, all in the main file (no log).
  static void made_with_runs(const fs::path& p) {
    {
      std::string warning;
      ASSERT_TRUE(ScoreDb::open(p, &warning)) << warning;
    }
    sql(p,
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299)"
        " INSERT INTO runs(board, player, score, room, level, played_at)"
        " SELECT 'main', 'ada', i, 'game_playHD3', 3, i FROM n;"
        " PRAGMA wal_checkpoint(TRUNCATE)");
  }

  fs::path dir_, path_;
  std::string warning_;
};

TEST_F(ScoreDbTest, RunsOutliveTheProcessAndReadBestFirst) {
  {
    auto db = open();
    ASSERT_TRUE(db) << warning_;
    EXPECT_EQ(warning_, "");
    // Two equal scores: the earlier run ranks first.
    for (const StoredRun& r : {run(5, 100), run(12, 200), run(5, 50, "bo"), run(30, 300, "bo")})
      ASSERT_TRUE(db->add("main", r));
    ASSERT_TRUE(db->add("other", run(99, 10)));
  }
  auto db = open();
  ASSERT_TRUE(db) << warning_;
  std::vector<StoredRun> best = db->best("main", 0, 3);
  ASSERT_EQ(best.size(), 3u);
  EXPECT_EQ(best[0].score, 30);
  EXPECT_EQ(best[1].score, 12);
  EXPECT_EQ(best[2].player, "bo");  // the 5 of time 50 before the 5 of time 100
  EXPECT_EQ(best[2].played_at, 50);
  EXPECT_EQ(best[1].room, "game_playHD3");
  EXPECT_EQ(best[1].level, 3);

  auto mine = db->best_of("main", "ada", 0);
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->run.score, 12);
  EXPECT_EQ(mine->rank, 2);
  // Since time 150 only two runs count: ada's 12 is first.
  EXPECT_EQ(db->best("main", 150, 10).size(), 2u);
  EXPECT_EQ(db->best_of("main", "ada", 150)->rank, 2);
  EXPECT_EQ(db->best_of("main", "bo", 150)->rank, 1);
  EXPECT_FALSE(db->best_of("main", "cy", 0));
  EXPECT_EQ(db->best_in_room("main", "ada", "game_playHD3"), 12);
  EXPECT_FALSE(db->best_in_room("main", "ada", "game_play"));
}

TEST_F(ScoreDbTest, ValuesNeverBecomeSql) {
  auto db = open();
  ASSERT_TRUE(db);
  const std::string name = "x'); DROP TABLE runs; --";
  ASSERT_TRUE(db->add("main", run(7, 1, name)));
  ASSERT_TRUE(db->add(name, run(8, 1)));
  EXPECT_EQ(db->best("main", 0, 5).at(0).player, name);
  EXPECT_EQ(db->best(name, 0, 5).at(0).score, 8);
}

TEST_F(ScoreDbTest, AnUnusableFileIsMovedAsideOnceAndAFreshOneMade) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& p) { std::ofstream(p) << "this is not a database at all"; }},
      {"newer schema",
       [](const fs::path& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"cut in half",
       [](const fs::path& p) {
         made_with_runs(p);
         fs::resize_file(p, fs::file_size(p) / 2);
       }},
      // The check's own report spans lines; the warning does not.
      {"two trees on one page",
       [](const fs::path& p) {
         made_with_runs(p);
         sql(p,
             "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET rootpage ="
             " (SELECT rootpage FROM sqlite_schema WHERE name = 'runs') WHERE type = 'index'");
       }},
      {"version 1 without the columns",
       [](const fs::path& p) {
         sql(p, "CREATE TABLE runs(id INTEGER PRIMARY KEY, board TEXT); PRAGMA user_version = 1");
       }},
      // Passes the quick check, and makes every insert fail.
      {"an index that is not ours",
       [](const fs::path& p) {
         made_with_runs(p);
         sql(p,
             "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql ="
             " 'CREATE UNIQUE INDEX runs_by_score ON runs(board)' WHERE type = 'index'");
       }},
      // A newer SQLite's format: it reads, but writes are refused.
      {"a format SQLite cannot write",
       [](const fs::path& p) {
         made_with_runs(p);
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(18);
         f.put(char(130));
       }},
      {"someone else's tables", [](const fs::path& p) { sql(p, "CREATE TABLE notes(t TEXT)"); }},
      {"version -1", [](const fs::path& p) { sql(p, "PRAGMA user_version = -1"); }},
      {"the lowest version",
       [](const fs::path& p) { sql(p, "PRAGMA user_version = -2147483648"); }},
  };
  // Warm up SQLite's own allocations, so what an open leaves behind shows.
  { auto warm = open(); }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    c.spoil(path_);
    const int64_t used = sqlite3_memory_used();
    auto db = open();
    ASSERT_TRUE(db) << warning_;
    EXPECT_NE(warning_.find("moved to scores.db.damaged-"), std::string::npos) << warning_;
    EXPECT_EQ(std::count_if(warning_.begin(), warning_.end(), [](char ch) { return ch < ' '; }), 0)
        << warning_;
    EXPECT_EQ(files_named(".damaged-"), 1);
    EXPECT_TRUE(db->best("main", 0, 5).empty());
    ASSERT_TRUE(db->add("main", run(3, 3)));
    db.reset();
    // The fresh file is sound: the next open says nothing and keeps the run.
    db = open();
    EXPECT_EQ(warning_, "");
    EXPECT_EQ(db->best("main", 0, 5).size(), 1u);
    db.reset();
    EXPECT_EQ(sqlite3_memory_used(), used) << "a connection was left open";
  }
}

// Names are made by the second: two files set aside in one second, or a name already taken,
// never replace what is there.
TEST_F(ScoreDbTest, AFileSetAsideNeverReplacesAnother) {
  std::set<std::string> older;
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t <= now + 2; ++t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char name[64];
    std::strftime(name, sizeof name, "scores.db.damaged-%Y%m%d-%H%M%S", &tm);
    std::ofstream(dir_ / name) << "older " << t;
    older.insert("older " + std::to_string(t));
  }
  std::set<std::string> contents = older;
  for (const char* bytes : {"first damaged file", "second damaged file"}) {
    std::ofstream(path_) << bytes;
    contents.insert(bytes);
    ASSERT_TRUE(open()) << warning_;
    EXPECT_NE(warning_.find("moved to scores.db.damaged-"), std::string::npos) << warning_;
  }
  std::set<std::string> found;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().starts_with("scores.db.damaged-") &&
        !e.path().filename().string().ends_with("-wal") &&
        !e.path().filename().string().ends_with("-shm")) {
      std::ifstream in(e.path());
      found.insert(std::string(std::istreambuf_iterator<char>(in), {}));
    }
  EXPECT_EQ(found, contents);
}

// A disk that fails a read, a write, a sync or the shared index, once at any point of an
// open and a write, or a full disk: the file is never taken for damaged, never moved, and
// every run it held is still there once the disk is sound.
TEST_F(ScoreDbTest, AFailingDiskMovesNothingAndLosesNoCommittedRun) {
  using testing::FaultVfs;
  FaultVfs& vfs = FaultVfs::get();
  for (FaultVfs::Fault fault : {FaultVfs::Fault::kIo, FaultVfs::Fault::kFull}) {
    for (int nth = -1; nth < 30; ++nth) {
      SCOPED_TRACE((fault == FaultVfs::Fault::kIo ? "I/O error at call " : "disk full at call ") +
                   std::to_string(nth));
      for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
      {
        auto db = open();
        ASSERT_TRUE(db) << warning_;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(db->add("main", run(i, i)));
      }
      vfs.arm(FaultVfs::kAll, nth, fault);
      {
        auto db = open();
        EXPECT_EQ(warning_.find("moved"), std::string::npos) << warning_;
        if (db) {
          db->add("main", run(10, 10));
          db->best("main", 0, 10);
        } else {
          EXPECT_NE(warning_.find("runs are kept"), std::string::npos) << warning_;
        }
      }
      vfs.heal();
      EXPECT_EQ(files_named(".damaged-"), 0);
      auto db = open();
      ASSERT_TRUE(db) << warning_;
      EXPECT_EQ(warning_, "");
      const size_t n = db->best("main", 0, 10).size();
      EXPECT_TRUE(n == 3 || n == 4) << n;
    }
  }
}

// Another program holding the file locked for longer than the wait: the file stays, and
// opens once the lock is gone.
TEST_F(ScoreDbTest, ALockedFileIsLeftWhereItIs) {
  {
    auto db = open();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->add("main", run(5, 5)));
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                         nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(holder);
  EXPECT_FALSE(open());
  EXPECT_NE(warning_.find("cannot be used now"), std::string::npos) << warning_;
  sqlite3_close(holder);
  EXPECT_EQ(files_named(".damaged-"), 0);
  auto db = open();
  ASSERT_TRUE(db) << warning_;
  EXPECT_EQ(db->best("main", 0, 5).size(), 1u);
}

TEST_F(ScoreDbTest, AFolderThatCannotHoldTheFileGivesNoDatabaseAndAWarning) {
  std::ofstream(dir_ / "file") << "x";
  path_ = dir_ / "file" / "scores.db";  // a folder that is a file
  auto db = open();
  EXPECT_FALSE(db);
  EXPECT_NE(warning_.find("cannot be used now"), std::string::npos) << warning_;
  EXPECT_TRUE(fs::is_regular_file(dir_ / "file"));
}

// A run posted again writes its own row again; a row id that now holds another run (one
// that another game added after a commit here failed) is left alone.
TEST_F(ScoreDbTest, ARunWrittenAgainKeepsItsRowAndNeverTakesAnothers) {
  auto db = open();
  ASSERT_TRUE(db);
  int64_t row = 0;
  std::string why;
  StoredRun mine = run(2, 100);
  ASSERT_EQ(db->put("main", mine, &row, &why), ScoreDb::Status::kOk) << why;
  ASSERT_NE(row, 0);
  const int64_t first = row;
  mine.score = 3;
  ASSERT_EQ(db->put("main", mine, &row, &why), ScoreDb::Status::kOk) << why;
  EXPECT_EQ(row, first);
  std::vector<StoredRun> all = db->best("main", 0, 10);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].score, 3);

  sql(path_, ("UPDATE runs SET player = 'bo' WHERE id = " + std::to_string(row)).c_str());
  mine.score = 4;
  ASSERT_EQ(db->put("main", mine, &row, &why), ScoreDb::Status::kOk) << why;
  EXPECT_NE(row, first);
  all = db->best("main", 0, 10);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].score, 4);
  EXPECT_EQ(all[0].player, "ada");
  EXPECT_EQ(all[1].score, 3);
  EXPECT_EQ(all[1].player, "bo");
}

// A process killed in the middle of its writes leaves every committed run and a sound file.
TEST_F(ScoreDbTest, AKillDuringWritesLosesNoCommittedRun) {
  { auto made = open(); }
  const fs::path progress = dir_ / "progress";
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string warning;
    auto db = ScoreDb::open(path_, &warning);
    for (int i = 0;; ++i) {
      if (!db->add("main", run(i, i))) ::_exit(3);
      // What is known committed, written after the commit returned; renamed into place so
      // a kill never leaves it half written.
      std::ofstream(dir_ / "progress.tmp", std::ios::trunc) << i << "\n";
      fs::rename(dir_ / "progress.tmp", progress);
    }
  }
  // Let it write for a while, then kill it without warning.
  for (int waited = 0; waited < 200; ++waited) {
    std::ifstream in(progress);
    int n = -1;
    if (in >> n && n >= 50) break;
    ::usleep(10 * 1000);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  int committed = -1;
  std::ifstream(progress) >> committed;
  ASSERT_GE(committed, 0);

  auto db = open();
  ASSERT_TRUE(db);
  EXPECT_EQ(warning_, "") << "the file was taken for damaged";
  std::vector<StoredRun> all = db->best("main", 0, 1000000);
  // Every run up to the last known commit is there, in one piece, and nothing else.
  ASSERT_GE(int(all.size()), committed + 1);
  EXPECT_LE(int(all.size()), committed + 2);
  for (const StoredRun& r : all) EXPECT_EQ(r.score, r.played_at);
}

}  // namespace
}  // namespace pel
