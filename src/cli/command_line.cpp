/*
 * Turns the program's arguments into a CommandLine, then merges the settings file into it. A table
 * gives each flag its name, how it takes a value, the kind of run it belongs to and a small
 * function that checks and stores the value. The parser walks the arguments once through that
 * table and stops at the first error; rules between flags wait until the walk is over, so flags
 * may come in any order. The settings step belongs after a successful parse, because it reads the
 * headless switch, the settings path and the save folder from the result.
 */
#include "cli/command_line.h"

#include <charconv>
#include <filesystem>
#include <set>

#include "cli/help.h"
#include "game/service_settings.h"
#include "runtime/storage/save_folder.h"

namespace pel {

// The header's extern declaration, included above, gives this array external linkage; a
// namespace-scope const would otherwise be private to its file and help_text() could not link to
// it.
const char kUsage[] =
    "usage: pelmaxo [--room NAME] [--save-dir DIR] [--seed N] [--hd 0|1] [--bot] [--window WxH] "
    "[--fullscreen] [--stats]\n"
    "               [--dev] [--settings FILE] [--network on|off] [--ads ready|none]\n"
    "       pelmaxo --bake-art FILE\n"
    "       pelmaxo --headless --frames N [--room NAME] [--save-dir DIR] [--seed N] [--hd 0|1]\n"
    "               [--bot] [--dev] [--input FILE] [--trace FILE|-] [--watch KIND]... "
    "[--screenshot FRAME:FILE.png]...\n"
    "               [--device WxH] [--network on|off] [--ads ready|none] [--answer yes|no]\n"
    "               [--audio FILE.wav] [--settings FILE]\n";

namespace {

// True only when the whole string is a number that fits T. An empty string, a leading space or a
// plus sign fails. *out may change even on failure: "12x" stores 12 and then returns false because
// the x is left over.
template <class T>
bool parse_int(const std::string& s, T* out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits at the first lowercase x: "800x600" gives 800 and 600. "800x600x2" fails, since "600x2"
// is not a whole number, and so does a zero or negative side.
bool parse_size(const std::string& s, int* w, int* h) {
  auto x = s.find('x');
  return x != std::string::npos && parse_int(s.substr(0, x), w) && parse_int(s.substr(x + 1), h) &&
         *w > 0 && *h > 0;
}

// Decides whether the parser consumes the next argument. Only kRepeated flags may appear more than
// once; a switch given twice is an error too.
enum class Use {
  kSwitch,    // no value
  kOnce,      // one value, given at most once
  kRepeated,  // one value, as often as wanted
};
// kHeadless flags are refused without --headless and kWindow flags are refused with it.
enum class Mode { kAny, kHeadless, kWindow };

// One row of the flag table. `take` is a plain function pointer, so its lambdas cannot capture
// anything and reach the options only through `o`.
struct Flag {
  const char* name;
  Use use;
  Mode mode;
  // Stores the value (a switch gets none); returns what is wrong with it, empty when good.
  std::string (*take)(const std::string& value, CommandLine& o);
};

// A value that names something (a file, a folder, a room) cannot be empty: an empty save
// folder would quietly mean the player's real one.
std::string named(const std::string& v, std::string* out, const char* what) {
  if (v.empty()) return what;
  *out = v;
  return "";
}

// Matches exactly, case included, and leaves *out alone when the value is neither word.
std::string on_off(const std::string& v, const char* yes, const char* no, bool* out,
                   const char* what) {
  if (v != yes && v != no) return what;
  *out = v == yes;
  return "";
}

// The parser tells flags apart by their address in this table, so each name needs exactly one row.
// flag_names() returns the names in this order.
const Flag kFlags[] = {
    {"--headless", Use::kSwitch, Mode::kAny,
     [](const std::string&, CommandLine& o) {
       o.headless = true;
       return std::string();
     }},
    {"--bot", Use::kSwitch, Mode::kAny,
     [](const std::string&, CommandLine& o) {
       o.session.bot = true;
       return std::string();
     }},
    {"--dev", Use::kSwitch, Mode::kAny,
     [](const std::string&, CommandLine& o) {
       o.session.dev = true;
       return std::string();
     }},
    {"--fullscreen", Use::kSwitch, Mode::kWindow,
     [](const std::string&, CommandLine& o) {
       o.fullscreen = true;
       return std::string();
     }},
    {"--stats", Use::kSwitch, Mode::kWindow,
     [](const std::string&, CommandLine& o) {
       o.stats = true;
       return std::string();
     }},
    {"--bake-art", Use::kOnce, Mode::kAny,
     [](const std::string& v, CommandLine& o) {
       return named(v, &o.bake_path, "--bake-art needs a file name");
     }},
    {"--room", Use::kOnce, Mode::kAny,
     [](const std::string& v, CommandLine& o) {
       return named(v, &o.session.room, "--room needs a room name");
     }},
    {"--save-dir", Use::kOnce, Mode::kAny,
     [](const std::string& v, CommandLine& o) {
       return named(v, &o.session.save_dir, "--save-dir needs a folder");
     }},
    {"--trace", Use::kOnce, Mode::kAny,
     [](const std::string& v, CommandLine& o) {
       return named(v, &o.session.trace_path, "--trace needs a file name or -");
     }},
    {"--watch", Use::kRepeated, Mode::kAny,
     [](const std::string& v, CommandLine& o) {
       std::string kind;
       std::string wrong = named(v, &kind, "--watch needs a kind");
       if (wrong.empty()) o.session.watch.push_back(kind);
       return wrong;
     }},
    {"--seed", Use::kOnce, Mode::kAny,
     [](const std::string& v, CommandLine& o) {
       return parse_int(v, &o.session.seed) ? "" : std::string("--seed needs a whole number");
     }},
    {"--hd", Use::kOnce, Mode::kAny,
     [](const std::string& v, CommandLine& o) {
       bool hd = true;
       std::string wrong = on_off(v, "1", "0", &hd, "--hd is 0 or 1");
       o.session.hd = hd ? 1 : 0;
       return wrong;
     }},
    {"--network", Use::kOnce, Mode::kAny,
     [](const std::string& v, CommandLine& o) {
       // Kept as text, not as a bool, so that empty can still mean "not given" when the settings
       // file is merged.
       if (v != "on" && v != "off") return std::string("--network is on or off");
       o.network = v;
       return std::string();
     }},
    {"--ads", Use::kOnce, Mode::kAny,
     [](const std::string& v, CommandLine& o) {
       if (v != "ready" && v != "none") return std::string("--ads is ready or none");
       o.ads = v;
       return std::string();
     }},
    {"--settings", Use::kOnce, Mode::kAny,
     [](const std::string& v, CommandLine& o) {
       return named(v, &o.settings_path, "--settings needs a file name");
     }},
    {"--window", Use::kOnce, Mode::kWindow,
     [](const std::string& v, CommandLine& o) {
       return parse_size(v, &o.window_w, &o.window_h) ? "" : std::string("--window needs WxH");
     }},
    {"--frames", Use::kOnce, Mode::kHeadless,
     [](const std::string& v, CommandLine& o) {
       // Zero frames is a valid count. Negatives are refused because the default of -1 marks a
       // missing --frames.
       return parse_int(v, &o.frames) && o.frames >= 0 ? "" : std::string("--frames needs a count");
     }},
    {"--input", Use::kOnce, Mode::kHeadless,
     [](const std::string& v, CommandLine& o) {
       return named(v, &o.input_path, "--input needs a file name");
     }},
    {"--audio", Use::kOnce, Mode::kHeadless,
     [](const std::string& v, CommandLine& o) {
       return named(v, &o.audio_path, "--audio needs a file name");
     }},
    {"--screenshot", Use::kRepeated, Mode::kHeadless,
     [](const std::string& v, CommandLine& o) {
       // Only the first colon splits, so the file name may hold more: "12:a:b.png" is frame 12 and
       // "a:b.png". Frames count from 1. The upper bound is checked after the walk, as --frames
       // may come later.
       const size_t colon = v.find(':');
       long f = 0;
       if (colon == std::string::npos || !parse_int(v.substr(0, colon), &f) || f < 1 ||
           colon + 1 >= v.size())
         return std::string("--screenshot needs FRAME:FILE.png");
       o.screenshots.push_back({f, v.substr(colon + 1)});
       return std::string();
     }},
    {"--device", Use::kOnce, Mode::kHeadless,
     [](const std::string& v, CommandLine& o) {
       ServiceOptions& s = o.session.services;
       return parse_size(v, &s.display_w, &s.display_h) ? "" : std::string("--device needs WxH");
     }},
    {"--answer", Use::kOnce, Mode::kHeadless,
     [](const std::string& v, CommandLine& o) {
       bool yes = false;
       std::string wrong = on_off(v, "yes", "no", &yes, "--answer is yes or no");
       if (wrong.empty()) o.session.services.answer = yes;
       return wrong;
     }},
};

// Exact match or null. There is no NAME=VALUE form, so "--seed=5" is an unknown argument.
const Flag* find_flag(const std::string& name) {
  for (const Flag& f : kFlags)
    if (name == f.name) return &f;
  return nullptr;
}

// Starts from a fresh result, so options filled in before the error do not reach the caller.
ParsedCommandLine bad(std::string message) {
  ParsedCommandLine p;
  p.outcome = ParsedCommandLine::Outcome::kBad;
  p.message = std::move(message);
  return p;
}

}  // namespace

std::vector<std::string> flag_names() {
  std::vector<std::string> names;
  for (const Flag& f : kFlags) names.push_back(f.name);
  return names;
}

ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  CommandLine& o = parsed.options;
  std::vector<const Flag*> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Answers at once: later arguments are not looked at and the rules between flags are skipped,
    // but an error earlier in the list has already won.
    if (name == "--help" || name == "-h" || name == "--version") {
      parsed.outcome = ParsedCommandLine::Outcome::kHelp;
      parsed.message = name == "--version" ? version_text() : help_text();
      return parsed;
    }
    const Flag* flag = find_flag(name);
    if (!flag) return bad("unknown argument '" + name + "'");
    for (const Flag* g : given)
      if (g == flag && flag->use != Use::kRepeated) return bad(name + " is given twice");
    given.push_back(flag);
    std::string value;
    if (flag->use != Use::kSwitch) {
      if (i + 1 >= args.size()) return bad(name + " needs a value");
      // The next argument is taken as it stands, even if it looks like a flag: "--room --bot" asks
      // for a room called "--bot".
      value = args[++i];
    }
    if (std::string wrong = flag->take(value, o); !wrong.empty()) return bad(wrong);
  }
  // Runs after the walk because --headless may follow the flags that depend on it.
  for (const Flag* g : given) {
    if (g->mode == Mode::kHeadless && !o.headless)
      return bad(std::string(g->name) + " needs --headless");
    if (g->mode == Mode::kWindow && o.headless)
      return bad(std::string(g->name) + " is for the window; a headless run has none");
  }
  if (o.headless && o.frames < 0) return bad("--headless needs --frames N");
  // The last frame itself is allowed: with --frames 10, frame 10 passes and frame 11 is refused.
  for (const Screenshot& s : o.screenshots)
    if (s.frame > o.frames)
      return bad("--screenshot frame " + std::to_string(s.frame) + " is past --frames " +
                 std::to_string(o.frames));
  return parsed;
}

void apply_service_settings(CommandLine& o, std::vector<std::string>* warnings) {
  ServiceOptions& s = o.session.services;
  s.settings = load_settings(
      o.settings_path.empty() ? settings_path() : std::filesystem::path(o.settings_path), warnings);
  // The player's settings are written back where they were read. A headless run never touches
  // the player's own file: without --settings it keeps them in the save folder.
  if (!o.settings_path.empty() || !o.headless) {
    s.settings_file = o.settings_path.empty() ? settings_path().string() : o.settings_path;
  } else {
    // Only the `player` part is replaced from the save folder; the network and ads settings stay
    // as loaded above.
    const std::filesystem::path dir = o.session.save_dir.empty()
                                          ? SaveFolder::default_dir()
                                          : std::filesystem::path(o.session.save_dir);
    s.settings.player = load_settings(dir / "settings.ini", warnings).player;
  }
  // The flag wins, then the file. A headless run with neither leaves s.network as it was, while a
  // window takes over the file's unset value.
  if (!o.network.empty())
    s.network = o.network == "on";
  else if (s.settings.network || !o.headless)
    s.network = s.settings.network;
  s.ads_ready = o.ads.empty() ? s.settings.ads : o.ads == "ready";
  s.scripted = o.headless;
  s.opener = o.headless ? "" : "xdg-open";
}

}  // namespace pel
