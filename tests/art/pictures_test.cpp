#include "art/pictures/pictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pel {
namespace {

class PicturesTest : public ::testing::Test {
 protected:
  // Made once: the backdrop alone is a full screen of pixels.
  static void SetUpTestSuite() {
    bank_ = std::make_unique<PictureBank>();
    art::make_pictures(*bank_);
  }
  static void TearDownTestSuite() { bank_.reset(); }

  static const Picture& picture(const std::string& name) {
    const PictureId id = bank_->find(name);
    EXPECT_NE(id, kNoPicture) << name;
    static const Picture kMissing;
    return id == kNoPicture ? kMissing : *bank_->get(id);
  }

  static std::unique_ptr<PictureBank> bank_;
};

std::unique_ptr<PictureBank> PicturesTest::bank_;

const std::vector<std::string> kNames = {
    "spr_player_left", "spr_player_right", "playerLtop1",        "playerRtop1",
    "playerLtop",      "playerRtop",       "trail_left",         "trail_right",
    "spark_left",      "spark_right",      "spr_playerparticle", "spr_playerparticlered",
    "pt_square",       "pt_disc",          "pt_spark",           "spr_coll",
    "bg_night"};

bool has_visible_pixel(const Image& img) {
  for (size_t i = 3; i < img.rgba.size(); i += 4)
    if (img.rgba[i] > 0) return true;
  return false;
}

TEST_F(PicturesTest, EveryPictureHasSameSizedVisibleFrames) {
  for (const std::string& name : kNames) {
    SCOPED_TRACE(name);
    const Picture& p = picture(name);
    ASSERT_GE(p.frame_count(), 1);
    ASSERT_GT(p.width(), 0);
    ASSERT_GT(p.height(), 0);
    for (const Image& f : p.frames) {
      EXPECT_EQ(f.w, p.width());
      EXPECT_EQ(f.h, p.height());
      EXPECT_EQ(f.rgba.size(), size_t(f.w) * size_t(f.h) * 4);
      EXPECT_TRUE(has_visible_pixel(f));
    }
  }
}

TEST_F(PicturesTest, BackgroundAndWallBlockHaveTheirRoomSizes) {
  const Picture& bg = picture("bg_night");
  EXPECT_EQ(bg.width(), 720);
  EXPECT_EQ(bg.height(), 1280);
  const Picture& wall = picture("spr_coll");
  EXPECT_EQ(wall.width(), 32);
  EXPECT_EQ(wall.height(), 32);
  EXPECT_EQ(wall.xorigin, 0);
  EXPECT_EQ(wall.yorigin, 0);
  EXPECT_EQ(wall.mask_right - wall.mask_left, 32);
  EXPECT_EQ(wall.mask_bottom - wall.mask_top, 32);
}

TEST_F(PicturesTest, SquaresHaveExactMaskAndTopCentreOrigin) {
  for (const char* name : {"spr_player_left", "spr_player_right"}) {
    SCOPED_TRACE(name);
    const Picture& p = picture(name);
    EXPECT_EQ(p.mask_right - p.mask_left, 77);
    EXPECT_EQ(p.mask_bottom - p.mask_top, 78);
    EXPECT_GE(p.mask_left, 0);
    EXPECT_GE(p.mask_top, 0);
    EXPECT_LE(p.mask_right, p.width());
    EXPECT_LE(p.mask_bottom, p.height());
    EXPECT_FLOAT_EQ(p.xorigin, float(p.mask_left) + 38.5f);
    EXPECT_FLOAT_EQ(p.yorigin, float(p.mask_top));
  }
}

// The overlays are drawn at the square's position each frame, so they must line up with it.
TEST_F(PicturesTest, OverlaysShareTheirSquaresGeometry) {
  const struct {
    const char* square;
    const char* overlay;
  } cases[] = {{"spr_player_left", "playerLtop1"},
               {"spr_player_left", "playerLtop"},
               {"spr_player_right", "playerRtop1"},
               {"spr_player_right", "playerRtop"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.overlay);
    const Picture& s = picture(c.square);
    const Picture& o = picture(c.overlay);
    EXPECT_EQ(o.width(), s.width());
    EXPECT_EQ(o.height(), s.height());
    EXPECT_FLOAT_EQ(o.xorigin, s.xorigin);
    EXPECT_FLOAT_EQ(o.yorigin, s.yorigin);
  }
}

// Light a texel adds when drawn additively.
int light(const Image& img, int x, int y) {
  const uint8_t* p = img.at(x, y);
  return (p[0] + p[1] + p[2]) * p[3];
}

// The strip samples only u = 0, so the left column carries the whole ribbon.
TEST_F(PicturesTest, TrailColumnIsBrightestInTheMiddle) {
  for (const char* name : {"trail_left", "trail_right"}) {
    SCOPED_TRACE(name);
    const Image& img = picture(name).frames.at(0);
    ASSERT_GE(img.h, 3);
    const int top = light(img, 0, 0), mid = light(img, 0, img.h / 2),
              bottom = light(img, 0, img.h - 1);
    EXPECT_GT(mid, 0);
    EXPECT_GT(mid, top);
    EXPECT_GT(mid, bottom);
  }
}

}  // namespace
}  // namespace pel
