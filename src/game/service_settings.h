// The services' settings: one INI file, $XDG_CONFIG_HOME/pelmaxo/settings.ini (else
// ~/.config/pelmaxo/settings.ini), section [services]. Every key has a built-in default and
// every value is checked; a value that fails keeps its default, with a warning.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

// The player's own choices, section [player], changed on the settings screen. The volumes are
// 0 to 100 in steps of 10; the sound toggle's mute still silences everything.
struct PlayerSettings {
  int music_volume = 100;
  int effects_volume = 100;
  bool reduced_flashing = false;  // the death and stage flashes at a quarter of their alpha
  bool reduced_shake = false;     // the death shake at a quarter of its reach
  bool fullscreen = false;
  bool operator==(const PlayerSettings&) const = default;
};

struct ServiceSettings {
  std::string player_name;  // empty: the login name
  std::string leaderboard_id = "pelmaxo_best_runs";
  std::string share_host = "twitter.com";
  std::string share_link = "https://play.google.com/store/apps/details?id=com.pelmaxo.game";
  std::string store_host = "play.google.com";
  std::string store_app_id = "com.pelmaxo.game";
  std::string ad_interstitial_id = "pelmaxo-house-interstitial";
  std::string ad_app_id = "pelmaxo-house";
  std::optional<bool> network;  // none ("auto"): ask the system
  bool ads = true;              // false: no interstitial is ever loaded
  // Seconds of play before the house interstitial is ready again (and before the first);
  // 0: ready whenever one is loaded.
  int ad_interval = 180;
  PlayerSettings player;
};

// The settings in `text`; each problem found is one line in *warnings. A damaged text (a NUL
// byte, or a line that is no comment, section or key) gives the defaults and one warning.
ServiceSettings parse_settings(std::string_view text, std::vector<std::string>* warnings);

// The settings file's place.
std::filesystem::path settings_path();
// Reads the file; a missing one gives the defaults without a warning.
ServiceSettings load_settings(const std::filesystem::path& path,
                              std::vector<std::string>* warnings);

// `file_text` (a settings file's text, possibly empty) with the [player] section's keys set
// to `player`; every other line, comments and the [services] section included, stays as it is.
std::string with_player_settings(std::string_view file_text, const PlayerSettings& player);

// What a host may be: letters, digits, '-' and '.' in labels, an optional ":port".
bool valid_host(std::string_view host);
// An https address whose characters keep it one address when it ends a query: no blanks,
// quotes, '&', '#' or control characters.
bool valid_https_address(std::string_view address);

}  // namespace pel
