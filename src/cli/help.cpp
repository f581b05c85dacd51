#include "cli/help.h"

#include "cli/command_line.h"

#ifndef PELMAXO_VERSION
#error "PELMAXO_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace pel {

namespace {

// One line per flag, in the order a player meets them; the command-line test checks that the
// flag table and this list name the same flags.
const char kFlagLines[] =
    "  --room NAME              start in that room once the start room has run\n"
    "  --save-dir DIR           keep the saved files in DIR\n"
    "  --seed N                 seed the game's random generator\n"
    "  --hd 0|1                 the play-mode flag HD (1: edge sparks, the long power form)\n"
    "  --bot                    let the game play itself\n"
    "  --dev                    turn on the developer keys\n"
    "  --window WxH             the window's size for this run (over the remembered one)\n"
    "  --fullscreen             start in fullscreen for this run\n"
    "  --stats                  print frame-time percentiles on exit\n"
    "  --settings FILE          read the services' settings from FILE\n"
    "  --network on|off         fix the network test's answer\n"
    "  --ads ready|none         make every interstitial load succeed or fail\n"
    "  --headless               run without a window, for --frames frames\n"
    "  --frames N               (headless) the number of frames to run\n"
    "  --input FILE             (headless) an input script\n"
    "  --trace FILE|-           write the trace (JSON Lines) to FILE or standard output\n"
    "  --watch KIND             trace the positions of every instance of KIND each frame\n"
    "  --screenshot FRAME:FILE  (headless) write that frame as a PNG\n"
    "  --device WxH             (headless) the screen size the display fitting measures\n"
    "  --answer yes|no          (headless) answer the quit question when it opens\n"
    "  --audio FILE.wav         (headless) write the mixer's output as a WAV file\n"
    "  --help, -h               print this help\n"
    "  --version                print the version\n";

const char kKeyLines[] =
    "keys:\n"
    "  left / right arrow, or hold the left / right half    slide the pair left / right\n"
    "  both arrows, or hold both halves                     spread the squares apart\n"
    "  let go                                               both squares snap back to rest\n"
    "  tap or click a button                                menus, sound, leaderboard, share,\n"
    "                                                       rate, tiers\n"
    "  Backspace or Escape                                  the quit question (home screen,\n"
    "                                                       training room)\n"
    "  Enter / Escape, or tap YES / NO                      answer the quit question\n"
    "  F11                                                  fullscreen on and off\n"
    "  R / Q / N                                            with --dev: restart the room,\n"
    "                                                       power form, next room\n"
    "  L / S / V                                            with --dev: leaderboard, share,\n"
    "                                                       rate\n"
    "  wheel / right button / P / Space                     where the effects controller fx\n"
    "                                                       stands: bend its walks, a metal\n"
    "                                                       marker, sparks, restart the room\n"
    "  F                                                    in room0: the effects showcase\n"
    "  N / Backspace                                        in the showcases: the other one /\n"
    "                                                       back to room0\n";

}  // namespace

std::string version_text() {
  return std::string("pelmaxo ") + PELMAXO_VERSION + "\n";
}

std::string help_text() {
  return std::string(kUsage) + "\nflags:\n" + kFlagLines + "\n" + kKeyLines;
}

}  // namespace pel
