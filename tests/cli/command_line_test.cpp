// The command line: what each flag stores, and every way a run is refused with one line.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "cli/help.h"

namespace pel {
namespace {

// Splits on whitespace, so no single argument in these tests can hold a space. Reading with >>
// never yields an empty word, which is why '' stands in for one: "--room ''" becomes two
// arguments, the second empty, while "--room" alone is one argument with its value missing. The
// parser has a different message for each.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w == "''" ? "" : w);
  return out;
}

using Outcome = ParsedCommandLine::Outcome;

TEST(CommandLine, GoodLinesStoreTheirValues) {
  // Frame 40 of --screenshot is also the --frames count, the highest frame the parser takes.
  auto p = parse_command_line(
      words("--headless --frames 40 --room game_playHD1 --save-dir /tmp/s --seed 9 --hd 0 --bot "
            "--input in.txt --trace - --watch player_left --watch player_right "
            "--screenshot 40:a.png --screenshot 1:b.png --device 1080x2400 --network off "
            "--ads none --answer no --audio mix.wav --settings /nonexistent/settings.ini"));
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.message;
  const CommandLine& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 40);
  EXPECT_EQ(o.session.room, "game_playHD1");
  EXPECT_EQ(o.session.save_dir, "/tmp/s");
  EXPECT_EQ(o.session.seed, 9u);
  EXPECT_EQ(o.session.hd, 0);
  EXPECT_TRUE(o.session.bot);
  EXPECT_EQ(o.input_path, "in.txt");
  EXPECT_EQ(o.session.trace_path, "-");
  EXPECT_EQ(o.session.watch, (std::vector<std::string>{"player_left", "player_right"}));
  ASSERT_EQ(o.screenshots.size(), 2u);
  // Screenshots stay in the order they were given, not sorted by frame: 40 comes before 1.
  EXPECT_EQ(o.screenshots[0].frame, 40);
  EXPECT_EQ(o.screenshots[0].file, "a.png");
  EXPECT_EQ(o.screenshots[1].frame, 1);
  EXPECT_EQ(o.session.services.display_w, 1080);
  EXPECT_EQ(o.session.services.display_h, 2400);
  // The answer is an optional, and an empty one does not equal false, so this also proves that
  // --answer was stored.
  EXPECT_EQ(o.session.services.answer, false);
  EXPECT_EQ(o.audio_path, "mix.wav");
  EXPECT_EQ(o.settings_path, "/nonexistent/settings.ini");
  // The command line wins over the settings (here all defaults: the file is missing).
  CommandLine applied = o;
  std::vector<std::string> warnings;
  // Until this call --network and --ads are only kept as text in the options; here they become the
  // service values checked below. It changes its argument, hence the copy.
  apply_service_settings(applied, &warnings);
  EXPECT_EQ(applied.session.services.network, false);
  EXPECT_FALSE(applied.session.services.ads_ready);
  EXPECT_TRUE(applied.session.services.scripted);
  EXPECT_TRUE(applied.session.services.opener.empty()) << "a headless run opens nothing";

  // A line of its own, since --window, --fullscreen and --stats are refused together with
  // --headless.
  auto w = parse_command_line(words("--window 360x640 --fullscreen --stats --room home --dev"));
  ASSERT_EQ(w.outcome, Outcome::kRun) << w.message;
  EXPECT_FALSE(w.options.headless);
  EXPECT_EQ(w.options.window_w, 360);
  EXPECT_EQ(w.options.window_h, 640);
  EXPECT_TRUE(w.options.fullscreen);
  EXPECT_TRUE(w.options.stats);
  EXPECT_TRUE(w.options.session.dev);

  // Defaults: the display's size, the game's own services, the player answering.
  auto d = parse_command_line({});
  ASSERT_EQ(d.outcome, Outcome::kRun);
  EXPECT_EQ(d.options.session.hd, 1);
  EXPECT_FALSE(d.options.session.dev) << "a player's keyboard has no developer keys";
  EXPECT_TRUE(d.options.network.empty()) << "the settings or the system answer";
  EXPECT_TRUE(d.options.ads.empty());
  EXPECT_FALSE(d.options.session.services.answer.has_value());
  EXPECT_TRUE(d.options.session.save_dir.empty());
}

TEST(CommandLine, HelpPrintsTheUsageAndVersionTheVersion) {
  // The last line would be refused without --help, because --headless needs --frames. Asking for
  // help wins over that check.
  for (const char* line : {"--help", "-h", "--headless --help"}) {
    auto p = parse_command_line(words(line));
    EXPECT_EQ(p.outcome, Outcome::kHelp) << line;
    // rfind with position 0 can only match at the very start, so this means "starts with".
    EXPECT_EQ(p.message.rfind("usage: pelmaxo", 0), 0u) << line;
  }
  auto v = parse_command_line(words("--window 1x1 --version"));
  EXPECT_EQ(v.outcome, Outcome::kHelp);
  // The version macro must be a string literal, as it is joined to its neighbours at compile time.
  EXPECT_EQ(v.message, "pelmaxo " PELMAXO_VERSION "\n");
}

// PELMAXO_SOURCE must be set to the source folder before the tests run, since a string cannot be
// built from the null getenv gives otherwise. A file that cannot be opened reads as empty text,
// which the calling test catches with its own emptiness checks.
std::string slurp(const std::string& relative) {
  std::ifstream in(std::string(std::getenv("PELMAXO_SOURCE")) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The part of the README under a heading, up to the next heading of its level or above.
std::string readme_section(const std::string& heading) {
  const std::string readme = slurp("README.md");
  const size_t from = readme.find("\n" + heading + "\n");
  if (from == std::string::npos) return "";
  // The search starts at the heading's last character, past the newline and "## " that open this
  // section, so it cannot find itself. A "### " line does not match and stays inside. In the last
  // section find gives npos, the count becomes huge and substr stops at the end of the text.
  return readme.substr(from, readme.find("\n## ", from + heading.size()) - from);
}

// The man page's text as it reads ("\-" is a minus there).
std::string man_page() {
  std::string page = slurp("data/pelmaxo.6.in"), plain;
  // Drops only a backslash that stands right before a minus, so "\-\-room" reads "--room". Other
  // escapes stay as they are.
  for (size_t i = 0; i < page.size(); ++i)
    if (!(page[i] == '\\' && i + 1 < page.size() && page[i + 1] == '-')) plain += page[i];
  return plain;
}

// Whether `text` holds `flag` as a whole word, after `before` when that is given.
bool names(const std::string& text, const std::string& flag, const std::string& before = "") {
  // A hit that runs on into a longer word is passed over and the search resumes one character
  // later: for --room in "--rooms --room" the first hit ends at an "s", the second at the end of
  // the text. Only the right side is checked; `before` is what pins the left.
  for (size_t at = text.find(before + flag); at != std::string::npos;
       at = text.find(before + flag, at + 1)) {
    const size_t end = at + before.size() + flag.size();
    // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // so the cast is needed.
    if (end == text.size() || !(std::isalnum((unsigned char)text[end]) || text[end] == '-'))
      return true;
  }
  return false;
}

TEST(CommandLine, HelpManPageAndReadmeNameTheSameFlagsAndKeys) {
  const std::string help = help_text(), man = man_page();
  const std::string command_line = readme_section("## Command line");
  const std::string controls = readme_section("## Controls");
  ASSERT_FALSE(command_line.empty());
  ASSERT_FALSE(controls.empty());
  ASSERT_FALSE(man.empty());
  std::vector<std::string> flags = flag_names();
  // These two must be in the list as well, or their own help lines would fail the reverse check
  // below.
  for (const char* extra : {"--help", "--version"}) flags.push_back(extra);
  for (const std::string& flag : flags) {
    // The newline and two spaces demand a line of the flag's own; a mention inside another flag's
    // description does not count.
    EXPECT_TRUE(names(help, flag, "\n  ")) << flag << " has no help line";
    EXPECT_TRUE(names(man, flag)) << flag << " is not in the man page";
    if (flag != "--help" && flag != "--version") {
      EXPECT_TRUE(names(command_line, flag)) << flag << " not in the README";
    }
  }
  // Every help line names a flag the parser takes.
  std::istringstream lines(help.substr(help.find("flags:")));
  // Stops at the first blank line, so text after the flag list is not taken for flags.
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    if (line.rfind("  --", 0) != 0) continue;
    // The name ends at the first space or comma: in "  --room NAME" that is position 8, and 8 - 2
    // leaves the six characters of "--room".
    const std::string flag = line.substr(2, line.find_first_of(" ,", 2) - 2);
    EXPECT_TRUE(std::find(flags.begin(), flags.end(), flag) != flags.end()) << line;
  }
  // The keys of the README's Controls table: single letters and named keys in its first column.
  const std::regex key(R"(\b([A-Z]|F[0-9]+|Backspace|Escape|Enter|Space|wheel|right button)\b)");
  std::istringstream rows(controls);
  int keys = 0;
  for (std::string row; std::getline(rows, row);) {
    if (row.rfind("| ", 0) != 0 || row.rfind("| Input", 0) == 0) continue;
    // Takes the first cell without its borders: in "| F5 | save |" the next " |" is at 4, which
    // leaves "F5". The regex iterator points into this string, so it has to be a named variable
    // that outlives the loop.
    const std::string input = row.substr(2, row.find(" |", 2) - 2);
    for (std::sregex_iterator k(input.begin(), input.end(), key), end; k != end; ++k, ++keys) {
      // Word boundaries keep a single letter from being found inside a word: "S" is not satisfied
      // by "Space".
      const std::regex whole("\\b" + k->str() + "\\b");
      EXPECT_TRUE(std::regex_search(help, whole)) << k->str() << " (" << input << ") not in --help";
      EXPECT_TRUE(std::regex_search(man, whole))
          << k->str() << " (" << input << ") not in the man page";
    }
  }
  // Guards against a table whose layout no longer matches: with no rows recognised, the loop above
  // would pass without checking anything.
  EXPECT_GT(keys, 15);
}

TEST(CommandLine, BadLinesAreRefusedWithOneLineSayingWhy) {
  struct Case {
    const char* line;  // '' stands for an empty argument
    const char* says;
  };
  // Many lines carry "--headless --frames 5" only to get past the rule that the flag needs
  // --headless, so that the intended mistake is the one reported. A value starting with a minus is
  // still taken as the value: "--frames -1" is a bad count, not a missing one. The screenshot
  // limit holds even when --frames comes later on the line, so it can only be judged once the
  // whole line is read.
  const Case cases[] = {
      {"--bogus", "unknown argument '--bogus'"},
      {"--bogus 3", "unknown argument '--bogus'"},
      {"game_playHD", "unknown argument 'game_playHD'"},
      {"--room=home", "unknown argument '--room=home'"},
      {"--room", "--room needs a value"},
      {"--room ''", "--room needs a room name"},
      {"--save-dir ''", "--save-dir needs a folder"},
      {"--trace ''", "--trace needs a file name or -"},
      {"--watch ''", "--watch needs a kind"},
      {"--headless --frames 5 --input ''", "--input needs a file name"},
      {"--headless --frames 5 --audio ''", "--audio needs a file name"},
      {"--room home --room menuu", "--room is given twice"},
      {"--save-dir a --save-dir a", "--save-dir is given twice"},
      {"--seed 1 --seed 2", "--seed is given twice"},
      {"--headless --frames 5 --frames 6", "--frames is given twice"},
      {"--headless --headless --frames 5", "--headless is given twice"},
      {"--bot --bot", "--bot is given twice"},
      {"--headless --frames 5 --input a --input b", "--input is given twice"},
      {"--headless --frames 5 --answer yes --answer no", "--answer is given twice"},
      {"--headless --frames 5 --screenshot 6:a.png", "--screenshot frame 6 is past --frames 5"},
      {"--headless --screenshot 3:a.png --frames 2", "--screenshot frame 3 is past --frames 2"},
      {"--headless --frames 5 --screenshot 0:a.png", "--screenshot needs FRAME:FILE.png"},
      {"--headless --frames 5 --screenshot 3:", "--screenshot needs FRAME:FILE.png"},
      {"--headless --frames 5 --screenshot a.png", "--screenshot needs FRAME:FILE.png"},
      {"--headless", "--headless needs --frames N"},
      {"--headless --frames x", "--frames needs a count"},
      {"--headless --frames -1", "--frames needs a count"},
      {"--seed -1", "--seed needs a whole number"},
      {"--seed 1.5", "--seed needs a whole number"},
      {"--hd 2", "--hd is 0 or 1"},
      {"--network maybe", "--network is on or off"},
      {"--ads some", "--ads is ready or none"},
      {"--headless --frames 5 --answer maybe", "--answer is yes or no"},
      {"--headless --frames 5 --device 720", "--device needs WxH"},
      {"--headless --frames 5 --device 0x10", "--device needs WxH"},
      {"--window 10x", "--window needs WxH"},
      {"--frames 5", "--frames needs --headless"},
      {"--device 720x1280", "--device needs --headless"},
      {"--input a.txt", "--input needs --headless"},
      {"--screenshot 1:a.png", "--screenshot needs --headless"},
      {"--answer yes", "--answer needs --headless"},
      {"--audio a.wav", "--audio needs --headless"},
      {"--headless --frames 5 --window 10x10", "--window is for the window"},
      {"--headless --frames 5 --fullscreen", "--fullscreen is for the window"},
      {"--headless --frames 5 --stats", "--stats is for the window"},
  };
  for (const Case& c : cases) {
    auto p = parse_command_line(words(c.line));
    EXPECT_EQ(p.outcome, Outcome::kBad) << c.line;
    // Only the start is compared, so a message may go on with further detail.
    EXPECT_EQ(p.message.rfind(c.says, 0), 0u) << c.line << " -> " << p.message;
    // Not even a closing newline is allowed here, unlike the version text, which ends with one.
    EXPECT_EQ(p.message.find('\n'), std::string::npos) << c.line;
  }
}

TEST(CommandLine, RepeatableFlagsAndTheLastFrameAreFine) {
  // Frame 3 of 3 is still in range, where 6 of 5 is refused. Repeats are kept, not merged: one
  // frame may go to two files, and the same watch given twice makes two entries.
  auto p = parse_command_line(
      words("--headless --frames 3 --screenshot 3:a.png --screenshot 3:b.png --watch a --watch a"));
  ASSERT_EQ(p.outcome, Outcome::kRun) << p.message;
  EXPECT_EQ(p.options.screenshots.size(), 2u);
  EXPECT_EQ(p.options.session.watch.size(), 2u);
}

}  // namespace
}  // namespace pel
