#include "platform/desktop/score_db.h"

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <system_error>

#include "runtime/storage/save_folder.h"

namespace pel {

namespace fs = std::filesystem;

namespace {

// Another game on the same file holds its lock for a commit at most; wait that long.
constexpr int kBusyTimeoutMs = 2000;

// Each step brings the file from version i to i + 1, in one transaction with its version.
constexpr const char* kMigrations[] = {
    "CREATE TABLE runs(id INTEGER PRIMARY KEY, board TEXT NOT NULL, player TEXT NOT NULL,"
    " score INTEGER NOT NULL, room TEXT NOT NULL, level INTEGER NOT NULL,"
    " played_at INTEGER NOT NULL);"
    "CREATE INDEX runs_by_score ON runs(board, score DESC, played_at, id);"
    "PRAGMA user_version = 1;",
};
// A step appended to the table raises this by one. The step must set user_version to its own index
// plus one, as step 0 sets 1, or the next open would run it again.
constexpr int kVersion = int(std::size(kMigrations));

// A prepared statement with bound values, finalized on every path.
class Statement {
 public:
  // A failed prepare leaves stmt_ null, which bind, row and run check for, so a bad statement ends
  // as false from row or run.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& bind(int i, const std::string& v) {
    if (stmt_) sqlite3_bind_text(stmt_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, int64_t v) {
    if (stmt_) sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  // True while there is a row.
  bool row() { return stmt_ && (rc_ = sqlite3_step(stmt_)) == SQLITE_ROW; }
  // True when row() ran out of rows, not into an error.
  bool done() const { return rc_ == SQLITE_DONE; }
  // True when the statement ran to its end.
  bool run() {
    if (!stmt_) return false;
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
  }
  int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
  bool null(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
  std::string text(int col) const {
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// The select list must begin with score, room, level, played_at, player, in that order; further
// columns may follow, as the id does in best_of.
StoredRun run_of(const Statement& s) {
  return {s.integer(0), s.text(1), int(s.integer(2)), s.integer(3), s.text(4)};
}

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One line, whatever SQLite or the file put in it.
std::string one_line(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return text;
}

// Whether a result code is about the file's surroundings (the disk, a lock, permissions,
// memory), which may pass, rather than about what the file holds.
bool passing(int code) {
  switch (code & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_PROTOCOL:
    case SQLITE_INTERRUPT:
    case SQLITE_NOLFS:
    case SQLITE_AUTH:
    case SQLITE_ABORT:
      return true;
    default:
      return false;
  }
}

// Whether memory is short: SQLite also says "out of memory" of some damaged schemas, which
// it fails to read with plenty to spare.
bool memory_short() {
  void* p = sqlite3_malloc64(64 << 20);
  sqlite3_free(p);
  return p == nullptr;
}

// Whether the system lets us write the connection's file.
bool writable(sqlite3* db) {
  const char* file = sqlite3_db_filename(db, "main");
  return file && *file && ::access(file, W_OK) == 0;
}

// A failed call: the file cannot be used now, or it holds what no sound file of this game
// does (SQLite calls it corrupt, no database, of an unsupported format, ...).
ScoreDb::Status failure(sqlite3* db, std::string* why) {
  *why = one_line(db ? sqlite3_errmsg(db) : "out of memory");
  if (!db) return ScoreDb::Status::kUnavailable;
  const int code = sqlite3_extended_errcode(db);
  // A file the folder lets us write but SQLite will not: its header asks for a newer format.
  if (code == SQLITE_READONLY && writable(db)) return ScoreDb::Status::kDamaged;
  if (passing(code) || ((code & 0xff) == SQLITE_NOMEM && memory_short()))
    return ScoreDb::Status::kUnavailable;
  return ScoreDb::Status::kDamaged;
}

ScoreDb::Status damaged(std::string* why, std::string reason) {
  *why = one_line(std::move(reason));
  return ScoreDb::Status::kDamaged;
}

ScoreDb::Status unavailable(std::string* why, std::string reason) {
  *why = std::move(reason);
  return ScoreDb::Status::kUnavailable;
}

// The first error code in an integrity check's report that is no damage (a page it could not
// read off the disk), or 0.
int read_error(const std::string& report) {
  static constexpr std::string_view kTag = "error code=";
  for (size_t at = report.find(kTag); at != std::string::npos; at = report.find(kTag, at + 1)) {
    const int code = std::atoi(report.c_str() + at + kTag.size());
    if (passing(code)) return code;
  }
  return 0;
}

// The file's tables and indexes, as SQLite keeps their definitions; nothing when unreadable.
std::optional<std::string> schema_of(sqlite3* db) {
  Statement s(db,
              "SELECT type || ' ' || name || ' ' || tbl_name || ' ' || IFNULL(sql, '')"
              " FROM sqlite_schema ORDER BY type, name");
  std::string out;
  while (s.row()) out += s.text(0) + "\n";
  if (!s.done()) return std::nullopt;
  return out;
}

// What the upgrade steps make, word for word: a file whose definitions differ (a column
// missing, an index on other columns) is not one this game wrote, and writes to it would fail.
const std::string& our_schema() {
  static const std::string schema = [] {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
      for (const char* step : kMigrations) exec(db, step);
      out = schema_of(db).value_or("");
    }
    sqlite3_close(db);
    return out;
  }();
  return schema;
}

// Checks the file and brings its tables up to date. Every statement is finalized before this
// returns, so the caller can always close the connection.
ScoreDb::Status check_and_upgrade(sqlite3* db, std::string* why) {
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  {
    // The whole check (indexes against their tables too): a damage found only by a later
    // write would lose every run of the session.
    Statement check(db, "PRAGMA integrity_check(1)");
    if (!check.row()) return failure(db, why);
    const std::string report = check.text(0);
    if (report != "ok") {
      // A page the check could not read for the disk's sake is no damage of the file.
      if (read_error(report) != 0) {
        *why = one_line(report);
        return ScoreDb::Status::kUnavailable;
      }
      return damaged(why, "damaged: " + report);
    }
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    // Opened for reading only: the folder's say, or a header that asks for a newer format.
    if (!writable(db)) return unavailable(why, "read-only");
    return damaged(why, "a file format this game cannot write");
  }
  int64_t version = 0;
  {
    Statement v(db, "PRAGMA user_version");
    if (!v.row()) return failure(db, why);
    version = v.integer(0);
  }
  if (version > kVersion)
    return damaged(
        why, "written by a newer version of the game (schema " + std::to_string(version) + ")");
  if (version < 0)
    return damaged(why, "a schema version no game writes (" + std::to_string(version) + ")");
  if (version == 0) {
    // Version 0 is a file nothing was made in yet; tables there are someone else's.
    Statement tables(db, "SELECT COUNT(*) FROM sqlite_schema");
    if (!tables.row()) return failure(db, why);
    if (tables.integer(0) != 0) return damaged(why, "not a leaderboard file (tables, no schema)");
  }
  {
    // Appends go to the log and readers never wait for them; FULL syncs each commit.
    Statement wal(db, "PRAGMA journal_mode=WAL");
    if (!wal.row()) return failure(db, why);
  }
  if (!exec(db, "PRAGMA synchronous=FULL")) return failure(db, why);
  // A log kept short (a few hundred runs' writes, cut back after each checkpoint): on a disk
  // near full it would otherwise grow to megabytes before giving any back.
  if (!exec(db, "PRAGMA wal_autocheckpoint=64") || !exec(db, "PRAGMA journal_size_limit=65536"))
    return failure(db, why);
  for (int64_t step = version; step < kVersion; ++step) {
    if (!exec(db, "BEGIN IMMEDIATE")) return failure(db, why);
    if (!exec(db, kMigrations[step]) || !exec(db, "COMMIT")) {
      const ScoreDb::Status status = failure(db, why);
      *why = "cannot upgrade: " + *why;
      exec(db, "ROLLBACK");
      return status;
    }
  }
  const std::optional<std::string> schema = schema_of(db);
  if (!schema) return failure(db, why);
  if (*schema != our_schema()) return damaged(why, "not a leaderboard file of this game");
  return ScoreDb::Status::kOk;
}

// Opens the file and checks it; the connection on success, else null with the reason.
ScoreDb::Status open_checked(const fs::path& path, sqlite3** out, std::string* why) {
  sqlite3* db = nullptr;
  ScoreDb::Status status = ScoreDb::Status::kOk;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    status = failure(db, why);
  else
    status = check_and_upgrade(db, why);
  if (status != ScoreDb::Status::kOk) {
    sqlite3_close(db);
    db = nullptr;
  }
  *out = db;
  return status;
}

std::string stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// A rename that fails rather than replace what is there.
bool rename_new(const fs::path& from, const fs::path& to) {
#ifdef __linux__
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
#else
  // The page's file system has no such rename, but one game alone writes there: a look first
  // leaves nothing to race.
  if (::access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

// Renames the file and its log aside, to a name no file has; the name it went to, or empty
// when it could not move.
std::string move_aside(const fs::path& path) {
  const std::string base = path.string() + ".damaged-" + stamp();
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (rename_new(path, aside)) break;
    if (errno != EEXIST || n >= 1000) return {};
  }
  for (const char* side : {"-wal", "-shm"}) {
    fs::path from = path, to = aside;
    from += side;
    to += side;
    rename_new(from, to);
  }
  return aside.filename().string();
}

}  // namespace

int ScoreDb::schema_version() {
  return kVersion;
}

std::unique_ptr<ScoreDb> ScoreDb::open(const fs::path& path, std::string* warning) {
  std::error_code made;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), made);
  const std::string name = "the leaderboard file " + path.string();
  const std::string kept = "; this session's runs are kept and written when it can be";
  std::string why;
  sqlite3* db = nullptr;
  const Status status = open_checked(path, &db, &why);
  if (status == Status::kOk) return std::unique_ptr<ScoreDb>(new ScoreDb(db));
  if (status == Status::kUnavailable) {
    *warning = name + " cannot be used now (" + why + ")" + kept;
    return nullptr;
  }
  const std::string aside = move_aside(path);
  if (aside.empty()) {
    *warning = name + " is unusable (" + why + ") and cannot be moved aside" + kept;
    return nullptr;
  }
  *warning = name + " was unusable (" + why + "); it was moved to " + aside;
  std::string again;
  if (open_checked(path, &db, &again) == Status::kOk) {
    *warning += " and a new one started";
    return std::unique_ptr<ScoreDb>(new ScoreDb(db));
  }
  *warning += "; a new one cannot be made now (" + again + ")" + kept;
  return nullptr;
}

ScoreDb::~ScoreDb() {
  sqlite3_close(db_);
}

ScoreDb::Status ScoreDb::put(const std::string& board, const StoredRun& run, int64_t* row,
                             std::string* why) {
  int code = SQLITE_OK;
  const Status status = put_once(board, run, row, why, &code);
  if ((code & 0xff) != SQLITE_FULL) return status;
  // A full disk: the log gives its space back to the file, and the run may fit then.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return put_once(board, run, row, why, &code);
}

ScoreDb::Status ScoreDb::put_once(const std::string& board, const StoredRun& run, int64_t* row,
                                  std::string* why, int* code) {
  if (!exec(db_, "BEGIN IMMEDIATE")) {
    *code = sqlite3_errcode(db_);
    return failure(db_, why);
  }
  auto values = [&](Statement& s) -> Statement& {
    return s.bind(1, board)
        .bind(2, run.player)
        .bind(3, run.score)
        .bind(4, run.room)
        .bind(5, int64_t(run.level))
        .bind(6, run.played_at);
  };
  auto write = [&] {
    if (*row != 0) {
      // The row again when it is still this run's: the same board, player, room and start.
      Statement again(db_,
                      "INSERT INTO runs(board, player, score, room, level, played_at, id)"
                      " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(id) DO UPDATE SET"
                      " score = excluded.score, level = excluded.level"
                      " WHERE board = excluded.board AND player = excluded.player AND"
                      " room = excluded.room AND played_at = excluded.played_at");
      if (!values(again).bind(7, *row).run()) return false;
      if (sqlite3_changes(db_) > 0) return true;
    }
    Statement add(db_,
                  "INSERT INTO runs(board, player, score, room, level, played_at)"
                  " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    if (!values(add).run()) return false;
    *row = sqlite3_last_insert_rowid(db_);
    return true;
  };
  if (write() && exec(db_, "COMMIT")) {
    SaveFolder::written_elsewhere();
    return Status::kOk;
  }
  const Status status = failure(db_, why);
  *code = sqlite3_errcode(db_);
  exec(db_, "ROLLBACK");
  return status;
}

std::vector<StoredRun> ScoreDb::best(const std::string& board, int64_t since, int limit) const {
  // Equal scores list the earlier run first, then the lower id. A limit of 0 gives no runs, and a
  // negative one sets no bound.
  Statement s(db_,
              "SELECT score, room, level, played_at, player FROM runs"
              " WHERE board = ?1 AND played_at >= ?2"
              " ORDER BY score DESC, played_at, id LIMIT ?3");
  s.bind(1, board).bind(2, since).bind(3, int64_t(limit));
  std::vector<StoredRun> out;
  while (s.row()) out.push_back(run_of(s));
  return out;
}

std::optional<ScoreDb::Ranked> ScoreDb::best_of(const std::string& board, const std::string& player,
                                                int64_t since) const {
  Statement s(db_,
              "SELECT score, room, level, played_at, player, id FROM runs"
              " WHERE board = ?1 AND player = ?2 AND played_at >= ?3"
              " ORDER BY score DESC, played_at, id LIMIT 1");
  s.bind(1, board).bind(2, player).bind(3, since);
  if (!s.row()) return std::nullopt;
  Ranked r{run_of(s), 0};
  // Ranked in the order the board lists: higher scores, then earlier runs of the same score.
  Statement above(db_,
                  "SELECT COUNT(*) FROM runs WHERE board = ?1 AND played_at >= ?2 AND"
                  " (score > ?3 OR (score = ?3 AND (played_at < ?4 OR"
                  " (played_at = ?4 AND id < ?5))))");
  above.bind(1, board).bind(2, since).bind(3, r.run.score).bind(4, r.run.played_at);
  // The first statement still stands on its row, so the id, its sixth column, can be read here.
  above.bind(5, s.integer(5));
  if (!above.row()) return std::nullopt;
  // With runs of 90, 70 at time 100 and 70 at time 200, the last has two above it and ranks 3.
  // Runs are counted, not players, so one player's several better runs each push the rank down.
  r.rank = int(above.integer(0)) + 1;
  return r;
}

std::optional<int64_t> ScoreDb::best_in_room(const std::string& board, const std::string& player,
                                             const std::string& room) const {
  Statement s(db_, "SELECT MAX(score) FROM runs WHERE board = ?1 AND player = ?2 AND room = ?3");
  s.bind(1, board).bind(2, player).bind(3, room);
  // MAX over no rows still returns one row, holding NULL; the null test keeps "never played" apart
  // from a best score of 0.
  if (!s.row() || s.null(0)) return std::nullopt;
  return s.integer(0);
}

}  // namespace pel
