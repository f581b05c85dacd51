// The online services and the device, behind interfaces. The desktop build and the headless
// runner both use the desktop implementations (player_services.h, house_ads.h,
// desktop_device.h); tests may put their own in their place.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/service_settings.h"

namespace pel {

// Leaderboard and sign-in.
class GameServices {
 public:
  virtual ~GameServices() = default;
  virtual bool signed_in() const = 0;
  virtual void sign_in() = 0;
  // True when the leaderboards can be shown now.
  virtual bool available() const = 0;
  // Fire and forget.
  virtual void post_score(int score) = 0;
  virtual void show_leaderboard() = 0;
  // Runs what background work has finished; called between frames on the game thread.
  virtual void deliver() {}
};

// The id that marks the ad service's notices, and their types.
constexpr long kAdNoticeId = 9817;
constexpr const char* kAdLoadNotice = "interstitial_load";
constexpr const char* kAdClosedNotice = "interstitial_closed";

// Interstitial advertisements. Load and close notices arrive between frames as runtime
// notices: {"id": 9817, "type": "interstitial_load", "loaded": 1 or 0} and
// {"id": 9817, "type": "interstitial_closed"}.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void start(const std::string& interstitial_id, const std::string& app_id) = 0;
  virtual void load_interstitial() = 0;
  // "Ready" while an interstitial is loaded and can be shown.
  virtual std::string interstitial_status() const = 0;
  virtual void show_interstitial() = 0;
};

// What the game asks of the device.
class Device {
 public:
  virtual ~Device() = default;
  virtual bool network_connected() const = 0;
  virtual void open_url(const std::string& url) = 0;
  // A blocking message stops the game until the player dismisses it; a non-blocking one fades
  // by itself while the game goes on.
  virtual void message(const std::string& text, bool blocking) = 0;
  // The screen the display fitting measures, in device pixels: the game window on a desktop.
  virtual void display_size(int* w, int* h) const = 0;
  // The answer to a yes/no question given in advance (headless runs); none when the player
  // answers the game's own question on screen.
  virtual std::optional<bool> preset_answer() const = 0;
  // The window fills the screen or not; a device without a window only records the choice.
  virtual void set_fullscreen(bool /*on*/) {}
  // Whether the game may end itself: a page cannot close its tab.
  virtual bool can_close() const { return true; }
};

// How a session's services behave: the settings file and what the command line says.
struct ServiceOptions {
  ServiceSettings settings;
  // The network check's fixed answer (--network, or the settings); none: ask the system.
  std::optional<bool> network = true;
  bool ads_ready = true;       // false: every ad load fails (--ads none, or ads off)
  std::optional<bool> answer;  // --answer yes|no; none: the player answers
  bool can_close = true;       // false: the quit question's yes goes home (the page)
  int display_w = 720;         // --device WxH, or the window's size
  int display_h = 1280;
  // Background answers (the leaderboard file, ad loads) land on the frame after they were
  // asked for, whatever the disk's speed, so a seed and an input replay exactly. The window
  // takes them whenever they are ready instead.
  bool scripted = true;
  // The file the player's settings are written to; empty: settings.ini in the save folder.
  std::string settings_file;
  // Puts the window in or out of fullscreen; unset without a window.
  std::function<void(bool)> fullscreen;
  // Program that opens addresses; empty: none is started (the trace still shows them).
  std::string opener;
  // Seconds since the epoch for the runs' dates; the system clock when unset.
  std::function<int64_t()> clock;
};

}  // namespace pel
