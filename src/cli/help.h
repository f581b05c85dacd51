// What --help and --version print: the usage, one line per flag, the keys, and the version
// CMake gives the project.
#pragma once

#include <string>

namespace pel {

// "pelmaxo 1.0.0\n".
std::string version_text();
// The usage lines, then a line for each flag of the command line and each key of the game.
std::string help_text();

}  // namespace pel
