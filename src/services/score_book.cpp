/*
 * Moves the leaderboard's database work off the game thread. Each request becomes a job, db_ is
 * touched only inside jobs, and the function a job returns is run later by deliver() or flush(),
 * which is where warnings and callbacks happen. With no database open, runs are dropped and reads
 * still answer, with nothing in them.
 */
#include "services/score_book.h"

namespace pel {

namespace {

Boards::Board board_of(const ScoreDb& db, const std::string& board, const std::string& player,
                       int64_t since, int rows) {
  Boards::Board b;
  int rank = 0;
  for (StoredRun& r : db.best(board, since, rows)) b.rows.push_back({++rank, std::move(r)});
  // The rank comes from the database, not from counting rows, as this run may stand below the last
  // one listed.
  if (auto best = db.best_of(board, player, since)) b.player_best = BoardRow{best->rank, best->run};
  return b;
}

}  // namespace

ScoreBook::ScoreBook(std::filesystem::path file, std::string board, bool scripted,
                     std::function<void(const std::string&)> warn)
    : board_(std::move(board)), scripted_(scripted), warn_(std::move(warn)) {
  worker_.submit([this, file = std::move(file)]() -> Worker::Done {
    std::string warning;
    db_ = ScoreDb::open(file, &warning);
    if (warning.empty()) return {};
    return [this, warning] { warn_(warning); };
  });
}

// Members go in reverse order, so worker_ is destroyed first, while db_ and the other members its
// jobs use still exist.
ScoreBook::~ScoreBook() = default;

void ScoreBook::add(StoredRun run) {
  worker_.submit([this, run = std::move(run)]() -> Worker::Done {
    // Stops at the first that holds: no database, a run written, or a warning already given.
    if (!db_ || db_->add(board_, run) || write_warned_) return {};
    write_warned_ = true;
    return [this] { warn_("a run could not be written to the leaderboard file"); };
  });
}

void ScoreBook::read_boards(const std::string& player, int64_t today_since, int rows,
                            std::function<void(Boards)> done) {
  worker_.submit([this, player, today_since, rows, done = std::move(done)]() -> Worker::Done {
    Boards b;
    b.kept = db_ != nullptr;
    if (db_) {
      b.all_time = board_of(*db_, board_, player, 0, rows);
      b.today = board_of(*db_, board_, player, today_since, rows);
    }
    return [done, b = std::move(b)] { done(b); };
  });
}

void ScoreBook::read_card(const std::string& player, std::function<void(CardFigures)> done) {
  worker_.submit([this, player, done = std::move(done)]() -> Worker::Done {
    CardFigures f;
    if (db_) {
      f.endless_best = db_->best_in_room(board_, player, "game_play");
      if (auto best = db_->best_of(board_, player, 0)) f.best = best->run.score;
    }
    return [done, f] { done(f); };
  });
}

}  // namespace pel
