// What the leaderboard costs a frame. The disk work runs on the worker thread; the game thread
// only queues runs and takes finished answers between frames. BM_FramePostAndDeliver times
// exactly that game-thread part, with the worker committing beside it, and reports its worst
// case; BM_CommitOnWorker and BM_ReadBoards time the work kept off the frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/session.h"
#include "platform/desktop/network_check.h"
#include "platform/desktop/score_db.h"

namespace {

namespace fs = std::filesystem;

fs::path fresh(const char* name) {
  fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void BM_FramePostAndDeliver(benchmark::State& state) {
  pel::SessionOptions o;
  o.room = "room0";
  o.save_dir = fresh("pelmaxo-bench-services").string();
  o.services.scripted = false;  // as in the window: answers are taken when ready
  pel::Session s(o);
  while (s.rt().room_name() != "room0") s.run_frame();
  pel::GameServices& services = *s.game().services;
  double worst_us = 0;
  int score = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // A death's two posts, then what the next frame takes from the worker.
    services.post_score(++score);
    services.post_score(score);
    services.deliver();
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    worst_us = std::max(worst_us, us);
    state.PauseTiming();
    s.run_frame();  // a frame of play between deaths; its step delivers again, untimed
    state.ResumeTiming();
  }
  state.counters["worst_us"] = worst_us;
}
// A fixed count: every run queued is committed before the session ends.
BENCHMARK(BM_FramePostAndDeliver)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_CommitOnWorker(benchmark::State& state) {
  std::string warning;
  auto db = pel::ScoreDb::open(fresh("pelmaxo-bench-commit") / "scores.db", &warning);
  int64_t i = 0;
  for (auto _ : state) db->add("main", {++i, "game_playHD4", 4, i, "ada"});
}
BENCHMARK(BM_CommitOnWorker)->Unit(benchmark::kMillisecond);

void BM_ReadBoards(benchmark::State& state) {
  std::string warning;
  auto db = pel::ScoreDb::open(fresh("pelmaxo-bench-read") / "scores.db", &warning);
  for (int64_t i = 0; i < state.range(0); ++i)
    db->add("main", {(i * 7919) % 1000, "game_playHD4", 4, i, i % 3 ? "ada" : "bo"});
  for (auto _ : state) {
    benchmark::DoNotOptimize(db->best("main", 0, 5));
    benchmark::DoNotOptimize(db->best_of("main", "ada", 0));
    benchmark::DoNotOptimize(db->best("main", state.range(0) / 2, 5));
    benchmark::DoNotOptimize(db->best_of("main", "ada", state.range(0) / 2));
  }
}
BENCHMARK(BM_ReadBoards)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The network test reads the interface list on the game thread, once per button press.
void BM_NetworkCheck(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pel::network_interface_up());
}
BENCHMARK(BM_NetworkCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
