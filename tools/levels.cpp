// Plays every level with the bot, headless, and prints one row per level: whether it was
// finished (the level-end object came and the game went on to the next room of the order),
// the frames that took, the deaths on the way and the score.
//
//   pelmaxo_levels [--frames N] [--seed N] [--prompts] [--room NAME]
//
// --frames is the budget per level (30000), --prompts starts from a save folder with no stored
// best (so the first-run prompts show), --room plays that room alone. A death that would lead
// out of the room (the endless room goes on to the training room) is brought back to it, so a
// room is measured for the whole budget.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/rooms.h"
#include "app/session.h"
#include "game/room_table.h"

namespace {

struct Options {
  long frames = 30000;
  uint64_t seed = 1;
  bool prompts = false;
  std::string room;
};

struct Result {
  std::string room;
  bool finished = false;
  long frames = 0;  // in the room: to the finish, else the budget
  int deaths = 0;
  int score = 0;  // at the finish, else the best of any run
};

template <class T>
bool parse_number(const std::string& s, T* out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

int usage() {
  std::fputs("usage: pelmaxo_levels [--frames N] [--seed N] [--prompts] [--room NAME]\n", stderr);
  return 2;
}

// A save folder of its own for each level, with a stored best of 1 unless the prompts are
// wanted.
std::filesystem::path save_folder(const Options& o, int n) {
  auto dir = std::filesystem::temp_directory_path() /
             ("pelmaxo-levels-" + std::to_string(::getpid()) + "-" + std::to_string(n));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (!o.prompts) std::ofstream(dir / "score.ini") << "1\n";
  return dir;
}

Result play(const Options& o, const std::string& room, int n) {
  Result r;
  r.room = room;
  const auto dir = save_folder(o, n);
  pel::SessionOptions so;
  so.room = room;
  so.save_dir = dir.string();
  so.seed = o.seed;
  so.bot = true;
  std::string error;
  pel::Session session(so, &error);
  pel::Runtime& rt = session.rt();
  const pel::RoomDef* def = rt.room_by_name(room);
  if (!session.ok() || !def) {
    std::fprintf(stderr, "pelmaxo_levels: %s\n", error.c_str());
    return r;
  }
  const int level_room = def->index, next_room = rt.room_after(level_room);
  // The start room leads in within a few frames.
  for (int i = 0; i < 100 && rt.room() != level_room; ++i) session.run_frame();

  std::set<pel::InstanceId> deaths_seen;
  bool level_end = false;
  int room_before = rt.room();
  for (r.frames = 0; r.frames < o.frames;) {
    session.run_frame();
    if (room_before == level_room) ++r.frames;
    // A death makes two death objects in one frame.
    int fresh = 0;
    rt.each("player_b_last0",
            [&](pel::Instance& in) { fresh += deaths_seen.insert(in.id()).second; });
    r.deaths += (fresh + 1) / 2;
    level_end = level_end || rt.exists("player_b_last");
    r.score = std::max(r.score, session.game().g.score);
    if (rt.room() != room_before) {
      if (level_end && rt.room() == next_room) {
        r.finished = true;
        r.score = session.game().g.score;
        break;
      }
      if (rt.room() != level_room) rt.room_goto(level_room);
      room_before = rt.room();
    }
    if (rt.game_end_requested()) break;
  }
  std::filesystem::remove_all(dir);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<std::string> a(argv + 1, argv + argc);
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == "--prompts") {
      o.prompts = true;
    } else if (i + 1 < a.size() && a[i] == "--frames") {
      if (!parse_number(a[++i], &o.frames) || o.frames < 1) return usage();
    } else if (i + 1 < a.size() && a[i] == "--seed") {
      if (!parse_number(a[++i], &o.seed)) return usage();
    } else if (i + 1 < a.size() && a[i] == "--room") {
      o.room = a[++i];
    } else {
      return usage();
    }
  }
  std::vector<std::string> rooms;
  if (!o.room.empty()) {
    rooms.push_back(o.room);
  } else {
    rooms.push_back("game_playHD");
    for (int level = 1; level <= pel::kLevelCount; ++level)
      rooms.push_back("game_playHD" + std::to_string(level));
  }

  std::printf("%5s  %-16s %-8s %8s %7s %6s\n", "level", "room", "finished", "frames", "deaths",
              "score");
  int finished = 0, deaths = 0;
  long frames = 0;
  for (size_t i = 0; i < rooms.size(); ++i) {
    const Result r = play(o, rooms[i], int(i));
    const int level = pel::level_of_room(r.room);
    std::printf("%5s  %-16s %-8s %8ld %7d %6d\n", level >= 0 ? std::to_string(level).c_str() : "-",
                r.room.c_str(), r.finished ? "yes" : "no", r.frames, r.deaths, r.score);
    std::fflush(stdout);
    finished += r.finished;
    deaths += r.deaths;
    frames += r.frames;
  }
  std::printf("finished %d of %zu, %d deaths, %ld frames\n", finished, rooms.size(), deaths,
              frames);
  return 0;
}
