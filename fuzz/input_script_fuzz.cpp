// Feeds arbitrary bytes to the input-script parser. Besides crashes, it checks that a script
// it takes holds only events a headless run can apply (frames from 1, named keys, touch
// fingers apart from the tap pointer, every tap lifted the frame after, pointer moves and
// secondary clicks at a finite place, wheel steps of one either way), and that a script it
// refuses is named by one printable line that points at a line of the text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/input_script.h"
#include "runtime/plain_text.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const long lines = long(std::count(text.begin(), text.end(), '\n')) + 1;
  std::string error;
  const std::optional<pel::InputScript> script = pel::parse_input_script(text, &error);
  if (!script) {
    const std::string head = "input line ";
    check(error.rfind(head, 0) == 0);
    check(error.find('\n') == std::string::npos);
    // What the message echoes of the text reaches a terminal: no control bytes.
    check(!pel::has_control(error) && pel::utf8_length(error).has_value());
    const long line = std::atol(error.c_str() + head.size());
    check(line >= 1 && line <= lines);
    return 0;
  }
  size_t events = 0;
  for (const auto& [frame, list] : *script) {
    check(frame >= 1);
    events += list.size();
    for (const pel::InputEvent& e : list) {
      using Type = pel::InputEvent::Type;
      if (e.type == Type::kKeyDown || e.type == Type::kKeyUp) {
        check(e.key != pel::Key::kNone);
      } else if (e.type == Type::kFingerDown && e.finger == 0) {
        // A tap: lifted the frame after it pressed.
        auto next = script->find(frame + 1);
        check(next != script->end());
        check(std::any_of(next->second.begin(), next->second.end(), [](const pel::InputEvent& u) {
          return u.type == Type::kFingerUp && u.finger == 0;
        }));
      } else if (e.type == Type::kPointerMove || e.type == Type::kSecondaryDown) {
        check(std::isfinite(e.x) && std::isfinite(e.y));
      } else if (e.type == Type::kWheel) {
        check(e.wheel == 1 || e.wheel == -1);
      } else {
        check(e.type == Type::kFingerDown || e.type == Type::kFingerUp);
        check(e.finger >= 1 || (e.type == Type::kFingerUp && e.finger == 0));
      }
    }
  }
  check(events <= size_t(2 * lines));  // one event a line, two for a tap
  return 0;
}
