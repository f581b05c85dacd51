// Frame cost of the headless game: logic and drawing measured apart. For instruction counts
// that do not depend on the machine's load:
//   valgrind --tool=callgrind ./build/bench_game --benchmark_filter=Step --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/session.h"
#include "art/pictures/pictures.h"
#include "platform/sdl/sdl_video.h"

namespace {

std::unique_ptr<pel::Session> play_room(pel::CanvasBackend* canvas,
                                        const char* room = "game_playHD") {
  static const auto dir = std::filesystem::temp_directory_path() / "pelmaxo-bench";
  pel::SessionOptions o;
  o.room = room;
  o.save_dir = dir.string();
  o.canvas = canvas;
  auto s = std::make_unique<pel::Session>(o);
  while (s->rt().room_name() != room) s->run_frame();
  return s;
}

// The pair sweeps: 20 frames right, 20 both, 20 left, 10 at rest, over and over.
std::vector<pel::InputEvent> keys_for(long frame) {
  using T = pel::InputEvent::Type;
  switch (frame % 70) {
    case 0:
      return {{T::kKeyDown, pel::Key::kRight}};
    case 20:
      return {{T::kKeyDown, pel::Key::kLeft}};
    case 40:
      return {{T::kKeyUp, pel::Key::kRight}};
    case 60:
      return {{T::kKeyUp, pel::Key::kLeft}};
    default:
      return {};
  }
}

// Times one half of each frame: the logic (step) or the draw phase; the other half and the
// room change still run, untimed, so the game goes on as it would.
template <class Keys>
void time_frames(benchmark::State& state, pel::Session& s, Keys keys, bool time_draw) {
  for (auto _ : state) {
    if (time_draw) state.PauseTiming();
    s.step(keys());
    if (time_draw)
      state.ResumeTiming();
    else
      state.PauseTiming();
    s.draw();
    if (time_draw) state.PauseTiming();
    s.finish();
    state.ResumeTiming();
  }
  state.counters["instances"] = s.rt().instance_count();
  state.counters["particles"] = s.rt().particles().live_particles();
}

std::unique_ptr<pel::SdlVideo> offscreen(benchmark::State& state) {
  std::string error;
  auto video = pel::SdlVideo::open_offscreen(&error);
  if (!video) state.SkipWithError(("no offscreen renderer: " + error).c_str());
  return video;
}

// The training room with the pair sweeping.
struct SweepRoom {
  std::unique_ptr<pel::Session> s;
  explicit SweepRoom(pel::CanvasBackend* canvas = nullptr) : s(play_room(canvas)) {}
  auto keys() {
    return [this] { return keys_for(s->rt().frame()); };
  }
};

void BM_Step(benchmark::State& state) {
  SweepRoom r;
  time_frames(state, *r.s, r.keys(), false);
}
BENCHMARK(BM_Step);

void BM_DrawHandlers(benchmark::State& state) {
  SweepRoom r;
  time_frames(state, *r.s, r.keys(), true);
}
BENCHMARK(BM_DrawHandlers);

// Real rasterising through the OpenGL renderer (offscreen), when this machine has one.
void BM_DrawOffscreenGL(benchmark::State& state) {
  auto video = offscreen(state);
  if (!video) return;
  SweepRoom r(&video->canvas());
  time_frames(state, *r.s, r.keys(), true);
}
BENCHMARK(BM_DrawOffscreenGL)->Unit(benchmark::kMillisecond);

// A play room late in a run, its score kept between two bounds. The pair keeps to the power
// form, so obstacles shatter into shards and sparks instead of ending the run.
struct BusyRoom {
  std::unique_ptr<pel::Session> s;
  int low, high;
  BusyRoom(pel::CanvasBackend* canvas, const char* room, int low_score, int high_score)
      : s(play_room(canvas, room)), low(low_score), high(high_score) {
    for (int i = 0; i < 600; ++i) s->run_frame(next_keys());  // fill the room first
  }
  // The endless room above 150 points: everything falls at full speed on the shortest interval.
  explicit BusyRoom(pel::CanvasBackend* canvas = nullptr)
      : BusyRoom(canvas, "game_play", 151, 1 << 30) {}
  std::vector<pel::InputEvent> next_keys() {
    using T = pel::InputEvent::Type;
    int& score = s->game().g.score;
    if (score < low || score > high) score = low;
    auto ev = keys_for(s->rt().frame());
    ev.push_back({s->rt().exists("player_left") ? T::kKeyDown : T::kKeyUp, pel::Key::kQ});
    return ev;
  }
  auto keys() {
    return [this] { return next_keys(); };
  }
};

void BM_BusyStep(benchmark::State& state) {
  BusyRoom r;
  time_frames(state, *r.s, r.keys(), false);
}
BENCHMARK(BM_BusyStep);

void BM_BusyDrawHandlers(benchmark::State& state) {
  BusyRoom r;
  time_frames(state, *r.s, r.keys(), true);
}
BENCHMARK(BM_BusyDrawHandlers);

void BM_BusyDrawOffscreenGL(benchmark::State& state) {
  auto video = offscreen(state);
  if (!video) return;
  BusyRoom r(&video->canvas());
  time_frames(state, *r.s, r.keys(), true);
}
BENCHMARK(BM_BusyDrawOffscreenGL)->Unit(benchmark::kMillisecond);

// Start-up: every picture of the game is drawn in code each time it starts (and in many tests).
void BM_MakePictures(benchmark::State& state) {
  for (auto _ : state) {
    pel::PictureBank bank;
    pel::art::make_pictures(bank);
    benchmark::DoNotOptimize(bank);
  }
}
BENCHMARK(BM_MakePictures)->Unit(benchmark::kMillisecond);

// The busiest level: level 25 between 21 and 99 points (its finish is 100), the square kinds and
// the opening pair at 23 units a frame and up.
BusyRoom level25(pel::CanvasBackend* canvas = nullptr) {
  return BusyRoom(canvas, "game_playHD25", 21, 99);
}

void BM_Level25Step(benchmark::State& state) {
  BusyRoom r = level25();
  time_frames(state, *r.s, r.keys(), false);
}
BENCHMARK(BM_Level25Step);

void BM_Level25DrawHandlers(benchmark::State& state) {
  BusyRoom r = level25();
  time_frames(state, *r.s, r.keys(), true);
}
BENCHMARK(BM_Level25DrawHandlers);

void BM_Level25DrawOffscreenGL(benchmark::State& state) {
  auto video = offscreen(state);
  if (!video) return;
  BusyRoom r = level25(&video->canvas());
  time_frames(state, *r.s, r.keys(), true);
}
BENCHMARK(BM_Level25DrawOffscreenGL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
