/*
 * Carries the window's state to INI text and back, and fits a remembered rectangle to a set of
 * displays. Saving serializes and then writes; loading reads and then parses, and gives a state
 * only if all five keys pass. An empty folder path means there is nowhere to keep it, so both give
 * up early. Loading doesn't clamp: that is a separate call for the caller.
 */
#include "platform/sdl/window_state.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/storage/ini.h"
#include "runtime/storage/save_folder.h"

namespace pel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSection = "window";
// Larger than any display made; far enough out for any arrangement of several.
constexpr double kMaxSize = 16384, kMaxOffset = 65536;

}  // namespace

fs::path window_state_dir() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  // A relative path is passed over as if unset, and HOME is tried next.
  if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / "pelmaxo";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "state" / "pelmaxo";
  return {};
}

std::optional<WindowState> parse_window_state(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  const IniDocument doc = IniDocument::parse(text);
  auto number = [&](std::string_view key, double lo, double hi) -> std::optional<int> {
    const std::optional<std::string> v = doc.get(kSection, key);
    if (!v) return std::nullopt;
    const std::optional<double> n = parse_number(*v, lo, hi);
    // Whole numbers only: 800.5 becomes 800 as an int, differs, and is refused.
    if (!n || *n != double(int(*n))) return std::nullopt;
    return int(*n);
  };
  const auto x = number("x", -kMaxOffset, kMaxOffset), y = number("y", -kMaxOffset, kMaxOffset);
  const auto w = number("width", 1, kMaxSize), h = number("height", 1, kMaxSize);
  const auto full = number("fullscreen", 0, 1);
  if (!x || !y || !w || !h || !full) return std::nullopt;
  return WindowState{{*x, *y, *w, *h}, *full == 1};
}

std::string serialize_window_state(const WindowState& s) {
  IniDocument doc;
  doc.set(kSection, "x", std::to_string(s.rect.x));
  doc.set(kSection, "y", std::to_string(s.rect.y));
  doc.set(kSection, "width", std::to_string(s.rect.w));
  doc.set(kSection, "height", std::to_string(s.rect.h));
  doc.set(kSection, "fullscreen", s.fullscreen ? "1" : "0");
  return doc.serialize();
}

std::optional<WindowState> load_window_state(const fs::path& dir) {
  if (dir.empty()) return std::nullopt;
  const std::optional<std::string> text = SaveFolder(dir).read(kWindowStateFile);
  return text ? parse_window_state(*text) : std::nullopt;
}

bool save_window_state(const fs::path& dir, const WindowState& state) {
  if (dir.empty()) return false;
  SaveFolder folder(dir);
  return bool(folder.write(kWindowStateFile, serialize_window_state(state)));
}

WindowRect clamp_to_displays(WindowRect r, const std::vector<WindowRect>& displays, int min_w,
                             int min_h) {
  if (displays.empty()) return r;
  auto overlap = [&r](const WindowRect& d) {
    const long w = std::min(r.x + r.w, d.x + d.w) - std::max(r.x, d.x);
    const long h = std::min(r.y + r.h, d.y + d.h) - std::max(r.y, d.y);
    return w > 0 && h > 0 ? w * h : 0;
  };
  const WindowRect* on = &displays.front();
  // Strictly greater, so a tie keeps the earlier display, and a window overlapping none stays with
  // the first.
  for (const WindowRect& d : displays)
    if (overlap(d) > overlap(*on)) on = &d;
  const WindowRect& d = *on;
  // The inner min keeps the lower bound from passing the upper on a display smaller than the
  // minimum, which std::clamp doesn't allow.
  r.w = std::clamp(r.w, std::min(min_w, d.w), d.w);
  r.h = std::clamp(r.h, std::min(min_h, d.h), d.h);
  // Needs the width already clamped: on a display from 0 to 1920, a window 800 wide at 1800 moves
  // to 1120.
  r.x = std::clamp(r.x, d.x, d.x + d.w - r.w);
  r.y = std::clamp(r.y, d.y, d.y + d.h - r.h);
  return r;
}

}  // namespace pel
