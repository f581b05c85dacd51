// Frame cost of the headless game: logic and drawing measured apart. For instruction counts
// that do not depend on the machine's load:
//   valgrind --tool=callgrind ./build/bench_game --benchmark_filter=Step --benchmark_min_time=0.2
#include <benchmark/benchmark.h>

#include <memory>

#include "app/session.h"
#include "art/pictures/pictures.h"
#include "common/busy_room.h"
#include "platform/sdl/sdl_video.h"

namespace {

using pel::bench::BusyRoom;
using pel::bench::level25;
using pel::bench::SweepRoom;

// Times one half of each frame: the logic (step) or the draw phase; the other half and the
// room change still run, untimed, so the game goes on as it would.
template <class Keys>
void time_frames(benchmark::State& state, pel::Session& s, Keys keys, bool time_draw,
                 const pel::SdlCanvasBackend* real = nullptr) {
  long draws = 0;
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
    if (real) draws += real->draws_last_frame();
    state.ResumeTiming();
  }
  if (real) state.counters["draws"] = double(draws) / double(state.iterations());
  state.counters["instances"] = s.rt().instance_count();
  state.counters["particles"] = s.rt().particles().live_particles();
}

std::unique_ptr<pel::SdlVideo> offscreen(benchmark::State& state) {
  std::string error;
  auto video = pel::SdlVideo::open_offscreen(&error);
  if (!video) state.SkipWithError(("no offscreen renderer: " + error).c_str());
  // Drawn as the window draws: nothing read back.
  if (video) video->canvas().keep_frames(false);
  return video;
}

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
  time_frames(state, *r.s, r.keys(), true, &video->canvas());
}
BENCHMARK(BM_DrawOffscreenGL)->Unit(benchmark::kMillisecond);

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
  time_frames(state, *r.s, r.keys(), true, &video->canvas());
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
  time_frames(state, *r.s, r.keys(), true, &video->canvas());
}
BENCHMARK(BM_Level25DrawOffscreenGL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
