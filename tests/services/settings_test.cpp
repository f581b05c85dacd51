// The settings file: defaults, checked values, a damaged file, and the addresses built from it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "game/service_settings.h"
#include "services/addresses.h"

namespace pel {
namespace {

// Feeds INI text to `parse_settings` and paths to `load_settings`, then checks the two things that
// come out, the settings and the list of warnings. Trouble is graded: a refused value or an
// unknown key costs only itself, a damaged text or an unreadable kind of file costs every setting,
// and a missing file gives the defaults without a word. The later tests build the share and rate
// addresses from such settings, and write the player's section back with `with_player_settings`,
// whose output must parse to the same values. Tests that touch the file system or the environment
// tidy up after themselves.
TEST(Settings, EveryKeyIsReadFromItsSection) {
  std::vector<std::string> warnings;
  ServiceSettings s = parse_settings(
      "; mine\n[services]\nplayer_name = Ada L\nleaderboard_id = weekly.1\n"
      "share_host = x.com\nshare_link = https://pel.ma/x?r=1\nstore_host = store.example:8443\n"
      "store_app_id = org.example.pel\nad_interstitial_id = ca-app-pub-1/2\n"
      "ad_app_id = ca-app-pub-1~3\nnetwork = off\nads = off\nad_interval = 3600\n",
      &warnings);
  // `front()` is evaluated only if the check fails, when the list has an entry, so an empty list
  // is no problem here.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(s.player_name, "Ada L");
  EXPECT_EQ(s.leaderboard_id, "weekly.1");
  EXPECT_EQ(s.share_host, "x.com");
  EXPECT_EQ(s.share_link, "https://pel.ma/x?r=1");
  EXPECT_EQ(s.store_host, "store.example:8443");
  EXPECT_EQ(s.store_app_id, "org.example.pel");
  EXPECT_EQ(s.ad_interstitial_id, "ca-app-pub-1/2");
  EXPECT_EQ(s.ad_app_id, "ca-app-pub-1~3");
  // `network` is an optional with three states: `off` gives false, and `auto`, checked below,
  // leaves it empty.
  EXPECT_EQ(s.network, false);
  EXPECT_FALSE(s.ads);
  // 3600 is the largest interval taken and 0, below, the smallest; the next test has 3601 and -1
  // refused.
  EXPECT_EQ(s.ad_interval, 3600);
  EXPECT_FALSE(parse_settings("[services]\nnetwork = auto\n", &warnings).network.has_value());
  EXPECT_EQ(parse_settings("[services]\nad_interval = 0\n", &warnings).ad_interval, 0);
  EXPECT_EQ(ServiceSettings().ad_interval, 180);
}

// Values that would change what address opens, or are out of range, keep the default.
TEST(Settings, ARefusedValueKeepsItsDefaultWithOneWarning) {
  // Comparing with a default-built object keeps most rows valid if a default changes; the
  // `ad_interval` rows name 180 outright.
  const ServiceSettings d;
  struct Case {
    const char* line;
    std::function<bool(const ServiceSettings&)> kept_default;
  };
  auto host = [&](const ServiceSettings& s) { return s.share_host == d.share_host; };
  auto link = [&](const ServiceSettings& s) { return s.share_link == d.share_link; };
  auto store = [&](const ServiceSettings& s) { return s.store_host == d.store_host; };
  auto app = [&](const ServiceSettings& s) { return s.store_app_id == d.store_app_id; };
  // Each row breaks one rule. Port 99999 is above 65535, the digit name has 25 characters where 24
  // are allowed, `caf\xc3` ends in the middle of a UTF-8 character, and `\xc2\x9b` is a control
  // character made of two bytes. The literal is split before `2J` because a hex escape would
  // otherwise take in the 2 as another digit.
  const Case cases[] = {
      {"share_host = evil.example/path?", host},
      {"share_host = user@evil.example", host},
      {"share_host = a b", host},
      {"share_host = .example", host},
      {"share_host = example.org:99999", host},
      {"share_link = http://plain.example/x", link},
      {"share_link = javascript:alert(1)", link},
      {"share_link = https://x.example/a b", link},
      {"share_link = https://x.example/?a=1&text=spam", link},
      {"share_link = https://x.example/#top", link},
      {"share_link = https://x.example/\"quoted\"", link},
      {"store_host = file:", store},
      {"store_app_id = com.x&id=other", app},
      {"store_app_id = ../../etc", app},
      {"leaderboard_id = runs'; --",
       [&](const ServiceSettings& s) { return s.leaderboard_id == d.leaderboard_id; }},
      {"player_name = a\tb", [](const ServiceSettings& s) { return s.player_name.empty(); }},
      {"player_name = 0123456789012345678901234",
       [](const ServiceSettings& s) { return s.player_name.empty(); }},
      {"player_name = \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",  // 25 characters
       [](const ServiceSettings& s) { return s.player_name.empty(); }},
      {"player_name = caf\xc3", [](const ServiceSettings& s) { return s.player_name.empty(); }},
      {"player_name = a\xc2\x9b"
       "2J",
       [](const ServiceSettings& s) { return s.player_name.empty(); }},
      {"network = maybe", [](const ServiceSettings& s) { return !s.network.has_value(); }},
      {"ads = yes", [](const ServiceSettings& s) { return s.ads; }},
      {"ad_interval = 3601", [](const ServiceSettings& s) { return s.ad_interval == 180; }},
      {"ad_interval = -1", [](const ServiceSettings& s) { return s.ad_interval == 180; }},
      {"ad_interval = 1.5", [](const ServiceSettings& s) { return s.ad_interval == 180; }},
      {"ad_interval = 60s", [](const ServiceSettings& s) { return s.ad_interval == 180; }},
      {"ad_interval = 00060", [](const ServiceSettings& s) { return s.ad_interval == 180; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> warnings;
    // The good key comes after the bad line, so it is read only if parsing goes on past the
    // refusal.
    ServiceSettings s =
        parse_settings(std::string("[services]\n") + c.line + "\nad_app_id = kept\n", &warnings);
    EXPECT_TRUE(c.kept_default(s));
    // For rows such as `ads = yes` this count is the real proof: `ads` is true by default, so the
    // value alone cannot tell a refusal from an accepted yes.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("refused"), std::string::npos) << warnings[0];
    EXPECT_EQ(s.ad_app_id, "kept");  // the other keys still count
  }
}

TEST(Settings, ADamagedFileGivesTheDefaultsAndOneWarning) {
  // One text has a line that is neither section, key nor comment, the other a zero byte. That byte
  // is appended as a char because a `std::string` built from a plain literal would end at it.
  for (std::string text : {std::string("[services]\nshare_host = x.com\nthis line means nothing\n"),
                           std::string("[services]\nshare_host = x.com\n") + '\0' + "\n"}) {
    std::vector<std::string> warnings;
    ServiceSettings s = parse_settings(text, &warnings);
    // `x.com` is a good value and stands before the damage, yet it is dropped too: a damaged text
    // is refused as a whole, not up to the bad line.
    EXPECT_EQ(s.share_host, ServiceSettings().share_host);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("damaged"), std::string::npos);
  }
  std::vector<std::string> warnings;
  // A misspelt key is not damage. It gets its own warning, and `ads = off` after it is still
  // taken.
  ServiceSettings s = parse_settings("[services]\nshare_hots = x.com\nads = off\n", &warnings);
  EXPECT_FALSE(s.ads);  // the rest still counts
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("unknown setting [services] share_hots"), std::string::npos);
}

// 24 characters, however many bytes each takes.
TEST(Settings, ThePlayerNameIsCountedInCharacters) {
  // Twenty two-byte letters make 40 bytes, then come a three-byte sign, a four-byte one, a space
  // and an `a`: 24 characters, exactly the limit. A limit counted in bytes would refuse this name.
  std::string name;
  for (int i = 0; i < 20; ++i) name += "\xc3\xa9";
  name += "\xe2\x9c\x93\xf0\x9f\x8e\xae a";  // 24 characters in 49 bytes
  std::vector<std::string> warnings;
  ServiceSettings s = parse_settings("[services]\nplayer_name = " + name + "\n", &warnings);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(s.player_name, name);
}

// A warning echoes what the file holds: never a byte that drives the terminal, never more
// than the start of a long value.
TEST(Settings, WarningsEchoOnlyAShortPlainPrefix) {
  const std::string flood(5000, 'a');
  // Left is the raw line, right the text the warning must contain. Control bytes come out as
  // visible escapes, such as `\x0d` for a carriage return, which could otherwise move the cursor
  // back and let the rest overwrite the message. The 5000-letter name is cut to 40 letters and
  // three dots. The last row shows that an unknown key's name is treated like a value.
  const std::pair<std::string, std::string> cases[] = {
      {"share_host = \x1b]8;;http://evil\x1b\\x", "share_host = \\x1b]8;;http://evil\\x1b\\x is"},
      {"share_host = ok\rsetting ads = on is fine",
       "share_host = ok\\x0dsetting ads = on is fine is"},
      {"player_name = \x1b[2J\x1b[H", "player_name = \\x1b[2J\\x1b[H is"},
      {"player_name = " + flood, "player_name = " + std::string(40, 'a') + "... is"},
      {"sh\x1b[1mare = x", "unknown setting [services] sh\\x1b[1mare is"},
  };
  for (const auto& [line, says] : cases) {
    SCOPED_TRACE(says);
    std::vector<std::string> warnings;
    parse_settings("[services]\n" + line + "\n", &warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(says), std::string::npos) << warnings[0];
    EXPECT_LT(warnings[0].size(), 200u);
    // `unsigned char` matters: where plain char is signed, bytes from 0x80 up would be negative
    // and fail the comparison with 0x20.
    for (unsigned char c : warnings[0]) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << warnings[0];
  }
}

// What is not a regular file is left unread, whatever it would do to a reader: a folder, a
// FIFO that no one writes (it would hold the start), a file past the bound.
TEST(Settings, WhatIsNoRegularFileGivesTheDefaultsWithOneWarning) {
  // An array rather than a pointer to a literal, because `mkdtemp` writes the final name over the
  // X's.
  char dir[] = "/tmp/pel-settings-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::filesystem::path d = dir;
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
  // The file opens with a valid `ads = off` and is then padded by a 70000-character comment, past
  // the 65536 bytes of 64 KB. `ads` staying true below therefore shows that not even the start of
  // the file was used.
  std::ofstream(d / "long.ini") << "[services]\nads = off\n" << std::string(70000, ';') << "\n";
  std::filesystem::create_directory(d / "folder");
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {d / "folder", "is a folder"},
      {d / "fifo", "is not a regular file (a pipe, a socket or a device)"},
      {d / "long.ini", "is longer than 64 KB"},
  };
  for (const auto& [path, says] : cases) {
    std::vector<std::string> warnings;
    ServiceSettings s = load_settings(path, &warnings);
    EXPECT_TRUE(s.ads);
    ASSERT_EQ(warnings.size(), 1u) << path;
    // The whole sentence is compared, so a change of wording in the loader has to be made here as
    // well.
    EXPECT_EQ(warnings[0], "the settings file " + path.string() + " " + says +
                               "; every setting takes its default");
  }
  std::filesystem::remove_all(d);
}

// A player who never wrote a settings file is the normal case, so unlike the folder, pipe and long
// file above it brings no warning.
TEST(Settings, AMissingFileGivesTheDefaultsQuietly) {
  std::vector<std::string> warnings;
  ServiceSettings s = load_settings("/nonexistent/pelmaxo/settings.ini", &warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(s.store_host, "play.google.com");
}

TEST(Settings, TheFileLivesInTheXdgConfigFolder) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, since the calls to `setenv` below may invalidate the pointer from `getenv`.
  // Afterwards `old` is only tested for null, which tells a variable that was unset from one that
  // was set but empty.
  const std::string kept = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(settings_path(), "/tmp/cfg/pelmaxo/settings.ini");
  ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
  // The XDG rules accept absolute paths only, so a relative value counts as unset and the path
  // falls back to `.config`. Only the ending is compared because the front depends on the user's
  // home.
  EXPECT_TRUE(settings_path().string().ends_with("/.config/pelmaxo/settings.ini"));
  if (old)
    ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(Addresses, ShareAndRateAreBuiltFromTheSettings) {
  ServiceSettings s;
  s.share_host = "twitter.com";
  s.share_link = "https://pel.ma/x";
  s.store_host = "play.google.com";
  s.store_app_id = "com.pelmaxo.game";
  // The link goes into the query as it stands, with its colon and slashes unescaped. That is why
  // the settings refuse `&` and `#` in `share_link`: either would end the `text` value early. A
  // score of 0 is written out like any other.
  EXPECT_EQ(share_address(s, 0),
            "https://twitter.com/intent/tweet?text=My+Pelmaxo+score+is+0+https://pel.ma/x");
  EXPECT_EQ(share_address(s, 12),
            "https://twitter.com/intent/tweet?text=My+Pelmaxo+score+is+12+https://pel.ma/x");
  EXPECT_EQ(rate_address(s), "https://play.google.com/store/apps/details?id=com.pelmaxo.game");
  // The defaults make addresses the opener accepts.
  EXPECT_TRUE(valid_https_address(share_address(ServiceSettings(), 3)));
  EXPECT_TRUE(valid_https_address(rate_address(ServiceSettings())));
}

TEST(PlayerSettings, EveryKeyIsReadAndARefusedOneKeepsItsDefault) {
  std::vector<std::string> warnings;
  const PlayerSettings p = parse_settings(
                               "[player]\nmusic_volume = 40\neffects_volume = 0\n"
                               "reduced_flashing = on\nreduced_shake = on\nfullscreen = on\n",
                               &warnings)
                               .player;
  EXPECT_TRUE(warnings.empty());
  // The fields are, in order, music volume, effects volume, reduced flashing, reduced shake and
  // fullscreen.
  EXPECT_EQ(p, (PlayerSettings{40, 0, true, true, true}));
  struct Case {
    const char* line;
    const char* key;
  };
  // 55 lies between 0 and 100 and is still refused; the volumes accepted in these tests are all
  // multiples of ten. Switches take `on` or `off` in lower case, so `yes`, `1` and `ON` fail, and
  // an empty value is refused rather than read as 0.
  const Case refused[] = {
      {"music_volume = 55", "music_volume"},
      {"music_volume = 110", "music_volume"},
      {"music_volume = -10", "music_volume"},
      {"effects_volume = 50.5", "effects_volume"},
      {"effects_volume = loud", "effects_volume"},
      {"effects_volume =", "effects_volume"},
      {"reduced_flashing = yes", "reduced_flashing"},
      {"reduced_shake = 1", "reduced_shake"},
      {"fullscreen = ON", "fullscreen"},
  };
  for (const Case& c : refused) {
    warnings.clear();
    const PlayerSettings got =
        parse_settings(std::string("[player]\n") + c.line + "\n", &warnings).player;
    // Compares the whole struct, so a refused value may not disturb any other field either.
    EXPECT_EQ(got, PlayerSettings{}) << c.line;
    ASSERT_EQ(warnings.size(), 1u) << c.line;
    EXPECT_NE(warnings[0].find(c.key), std::string::npos) << warnings[0];
  }
  // A [player] key under [services], and an unknown [player] key, are warned about.
  warnings.clear();
  // A key is known only within its own section: `music_volume` is valid under [player] but unknown
  // under [services]. The warnings follow the order of the lines.
  parse_settings("[services]\nmusic_volume = 10\n[player]\nvolume = 10\n", &warnings);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("[services] music_volume"), std::string::npos);
  EXPECT_NE(warnings[1].find("[player] volume"), std::string::npos);
}

// Writing the player's section keeps every other byte of the file, and reads back as written.
TEST(PlayerSettings, WritingKeepsTheRestOfTheFileAsItWas) {
  const PlayerSettings p{30, 70, true, false, true};
  // Carriage returns and comments are here on purpose, to show that text outside the player's
  // section is copied byte for byte, not parsed and printed anew.
  const std::string services = "; mine\r\n[services]\r\nplayer_name = Ada\r\n# keep\r\n";
  struct Case {
    std::string before, after;
  };
  const std::string all =
      "music_volume = 30\neffects_volume = 70\nreduced_flashing = on\nreduced_shake = off\n"
      "fullscreen = on\n";
  // Without a [player] section, one is appended after a blank line, or starts the file if that is
  // empty. With one, known keys are rewritten where they stand and missing keys follow the last
  // key, ahead of the blank line that ends the section. Rewritten lines keep their `\r\n` while
  // added ones end in `\n`. In the last row the text ended without a line break, and so does the
  // result.
  const Case cases[] = {
      {"", "[player]\n" + all},
      {services, services + "\n[player]\n" + all},
      // In place, its comments and line ends kept; a missing key after the section's last key.
      {"[player]\r\n; loud\r\nmusic_volume = 100\r\nfullscreen = off\r\n\r\n[services]\r\n"
       "ads = off",
       "[player]\r\n; loud\r\nmusic_volume = 30\r\nfullscreen = on\r\neffects_volume = 70\n"
       "reduced_flashing = on\nreduced_shake = off\n\r\n[services]\r\nads = off"},
      // The last line without its line break.
      {"[player]\nmusic_volume = 0",
       "[player]\nmusic_volume = 30\neffects_volume = 70\n"
       "reduced_flashing = on\nreduced_shake = off\nfullscreen = on"},
  };
  for (const Case& c : cases) {
    const std::string out = with_player_settings(c.before, p);
    EXPECT_EQ(out, c.after) << c.before;
    std::vector<std::string> warnings;
    // The round trip also covers files with mixed line ends, as in the third row, which must parse
    // without a warning.
    EXPECT_EQ(parse_settings(out, &warnings).player, p);
    EXPECT_TRUE(warnings.empty()) << c.before;
  }
}

}  // namespace
}  // namespace pel
