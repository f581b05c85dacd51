// Start-up to the first frame on the screen, for scripts/startup.sh to time side by side:
//
//   bench_startup bare   SDL alone: video, a hidden 720x1280 window, an OpenGL renderer, one
//                        present
//   bench_startup game   the game as the window opens it: the same window and renderer, the
//                        audio device, the pictures and sounds, the first frame drawn and shown
//
// Each prints the microseconds from its launch (the nanosecond clock time the caller puts in
// PELMAXO_LAUNCH_NS just before it starts the program) to the first present, and its peak
// resident memory in kB on exit. The game plays on after its first frame, at 60 frames a second,
// for two seconds of the start rooms and the home screen (its loop made, its pictures drawn), as
// a player would see it open, and prints when the home screen is first shown (home_us).
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "app/session.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/sdl/sdl_video.h"

namespace {

// Prints the microseconds since the launch under `what`.
void since_launch(const char* what) {
  const char* launch = std::getenv("PELMAXO_LAUNCH_NS");
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long ns = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
  if (launch) std::printf("%s %lld\n", what, (ns - std::atoll(launch)) / 1000);
  std::fflush(stdout);
}

void first_present() {
  since_launch("first_frame_us");
}

long peak_kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

int bare() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        pel::kScreenW, pel::kScreenH, SDL_WINDOW_HIDDEN);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 6, 8, 20, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  first_present();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

constexpr int kFramesPlayed = 120;

int game() {
  // As the window's start-up does.
  pel::prepare_art(true, pel::PixelUse::kPacked, true);
  std::string error;
  auto video = pel::SdlVideo::open_window(pel::kScreenW, pel::kScreenH, false, &error);
  if (!video) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  pel::start_pictures();
  pel::SessionOptions o;
  o.canvas = &video->canvas();
  video->canvas().on_uploaded(pel::release_picture_frame);  // as the window does
  o.save_dir = (std::filesystem::temp_directory_path() / "pelmaxo-startup").string();
  pel::Session session(o, &error);
  if (!session.ok()) return 1;
  session.set_audio_output(pel::SdlAudioOutput::open(session.rt().mixer()));
  bool shown = false, home_shown = false;
  video->canvas().on_presented([&] {
    if (!std::exchange(shown, true)) first_present();
    if (session.rt().room_name() == "home" && !std::exchange(home_shown, true))
      since_launch("home_us");
  });
  // At the window's pace, 60 frames a second, so the start rooms last as long as they do there
  // (a late frame is followed by the next at once, as the window catches up).
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFramesPlayed; ++frame) {
    std::this_thread::sleep_until(start + frame * std::chrono::microseconds(16667));
    session.run_frame();
  }
  pel::finish_art();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int code = 2;
  if (argc == 2 && std::strcmp(argv[1], "bare") == 0) code = bare();
  if (argc == 2 && std::strcmp(argv[1], "game") == 0) code = game();
  if (code == 2) std::fputs("usage: bench_startup bare|game\n", stderr);
  std::printf("peak_kb %ld\n", peak_kb());
  return code;
}
