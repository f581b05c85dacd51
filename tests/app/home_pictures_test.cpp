// The home screen opens as soon as the first jobs of the painting are done: everything it
// draws must be among their pictures, or its first frame waits for all the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/pictures/pictures.h"
#include "support/game_fixture.h"

namespace pel {
namespace {

TEST(HomePictures, TheHomeScreenAndItsQuitQuestionFindEveryPictureInTheHomeJobs) {
  PictureBank home;
  art::make_pictures(home, PixelUse::kNone, 0, art::home_picture_jobs());
  bool missed = false;
  home.on_first_miss([&] {
    missed = true;
    art::make_pictures(home, PixelUse::kNone, art::home_picture_jobs(), art::picture_jobs());
  });

  const auto dir = testing::fresh_dir("home-pictures");
  SessionOptions o;
  o.save_dir = dir.string();
  o.pictures = &home;
  Session s(o);
  ASSERT_TRUE(s.ok());
  for (int i = 0; i < 20 && s.rt().room_name() != "home"; ++i) s.run_frame();
  ASSERT_EQ(s.rt().room_name(), "home");
  for (int i = 0; i < 120; ++i) s.run_frame();
  // The quit question opens over the home screen.
  s.run_frame({{InputEvent::Type::kKeyDown, Key::kEscape}});
  s.run_frame({{InputEvent::Type::kKeyUp, Key::kEscape}});
  for (int i = 0; i < 60; ++i) s.run_frame();
  EXPECT_EQ(s.rt().room_name(), "home");
  EXPECT_FALSE(missed) << "the home screen looked for a picture the home jobs do not paint";
  std::filesystem::remove_all(dir);
}

TEST(HomePictures, PaintingInPiecesGivesTheBankPaintedAtOnce) {
  PictureBank whole;
  art::make_pictures(whole, PixelUse::kNone);
  PictureBank pieces;
  for (size_t job = 0; job < art::picture_jobs(); ++job)
    art::make_pictures(pieces, PixelUse::kNone, job, job + 1);
  ASSERT_EQ(pieces.size(), whole.size());
  for (PictureId id = 0; id < whole.size(); ++id) {
    EXPECT_EQ(pieces.get(id)->name, whole.get(id)->name);
    EXPECT_EQ(pieces.get(id)->frame_count(), whole.get(id)->frame_count());
  }
}

}  // namespace
}  // namespace pel
