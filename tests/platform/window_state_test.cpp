// The remembered window: what its file reads as, and how it is put back on the displays there
// are now.
#include "platform/sdl/window_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pel {
namespace {

// A negative x survives the round trip, as a window may sit on a display left of the main one.
// Spaces around the equals sign are accepted, but one bad or missing value rejects the whole file
// rather than falling back for that key alone.
TEST(WindowState, TheFileReadsBackAndAnythingDamagedReadsAsMissing) {
  const WindowState s{{-300, 40, 450, 800}, true};
  EXPECT_EQ(parse_window_state(serialize_window_state(s)), s);
  EXPECT_EQ(parse_window_state("[window]\nx = 10\ny=20\nwidth=450\nheight=800\nfullscreen=0\n"),
            (WindowState{{10, 20, 450, 800}, false}));
  const char* kDamaged[] = {
      "",
      "[window]\nx=10\ny=20\nwidth=450\nheight=800\n",                  // a key missing
      "[window]\nx=10\ny=20\nwidth=450.5\nheight=800\nfullscreen=0\n",  // a fraction
      "[window]\nx=10\ny=20\nwidth=0\nheight=800\nfullscreen=0\n",      // no size
      "[window]\nx=10\ny=20\nwidth=450\nheight=99999\nfullscreen=0\n",  // too large
      "[window]\nx=1e9\ny=20\nwidth=450\nheight=800\nfullscreen=0\n",   // far off
      "[window]\nx=10\ny=20\nwidth=450\nheight=800\nfullscreen=2\n",    // not a flag
      "[window]\nx=10\ny=20\nwidth=450x\nheight=800\nfullscreen=0\n",   // garbage
      "[other]\nx=10\ny=20\nwidth=450\nheight=800\nfullscreen=0\n",     // wrong section
  };
  for (const char* text : kDamaged) EXPECT_EQ(parse_window_state(text), std::nullopt) << text;
  // Built as a std::string with its length, since a plain C string would end at the NUL and the
  // text would look undamaged.
  const std::string with_nul =
      std::string("[window]\nx=10\ny=20\nwidth=450\nheight=800\nfullscreen=0\n") + '\0';
  EXPECT_EQ(parse_window_state(with_nul), std::nullopt);
}

// The folder is removed first, so a leftover from an earlier run cannot be read, and saving has to
// create it.
TEST(WindowState, SavedThroughTheSaveFolderAndFoundUnderTheStateFolder) {
  const auto dir = std::filesystem::temp_directory_path() / "pelmaxo-window-state-test";
  std::filesystem::remove_all(dir);
  EXPECT_EQ(load_window_state(dir), std::nullopt);
  const WindowState s{{5, 6, 450, 800}, false};
  ASSERT_TRUE(save_window_state(dir, s));
  EXPECT_EQ(load_window_state(dir), s);
  // The temporary stream closes at the end of this statement, so the cut-short text is on disk
  // before the load.
  std::ofstream(dir / "window.ini") << "[window]\nx=5\n";
  EXPECT_EQ(load_window_state(dir), std::nullopt);
  std::filesystem::remove_all(dir);

  const char* home = std::getenv("HOME");
  // Copied because a later setenv may invalidate the pointer getenv returned.
  const std::string kept_home = home ? home : "";
  ::setenv("XDG_STATE_HOME", "/state", 1);
  EXPECT_EQ(window_state_dir(), "/state/pelmaxo");
  ::setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored, as XDG asks
  ::setenv("HOME", "/home/ada", 1);
  EXPECT_EQ(window_state_dir(), "/home/ada/.local/state/pelmaxo");
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(window_state_dir(), "/home/ada/.local/state/pelmaxo");
  if (home) ::setenv("HOME", kept_home.c_str(), 1);
}

// Overlap picks the display, then size is limited, then position. At x 1800 a 450 wide window has
// 120 on the first display and 330 on the second, so x moves to 1920. At (3100, 900) it would end
// at 3550 and 1700, past 3200 and 1024, so it moves back to (2750, 224). Width and height are
// limited separately: 972x1728 becomes 972x1040, without keeping its shape.
TEST(WindowState, APlaceIsPutWhollyOnTheDisplayItOverlapsMost) {
  const std::vector<WindowRect> two = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* what;
    WindowRect in, out;
  } kCases[] = {
      {"fits as it is", {100, 50, 450, 800}, {100, 50, 450, 800}},
      {"on the second display", {2000, 100, 450, 800}, {2000, 100, 450, 800}},
      {"mostly on the second, pulled onto it", {1800, 100, 450, 800}, {1920, 100, 450, 800}},
      {"taller than the display", {0, 0, 972, 1728}, {0, 0, 972, 1040}},
      {"off every display: onto the first", {-5000, -5000, 450, 800}, {0, 0, 450, 800}},
      {"past the bottom right", {3100, 900, 450, 800}, {2750, 224, 450, 800}},
      {"smaller than the smallest window", {10, 10, 20, 30}, {10, 10, 90, 160}},
  };
  for (const Case& c : kCases) EXPECT_EQ(clamp_to_displays(c.in, two, 90, 160), c.out) << c.what;
  EXPECT_EQ(clamp_to_displays({-5, 0, 450, 800}, {}, 90, 160), (WindowRect{-5, 0, 450, 800}))
      << "no display to go by";
  // The display's size wins over the minimum: 90x160 cannot fit, so the window shrinks to 60x100.
  EXPECT_EQ(clamp_to_displays({0, 0, 450, 800}, {{0, 0, 60, 100}}, 90, 160),
            (WindowRect{0, 0, 60, 100}))
      << "a display smaller than the smallest window";
}

}  // namespace
}  // namespace pel
