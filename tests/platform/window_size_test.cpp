// SDL's size of the window against the window system's, after a fullscreen toggle that no
// window manager carries out.
#include "platform/sdl/window_size.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gl_driver.h"
#include "platform/sdl/sdl_video.h"

namespace pel {
namespace {

TEST(WindowSizeWatch, ADifferenceIsStaleOnlyOnceItOutlastsTheGracePeriod) {
  WindowSizeWatch watch;
  const double grace = WindowSizeWatch::kGraceSeconds;
  EXPECT_FALSE(watch.stale(1280, 1024, 360, 640, 10));
  EXPECT_FALSE(watch.stale(1280, 1024, 360, 640, 10 + grace / 2)) << "a manager may still answer";
  EXPECT_TRUE(watch.stale(1280, 1024, 360, 640, 10 + grace));
  EXPECT_FALSE(watch.stale(1280, 1024, 360, 640, 10 + grace)) << "told once, then timed anew";
  // Sizes that meet again start the wait over.
  EXPECT_FALSE(watch.stale(360, 640, 360, 640, 20));
  EXPECT_FALSE(watch.stale(720, 1280, 360, 640, 20.1));
  EXPECT_FALSE(watch.stale(360, 640, 360, 640, 20.2));
  EXPECT_FALSE(watch.stale(720, 1280, 360, 640, 20.2 + grace / 2));
}

// An X server of the test's own, with no window manager on it.
class BareXServer {
 public:
  BareXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The number may come in more than one write, and the server dies if its pipe is closed
    // before it is done: read up to the line's end and keep the pipe open while it runs.
    read_end_ = fds[0];
    std::string number;
    char c = 0;
    while (pid_ > 0 && number.size() < 16 && read(read_end_, &c, 1) == 1 && c != '\n') number += c;
    if (!number.empty() && c == '\n') display_ = ":" + number;
  }
  ~BareXServer() {
    if (read_end_ >= 0) close(read_end_);
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  int read_end_ = -1;
  std::string display_;
};

void press_f11(SDL_Window* window) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(window);
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_F11;
  e.key.keysym.scancode = SDL_SCANCODE_F11;
  SDL_PushEvent(&e);
}

// Without a window manager F11 leaves the window at its size: within the grace period SDL's
// size, and so the size drawn at, is the window's own again, each way.
TEST(WindowSize, AToggleNoManagerCarriesOutEndsDrawnAtTheWindowsOwnSize) {
  testing::keep_gl_driver_loaded();
  BareXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb here";
  setenv("DISPLAY", x.display().c_str(), 1);
  std::string error;
  auto video = SdlVideo::open_window(360, 640, false, &error);
  ASSERT_NE(video, nullptr) << error;
  SDL_Window* window = video->window();
  for (int toggle = 0; toggle < 2; ++toggle) {
    SCOPED_TRACE(toggle);
    press_f11(window);
    std::vector<InputEvent> events;
    const Uint64 until = SDL_GetTicks64() + Uint64(1000 * (WindowSizeWatch::kGraceSeconds + 0.5));
    while (SDL_GetTicks64() < until) {
      video->poll_events(events);
      video->canvas().begin_frame(kBlack);
      video->canvas().end_frame();
      SDL_Delay(16);
    }
    int real_w = 0, real_h = 0, w = 0, h = 0;
    ASSERT_TRUE(system_window_size(window, &real_w, &real_h));
    EXPECT_EQ(real_w, 360);
    EXPECT_EQ(real_h, 640);
    video->pixel_size(&w, &h);
    EXPECT_EQ(w, real_w);
    EXPECT_EQ(h, real_h);
  }
}

// The remembered place: the window opens there, and what it reports follows a resize and
// survives going fullscreen.
TEST(WindowSize, TheWindowOpensAtTheRememberedPlaceAndReportsItsNewSize) {
  testing::keep_gl_driver_loaded();
  BareXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb here";
  setenv("DISPLAY", x.display().c_str(), 1);
  std::string error;
  auto video = SdlVideo::open_window(0, 0, false, &error, WindowRect{50, 60, 450, 800});
  ASSERT_NE(video, nullptr) << error;
  std::vector<InputEvent> events;
  video->poll_events(events);
  EXPECT_EQ(video->state(), (WindowState{{50, 60, 450, 800}, false}));
  SDL_SetWindowSize(video->window(), 400, 700);
  for (int i = 0; i < 20 && video->state().rect.w != 400; ++i) {
    SDL_Delay(10);
    video->poll_events(events);
  }
  EXPECT_EQ(video->state(), (WindowState{{50, 60, 400, 700}, false}));
  video->toggle_fullscreen();
  video->poll_events(events);
  EXPECT_TRUE(video->state().fullscreen);
  EXPECT_EQ(video->state().rect, (WindowRect{50, 60, 400, 700})) << "its place before fullscreen";
}

// On a server of its own: the fullscreen above may change the display's mode, and the server
// puts it back in its own time.
TEST(WindowSize, ARememberedPlaceOffTheDisplayComesBackOnIt) {
  testing::keep_gl_driver_loaded();
  BareXServer x;
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb here";
  setenv("DISPLAY", x.display().c_str(), 1);
  std::string error;
  std::vector<InputEvent> events;
  // No larger than the display, either.
  auto video = SdlVideo::open_window(0, 0, false, &error, WindowRect{3000, -500, 900, 1600});
  ASSERT_NE(video, nullptr) << error;
  video->poll_events(events);
  EXPECT_EQ(video->state().rect, (WindowRect{380, 0, 900, 1024}));
}

}  // namespace
}  // namespace pel
