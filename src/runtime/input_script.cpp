#include "runtime/input_script.h"

#include <limits>
#include <sstream>

namespace pel {

namespace {
// Taps use a finger of their own so they never lift a scripted touch.
constexpr int kTapFinger = 99;
}  // namespace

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
      if (e.key == Key::kNone) return fail("unknown key '" + name + "'");
      e.type = verb == "down" ? InputEvent::Type::kKeyDown : InputEvent::Type::kKeyUp;
      script[frame].push_back(e);
    } else if (verb == "touch") {
      if (!(words >> e.finger >> e.x >> e.y)) return fail("touch needs a finger, x and y");
      e.type = InputEvent::Type::kFingerDown;
      script[frame].push_back(e);
    } else if (verb == "untouch") {
      if (!(words >> e.finger)) return fail("untouch needs a finger");
      e.type = InputEvent::Type::kFingerUp;
      script[frame].push_back(e);
    } else if (verb == "tap") {
      if (!(words >> e.x >> e.y)) return fail("tap needs x and y");
      if (frame == std::numeric_limits<long>::max()) return fail("tap needs a frame after it");
      e.finger = kTapFinger;
      e.type = InputEvent::Type::kFingerDown;
      script[frame].push_back(e);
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
      return fail("unknown event '" + verb + "'");
    }
    std::string extra;
    if (words >> extra) return fail("unexpected '" + extra + "'");
  }
  return script;
}

}  // namespace pel
