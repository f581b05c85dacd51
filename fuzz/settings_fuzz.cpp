// Feeds arbitrary bytes to the services' settings reader, as text and as a file on disk.
// Besides crashes, it checks that every setting it gives is one the game can use (hosts and
// addresses that pass their own checks, a name of at most 24 characters of UTF-8 without
// control characters), that a damaged text gives the defaults with one warning, that every
// warning is one short printable line, and that the file reads as its text does.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/service_settings.h"
#include "runtime/plain_text.h"
#include "runtime/storage/ini.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok) {
  if (!ok) std::abort();
}

// The run's own settings file (in memory where /dev/shm is), removed when the run ends.
struct SettingsFile {
  SettingsFile() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    path = base / ("pelmaxo-settings-fuzz-" + std::to_string(::getpid()) + ".ini");
  }
  ~SettingsFile() {
    std::error_code ec;
    fs::remove(path, ec);
  }
  fs::path path;
};

bool plain_id(const std::string& s, std::string_view extra, size_t max) {
  if (s.empty() || s.size() > max) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && extra.find(c) == std::string_view::npos)
      return false;
  return true;
}

bool same(const pel::ServiceSettings& a, const pel::ServiceSettings& b) {
  return a.player_name == b.player_name && a.leaderboard_id == b.leaderboard_id &&
         a.share_host == b.share_host && a.share_link == b.share_link &&
         a.store_host == b.store_host && a.store_app_id == b.store_app_id &&
         a.ad_interstitial_id == b.ad_interstitial_id && a.ad_app_id == b.ad_app_id &&
         a.network == b.network && a.ads == b.ads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const SettingsFile file;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> warnings;
  const pel::ServiceSettings s = pel::parse_settings(text, &warnings);

  // Whatever was read is usable as it stands.
  check(pel::valid_host(s.share_host) && pel::valid_host(s.store_host));
  check(pel::valid_https_address(s.share_link));
  const std::optional<size_t> name_chars = pel::utf8_length(s.player_name);
  check(name_chars && *name_chars <= 24 && !pel::has_control(s.player_name));
  check(plain_id(s.leaderboard_id, "._-", 64) && plain_id(s.store_app_id, "._", 100));
  check(plain_id(s.ad_interstitial_id, "._-~/:", 100) && plain_id(s.ad_app_id, "._-~/:", 100));

  // Warnings go to a terminal: one line each, printable, short whatever the file held.
  for (const std::string& w : warnings) {
    check(!w.empty() && w.size() <= 600);
    check(pel::utf8_length(w).has_value() && !pel::has_control(w));
  }

  // A damaged text is all defaults and one warning.
  if (text.find('\0') != std::string_view::npos ||
      pel::IniDocument::parse(text).unreadable_lines() > 0) {
    check(warnings.size() == 1 && same(s, pel::ServiceSettings()));
  }

  // The same bytes as the settings file read the same.
  std::ofstream(file.path, std::ios::binary | std::ios::trunc)
      .write(text.data(), std::streamsize(text.size()));
  std::vector<std::string> file_warnings;
  const pel::ServiceSettings from_file = pel::load_settings(file.path, &file_warnings);
  check(same(from_file, s) && file_warnings == warnings);
  return 0;
}
