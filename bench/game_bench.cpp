// Frame cost of the headless game: logic and drawing measured apart. For instruction counts
// that do not depend on the machine's load:
//   valgrind --tool=callgrind ./build/bench_game --benchmark_filter=Step --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "frame/session.h"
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

void BM_Step(benchmark::State& state) {
  auto s = play_room(nullptr);
  for (auto _ : state) {
    s->step(keys_for(s->rt().frame()));
    state.PauseTiming();
    s->draw();
    s->finish();
    state.ResumeTiming();
  }
  state.counters["instances"] = s->rt().instance_count();
  state.counters["particles"] = s->rt().particles().live_particles();
}
BENCHMARK(BM_Step);

void BM_DrawHandlers(benchmark::State& state) {
  auto s = play_room(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    s->step(keys_for(s->rt().frame()));
    state.ResumeTiming();
    s->draw();
    state.PauseTiming();
    s->finish();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DrawHandlers);

// Real rasterising through the OpenGL renderer (offscreen), when this machine has one.
void BM_DrawOffscreenGL(benchmark::State& state) {
  std::string error;
  auto video = pel::SdlVideo::open_offscreen(&error);
  if (!video) {
    state.SkipWithError(("no offscreen renderer: " + error).c_str());
    return;
  }
  auto s = play_room(&video->canvas());
  for (auto _ : state) {
    state.PauseTiming();
    s->step(keys_for(s->rt().frame()));
    state.ResumeTiming();
    s->draw();
    state.PauseTiming();
    s->finish();
    state.ResumeTiming();
  }
  state.counters["triangles"] = s->rt().canvas().triangles_drawn();
}
BENCHMARK(BM_DrawOffscreenGL)->Unit(benchmark::kMillisecond);

// The endless room late in a run: above 150 points everything falls at full speed on the
// shortest interval. The pair keeps to the power form, so obstacles shatter into shards and
// sparks instead of ending the run.
struct BusyRoom {
  std::unique_ptr<pel::Session> s = play_room(nullptr, "game_play");
  std::vector<pel::InputEvent> keys() {
    using T = pel::InputEvent::Type;
    s->game().g.score = std::max(s->game().g.score, 151);
    auto ev = keys_for(s->rt().frame());
    if (s->rt().exists("player_left"))
      ev.push_back({T::kKeyDown, pel::Key::kQ});
    else
      ev.push_back({T::kKeyUp, pel::Key::kQ});
    return ev;
  }
};

void BM_BusyStep(benchmark::State& state) {
  BusyRoom b;
  for (int i = 0; i < 600; ++i) b.s->run_frame(b.keys());  // fill the room first
  for (auto _ : state) {
    b.s->step(b.keys());
    state.PauseTiming();
    b.s->draw();
    b.s->finish();
    state.ResumeTiming();
  }
  state.counters["instances"] = b.s->rt().instance_count();
  state.counters["particles"] = b.s->rt().particles().live_particles();
}
BENCHMARK(BM_BusyStep);

void BM_BusyDrawHandlers(benchmark::State& state) {
  BusyRoom b;
  for (int i = 0; i < 600; ++i) b.s->run_frame(b.keys());
  for (auto _ : state) {
    state.PauseTiming();
    b.s->step(b.keys());
    state.ResumeTiming();
    b.s->draw();
    state.PauseTiming();
    b.s->finish();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BusyDrawHandlers);

// The busy room rasterised through the OpenGL renderer (offscreen).
void BM_BusyDrawOffscreenGL(benchmark::State& state) {
  std::string error;
  auto video = pel::SdlVideo::open_offscreen(&error);
  if (!video) {
    state.SkipWithError(("no offscreen renderer: " + error).c_str());
    return;
  }
  BusyRoom b;
  b.s->rt().canvas().set_backend(video->canvas());
  for (int i = 0; i < 600; ++i) b.s->run_frame(b.keys());
  for (auto _ : state) {
    state.PauseTiming();
    b.s->step(b.keys());
    state.ResumeTiming();
    b.s->draw();
    state.PauseTiming();
    b.s->finish();
    state.ResumeTiming();
  }
  state.counters["triangles"] = b.s->rt().canvas().triangles_drawn();
}
BENCHMARK(BM_BusyDrawOffscreenGL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
