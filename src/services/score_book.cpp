/*
 * Turns each request into a job for the worker, and hands results back as closures that run on the
 * game thread from deliver() or flush(). The jobs alone touch the database and the list of runs,
 * so neither needs a lock. Posts go into that list first and catch_up() moves them to the file,
 * which is how a run survives a failed write and gets another try.
 */
#include "services/score_book.h"

namespace pel {

namespace {

Boards::Board board_of(const ScoreDb& db, const std::string& board, const std::string& player,
                       int64_t since, int rows) {
  Boards::Board b;
  int rank = 0;
  for (StoredRun& r : db.best(board, since, rows)) b.rows.push_back({++rank, std::move(r)});
  // Looked up apart from the rows, so a player ranked below the last row still gets a place; it
  // stays empty without a run in the period.
  if (auto best = db.best_of(board, player, since)) b.player_best = BoardRow{best->rank, best->run};
  return b;
}

}  // namespace

ScoreBook::ScoreBook(std::filesystem::path file, std::string board, bool scripted,
                     std::function<void(const std::string&)> warn)
    : file_(std::move(file)),
      board_(std::move(board)),
      scripted_(scripted),
      warn_(std::move(warn)) {
  worker_.submit([this]() -> Worker::Done { return warn_all(catch_up()); });
}

ScoreBook::~ScoreBook() {
  // Gives kept runs a last chance to reach the file; warnings from this attempt are dropped.
  worker_.submit([this]() -> Worker::Done {
    catch_up();
    return {};
  });
}

std::vector<std::string> ScoreBook::catch_up() {
  std::vector<std::string> warnings;
  auto unavailable = [&](std::string what) {
    if (!unavailable_warned_) warnings.push_back(std::move(what));
    unavailable_warned_ = true;
  };
  // A write that finds damage drops the file; the open after it sets it aside and starts a
  // fresh one, which gets the runs.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!db_) {
      std::string warning;
      db_ = ScoreDb::open(file_, &warning);
      if (!db_) {
        unavailable(warning);
        return warnings;
      }
      if (!warning.empty()) warnings.push_back(warning);
    }
    ScoreDb::Status status = ScoreDb::Status::kOk;
    std::string why;
    for (Entry& e : runs_) {
      if (!e.dirty) continue;
      status = db_->put(board_, e.run, &e.row, &why);
      // Stops at the first failure and leaves this run and those after it dirty for the next
      // attempt.
      if (status != ScoreDb::Status::kOk) break;
      e.dirty = false;
    }
    // Written runs go, but the current one, whose row a later post sets again.
    if (!runs_.empty())
      std::erase_if(runs_, [current = runs_.back().key](const Entry& e) {
        // With runs 4 and 5 both written, 4 is dropped and 5 stays, so a further post for 5 still
        // knows its row.
        return !e.dirty && e.key != current;
      });
    if (status == ScoreDb::Status::kOk) return warnings;
    // A file that cannot be used now is not retried here; other failures get one reopening, and
    // the second attempt is the last.
    if (status == ScoreDb::Status::kUnavailable || attempt == 1) {
      unavailable("a run could not be written to the leaderboard file " + file_.string() + " (" +
                  why + "); this session's runs are kept and written when it can be");
      return warnings;
    }
    db_.reset();
  }
  return warnings;
}

Worker::Done ScoreBook::warn_all(std::vector<std::string> warnings) {
  if (warnings.empty()) return {};
  // warn_ is called from the closure, on the thread that delivers, not on the worker.
  return [this, warnings = std::move(warnings)] {
    for (const std::string& w : warnings) warn_(w);
  };
}

void ScoreBook::add(uint64_t run_key, StoredRun run) {
  worker_.submit([this, run_key, run = std::move(run)]() -> Worker::Done {
    // Only the newest run is compared. Posts of 120 and then 150 under one key leave a single row
    // with 150.
    if (!runs_.empty() && runs_.back().key == run_key) {
      // The run goes on: its row keeps where and when it began, and takes the last score.
      Entry& e = runs_.back();
      e.run.score = run.score;
      e.run.level = run.level;
      e.dirty = true;
    } else {
      runs_.push_back({run_key, run});
    }
    return warn_all(catch_up());
  });
}

void ScoreBook::read_boards(const std::string& player, int64_t today_since, int rows,
                            std::function<void(Boards)> done) {
  worker_.submit([this, player, today_since, rows, done = std::move(done)]() -> Worker::Done {
    // Writes waiting runs first, so a run posted just before the boards open can appear on them.
    std::vector<std::string> warnings = catch_up();
    Boards b;
    b.kept = db_ != nullptr;
    if (db_) {
      // A start of 0 takes in all runs; today's board differs only in its start time.
      b.all_time = board_of(*db_, board_, player, 0, rows);
      b.today = board_of(*db_, board_, player, today_since, rows);
    }
    Worker::Done warn = warn_all(std::move(warnings));
    // The boards are moved into the closure, so the callback shares nothing with the worker.
    return [done, b = std::move(b), warn] {
      if (warn) warn();
      done(b);
    };
  });
}

void ScoreBook::read_card(const std::string& player, std::function<void(CardFigures)> done) {
  worker_.submit([this, player, done = std::move(done)]() -> Worker::Done {
    CardFigures f;
    // Without an open file both figures stay empty, and the callback still runs.
    if (db_) {
      f.endless_best = db_->best_in_room(board_, player, "game_play");
      if (auto best = db_->best_of(board_, player, 0)) f.best = best->run.score;
    }
    return [done, f] { done(f); };
  });
}

}  // namespace pel
