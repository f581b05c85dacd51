// Frame cost of the effects pack's rooms: the home screen (path bolt and lens bolt) and the
// two showcases, with a pointer circling the screen, pressing now and then, so the lenses
// follow it and shockwaves and bullets keep coming.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/session.h"
#include "platform/sdl/sdl_video.h"

namespace {

// The pointer goes round an ellipse once every 4 seconds and presses every 45 frames.
std::vector<pel::InputEvent> pointer_for(long frame) {
  using T = pel::InputEvent::Type;
  const double a = frame * 2 * 3.14159265358979 / 240;
  pel::InputEvent e;
  e.type = T::kPointerMove;
  e.x = 360 + 280 * std::cos(a);
  e.y = 640 + 500 * std::sin(a);
  std::vector<pel::InputEvent> out{e};
  if (frame % 45 == 0) {
    e.type = T::kFingerDown;
    e.finger = 1;
    out.push_back(e);
  } else if (frame % 45 == 1) {
    e.type = T::kFingerUp;
    e.finger = 1;
    out.push_back(e);
  }
  return out;
}

struct FxRoom {
  std::unique_ptr<pel::Session> s;
  FxRoom(const char* room, pel::CanvasBackend* canvas) {
    pel::SessionOptions o;
    o.room = room;
    o.save_dir = (std::filesystem::temp_directory_path() / "pelmaxo-fx-bench").string();
    o.canvas = canvas;
    s = std::make_unique<pel::Session>(o);
    while (s->rt().room_name() != room) s->run_frame();
    for (int i = 0; i < 300; ++i) s->run_frame(pointer_for(s->rt().frame()));  // settle
  }
};

enum class Half { kStep, kDraw };

// Times the logic or the draw phase of each frame; the rest of the frame runs untimed.
void run(benchmark::State& state, const char* room, Half half, bool gl) {
  std::unique_ptr<pel::SdlVideo> video;
  if (gl) {
    std::string error;
    video = pel::SdlVideo::open_offscreen(&error);
    if (!video) return state.SkipWithError(("no offscreen renderer: " + error).c_str());
    video->canvas().keep_frames(false);  // drawn as the window draws: nothing read back
  }
  FxRoom r(room, video ? &video->canvas() : nullptr);
  pel::Session& s = *r.s;
  for (auto _ : state) {
    if (half == Half::kDraw) state.PauseTiming();
    s.step(pointer_for(s.rt().frame()));
    if (half == Half::kDraw)
      state.ResumeTiming();
    else
      state.PauseTiming();
    s.draw();
    if (half == Half::kDraw) state.PauseTiming();
    s.finish();
    state.ResumeTiming();
  }
  state.counters["instances"] = s.rt().instance_count();
  state.counters["particles"] = s.rt().particles().live_particles();
}

void BM_HomeStep(benchmark::State& st) {
  run(st, "home", Half::kStep, false);
}
void BM_HomeDrawHandlers(benchmark::State& st) {
  run(st, "home", Half::kDraw, false);
}
void BM_HomeDrawOffscreenGL(benchmark::State& st) {
  run(st, "home", Half::kDraw, true);
}
void BM_LensShowcaseStep(benchmark::State& st) {
  run(st, "fx_showcase", Half::kStep, false);
}
void BM_LensShowcaseDrawHandlers(benchmark::State& st) {
  run(st, "fx_showcase", Half::kDraw, false);
}
void BM_LensShowcaseDrawOffscreenGL(benchmark::State& st) {
  run(st, "fx_showcase", Half::kDraw, true);
}
void BM_BoltShowcaseStep(benchmark::State& st) {
  run(st, "fx_showcase1", Half::kStep, false);
}
void BM_BoltShowcaseDrawHandlers(benchmark::State& st) {
  run(st, "fx_showcase1", Half::kDraw, false);
}
void BM_BoltShowcaseDrawOffscreenGL(benchmark::State& st) {
  run(st, "fx_showcase1", Half::kDraw, true);
}

BENCHMARK(BM_HomeStep);
BENCHMARK(BM_HomeDrawHandlers);
BENCHMARK(BM_HomeDrawOffscreenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LensShowcaseStep);
BENCHMARK(BM_LensShowcaseDrawHandlers);
BENCHMARK(BM_LensShowcaseDrawOffscreenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoltShowcaseStep);
BENCHMARK(BM_BoltShowcaseDrawHandlers);
BENCHMARK(BM_BoltShowcaseDrawOffscreenGL)->Unit(benchmark::kMillisecond);

}  // namespace
