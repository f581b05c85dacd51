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
  ~ScoreBook();

  void add(StoredRun run);
  // `today_since` is the first second of today; `rows` is how many runs each board lists.
  void read_boards(const std::string& player, int64_t today_since, int rows,
                   std::function<void(Boards)> done);
  void read_card(const std::string& player, std::function<void(CardFigures)> done);

  // Runs the answers that are ready (all of them when scripted); between frames.
  void deliver() { worker_.deliver(scripted_); }
  // Waits for everything asked so far and runs its answers.
  void flush() { worker_.deliver(true); }

 private:
  std::string board_;
  bool scripted_;
  std::function<void(const std::string&)> warn_;
  bool write_warned_ = false;    // worker side: one warning for failed writes
  std::unique_ptr<ScoreDb> db_;  // used on the worker only; outlives it
  Worker worker_;
};

}  // namespace pel
