/*
 * Parses a text script into events grouped by frame, and loads such a script from a file. Each
 * line is cut at '#', split into words and turned into one event, or two for a tap. The map sorts
 * the frames, so lines may come in any order, while events of one frame keep the order in which
 * they were added. The first bad line ends the parse and drops the whole script, so a caller never
 * gets a partial one.
 */
#include "runtime/input_script.h"

#include <limits>
#include <sstream>

#include "runtime/plain_text.h"
#include "runtime/regular_file.h"

namespace pel {

namespace {
// Taps press the pointer, finger 0; touch lines name fingers from 1, so the two never meet.
constexpr int kTapFinger = 0;
}  // namespace

// Names match exactly, in lower case; a key without a row here, such as kF11, cannot be scripted.
Key key_from_name(std::string_view name) {
  static const std::pair<const char*, Key> kNames[] = {
      {"left", Key::kLeft},
      {"right", Key::kRight},
      {"up", Key::kUp},
      {"down", Key::kDown},
      {"backspace", Key::kBackspace},
      {"space", Key::kSpace},
      {"escape", Key::kEscape},
      {"enter", Key::kEnter},
      {"r", Key::kR},
      {"q", Key::kQ},
      {"n", Key::kN},
      {"i", Key::kI},
      {"o", Key::kO},
      {"p", Key::kP},
      {"l", Key::kL},
      {"s", Key::kS},
      {"v", Key::kV},
      {"f", Key::kF},
  };
  for (const auto& [n, k] : kNames)
    if (name == n) return k;
  return Key::kNone;
}

std::optional<InputScript> parse_input_script(std::string_view text, std::string* error) {
  InputScript script;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  // Captures number by reference, so the message names the line being read at the time of the
  // call. A null error pointer just loses the message.
  auto fail = [&](const std::string& why) {
    if (error) *error = "input line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    long frame = 0;
    std::string verb;
    // Reading a number fails on a blank line as well as on a wrong word; a second read of the line
    // tells the two apart.
    if (!(words >> frame)) {
      std::string rest;
      if (std::istringstream(line) >> rest) return fail("expected a frame number");
      continue;  // blank or comment
    }
    if (frame < 1) return fail("frames start at 1");
    if (!(words >> verb)) return fail("expected an event after the frame");
    InputEvent e;
    if (verb == "down" || verb == "up") {
      std::string name;
      words >> name;
      e.key = key_from_name(name);
      // A missing name stays empty, matches no key and ends here too.
      if (e.key == Key::kNone) return fail("unknown key '" + printable(name) + "'");
      e.type = verb == "down" ? InputEvent::Type::kKeyDown : InputEvent::Type::kKeyUp;
      script[frame].push_back(e);
    } else if (verb == "touch") {
      if (!(words >> e.finger >> e.x >> e.y)) return fail("touch needs a finger, x and y");
      if (e.finger <= kTapFinger) return fail("touch fingers count from 1 (0 is the tap pointer)");
      e.type = InputEvent::Type::kFingerDown;
      script[frame].push_back(e);
    } else if (verb == "untouch") {
      if (!(words >> e.finger)) return fail("untouch needs a finger");
      if (e.finger <= kTapFinger)
        return fail("untouch fingers count from 1 (0 is the tap pointer)");
      e.type = InputEvent::Type::kFingerUp;
      script[frame].push_back(e);
    } else if (verb == "tap") {
      if (!(words >> e.x >> e.y)) return fail("tap needs x and y");
      // The release goes to frame + 1, which would overflow on the last frame number.
      if (frame == std::numeric_limits<long>::max()) return fail("tap needs a frame after it");
      e.finger = kTapFinger;
      e.type = InputEvent::Type::kFingerDown;
      script[frame].push_back(e);
      // The same event is reused, so the release keeps the press's place. It is queued at once:
      // after "5 tap 10 20", a later line "6 down left" comes behind the release in frame 6.
      e.type = InputEvent::Type::kFingerUp;
      script[frame + 1].push_back(e);
    } else if (verb == "move" || verb == "rclick") {
      if (!(words >> e.x >> e.y)) return fail(verb + " needs x and y");
      e.type = verb == "move" ? InputEvent::Type::kPointerMove : InputEvent::Type::kSecondaryDown;
      script[frame].push_back(e);
    } else if (verb == "wheel") {
      std::string way;
      words >> way;
      if (way != "up" && way != "down") return fail("wheel needs up or down");
      e.type = InputEvent::Type::kWheel;
      e.wheel = way == "up" ? 1 : -1;
      script[frame].push_back(e);
    } else {
      return fail("unknown event '" + printable(verb) + "'");
    }
    std::string extra;
    // The event is already stored by now, but failing discards the script with it.
    if (words >> extra) return fail("unexpected '" + printable(extra) + "'");
  }
  return script;
}

std::optional<InputScript> load_input_script(const std::string& path, std::string* error,
                                             size_t max_bytes) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  // Only a regular file: a FIFO would hold the run until some writer came and went.
  const RegularFile file = read_regular_file(path, max_bytes);
  using Status = RegularFile::Status;
  if (file.status == Status::kMissing || file.status == Status::kUnreadable)
    return fail("cannot read the input file " + path);
  if (file.status != Status::kRead)
    return fail("the input file " + path + " " + describe_failure(file, max_bytes));
  // A local message lets the path be put in front, and works when the caller passed no error
  // string.
  std::string why;
  auto script = parse_input_script(file.text, &why);
  if (!script) return fail(path + ": " + why);
  return script;
}

}  // namespace pel
