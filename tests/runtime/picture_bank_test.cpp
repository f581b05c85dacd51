// A bank made in parts: the first look that misses adds the rest before it answers.
#include <gtest/gtest.h>

#include "runtime/picture.h"

namespace pel {
namespace {

Picture named(const char* name) {
  Picture p;
  p.name = name;
  p.frames.emplace_back(2, 2);
  p.mask_full();
  return p;
}

TEST(PictureBankInParts, TheFirstMissAddsTheRestOnceAndIsAnsweredFromThem) {
  PictureBank bank;
  bank.add(named("home"));
  int fills = 0;
  bank.on_first_miss([&] {
    ++fills;
    bank.add(named("later"));
  });
  EXPECT_EQ(bank.find("home"), 0);
  EXPECT_EQ(fills, 0) << "a hit waits for nothing";
  EXPECT_EQ(bank.find("later"), 1);
  EXPECT_EQ(fills, 1);
  // Once the rest are in, a name that is nowhere is simply missing.
  EXPECT_EQ(bank.find("nowhere"), kNoPicture);
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(bank.require("later"), 1);
}

}  // namespace
}  // namespace pel
