// Feeds arbitrary bytes to the leaderboard file: the input becomes scores.db (and, past the
// length its first two bytes give, the file's write-ahead log), and the game opens it, reads
// its boards and posts a run. Besides crashes and leaks, it checks that whatever the bytes,
// the open gives a file that takes the run (the bytes' own, or a fresh one with the bytes set
// aside), that the boards read best first, that a second open finds nothing to complain of,
// that the run is there, and that no connection is left open.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/desktop/score_db.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "score_db_fuzz: %s\n", what);
  std::abort();
}

// A folder of the run's own, in memory where /dev/shm is, removed when the run ends.
struct Folder {
  Folder() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    path = base / ("pelmaxo-score-db-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

void write(const fs::path& p, std::string_view bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

bool one_line(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Folder folder;
  for (const auto& e : fs::directory_iterator(folder.path)) fs::remove(e.path());
  const fs::path file = folder.path / "scores.db";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string_view main = bytes, log;
  if (size >= 2) {
    const size_t cut = std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
    main = bytes.substr(2, cut);
    log = bytes.substr(2 + cut);
  }
  write(file, main);
  if (!log.empty()) write(fs::path(file) += "-wal", log);

  const int64_t used = sqlite3_memory_used();
  const pel::StoredRun run{7, "game_playHD3", 3, 1000, "ada"};
  {
    std::string warning;
    auto db = pel::ScoreDb::open(file, &warning);
    if (!db) std::fprintf(stderr, "%s\n", warning.c_str());
    check(db != nullptr, "no file");  // a sound disk always takes a fresh file
    check(one_line(warning), "a warning of more than one line");
    const std::vector<pel::StoredRun> best = db->best("main", 0, 5);
    check(best.size() <= 5, "too many rows");
    for (size_t i = 1; i < best.size(); ++i)
      check(best[i - 1].score >= best[i].score, "not best first");
    db->best_of("main", "ada", 0);
    db->best_in_room("main", "ada", "game_play");
    int64_t row = 0;
    std::string why;
    const pel::ScoreDb::Status put = db->put("main", run, &row, &why);
    if (put != pel::ScoreDb::Status::kOk) std::fprintf(stderr, "%s\n", why.c_str());
    check(put == pel::ScoreDb::Status::kOk, "a run not taken");
    pel::StoredRun again = run;
    again.score = 9;
    check(db->put("main", again, &row, &why) == pel::ScoreDb::Status::kOk, "a run not taken again");
  }
  {
    std::string warning;
    auto db = pel::ScoreDb::open(file, &warning);
    check(db != nullptr && warning.empty(), "the second open complained");
    const auto mine = db->best_of("main", "ada", 1000);
    check(mine && mine->run.score >= 9, "the run is not there");
  }
  check(sqlite3_memory_used() == used, "a connection was left open");
  return 0;
}
