// The leaderboard as the game thread sees it: runs go to the database file on the worker
// thread, and reads answer later through a callback, so the game never waits for the disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/score_db.h"
#include "platform/desktop/worker.h"

namespace pel {

struct BoardRow {
  int rank = 0;
  StoredRun run;
};

// What the leaderboard screen lists: the best runs of all time and of today, each with the
// player's best (which may stand below the rows shown).
struct Boards {
  struct Board {
    std::vector<BoardRow> rows;
    std::optional<BoardRow> player_best;
  };
  Board all_time;
  Board today;
  bool kept = true;  // false when no file could be used: nothing is kept this session
};

// What the house interstitial shows: the player's best in the endless room and overall.
struct CardFigures {
  std::optional<int64_t> endless_best;
  std::optional<int64_t> best;
};

class ScoreBook {
 public:
  // Opens (or makes) the file on the worker. With `scripted`, answers land on the frame after
  // they were asked for; otherwise as soon as they are ready.
  ScoreBook(std::filesystem::path file, std::string board, bool scripted,
            std::function<void(const std::string&)> warn);
  // Writes what the file has not taken yet, if it takes it now.
  ~ScoreBook();

  // Posts a run's score. Posts with the same run key are one run: the first adds its row,
  // later ones set its score and level. A run the file does not take now (a full disk, an
  // I/O error) stays here and is written with a later post, a read, or when the book closes.
  void add(uint64_t run_key, StoredRun run);
  // `today_since` is the first second of today; `rows` is how many runs each board lists.
  void read_boards(const std::string& player, int64_t today_since, int rows,
                   std::function<void(Boards)> done);
  void read_card(const std::string& player, std::function<void(CardFigures)> done);

  // Runs the answers that are ready (all of them when scripted); between frames.
  void deliver() { worker_.deliver(scripted_); }
  // Waits for everything asked so far and runs its answers.
  void flush() { worker_.deliver(true); }

 private:
  // A run of this session, on the worker: its row once one was added (which the file may
  // hold even when the commit reported failure), and whether the file lacks its last post.
  struct Entry {
    uint64_t key = 0;
    StoredRun run;
    int64_t row = 0;
    bool dirty = true;
  };
  // Worker side: opens the file if it is not open, and writes every run it lacks; the
  // warnings to give, one a session for a file that cannot be used now.
  std::vector<std::string> catch_up();
  // The warnings as the result of a job.
  Worker::Done warn_all(std::vector<std::string> warnings);

  std::filesystem::path file_;
  std::string board_;
  bool scripted_;
  std::function<void(const std::string&)> warn_;
  // Worker side from here on; they outlive the worker.
  bool unavailable_warned_ = false;
  std::vector<Entry> runs_;  // the current run, and earlier ones the file has not taken
  std::unique_ptr<ScoreDb> db_;
  Worker worker_;
};

}  // namespace pel
