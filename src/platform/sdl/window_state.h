// Where the window was: its size, position and fullscreen state, kept between runs in
// $XDG_STATE_HOME/pelmaxo/window.ini (else ~/.local/state/pelmaxo/window.ini) and put back
// within the displays there are now.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

struct WindowRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const WindowRect&) const = default;
};

struct WindowState {
  WindowRect rect;  // the window's place when not fullscreen, in screen coordinates
  bool fullscreen = false;
  bool operator==(const WindowState&) const = default;
};

// The folder and the file the state lives in.
std::filesystem::path window_state_dir();
inline constexpr std::string_view kWindowStateFile = "window.ini";

// The state in the file's text: nothing when any key is missing, damaged or out of range.
std::optional<WindowState> parse_window_state(std::string_view text);
std::string serialize_window_state(const WindowState& state);

// Reads and writes the state in `dir` through the save folder's crash-safe writer. A missing
// or damaged file reads as nothing; a failed write warns once and the game goes on.
std::optional<WindowState> load_window_state(const std::filesystem::path& dir);
bool save_window_state(const std::filesystem::path& dir, const WindowState& state);

// The remembered place made to fit the displays present (their usable bounds): no larger than
// the display it is put on, at least `min_w` x `min_h`, and wholly on that display: the one it
// overlaps most, else the first. Without displays it is left as it is.
WindowRect clamp_to_displays(WindowRect rect, const std::vector<WindowRect>& displays, int min_w,
                             int min_h);

}  // namespace pel
