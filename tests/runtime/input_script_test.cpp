// The input script parser: good lines become events at their frame, bad ones name their line.
#include "runtime/input_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace pel {
namespace {

// Checks that script text becomes input events grouped by frame, that text or files it cannot use
// are refused with an error, and that key names map to keys. Expected scripts are written as
// strings: one describe renders an event with the fields its type uses, the other joins a whole
// script, so a mismatch reads plainly. Cases about text go straight to parse_input_script; cases
// about files go through load_input_script, with a fixture that supplies the folder they are
// written in.
std::string describe(const InputEvent& e) {
  std::ostringstream out;
  switch (e.type) {
    case InputEvent::Type::kKeyDown:
      out << "down " << int(e.key);
      break;
    case InputEvent::Type::kKeyUp:
      out << "up " << int(e.key);
      break;
    case InputEvent::Type::kFingerDown:
      out << "touch " << e.finger << " " << e.x << " " << e.y;
      break;
    case InputEvent::Type::kFingerUp:
      out << "untouch " << e.finger;
      break;
    case InputEvent::Type::kPointerMove:
      out << "move " << e.x << " " << e.y;
      break;
    case InputEvent::Type::kSecondaryDown:
      out << "rclick " << e.x << " " << e.y;
      break;
    case InputEvent::Type::kWheel:
      out << "wheel " << e.wheel;
      break;
    // A type not listed above matches no expected string, so an event a script should not yield
    // fails the comparison.
    default:
      out << "other";
      break;
  }
  return out.str();
}

// "frame: event; frame: event" for a whole script.
std::string describe(const InputScript& script) {
  std::string out;
  // Nothing is sorted here: frames come in the script's own order, so the ordering test sees what
  // the parser stored. A script without events gives "", as the comment and blank-line cases
  // expect.
  for (const auto& [frame, events] : script)
    for (const InputEvent& e : events)
      out += (out.empty() ? "" : "; ") + std::to_string(frame) + ": " + describe(e);
  return out;
}

struct GoodCase {
  // One script line, with the text describe must give for it.
  const char* text;
  std::string events;
};

TEST(InputScript, GoodLines) {
  const std::string left = std::to_string(int(Key::kLeft));
  const std::string space = std::to_string(int(Key::kSpace));
  // A tap is two events, finger 0 down on its frame and up on the next, so "70 tap 360 640" also
  // fills frame 71. Trailing comments, tabs, doubled spaces and a carriage return must not change
  // the result.
  const GoodCase cases[] = {
      {"10 down left", "10: down " + left},
      {"40 up space", "40: up " + space},
      {"50 touch 1 100 900", "50: touch 1 100 900"},
      {"5 touch 2 10.5 20.25", "5: touch 2 10.5 20.25"},
      {"60 untouch 1", "60: untouch 1"},
      {"70 tap 360 640", "70: touch 0 360 640; 71: untouch 0"},
      {"3 move 12 34.5", "3: move 12 34.5"},
      {"4 rclick 100 200", "4: rclick 100 200"},
      {"5 wheel up", "5: wheel 1"},
      {"6 wheel down", "6: wheel -1"},
      {"10 down left # held for a while", "10: down " + left},
      {"\t10\tdown  left\r", "10: down " + left},
      {"# a comment", ""},
      {"   ", ""},
      {"", ""},
  };
  for (const GoodCase& c : cases) {
    std::string error = "untouched";
    auto script = parse_input_script(c.text, &error);
    // Stops the test on a refusal, since the next line dereferences the optional.
    ASSERT_TRUE(script.has_value()) << c.text << ": " << error;
    EXPECT_EQ(describe(*script), c.events) << c.text;
  }
}

TEST(InputScript, FramesAreSortedAndLinesOfAFrameKeepTheirOrder) {
  // The lines are out of frame order on purpose. The tap on 19 lifts on frame 20, which already
  // holds "up left" from the first line, so the lift comes second there.
  auto script =
      parse_input_script("20 up left\n\n10 down left\n10 down space\n19 tap 1 2\n", nullptr);
  ASSERT_TRUE(script.has_value());
  EXPECT_EQ(describe(*script), "10: down " + std::to_string(int(Key::kLeft)) + "; 10: down " +
                                   std::to_string(int(Key::kSpace)) + "; 19: touch 0 1 2; 20: up " +
                                   std::to_string(int(Key::kLeft)) + "; 20: untouch 0");
}

TEST(InputScript, BadLinesNameTheirLine) {
  // Frames count from 1 and are whole numbers, each event takes an exact number of arguments, and
  // a number too large to hold is refused rather than wrapped.
  const char* bad[] = {
      "down left",
      "0 down left",
      "-3 down left",
      "10",
      "10 down",
      "10 down banana",
      "10 jump",
      "10 touch 1 100",
      "10 touch 1 a 900",
      "10 untouch",
      "10 tap 5",
      "10 move 5",
      "10 rclick",
      "10 wheel",
      "10 wheel sideways",
      "10 down left right",
      "10 touch 1 1 2 3",
      "1.5 down left",
      "99999999999999999999999 down left",
      "9223372036854775807 tap 1 2",  // its release would fall past the last frame
      "10 touch 0 1 2",               // finger 0 is the pointer that taps press
      "10 touch -1 1 2",
      "10 untouch 0",
  };
  for (const char* line : bad) {
    // Two good lines and a blank one come first, so the fault is on line 4.
    std::string text = std::string("1 down left\n\n2 up left\n") + line + "\n5 down space\n";
    std::string error;
    EXPECT_FALSE(parse_input_script(text, &error).has_value()) << line;
    EXPECT_NE(error.find("line 4"), std::string::npos) << line << " -> " << error;
  }
  EXPECT_FALSE(parse_input_script("x", nullptr).has_value());  // no error out: still refused
}

// What a refusal echoes of the script goes to a terminal: escaped, and cut short.
TEST(InputScript, ARefusalEchoesThePlainStartOfTheWord) {
  // The doubled backslash stands for the visible characters \x1b, so no raw control byte is left
  // in the message. The 5000 letters are cut to the first 40 and "...".
  const std::pair<std::string, std::string> cases[] = {
      {"1 \x1b]0;x\x07 2", "unknown event '\\x1b]0;x\\x07'"},
      {"1 down \x1b[2J", "unknown key '\\x1b[2J'"},
      {"1 down left \x7f\x9b", "unexpected '\\x7f\\x9b'"},
      {"1 " + std::string(5000, 'a'), "unknown event '" + std::string(40, 'a') + "...'"},
  };
  for (const auto& [line, says] : cases) {
    std::string error;
    EXPECT_FALSE(parse_input_script(line, &error).has_value());
    EXPECT_EQ(error, "input line 1: " + says);
  }
}

// A tap lifts its own finger at once: sharing an id with a held touch would lift that too.
TEST(InputScript, TapsNeverShareAFingerWithTouchLines) {
  for (int finger : {1, 2, 99, 9001}) {
    const std::string id = std::to_string(finger);
    // Taps press finger 0, and the bad lines above show that touch and untouch refuse that id, so
    // no id a script can name meets it.
    auto script = parse_input_script("10 touch " + id + " 100 900\n20 tap 360 640\n", nullptr);
    ASSERT_TRUE(script.has_value()) << finger;
    const std::vector<InputEvent>& tap = script->at(20);
    // The press is alone on frame 20, because the release belongs to frame 21.
    ASSERT_EQ(tap.size(), 1u);
    EXPECT_NE(tap[0].finger, finger);
    EXPECT_EQ(script->at(21)[0].finger, tap[0].finger) << "the tap lifts what it pressed";
  }
}

// The process id in the folder name keeps test processes that run at the same time out of each
// other's files. The folder is made anew for each test and removed with all it holds.
class InputScriptFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("pelmaxo-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Each call overwrites the same input.txt, so be done with one script before writing the next.
  // Binary mode keeps the file's size equal to text.size(), and the temporary stream closes at the
  // end of its statement, so the text is on disk before the path is returned.
  std::string file(const std::string& text) {
    const auto p = dir_ / "input.txt";
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::filesystem::path dir_;
};

TEST_F(InputScriptFile, ReadsAScriptUpToTheBound) {
  const std::string text = "10 down left\n20 up left\n";
  std::string error;
  // The bound is the file's exact size, 24 bytes, which must still be accepted; the refusal below
  // has 100 bytes against a bound of 99.
  auto script = load_input_script(file(text), &error, text.size());
  ASSERT_TRUE(script.has_value()) << error;
  EXPECT_EQ(describe(*script), "10: down " + std::to_string(int(Key::kLeft)) + "; 20: up " +
                                   std::to_string(int(Key::kLeft)));
}

TEST_F(InputScriptFile, RefusesWhatIsNoScriptWithOneLine) {
  struct Case {
    std::string path;
    size_t bound;
    std::string says;
  };
  const std::string long_script = file(std::string(100, '\n'));
  const std::string fifo = (dir_ / "fifo").string();
  // If the pipe were not made, its case would only meet a missing path. A plain blocking open for
  // reading would wait here for a writer and hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const Case cases[] = {
      {dir_.string(), kMaxInputScriptBytes, "is a folder"},
      {(dir_ / "missing.txt").string(), kMaxInputScriptBytes, "cannot read the input file"},
      {long_script, 99, "is longer than 99 bytes"},
      // Neither a device that never ends nor a pipe that no one writes is waited for.
      {"/dev/zero", kMaxInputScriptBytes, "is not a regular file"},
      {fifo, kMaxInputScriptBytes, "is not a regular file"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(load_input_script(c.path, &error, c.bound).has_value()) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.path << " -> " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  std::string error;
  // Written only after the loop, since it replaces the long script that one of the cases reads.
  const std::string bad = file("1 down left\n2 jump\n");
  EXPECT_FALSE(load_input_script(bad, &error).has_value());
  // The loader puts the path in front of the parser's own message.
  EXPECT_EQ(error, bad + ": input line 2: unknown event 'jump'");
}

TEST(InputScript, KeyNames) {
  const std::pair<const char*, Key> names[] = {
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
  };
  for (const auto& [name, key] : names) EXPECT_EQ(key_from_name(name), key) << name;
  // Only whole names match: a shortened or lengthened "left" is unknown. "none" names no key
  // either, so kNone can mean just one thing to a caller, that the name was not found.
  for (const char* unknown : {"", "x", "lef", "leftt", "none"})
    EXPECT_EQ(key_from_name(unknown), Key::kNone) << unknown;
}

}  // namespace
}  // namespace pel
