// The game's command line: every flag, its value and the rules between flags. Parsing is
// strict, so a mistyped run stops with one line saying why instead of doing something else.
#pragma once

#include <string>
#include <vector>

#include "frame/session.h"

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
};

struct ParsedCommandLine {
  enum class Outcome { kRun, kHelp, kBad } outcome = Outcome::kRun;
  CommandLine options;
  std::string message;  // the usage for kHelp, one line for kBad
};

// The arguments after the program's name.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

extern const char kUsage[];

}  // namespace pel
