// Input scripts for headless runs: one event per line, applied at the start of its frame.
//   10 down left        key down: left right up down backspace space escape enter r q n i o p l s v
//   f 40 up left 50 touch 1 100 900  finger 1 down at logical (100, 900); "untouch 1" lifts it 70
//   tap 360 640      pointer pressed at frame 70, released at frame 71
// '#' starts a comment. Touch lines number their fingers from 1: finger 0 is the pointer, the
// one taps press, so a tap never lifts a scripted touch nor a touch a tap.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input_event.h"

namespace pel {

using InputScript = std::map<long, std::vector<InputEvent>>;

// The script, or nothing with a one-line message naming the line at fault.
std::optional<InputScript> parse_input_script(std::string_view text, std::string* error);

// Longer scripts are refused unread: no real script comes near it, and a device such as
// /dev/zero or a runaway file would otherwise be read until memory runs out.
inline constexpr size_t kMaxInputScriptBytes = size_t(64) << 20;

// Reads and parses a script file; nothing, with a one-line message, when it is a folder, a
// FIFO or a device (refused unread, so a pipe never holds the run), cannot be read, is longer
// than max_bytes or does not parse.
std::optional<InputScript> load_input_script(const std::string& path, std::string* error,
                                             size_t max_bytes = kMaxInputScriptBytes);

// The key a script or command line names, kNone for an unknown name.
Key key_from_name(std::string_view name);

}  // namespace pel
