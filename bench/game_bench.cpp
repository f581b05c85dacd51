// Frame cost of the headless game: logic and drawing measured apart. For instruction counts
// that do not depend on the machine's load:
//   valgrind --tool=callgrind ./build/bench_game --benchmark_filter=Step --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "frame/session.h"
#include "platform/sdl/sdl_video.h"

namespace {

std::unique_ptr<pel::Session> play_room(pel::CanvasBackend* canvas) {
  static const auto dir = std::filesystem::temp_directory_path() / "pelmaxo-bench";
  pel::SessionOptions o;
  o.room = "game_playHD";
  o.save_dir = dir.string();
  o.canvas = canvas;
  auto s = std::make_unique<pel::Session>(o);
  while (s->rt().room_name() != "game_playHD") s->run_frame();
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

}  // namespace

BENCHMARK_MAIN();
