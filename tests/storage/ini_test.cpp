/*
 * Pins down how IniDocument turns text into sections and keys, and back into text. The tests parse
 * a literal, then look at it through get(), empty() or serialize(). The serialized form is
 * normalized: keys without a section first, a blank line between sections, no spaces around the
 * equals sign, LF line ends. Parsing that form again must give the same document, since it is what
 * a later run would read.
 */
#include "runtime/storage/ini.h"

#include <gtest/gtest.h>

#include <string>

namespace pel {
namespace {

TEST(IniDocument, ParsesSectionsKeysCommentsAndBlanks) {
  // The three broken lines are skipped. As "[unclosed" opens no section, the url line after it
  // still belongs to Game, and its value is split off at the first equals sign.
  const IniDocument doc = IniDocument::parse(
      "volume = 7\n"
      "; volume = 9\n"
      "  # another = 1\n"
      "\n"
      "[ Game ]\n"
      "  best score =  12 34 \n"
      "no equals sign\n"
      "= no key\n"
      "[unclosed\n"
      "url=a=b\n"
      "empty=\n");
  EXPECT_EQ(doc.get("", "volume"), "7");
  EXPECT_EQ(doc.get("Game", "best score"), "12 34");
  EXPECT_EQ(doc.get("Game", "url"), "a=b");
  // A key with nothing after the equals sign is present with an empty value, unlike a missing key,
  // which gives nullopt.
  EXPECT_EQ(doc.get("Game", "empty"), "");
  EXPECT_EQ(doc.get("", "; volume"), std::nullopt);
  EXPECT_EQ(doc.get("", "# another"), std::nullopt);
  EXPECT_EQ(doc.get("", "another"), std::nullopt);
  EXPECT_EQ(doc.get("Game", ""), std::nullopt);
  EXPECT_EQ(doc.get("unclosed", "url"), std::nullopt);
  // Lookups are exact.
  EXPECT_EQ(doc.get("game", "best score"), std::nullopt);
  EXPECT_EQ(doc.get("Game", "Best score"), std::nullopt);
  EXPECT_EQ(doc.get("Game", "volume"), std::nullopt);
}

TEST(IniDocument, CrLfReadsLikeLf) {
  const IniDocument doc = IniDocument::parse("[a]\r\nk = v\r\n\r\n[b]\r\nx=1\r\n");
  EXPECT_EQ(doc.get("a", "k"), "v");
  EXPECT_EQ(doc.get("b", "x"), "1");
  EXPECT_EQ(doc.serialize(), "[a]\nk=v\n\n[b]\nx=1\n");
}

TEST(IniDocument, LastDuplicateWinsAndRepeatedSectionsMerge) {
  const IniDocument doc = IniDocument::parse("[a]\nk=1\n[b]\nk=2\n[a]\nk=3\nj=4\n");
  EXPECT_EQ(doc.get("a", "k"), "3");
  EXPECT_EQ(doc.get("b", "k"), "2");
  // The key k keeps its first place with its last value, and j from the second [a] block joins the
  // first.
  EXPECT_EQ(doc.serialize(), "[a]\nk=3\nj=4\n\n[b]\nk=2\n");
}

TEST(IniDocument, SetReplacesInPlaceOrAppends) {
  IniDocument doc = IniDocument::parse("[a]\nx=1\ny=2\n");
  // x keeps its place before y, while z needs a new section, which goes to the end.
  doc.set("a", "x", "9");
  doc.set("b", "z", "3");
  doc.set("", "top", "1");  // keys without a section go first, before any header
  EXPECT_EQ(doc.serialize(), "top=1\n\n[a]\nx=9\ny=2\n\n[b]\nz=3\n");

  const IniDocument again = IniDocument::parse(doc.serialize());
  EXPECT_EQ(again.get("", "top"), "1");
  EXPECT_EQ(again.get("a", "x"), "9");
  EXPECT_EQ(again.get("b", "z"), "3");
}

TEST(IniDocument, EmptyWhenNothingParses) {
  EXPECT_TRUE(IniDocument::parse("").empty());
  EXPECT_TRUE(IniDocument::parse("; only\n# comments\n\njunk\n=1\n").empty());
  // A header without keys already makes the document non-empty, and a last line needs no newline.
  EXPECT_FALSE(IniDocument::parse("[a]\n").empty());
  EXPECT_FALSE(IniDocument::parse("k=1").empty());
  EXPECT_TRUE(IniDocument().empty());
}

// Hostile text must neither crash nor drift: what it serializes to parses back to itself.
TEST(IniDocument, SurvivesHostileTextAndSerializesStably) {
  // Lengths are given where a text holds NUL bytes, because a plain literal would end at the first
  // one.
  const std::string cases[] = {
      std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe=\x01\n[\0]\n", 21),
      std::string("[a]\nk=x\0y\n", 10),
      std::string(1 << 20, 'x'),
      "[s]\nk=" + std::string(1 << 20, '=') + "\n",
      "[\n]\n[]\n[[]]\n[a]b]\n]=1\n[=]\n",
      "\r\r\n\r\n=\n==\n[ ]\nk\r=\rv\r\n",
      "[b]\nx=1\n[]\nloose=2\n",
  };
  for (const std::string& text : cases) {
    // The input itself is not compared, since parsing drops junk; the first output is the
    // reference for the second. Failure messages show 40 characters, as two of the texts are about
    // a megabyte long.
    const std::string once = IniDocument::parse(text).serialize();
    EXPECT_EQ(IniDocument::parse(once).serialize(), once)
        << testing::PrintToString(text.substr(0, 40));
  }
  // A [] header later in the file still means the bare section, kept first.
  EXPECT_EQ(IniDocument::parse(cases[6]).serialize(), "loose=2\n\n[b]\nx=1\n");
}

}  // namespace
}  // namespace pel
