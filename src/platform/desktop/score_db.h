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
  // Opens the database, making or upgrading its tables. A file that cannot be opened, is
  // damaged or was written by a newer schema is renamed aside (to "<name>.damaged-<time>")
  // and a fresh one is made; what happened is told in *warning. Null, with *warning set,
  // only when not even a fresh file can be made (an unwritable folder).
  static std::unique_ptr<ScoreDb> open(const std::filesystem::path& path, std::string* warning);
  ~ScoreDb();
  ScoreDb(const ScoreDb&) = delete;
  ScoreDb& operator=(const ScoreDb&) = delete;

  // Appends one run to a board. False when the write failed.
  bool add(const std::string& board, const StoredRun& run);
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
  sqlite3* db_;
};

}  // namespace pel
