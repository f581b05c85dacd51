/*
 * Joins fixed pieces of text into what the parser hands back as its message for --help and
 * --version. The usage lines live beside the parser, while the flag and key descriptions are kept
 * here. A new flag therefore needs three edits: its row in the parser's table, its place in kUsage
 * and its line in kFlagLines. The build stops early if no version is defined, so version_text()
 * cannot be compiled without one.
 */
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
    "  --bake-art FILE          make the art pack FILE: every picture and loop (the build does)\n"
    "  --help, -h               print this help\n"
    "  --version                print the version\n";

// Columns are aligned by hand: each meaning starts after 55 characters, and wrapped lines are
// padded to the same place. The longest entry on the left takes 53, so a longer one means moving
// the whole column or wrapping. The literals join with nothing between them, so a row that loses
// its newline runs into the next. Keys are listed by where they work, and one key can have several
// rows: Backspace resumes from the pause menu, opens the quit question and leaves a showcase. Look
// through all rows when a key changes.
const char kKeyLines[] =
    "keys:\n"
    "  left / right arrow, or hold the left / right half    slide the pair left / right\n"
    "  both arrows, or hold both halves                     spread the squares apart\n"
    "  let go                                               both squares snap back to rest\n"
    "  tap or click a button                                menus, sound, leaderboard, share,\n"
    "                                                       rate, tiers\n"
    "  Escape (a pad's Start), or the corner button         pause a play room or a\n"
    "                                                       level-complete screen\n"
    "  Up / Down, Enter; Escape or Backspace                the pause menu: move, choose;\n"
    "                                                       resume\n"
    "  Backspace (a pad's B), or Escape on the home screen  the quit question (home screen,\n"
    "                                                       training room)\n"
    "  Enter / Escape, or tap YES / NO                      answer the quit question\n"
    "  arrow keys, then Enter                               the button screens: a focus ring,\n"
    "                                                       Enter presses its button\n"
    "  game controller                                      stick, d-pad and shoulders are the\n"
    "                                                       arrows, A Enter, B Backspace,\n"
    "                                                       Start Escape\n"
    "  F11                                                  fullscreen on and off\n"
    "  the gear (home screen)                               the settings\n"
    "  R / Q / N                                            with --dev: restart the room,\n"
    "                                                       power form, next room\n"
    "  L / S / V                                            with --dev: leaderboard, share,\n"
    "                                                       rate\n"
    "  wheel / right button / P / Space                     with --dev, where the effects\n"
    "                                                       controller fx stands: bend its\n"
    "                                                       walks, a metal marker, sparks,\n"
    "                                                       restart the room\n"
    "  Escape                                               where fx stands and the game does\n"
    "                                                       not pause: the quit question\n"
    "  F                                                    with --dev, in room0: the effects\n"
    "                                                       showcase\n"
    "  N / Backspace                                        in the showcases: the other one /\n"
    "                                                       back to room0\n";

}  // namespace

std::string version_text() {
  // The macro has to expand to a quoted string, since a bare 1.0.0 is not a valid C++ number.
  // Wrapping the first piece in std::string makes each + a string append; two plain literals
  // cannot be added.
  return std::string("pelmaxo ") + PELMAXO_VERSION + "\n";
}

std::string help_text() {
  // kUsage and kFlagLines both end in a newline, so the extra one after each makes a blank line
  // between sections. The "flags:" heading is added here, while kKeyLines brings its own "keys:"
  // heading.
  return std::string(kUsage) + "\nflags:\n" + kFlagLines + "\n" + kKeyLines;
}

}  // namespace pel
