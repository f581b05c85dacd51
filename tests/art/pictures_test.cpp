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

// The end-of-run effects and the power form, as the game plays and places them.
TEST_F(PicturesTest, EffectAndPowerPicturesHaveTheirFramesAndGeometry) {
  // The pickup shows image 1; the counter lasts 330 images at 1.1 a frame; the power squares
  // hold a steady image and an ending loop after it.
  const struct {
    const char* name;
    int min_frames, max_frames;
  } cases[] = {{"dead_blending", 1, 1},    {"blast_left", 1, 1},
               {"blast_right", 1, 1},      {"spr_liner", 1, 1},
               {"spr_power", 2, 2},        {"spr_power_left", 2, 16},
               {"spr_power_right", 2, 16}, {"powertop", 1, 1},
               {"spark_power", 1, 1},      {"spr_playerparticleyellow", 1, 1},
               {"conteggio", 330, 330}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture& p = picture(c.name);
    ASSERT_GE(p.frame_count(), c.min_frames);
    ASSERT_LE(p.frame_count(), c.max_frames);
    for (int i = 0; i < p.frame_count(); ++i) {
      SCOPED_TRACE(i);
      const Image& f = p.frames[size_t(i)];
      EXPECT_EQ(f.w, p.width());
      EXPECT_EQ(f.h, p.height());
      EXPECT_EQ(f.rgba.size(), size_t(f.w) * size_t(f.h) * 4);
      EXPECT_TRUE(has_visible_pixel(f));
    }
  }

  // Drawn at (-134, -85) with its top-left corner as origin, the flash covers the whole room.
  const Picture& flash = picture("dead_blending");
  EXPECT_EQ(flash.xorigin, 0);
  EXPECT_EQ(flash.yorigin, 0);
  EXPECT_GE(flash.width(), 134 + 720);
  EXPECT_GE(flash.height(), 85 + 1280);

  const Picture& player = picture("spr_player_left");
  for (const char* name : {"spr_power_left", "spr_power_right", "powertop"}) {
    SCOPED_TRACE(name);
    const Picture& p = picture(name);
    EXPECT_EQ(p.mask_right - p.mask_left, 77);
    EXPECT_EQ(p.mask_bottom - p.mask_top, 78);
    EXPECT_FLOAT_EQ(p.xorigin, float(p.mask_left) + 38.5f);
    EXPECT_FLOAT_EQ(p.yorigin, float(p.mask_top));
    EXPECT_EQ(p.width(), player.width());
    EXPECT_EQ(p.height(), player.height());
    EXPECT_FLOAT_EQ(p.xorigin, player.xorigin);
    EXPECT_FLOAT_EQ(p.yorigin, player.yorigin);
  }

  // The pickup's mask sits inside its picture, a little smaller.
  const Picture& pickup = picture("spr_power");
  EXPECT_GT(pickup.mask_left, 0);
  EXPECT_GT(pickup.mask_top, 0);
  EXPECT_LT(pickup.mask_right, pickup.width());
  EXPECT_LT(pickup.mask_bottom, pickup.height());
}

// The light a frame gives off: the sum of its colour weighted by its alpha.
double light(const Image& img) {
  double sum = 0;
  for (size_t i = 0; i < img.rgba.size(); i += 4)
    sum += (img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2]) * (img.rgba[i + 3] / 255.0);
  return sum;
}

TEST_F(PicturesTest, MenuPicturesHaveTheirFramesAndAreTappedOnTheirFaceNotTheirGlow) {
  struct Case {
    const char* name;
    int frames;
    int face;  // width of the tappable face: the ring's or the pill's
  };
  const Case cases[] = {
      {"spr_hoetitle", 3, 0},      {"spr_selectHD", 1, 300},       {"spr_selectSD", 1, 124},
      {"spr_home", 1, 124},        {"spr_remove_ad11", 1, 124},    {"spr_object1081", 1, 160},
      {"spr_leaderboard", 1, 110}, {"spr_oTwitter", 1, 110},       {"spr_oFB", 1, 110},
      {"spr_soundPlay", 2, 110},   {"spr_soundStop", 6, 110},      {"spr_easyy", 24, 150},
      {"spr_mid", 1, 150},         {"spr_highh", 1, 150},          {"spr_highh1", 1, 150},
      {"spr_remove_ad", 1, 300},   {"spr_question_panel", 1, 600}, {"spr_answer_yes", 2, 220},
      {"spr_answer_no", 2, 220},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture& p = picture(c.name);
    ASSERT_EQ(p.frame_count(), c.frames);
    for (const Image& f : p.frames) EXPECT_TRUE(has_visible_pixel(f));
    // Centred, so the layout places each button by its middle.
    EXPECT_EQ(p.xorigin, p.width() / 2.f);
    EXPECT_EQ(p.yorigin, p.height() / 2.f);
    if (c.face == 0) continue;
    EXPECT_EQ(p.mask_right - p.mask_left, c.face);
    EXPECT_LT(c.face, p.width()) << "the glow reaches beyond the face";
  }
}

TEST_F(PicturesTest, TheTitleDimsAndSurgesInItsFlickerFrames) {
  const Picture& title = picture("spr_hoetitle");
  ASSERT_EQ(title.frame_count(), 3);
  const double lit = light(title.frames[0]);
  EXPECT_LT(light(title.frames[1]), lit * 0.6) << "the flicker";
  EXPECT_GT(light(title.frames[2]), lit * 1.05) << "the surge";
}

TEST_F(PicturesTest, TheSoundToggleShowsOnAndOffApart) {
  const Picture& toggle = picture("spr_soundPlay");
  ASSERT_EQ(toggle.frame_count(), 2);
  EXPECT_NE(toggle.frames[0].rgba, toggle.frames[1].rgba);
}

}  // namespace
}  // namespace pel
