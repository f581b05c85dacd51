// The game's command line: every flag, its value and the rules between flags. Parsing is
// strict, so a mistyped run stops with one line saying why instead of doing something else.
#pragma once

#include <string>
#include <vector>

#include "app/session.h"

namespace pel {

struct Screenshot {
  long frame = 0;
  std::string file;
};

struct CommandLine {
  SessionOptions session;
  bool headless = false;
  long frames = -1;
  std::string input_path;
  std::string audio_path;
  std::vector<Screenshot> screenshots;
  int window_w = 0, window_h = 0;  // 0: fit the display
  bool fullscreen = false;
  bool stats = false;
  std::string bake_path;  // --bake-art: paint and render the art into this pack, and end
  // The services as the command line gives them; empty when not given.
  std::string network, ads, settings_path;
};

struct ParsedCommandLine {
  enum class Outcome { kRun, kHelp, kBad } outcome = Outcome::kRun;
  CommandLine options;
  std::string message;  // the help or the version for kHelp, one line for kBad
};

// Every flag the parser takes, but --help, -h and --version.
std::vector<std::string> flag_names();

// The arguments after the program's name.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

// Reads the services' settings file (--settings, else the player's own) into the session's
// service options, and lets the command line win over it. Without either, a window asks the
// system for the network and uses the house ads; a headless run stays scripted. Each problem
// with the file is one line in `warnings`.
void apply_service_settings(CommandLine& o, std::vector<std::string>* warnings);

extern const char kUsage[];

}  // namespace pel
