/*
 * Turns an INI text into checked ServiceSettings, and writes the player's part back into such a
 * text. load_settings reads the file and hands its text to parse_settings, which looks each entry
 * up in the key table of its section; the function stored there checks the value and either stores
 * it or refuses it, which adds a warning. The result starts out holding the defaults, so a bad
 * value costs only itself, while a damaged text costs the whole file. with_player_settings goes
 * the other way, and what it writes must stay acceptable to the player table.
 */
#include "game/service_settings.h"

#include <cstdlib>
#include <functional>

#include "runtime/plain_text.h"
#include "runtime/regular_file.h"
#include "runtime/storage/ini.h"

namespace pel {

namespace {

constexpr std::string_view kSection = "services";
constexpr std::string_view kPlayerSection = "player";
constexpr size_t kMaxFileSize = 64 * 1024;

// An empty string is refused whatever `allowed` holds, and callers rely on that. The ranges are
// compared directly, so the locale has no say and a non-ASCII letter fails.
bool only(std::string_view s, std::string_view allowed, size_t max_size) {
  if (s.empty() || s.size() > max_size) return false;
  for (char c : s) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && allowed.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Characters, not bytes: "é" is one of the 24.
bool valid_name(std::string_view s) {
  const std::optional<size_t> chars = utf8_length(s);
  return chars && *chars <= 24 && !has_control(s);
}

// One key: its name, what it accepts (in words, for the warning) and where it goes.
struct Key {
  const char* name;
  const char* accepts;
  // A refusing function must leave its field untouched, because parse_settings then reports that
  // the default stands.
  std::function<bool(ServiceSettings&, std::string_view)> apply;  // false: refused
};

// The caller works out `ok` from the same text, so the field changes only for a value that passed
// its check.
bool set_text(std::string& field, std::string_view v, bool ok) {
  if (ok) field = v;
  return ok;
}

// Built once, on the first call. A row here is all parse_settings needs to accept a new key, and
// `accepts` is the wording the player sees when a value is refused.
const std::vector<Key>& keys() {
  static const std::vector<Key> k = {
      {"player_name", "up to 24 characters of UTF-8, no control characters",
       [](ServiceSettings& s, std::string_view v) {
         return set_text(s.player_name, v, valid_name(v));
       }},
      {"leaderboard_id", "1 to 64 of A-Z a-z 0-9 . _ -",
       [](ServiceSettings& s, std::string_view v) {
         return set_text(s.leaderboard_id, v, only(v, "._-", 64));
       }},
      {"share_host", "a host name",
       [](ServiceSettings& s, std::string_view v) {
         return set_text(s.share_host, v, valid_host(v));
       }},
      {"share_link", "an https address without blanks, quotes, '&' or '#'",
       [](ServiceSettings& s, std::string_view v) {
         return set_text(s.share_link, v, valid_https_address(v));
       }},
      {"store_host", "a host name",
       [](ServiceSettings& s, std::string_view v) {
         return set_text(s.store_host, v, valid_host(v));
       }},
      {"store_app_id", "1 to 100 of A-Z a-z 0-9 . _",
       [](ServiceSettings& s, std::string_view v) {
         return set_text(s.store_app_id, v, only(v, "._", 100));
       }},
      {"ad_interstitial_id", "1 to 100 of A-Z a-z 0-9 . _ - ~ / :",
       [](ServiceSettings& s, std::string_view v) {
         return set_text(s.ad_interstitial_id, v, only(v, "._-~/:", 100));
       }},
      {"ad_app_id", "1 to 100 of A-Z a-z 0-9 . _ - ~ / :",
       [](ServiceSettings& s, std::string_view v) {
         return set_text(s.ad_app_id, v, only(v, "._-~/:", 100));
       }},
      {"network", "auto, on or off",
       [](ServiceSettings& s, std::string_view v) {
         if (v != "auto" && v != "on" && v != "off") return false;
         // Cleared first, so that "auto" leaves no value, which is distinct from the false that
         // "off" stores.
         s.network.reset();
         if (v != "auto") s.network = v == "on";
         return true;
       }},
      {"ads", "on or off",
       [](ServiceSettings& s, std::string_view v) {
         if (v != "on" && v != "off") return false;
         s.ads = v == "on";
         return true;
       }},
      {"ad_interval", "a whole number of seconds from 0 to 3600",
       [](ServiceSettings& s, std::string_view v) {
         // The first test limits the length to four, which keeps atoi in range, but lets letters
         // through; the second drops those. "0090" gives 90, "3600" passes, and "3601" is stopped
         // by the comparison below.
         if (!only(v, "", 4) || v.find_first_not_of("0123456789") != std::string_view::npos)
           return false;
         const int seconds = std::atoi(std::string(v).c_str());
         if (seconds > 3600) return false;
         s.ad_interval = seconds;
         return true;
       }},
  };
  return k;
}

bool set_switch(bool& field, std::string_view v) {
  if (v != "on" && v != "off") return false;
  field = v == "on";
  return true;
}

bool set_volume(int& field, std::string_view v) {
  const std::optional<double> n = parse_number(v, 0, 100);
  // The cast drops a fraction, so 70.5 differs from 70 and is refused; 75 is whole but leaves 5
  // over and is refused too.
  if (!n || *n != double(int(*n)) || int(*n) % 10 != 0) return false;
  field = int(*n);
  return true;
}

const char* switch_text(bool on) {
  return on ? "on" : "off";
}

// These names are repeated in with_player_settings and in value_of of player_settings.cpp; a key
// renamed or added here has to follow there.
const std::vector<Key>& player_keys() {
  static const std::vector<Key> k = {
      {"music_volume", "0 to 100 in steps of 10",
       [](ServiceSettings& s, std::string_view v) { return set_volume(s.player.music_volume, v); }},
      {"effects_volume", "0 to 100 in steps of 10",
       [](ServiceSettings& s, std::string_view v) {
         return set_volume(s.player.effects_volume, v);
       }},
      {"reduced_flashing", "on or off",
       [](ServiceSettings& s, std::string_view v) {
         return set_switch(s.player.reduced_flashing, v);
       }},
      {"reduced_shake", "on or off",
       [](ServiceSettings& s, std::string_view v) {
         return set_switch(s.player.reduced_shake, v);
       }},
      {"fullscreen", "on or off",
       [](ServiceSettings& s, std::string_view v) { return set_switch(s.player.fullscreen, v); }},
  };
  return k;
}

}  // namespace

std::string with_player_settings(std::string_view file_text, const PlayerSettings& p) {
  std::string text(file_text);
  const std::pair<const char*, std::string> values[] = {
      {"music_volume", std::to_string(p.music_volume)},
      {"effects_volume", std::to_string(p.effects_volume)},
      {"reduced_flashing", switch_text(p.reduced_flashing)},
      {"reduced_shake", switch_text(p.reduced_shake)},
      {"fullscreen", switch_text(p.fullscreen)},
  };
  // Each pass edits the text the previous one returned, so all the keys end up in a single result.
  for (const auto& [key, value] : values) text = ini_text_set(text, kPlayerSection, key, value);
  return text;
}

bool valid_host(std::string_view host) {
  std::string_view name = host;
  // The split is at the first colon, so in "a:1:2" the port is "1:2" and its colon gets it
  // refused. A bare "a:" fails as well, since `only` takes no empty text.
  if (size_t colon = host.find(':'); colon != std::string_view::npos) {
    std::string_view port = host.substr(colon + 1);
    if (!only(port, "", 5) || std::atoi(std::string(port).c_str()) > 65535) return false;
    name = host.substr(0, colon);
  }
  // `only` has to come first: it refuses an empty name, as in ":80", before front() and back()
  // read a character.
  if (!only(name, ".-", 253) || name.front() == '.' || name.back() == '.' || name.front() == '-' ||
      name.find("..") != std::string_view::npos)
    return false;
  return true;
}

bool valid_https_address(std::string_view address) {
  constexpr std::string_view kScheme = "https://";
  if (address.size() > 300 || !address.starts_with(kScheme)) return false;
  std::string_view rest = address.substr(kScheme.size());
  const size_t host_end = rest.find_first_of("/?");
  if (!valid_host(rest.substr(0, host_end))) return false;
  return host_end == std::string_view::npos || only(rest.substr(host_end), "-._~/?=%:+", 300);
}

ServiceSettings parse_settings(std::string_view text, std::vector<std::string>* warnings) {
  ServiceSettings s;
  const IniDocument doc = IniDocument::parse(text);
  // Tested before the first entry is applied, so a damaged text never leaves a mix of its own
  // values and defaults.
  if (text.find('\0') != std::string_view::npos || doc.unreadable_lines() > 0) {
    warnings->push_back("the settings file is damaged; every setting takes its default");
    return s;
  }
  for (const std::string& section : doc.section_names()) {
    for (const auto& [key, value] : doc.entries(section)) {
      const Key* known = nullptr;
      // The section picks the table, so a player key such as music_volume under [services] is
      // reported as unknown.
      const std::vector<Key>* table = section == kSection         ? &keys()
                                      : section == kPlayerSection ? &player_keys()
                                                                  : nullptr;
      if (table)
        for (const Key& k : *table)
          if (key == k.name) known = &k;
      if (!known) {
        warnings->push_back("unknown setting [" + printable(section) + "] " + printable(key) +
                            " is ignored");
      } else if (!known->apply(s, value)) {
        // The key matched a table name and is joined as it is; the value is free text from the
        // file and goes through printable.
        warnings->push_back("setting " + key + " = " + printable(value) + " is refused (it takes " +
                            known->accepts + "); the default stands");
      }
    }
  }
  return s;
}

std::filesystem::path settings_path() {
  namespace fs = std::filesystem;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative or empty XDG_CONFIG_HOME is passed over and HOME is tried next.
  if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "pelmaxo" / "settings.ini";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".config" / "pelmaxo" / "settings.ini";
  // With neither variable usable the file is looked for in the working directory.
  return fs::path("pelmaxo-settings.ini");
}

ServiceSettings load_settings(const std::filesystem::path& path,
                              std::vector<std::string>* warnings) {
  // Only a regular file, opened without blocking and read up to the bound: a FIFO, a device
  // or a folder in its place would otherwise hold the start or fill memory.
  const RegularFile file = read_regular_file(path.string(), kMaxFileSize);
  if (file.status == RegularFile::Status::kMissing) return {};
  // A file that is there but was not read gets a warning, so the player learns why the settings in
  // it have no effect.
  if (file.status != RegularFile::Status::kRead) {
    warnings->push_back("the settings file " + printable(path.string(), 200) + " " +
                        describe_failure(file, kMaxFileSize) + "; every setting takes its default");
    return {};
  }
  return parse_settings(file.text, warnings);
}

}  // namespace pel
