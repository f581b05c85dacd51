// Text from outside shown on a terminal, and UTF-8 counted in characters.
#include "runtime/plain_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pel {
namespace {

TEST(PlainText, HostileBytesAreEscapedAndLongTextCut) {
  const std::string e20 = [] {
    std::string s;
    for (int i = 0; i < 20; ++i) s += "\xc3\xa9";
    return s;
  }();
  const std::pair<std::string, std::string> cases[] = {
      {"twitter.com", "twitter.com"},
      {"Ad\xc3\xa9le \xe2\x9c\x93", "Ad\xc3\xa9le \xe2\x9c\x93"},  // UTF-8 stays as it is
      {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},              // CSI
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},                  // OSC, ended by BEL
      {"ok\rfake line", "ok\\x0dfake line"},                       // a CR that splits the line
      {"a\nb\tc\x7f", "a\\x0ab\\x09c\\x7f"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},           // C1 CSI, valid UTF-8 yet a control
      {"\xff\xc3", "\\xff\\xc3"},  // not UTF-8: a stray byte and a cut-off one
      {std::string(5000, 'x'), std::string(40, 'x') + "..."},
      {e20 + e20 + "!", e20 + e20 + "..."},  // cut counts characters, not bytes
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(printable(in), out);
    EXPECT_EQ(printable(out, 100), out) << "printable text passes again unchanged";
  }
  EXPECT_EQ(printable("abcdef", 3), "abc...");
}

TEST(PlainText, Utf8IsCountedInCharactersAndBrokenUtf8IsNone) {
  const std::pair<std::string, std::optional<size_t>> cases[] = {
      {"", 0},
      {"Ada", 3},
      {"\xc3\xa9\xc3\xa9", 2},
      {"\xe2\x9c\x93\xf0\x9f\x8e\xae", 2},
      {"caf\xc3", std::nullopt},           // cut off
      {"\xc0\xaf", std::nullopt},          // overlong '/'
      {"\xed\xa0\x80", std::nullopt},      // a surrogate
      {"\xf4\x90\x80\x80", std::nullopt},  // past U+10FFFF
      {"\x80", std::nullopt},
  };
  for (const auto& [in, chars] : cases) EXPECT_EQ(utf8_length(in), chars) << printable(in);
  EXPECT_TRUE(has_control("a\x1b"));
  EXPECT_TRUE(has_control("\xc2\x85"));
  EXPECT_FALSE(has_control("\xc2\xa0\xc3\xa9 x"));
}

}  // namespace
}  // namespace pel
