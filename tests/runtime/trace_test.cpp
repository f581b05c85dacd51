// The trace: one valid JSON object per line, beginning with the frame and the event name.
#include "runtime/trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "runtime/world.h"

namespace pel::test {
namespace {

// A strict reader for one flat JSON object: strings come back decoded, other values as written.
class FlatJson {
 public:
  // Accepts one object and nothing else: `{}` passes, while spaces, a trailing comma or text after
  // the closing brace fail. Pairs come back in written order with repeated keys kept, so a test
  // comparing the whole list also checks field order.
  static std::optional<std::vector<std::pair<std::string, std::string>>> parse(std::string_view s) {
    FlatJson p{s};
    std::vector<std::pair<std::string, std::string>> out;
    if (!p.eat('{')) return std::nullopt;
    if (p.eat('}')) return p.at_end() ? std::optional(out) : std::nullopt;
    do {
      std::string key, value;
      if (!p.string(&key) || !p.eat(':') || !p.value(&value)) return std::nullopt;
      out.emplace_back(key, value);
    } while (p.eat(','));
    if (!p.eat('}') || !p.at_end()) return std::nullopt;
    return out;
  }

 private:
  explicit FlatJson(std::string_view s) : s_(s) {}
  bool at_end() const { return i_ == s_.size(); }
  // Moves on only when the character matches and is false at the end of the text, so callers can
  // probe for optional parts without having to step back.
  bool eat(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // Takes a string, null or a number; true, false, arrays and nested objects end up in number()
  // and fail there. The literal null and the string "null" give the same text.
  bool value(std::string* out) {
    if (i_ < s_.size() && s_[i_] == '"') return string(out);
    if (s_.substr(i_, 4) == "null") {
      i_ += 4;
      *out = "null";
      return true;
    }
    return number(out);
  }
  bool digits() {
    size_t start = i_;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    return i_ > start;
  }
  // Follows the JSON number grammar and returns the characters untouched, so a test can compare
  // the text or convert it itself. `-0` and `1e-7` pass; `01`, `1.` and `.5` do not.
  bool number(std::string* out) {
    size_t start = i_;
    // The result is ignored because the sign is optional; start already lies before it, so the
    // sign stays in the returned text.
    eat('-');
    if (eat('0')) {
      // A leading zero must stand alone: for `01` the 0 is eaten and the 1 found here rejects it.
      if (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) return false;
    } else if (!digits()) {
      return false;
    }
    if (eat('.') && !digits()) return false;
    if (eat('e') || eat('E')) {
      // At most one exponent sign is taken, so `1e+-5` fails at the digits that must follow.
      if (!eat('+')) eat('-');
      if (!digits()) return false;
    }
    *out = std::string(s_.substr(start, i_ - start));
    return true;
  }
  // Decodes up to the closing quote and leaves the position just past it. Text that ends before
  // that quote fails. Bytes from 0x80 up are copied as they are, which lets UTF-8 through without
  // checking it.
  bool string(std::string* out) {
    if (!eat('"')) return false;
    out->clear();
    while (i_ < s_.size()) {
      unsigned char c = static_cast<unsigned char>(s_[i_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;  // raw control characters are not allowed
      if (c != '\\') {
        *out += char(c);
        continue;
      }
      if (i_ >= s_.size()) return false;
      char e = s_[i_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          *out += e;
          break;
        case 'b':
          *out += '\b';
          break;
        case 'f':
          *out += '\f';
          break;
        case 'n':
          *out += '\n';
          break;
        case 'r':
          *out += '\r';
          break;
        case 't':
          *out += '\t';
          break;
        case 'u': {
          if (i_ + 4 > s_.size()) return false;
          std::string hex(s_.substr(i_, 4));
          char* end = nullptr;
          long code = std::strtol(hex.c_str(), &end, 16);
          if (end != hex.c_str() + 4 || code >= 0x80) return false;  // only what we emit
          *out += char(code);
          i_ += 4;
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }
  // A view, not a copy: the text must outlive the parse. The results are strings of their own.
  std::string_view s_;
  size_t i_ = 0;
};

// getline drops the newline, and a final one adds no empty entry: "a\nb\n" gives two lines. A
// missing last newline would go unseen here.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// Uses EXPECT, since ASSERT cannot be used in a function that returns a value. A line that does
// not parse gives an empty list, so the caller's comparison fails too.
Fields parse_line(const std::string& line) {
  auto fields = FlatJson::parse(line);
  EXPECT_TRUE(fields.has_value()) << line;
  if (!fields) return {};
  EXPECT_GE(fields->size(), 2u) << line;
  // The size check above does not stop the function, so indexing needs its own guard.
  if (fields->size() >= 2) {
    EXPECT_EQ((*fields)[0].first, "f") << line;
    EXPECT_EQ((*fields)[1].first, "ev") << line;
  }
  return *fields;
}

TEST(Trace, InMemoryLinesAreJsonObjectsWithFrameAndEvent) {
  Trace t;
  EXPECT_FALSE(t.enabled());
  t.open_memory();
  EXPECT_TRUE(t.enabled());
  t.begin(7, "create").str("kind", "A").num("id", 3).end();
  t.begin(8, "destroy").end();

  auto lines = lines_of(t.text());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(t.text().back(), '\n');
  EXPECT_EQ(parse_line(lines[0]),
            (Fields{{"f", "7"}, {"ev", "create"}, {"kind", "A"}, {"id", "3"}}));
  EXPECT_EQ(parse_line(lines[1]), (Fields{{"f", "8"}, {"ev", "destroy"}}));
}

TEST(Trace, StringsAreEscaped) {
  const std::string values[] = {
      "say \"hi\"",
      "back\\slash",
      "line\nbreak",
      "tab\tcr\r",
      std::string("\x01\x1f", 2),
      "caf\xc3\xa9",
      "slash/ok",
      "",
  };
  Trace t;
  t.open_memory();
  // Each value serves as event name and as field, so both ways into the line must escape it.
  for (const std::string& v : values) t.begin(1, v).str("v", v).end();
  auto lines = lines_of(t.text());
  // A newline written raw would split its line in two and show up in this count.
  ASSERT_EQ(lines.size(), std::size(values));
  for (size_t i = 0; i < lines.size(); ++i) {
    Fields f = parse_line(lines[i]);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1].second, values[i]);
    EXPECT_EQ(f[2].second, values[i]);
  }
}

TEST(Trace, NumbersReadBackExactlyAndNonFiniteOnesAreNull) {
  const double values[] = {0, -1.5, 0.1, 1e300, 1e-7, 123456789012.0, -0.0, 5e-324};
  Trace t;
  t.open_memory();
  // The values include the smallest subnormal double, 5e-324, and are compared with ==, not a
  // tolerance. As -0.0 equals 0, a lost minus sign there would not fail.
  for (double v : values) t.begin(1, "n").num("v", v).end();
  t.begin(1, "n").num("v", NAN).num("w", INFINITY).num("z", -INFINITY).end();
  auto lines = lines_of(t.text());
  ASSERT_EQ(lines.size(), std::size(values) + 1);
  for (size_t i = 0; i < std::size(values); ++i) {
    Fields f = parse_line(lines[i]);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(std::strtod(f[2].second.c_str(), nullptr), values[i]) << f[2].second;
  }
  EXPECT_EQ(parse_line(lines.back()),
            (Fields{{"f", "1"}, {"ev", "n"}, {"v", "null"}, {"w", "null"}, {"z", "null"}}));
}

TEST(Trace, FileModeWritesTheSameLines) {
  char dir[] = "/tmp/pel-rt-trace-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so dir has to be a writable array.
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/trace.jsonl";
  {
    // The inner block ends the trace's life before the file is read, as lines may be buffered
    // until then.
    Trace t;
    ASSERT_TRUE(t.open(path));
    t.begin(3, "room").str("name", "a\"b").end();
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // Compares the raw bytes, which also fixes the spacing and the final newline.
  EXPECT_EQ(text.str(), "{\"f\":3,\"ev\":\"room\",\"name\":\"a\\\"b\"}\n");
  Trace bad;
  EXPECT_FALSE(bad.open(std::string(dir) + "/missing/folder/trace.jsonl"));
  EXPECT_FALSE(bad.enabled());
  std::filesystem::remove_all(dir);
}

// A trace that lost lines must not pass for a whole one: at the first failed write, and at
// the close for what was still buffered.
TEST(Trace, AFileThatCannotTakeTheLinesIsReported) {
  // /dev/full opens normally but fails every write for lack of space. One short line can sit in
  // the buffer, so here the failure is looked for at the close.
  Trace few;
  ASSERT_TRUE(few.open("/dev/full"));
  few.begin(1, "room").str("name", "a").end();
  EXPECT_FALSE(few.close());
  Trace many;
  ASSERT_TRUE(many.open("/dev/full"));
  // Enough lines to overflow the buffer and force a real write; the loop stops once ok() turns
  // false.
  for (int i = 0; i < 1000 && many.ok(); ++i) many.begin(i, "pos").num("x", i).end();
  EXPECT_FALSE(many.ok()) << "a write that fails mid-run shows before the close";
  EXPECT_FALSE(many.close());
  Trace fine;
  ASSERT_TRUE(fine.open("/dev/null"));
  fine.begin(1, "room").end();
  EXPECT_TRUE(fine.close());
}

TEST(Trace, TheRuntimeTracesRoomsCreatesAndDestroys) {
  World w;
  w.add_kind("A");
  w.on("A.step", [](Instance& self, Instance*) { self.rt().destroy(self); });
  // Opened before start so that the room, create and first view lines of frame 0 are caught.
  w.rt().trace().open_memory();
  w.start({{"A", 12.5, 40}});
  // The id is read now because A destroys itself in the next frame.
  InstanceId id = w.first("A").id();
  w.frame();

  auto lines = lines_of(w.rt().trace().text());
  // Three lines from frame 0 and the destroy from frame 1; the unchanged view adds none in frame
  // 1.
  ASSERT_EQ(lines.size(), 4u) << w.rt().trace().text();
  EXPECT_EQ(parse_line(lines[0]),
            (Fields{{"f", "0"}, {"ev", "room"}, {"name", "main"}, {"index", "0"}}));
  EXPECT_EQ(parse_line(lines[1]), (Fields{{"f", "0"},
                                          {"ev", "create"},
                                          {"kind", "A"},
                                          {"id", std::to_string(id)},
                                          {"x", "12.5"},
                                          {"y", "40"}}));
  EXPECT_EQ(parse_line(lines[2]), (Fields{{"f", "0"},
                                          {"ev", "view"},
                                          {"x", "0"},
                                          {"y", "0"},
                                          {"w", "720"},
                                          {"h", "1280"},
                                          {"angle", "0"}}));
  EXPECT_EQ(parse_line(lines[3]),
            (Fields{{"f", "1"}, {"ev", "destroy"}, {"kind", "A"}, {"id", std::to_string(id)}}));
}

// Gives the first match, or an empty string when the key is absent, so a missing field and an
// empty one look alike.
std::string field(const Fields& fields, const std::string& key) {
  for (const auto& [k, v] : fields)
    if (k == key) return v;
  return {};
}

TEST(Trace, ViewIsTracedOnlyInTheFramesThatChangeIt) {
  World w;
  w.add_kind("Cam");
  w.on("Cam.step", [](Instance& self, Instance*) {
    View& v = self.rt().view();
    // The view changes in frames 2 and 4 only. With the starting view at frame 0, five frames give
    // three view lines, and frames 1, 3 and 5 give none.
    if (self.rt().frame() == 2) v.x = -120.5;
    if (self.rt().frame() == 4) v.angle = 3;
  });
  w.rt().trace().open_memory();
  w.start({{"Cam", 0, 0}});
  w.frames(5);
  std::vector<Fields> views;
  for (const std::string& l : lines_of(w.rt().trace().text()))
    if (field(parse_line(l), "ev") == "view") views.push_back(parse_line(l));
  ASSERT_EQ(views.size(), 3u) << w.rt().trace().text();
  EXPECT_EQ(field(views[0], "f"), "0");
  EXPECT_EQ(field(views[1], "f"), "2");
  EXPECT_EQ(field(views[1], "x"), "-120.5");
  EXPECT_EQ(field(views[2], "f"), "4");
  EXPECT_EQ(field(views[2], "angle"), "3");
}

TEST(Trace, WatchedKindsReportPositionsEveryFrame) {
  World w;
  w.add_kind("A");
  w.add_kind("B");
  w.on("A.create", [](Instance& self, Instance*) { self.hspeed = 1; });
  w.start({{"A", 0, 5}, {"B", 0, 0}});
  // Opened after start, so only the frames that follow are traced. B is never watched: two frames
  // give two pos lines, not four.
  w.rt().trace().open_memory();
  w.rt().watch("A");
  w.frames(2);
  std::vector<std::string> lines;
  for (const std::string& l : lines_of(w.rt().trace().text()))
    if (field(parse_line(l), "ev") == "pos") lines.push_back(l);
  ASSERT_EQ(lines.size(), 2u);
  // A starts at x 0 and moves 1 a frame, so x 2 in frame 2 shows that the position is written
  // after that frame's move.
  EXPECT_EQ(parse_line(lines[1]), (Fields{{"f", "2"},
                                          {"ev", "pos"},
                                          {"kind", "A"},
                                          {"id", std::to_string(w.first("A").id())},
                                          {"x", "2"},
                                          {"y", "5"}}));
}

}  // namespace
}  // namespace pel::test
