// The leaderboard's file: every posted run in an SQLite database in the save folder. Slow
// (it syncs to the disk), so the game calls it from its worker thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace pel {

struct StoredRun {
  int64_t score = 0;
  std::string room;
  int level = 0;
  int64_t played_at = 0;  // seconds since the epoch
  std::string player;
};

class ScoreDb {
 public:
  // What a write or an open found: done, a file that cannot be used now but may be later
  // (a full disk, an I/O error, a read-only or locked file), or a damaged one.
  enum class Status { kOk, kUnavailable, kDamaged };

  // Opens the database, making or upgrading its tables. Only a damaged file (one SQLite calls
  // corrupt or no database, a schema that is not this game's, a version outside the ones it
  // knows) is renamed aside, to a name nothing has ("<name>.damaged-<time>[-N]"), and a fresh
  // one made; what happened is told in *warning, on one line. Null, with *warning set, when
  // the file cannot be used now: it stays where it is, and a later open may succeed.
  static std::unique_ptr<ScoreDb> open(const std::filesystem::path& path, std::string* warning);
  ~ScoreDb();
  ScoreDb(const ScoreDb&) = delete;
  ScoreDb& operator=(const ScoreDb&) = delete;

  // Writes one run's row. With *row 0 a new row is added and *row set to its id as soon as it
  // is known, so a commit that reported failure and landed anyway is not added twice; with
  // *row set that row is written again (a run posted more than once), or a new one added when
  // the id now holds another run. *why tells the failure.
  Status put(const std::string& board, const StoredRun& run, int64_t* row, std::string* why);
  // Appends one run to a board. False when the write failed.
  bool add(const std::string& board, const StoredRun& run) {
    int64_t row = 0;
    std::string why;
    return put(board, run, &row, &why) == Status::kOk;
  }
  // The best runs of a board played at or after `since`: highest score first, the earlier
  // of equal scores first.
  std::vector<StoredRun> best(const std::string& board, int64_t since, int limit) const;
  // A player's best run on a board since `since`, and its rank among all runs there.
  struct Ranked {
    StoredRun run;
    int rank = 0;
  };
  std::optional<Ranked> best_of(const std::string& board, const std::string& player,
                                int64_t since) const;
  // The best score of a player on a board in one room; nothing before the first run there.
  std::optional<int64_t> best_in_room(const std::string& board, const std::string& player,
                                      const std::string& room) const;

  // The schema version this build writes.
  static int schema_version();

 private:
  explicit ScoreDb(sqlite3* db) : db_(db) {}
  // One try of put; *code is SQLite's result code of a failure.
  Status put_once(const std::string& board, const StoredRun& run, int64_t* row, std::string* why,
                  int* code);
  sqlite3* db_;
};

}  // namespace pel
