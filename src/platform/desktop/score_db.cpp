#include "platform/desktop/score_db.h"

#include <sqlite3.h>

#include <ctime>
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
constexpr int kVersion = int(std::size(kMigrations));

// A prepared statement with bound values, finalized on every path.
class Statement {
 public:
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
  bool row() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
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
};

StoredRun run_of(const Statement& s) {
  return {s.integer(0), s.text(1), int(s.integer(2)), s.integer(3), s.text(4)};
}

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens and checks the file and brings its tables up to date; null with *why on failure.
sqlite3* open_checked(const fs::path& path, std::string* why) {
  sqlite3* db = nullptr;
  auto fail = [&](std::string reason) -> sqlite3* {
    *why = std::move(reason);
    sqlite3_close(db);
    return nullptr;
  };
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return fail(db ? sqlite3_errmsg(db) : "out of memory");
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  {
    Statement check(db, "PRAGMA quick_check");
    if (!check.row()) return fail(sqlite3_errmsg(db));
    if (check.text(0) != "ok") return fail("damaged: " + check.text(0));
  }
  {
    // Appends go to the log and readers never wait for them; FULL syncs each commit.
    Statement wal(db, "PRAGMA journal_mode=WAL");
    if (!wal.row()) return fail(sqlite3_errmsg(db));
  }
  if (!exec(db, "PRAGMA synchronous=FULL")) return fail(sqlite3_errmsg(db));
  int version = 0;
  {
    Statement v(db, "PRAGMA user_version");
    if (!v.row()) return fail(sqlite3_errmsg(db));
    version = int(v.integer(0));
  }
  if (version > kVersion)
    return fail("written by a newer version of the game (schema " + std::to_string(version) + ")");
  for (int step = version; step < kVersion; ++step) {
    if (!exec(db, "BEGIN IMMEDIATE")) return fail(sqlite3_errmsg(db));
    if (!exec(db, kMigrations[step]) || !exec(db, "COMMIT")) {
      std::string reason = sqlite3_errmsg(db);
      exec(db, "ROLLBACK");
      return fail("cannot upgrade: " + reason);
    }
  }
  return db;
}

std::string stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames the file and its log aside; the name it went to, or empty when it could not move.
std::string move_aside(const fs::path& path) {
  std::error_code ec;
  fs::path aside = path;
  aside += ".damaged-" + stamp();
  fs::rename(path, aside, ec);
  if (ec) return {};
  for (const char* side : {"-wal", "-shm"}) {
    fs::path from = path, to = aside;
    from += side;
    to += side;
    std::error_code ignored;
    fs::rename(from, to, ignored);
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
  std::string why;
  if (sqlite3* db = open_checked(path, &why)) return std::unique_ptr<ScoreDb>(new ScoreDb(db));
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    *warning =
        "cannot make the leaderboard file " + path.string() + " (" + why + "); runs are not kept";
    return nullptr;
  }
  std::string aside = move_aside(path);
  if (aside.empty()) {
    *warning = "the leaderboard file " + path.string() + " is unusable (" + why +
               ") and cannot be moved aside; runs are not kept";
    return nullptr;
  }
  *warning = "the leaderboard file " + path.string() + " was unusable (" + why +
             "); it was moved to " + aside + " and a new one started";
  std::string again;
  if (sqlite3* db = open_checked(path, &again)) return std::unique_ptr<ScoreDb>(new ScoreDb(db));
  *warning += ", which failed too (" + again + "); runs are not kept";
  return nullptr;
}

ScoreDb::~ScoreDb() {
  sqlite3_close(db_);
}

bool ScoreDb::add(const std::string& board, const StoredRun& run) {
  const bool added = Statement(db_,
                               "INSERT INTO runs(board, player, score, room, level, played_at)"
                               " VALUES(?1, ?2, ?3, ?4, ?5, ?6)")
                         .bind(1, board)
                         .bind(2, run.player)
                         .bind(3, run.score)
                         .bind(4, run.room)
                         .bind(5, int64_t(run.level))
                         .bind(6, run.played_at)
                         .run();
  if (added) SaveFolder::written_elsewhere();
  return added;
}

std::vector<StoredRun> ScoreDb::best(const std::string& board, int64_t since, int limit) const {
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
  above.bind(5, s.integer(5));
  if (!above.row()) return std::nullopt;
  r.rank = int(above.integer(0)) + 1;
  return r;
}

std::optional<int64_t> ScoreDb::best_in_room(const std::string& board, const std::string& player,
                                             const std::string& room) const {
  Statement s(db_, "SELECT MAX(score) FROM runs WHERE board = ?1 AND player = ?2 AND room = ?3");
  s.bind(1, board).bind(2, player).bind(3, room);
  if (!s.row() || s.null(0)) return std::nullopt;
  return s.integer(0);
}

}  // namespace pel
