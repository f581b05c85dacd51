#include "art/pictures/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "art/pictures/groups.h"
#include "art/pictures/paint.h"
#include "runtime/art_pack.h"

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

// Faint light divided by its own cover can give NaN; the byte must still be defined.
TEST(PaintBytes, EveryFloatTurnsIntoAByteWithoutOverflow) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const struct {
    float in;
    int out;
  } kCases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
                {-kInf, 0},
                {-0.5f, 0},
                {0.f, 0},
                {0.5f, 128},
                {1.f, 255},
                {7.f, 255},
                {kInf, 255}};
  for (const auto& c : kCases) EXPECT_EQ(int(art::to_byte(c.in)), c.out) << c.in;
}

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

// A run that draws nothing keeps every picture's geometry (collisions and placement read it)
// and none of the pixels.
TEST_F(PicturesTest, PicturesMadeWithoutPixelsKeepTheirGeometry) {
  PictureBank bare;
  art::make_pictures(bare, PixelUse::kNone);
  ASSERT_EQ(bare.size(), bank_->size());
  for (PictureId id = 0; id < bare.size(); ++id) {
    const Picture &p = *bare.get(id), &full = *bank_->get(id);
    SCOPED_TRACE(full.name);
    EXPECT_EQ(p.name, full.name);
    ASSERT_EQ(p.frame_count(), full.frame_count());
    EXPECT_EQ(p.width(), full.width());
    EXPECT_EQ(p.height(), full.height());
    EXPECT_EQ(p.xorigin, full.xorigin);
    EXPECT_EQ(p.yorigin, full.yorigin);
    EXPECT_EQ(std::make_tuple(p.mask_left, p.mask_top, p.mask_right, p.mask_bottom),
              std::make_tuple(full.mask_left, full.mask_top, full.mask_right, full.mask_bottom));
    for (const Image& f : p.frames) EXPECT_TRUE(f.rgba.empty());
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

  // Its right half, drawn with its mirror image from (-134, -85) plus its width, with its
  // top-left corner as origin: the flash covers the whole room, centred on the pair at rest.
  const Picture& flash = picture("dead_blending");
  EXPECT_EQ(flash.xorigin, 0);
  EXPECT_EQ(flash.yorigin, 0);
  EXPECT_EQ(flash.width(), 134 + 360);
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

// The rest of the obstacle catalogue and the room's decoration, as the kinds use them: themed
// pictures hold one image per colour theme, the others loop. The mask is the body, never the
// halo around it.
enum class Origin { kBodyCentre, kBodyTopLeft };
struct CatalogueCase {
  const char* name;
  int images;
  bool themed;
  int body_w, body_h;
  Origin origin;
};
constexpr CatalogueCase kCatalogue[] = {
    {"spr_collision_5", 4, true, 300, 48, Origin::kBodyCentre},
    {"spr_collision_sq1", 4, true, 200, 200, Origin::kBodyCentre},
    {"spr_collision_sq2", 4, true, 200, 200, Origin::kBodyCentre},
    {"spr_collision_sq19", 4, true, 240, 240, Origin::kBodyCentre},
    {"spr_collision_sq3", 4, true, 340, 220, Origin::kBodyCentre},
    {"spr_collision_sq14", 4, true, 200, 200, Origin::kBodyCentre},
    {"spr_collision_sq17", 4, true, 140, 140, Origin::kBodyCentre},
    {"spr_collision_sq31", 8, false, 200, 200, Origin::kBodyCentre},
    {"spr_collision_CSX", 8, false, 440, 120, Origin::kBodyCentre},
    {"spr_collision_CDX", 8, false, 440, 120, Origin::kBodyCentre},
    {"spr_collision_sx", 6, false, 160, 160, Origin::kBodyCentre},
    {"spr_collision_dx", 6, false, 160, 160, Origin::kBodyCentre},
    {"spr_collision_S", 4, true, 110, 110, Origin::kBodyCentre},
    {"spr_collision_D", 4, true, 110, 110, Origin::kBodyCentre},
    {"spr_collision_C", 4, true, 110, 110, Origin::kBodyCentre},
    {"spr_collision_S1", 6, false, 110, 110, Origin::kBodyCentre},
    {"spr_collision_D1", 6, false, 110, 110, Origin::kBodyCentre},
    {"spr_collision_C1", 6, false, 110, 110, Origin::kBodyCentre},
    {"spr_side_wall", 1, false, 12, 1280, Origin::kBodyTopLeft},
    {"spr_side_Wallrihgt", 1, false, 12, 1280, Origin::kBodyTopLeft},
    {"spr_object105", 8, false, 60, 60, Origin::kBodyCentre},
    {"spr_object106", 1, false, 80, 8, Origin::kBodyCentre},
    {"spr_object1061", 1, false, 80, 8, Origin::kBodyCentre},
};

// Mean absolute difference of two images' bytes.
double difference(const Image& a, const Image& b) {
  long sum = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
  return double(sum) / double(a.rgba.size());
}

TEST_F(PicturesTest, CatalogueHasItsImagesBodyMaskAndOrigin) {
  for (const CatalogueCase& c : kCatalogue) {
    SCOPED_TRACE(c.name);
    const Picture& p = picture(c.name);
    ASSERT_EQ(p.frame_count(), c.images);
    for (const Image& f : p.frames) {
      EXPECT_EQ(f.w, p.width());
      EXPECT_EQ(f.h, p.height());
      EXPECT_TRUE(has_visible_pixel(f));
    }
    EXPECT_EQ(p.mask_right - p.mask_left, c.body_w);
    EXPECT_EQ(p.mask_bottom - p.mask_top, c.body_h);
    EXPECT_GE(p.mask_left, 0);
    EXPECT_GE(p.mask_top, 0);
    EXPECT_LE(p.mask_right, p.width());
    EXPECT_LE(p.mask_bottom, p.height());
    if (c.origin == Origin::kBodyCentre) {
      EXPECT_FLOAT_EQ(p.xorigin, float(p.mask_left + p.mask_right) / 2);
      EXPECT_FLOAT_EQ(p.yorigin, float(p.mask_top + p.mask_bottom) / 2);
      // Room for the halo on every side.
      EXPECT_GT(p.mask_left, 0);
      EXPECT_GT(p.mask_top, 0);
      EXPECT_LT(p.mask_right, p.width());
      EXPECT_LT(p.mask_bottom, p.height());
    } else {
      EXPECT_FLOAT_EQ(p.xorigin, float(p.mask_left));
      EXPECT_FLOAT_EQ(p.yorigin, float(p.mask_top));
    }
    // Each theme shows in its own colours.
    if (c.themed) {
      for (int i = 1; i < p.frame_count(); ++i)
        EXPECT_GT(difference(p.frames[0], p.frames[size_t(i)]), 0.5) << i;
    }
  }
}

// A loop must not jump where it starts again: the step from the last image to the first is no
// bigger than the biggest step between neighbours, and the images do change.
TEST_F(PicturesTest, AnimationsLoopWithoutAJump) {
  for (const CatalogueCase& c : kCatalogue) {
    if (c.themed || c.images < 2) continue;
    SCOPED_TRACE(c.name);
    const Picture& p = picture(c.name);
    ASSERT_EQ(p.frame_count(), c.images);
    double biggest = 0;
    for (size_t i = 0; i + 1 < p.frames.size(); ++i)
      biggest = std::max(biggest, difference(p.frames[i], p.frames[i + 1]));
    EXPECT_GT(biggest, 0.05);
    EXPECT_LE(difference(p.frames.back(), p.frames.front()), biggest * 1.05);
  }
}

// The rails stand at the room's edges with their glow toward the field: the left one's light
// reaches past the right of its body, the right one's past the left.
TEST_F(PicturesTest, SideRailsGlowTowardTheField) {
  const Picture& left = picture("spr_side_wall");
  EXPECT_EQ(left.mask_left, 0);
  ASSERT_LT(left.mask_right, left.width());
  EXPECT_GT(left.frames[0].at(left.mask_right, 640)[3], 0);
  const Picture& right = picture("spr_side_Wallrihgt");
  EXPECT_EQ(right.mask_right, right.width());
  ASSERT_GT(right.mask_left, 0);
  EXPECT_GT(right.frames[0].at(right.mask_left - 1, 640)[3], 0);
}

// The mean colour of a coin's face, inside its disc and away from the rim.
struct Mean {
  double r = 0, g = 0, b = 0;
};
Mean coin_face(const Picture& p, const Image& img) {
  const double cx = (p.mask_left + p.mask_right) / 2.0, cy = (p.mask_top + p.mask_bottom) / 2.0;
  const double reach = (p.mask_right - p.mask_left) / 2.0 * 0.85;
  Mean m;
  int n = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy > reach * reach) continue;
      const uint8_t* px = img.at(x, y);
      m.r += px[0], m.g += px[1], m.b += px[2];
      ++n;
    }
  if (n > 0) m.r /= n, m.g /= n, m.b /= n;
  return m;
}

// "Take only yellow coins": the coins to catch are gold in every theme, the deadly ones red in
// every image.
TEST_F(PicturesTest, CoinsAreGoldAndDeadlyCoinsRed) {
  const struct {
    const char* name;
    bool gold;
  } cases[] = {{"spr_collision_S", true},   {"spr_collision_D", true},
               {"spr_collision_C", true},   {"spr_collision_S1", false},
               {"spr_collision_D1", false}, {"spr_collision_C1", false}};
  for (const auto& c : cases) {
    const Picture& p = picture(c.name);
    ASSERT_GT(p.frame_count(), 0) << c.name;
    for (int i = 0; i < p.frame_count(); ++i) {
      SCOPED_TRACE(std::string(c.name) + " image " + std::to_string(i));
      const Mean m = coin_face(p, p.frames[size_t(i)]);
      if (c.gold) {
        EXPECT_GT(m.r, 170);
        EXPECT_GT(m.g, 110);
        EXPECT_LT(m.b, m.g * 0.5);
      } else {
        EXPECT_GT(m.r, 120);
        EXPECT_LT(m.g, m.r * 0.35);
        EXPECT_LT(m.b, m.r * 0.35);
      }
    }
  }
}

TEST_F(PicturesTest, TheGoldUnderParticleReadsGoldAtItsHalfStartAlpha) {
  // Drawn at alpha 0.5 over the night backdrop, its brightest pixel must still be gold.
  const Picture& p = picture("spr_playerparticleyellow");
  ASSERT_GT(p.frame_count(), 0);
  const Image& img = p.frames[0];
  constexpr double kNight[3] = {6, 8, 20};
  double best[3] = {0, 0, 0};
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    const double a = 0.5 * img.rgba[i + 3] / 255.0;
    double c[3];
    for (int k = 0; k < 3; ++k) c[k] = img.rgba[i + size_t(k)] * a + kNight[k] * (1 - a);
    if (c[0] + c[1] + c[2] > best[0] + best[1] + best[2]) std::copy(c, c + 3, best);
  }
  EXPECT_GT(best[0], 120);
  EXPECT_LT(best[1], best[0] * 0.9);
  EXPECT_LT(best[2], best[1] * 0.5);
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

// Jobs that start jobs of their own (as the obstacle and menu groups do) under a limit of two
// painters: without a waiting job giving its turn back this would hang.
TEST(PaintSideBySide, ResultsKeepTheJobsOrderAndNoMoreThanTheLimitPaintAtOnce) {
  art::set_painters(2);
  std::atomic<int> painting{0}, most{0};
  auto paint = [&](int value) {
    const int now = ++painting;
    for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --painting;
    return value;
  };
  std::vector<std::function<int()>> outer;
  for (int i = 0; i < 4; ++i)
    outer.push_back([&, i] {
      std::vector<std::function<int()>> inner;
      for (int k = 0; k < 3; ++k) inner.push_back([&, i, k] { return paint(10 * i + k); });
      int sum = paint(0);
      for (int v : art::paint_side_by_side<int>(inner)) sum = sum * 100 + v;
      return sum;
    });
  const std::vector<int> got = art::paint_side_by_side<int>(outer);
  art::set_painters(0);
  ASSERT_EQ(got.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(got[size_t(i)], ((10 * i) * 100 + 10 * i + 1) * 100 + 10 * i + 2);
  EXPECT_LE(most.load(), 2);
  EXPECT_EQ(most.load(), 2);  // and they did paint side by side
}

TEST(PictureBankPixels, ReleasingAFrameKeepsItsSizeAndTheOtherFrames) {
  PictureBank bank;
  Picture p;
  p.name = "two";
  p.frames = {Image(4, 2), Image(4, 2)};
  p.mask_full();
  const PictureId id = bank.add(std::move(p));
  bank.release_frame(id, 1);
  bank.release_frame(id, 7);  // no such frame: nothing happens
  bank.release_frame(id + 1, 0);
  const Picture& kept = *bank.get(id);
  EXPECT_EQ(kept.frames[0].rgba.size(), 32u);
  EXPECT_TRUE(kept.frames[1].rgba.empty());
  EXPECT_EQ(kept.frames[1].w, 4);
  EXPECT_EQ(kept.width(), 4);
  // Once a bank lets its pixels go, pictures added later come without them.
  bank.keep_pixels(PixelUse::kNone);
  Picture later;
  later.frames = {Image(3, 3)};
  EXPECT_TRUE(bank.get(bank.add(std::move(later)))->frames[0].rgba.empty());
}

// Packing is exact: runs of one colour shorter than, at and past a chunk's length, and stretches
// without runs, come back pixel for pixel.
TEST(ImagePacking, PackedPixelsComeBackExactly) {
  struct Case {
    const char* name;
    int w, h;
    std::function<uint8_t(size_t byte)> fill;
  };
  const Case cases[] = {
      {"one colour, longer than a chunk", 300, 300, [](size_t) { return uint8_t(7); }},
      {"no two pixels alike", 50, 7, [](size_t i) { return uint8_t(i / 4 * 13 + i % 4); }},
      {"pairs, never a run of three", 40, 3, [](size_t i) { return uint8_t(i / 8); }},
      {"runs of exactly three", 30, 3, [](size_t i) { return uint8_t(i / 12); }},
      {"runs and stretches", 64, 64,
       [](size_t i) { return uint8_t((i / 4) % 100 < 60 ? 0 : i * 31 % 251); }},
      {"a single pixel", 1, 1, [](size_t i) { return uint8_t(i + 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image img(c.w, c.h);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = c.fill(i);
    const std::vector<uint8_t> original = img.rgba;
    img.pack();
    EXPECT_TRUE(img.rgba.empty());
    EXPECT_TRUE(img.has_pixels());
    const Image back = img.unpacked();
    EXPECT_EQ(back.w, c.w);
    EXPECT_EQ(back.h, c.h);
    EXPECT_TRUE(back.rgba == original);
  }
  Image none(3, 3);
  none.rgba.clear();
  none.pack();
  EXPECT_FALSE(none.has_pixels());
  EXPECT_TRUE(none.unpacked().rgba.empty());
}

// A painter of many frames keeps each as its bank will as soon as it is added, so the frames
// made before the last are never all held as made; on a thread of no bank they stay as made.
TEST(AddFrame, KeepsEachFrameAsTheBankBeingPaintedKeepsPixels) {
  const auto frame = [](int n) {
    Image img(64, 48);
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = uint8_t(i * 7 + size_t(n));
    return img;
  };
  struct Case {
    PixelUse use;
    bool as_made, packed;
  };
  for (const Case c : {Case{PixelUse::kFull, true, false}, Case{PixelUse::kPacked, false, true},
                       Case{PixelUse::kNone, false, false}}) {
    SCOPED_TRACE(int(c.use));
    bool earlier_kept = false;
    PictureBank bank;
    art::add_side_by_side(bank, {[&](PictureBank& part) {
                            std::vector<Image> frames;
                            for (int n = 0; n < 3; ++n) art::add_frame(frames, frame(n));
                            // Looked at before the picture reaches its bank.
                            earlier_kept = frames[0].rgba.empty() == !c.as_made &&
                                           frames[0].packed.empty() == !c.packed &&
                                           frames[0].w == 64;
                            part.add(art::single_frame("many", frames[0], 0, 0));
                          }},
                          c.use);
    EXPECT_TRUE(earlier_kept);
    EXPECT_EQ(bank.get(0)->frames[0].w, 64);
  }
  std::vector<Image> here;
  art::add_frame(here, frame(1));
  EXPECT_EQ(here[0].rgba, frame(1).rgba);
  EXPECT_EQ(art::painted_pixels(), PixelUse::kFull);
}

// Every frame of `bank` unpacks to the one made in full, under the same name, origin and mask.
void expect_as_made_in_full(const PictureBank& bank, const PictureBank& full_bank) {
  ASSERT_EQ(bank.size(), full_bank.size());
  for (PictureId id = 0; id < bank.size(); ++id) {
    const Picture &p = *bank.get(id), &full = *full_bank.get(id);
    SCOPED_TRACE(full.name);
    EXPECT_EQ(p.name, full.name);
    EXPECT_EQ(std::tie(p.xorigin, p.yorigin), std::tie(full.xorigin, full.yorigin));
    EXPECT_EQ(std::tie(p.mask_left, p.mask_top, p.mask_right, p.mask_bottom),
              std::tie(full.mask_left, full.mask_top, full.mask_right, full.mask_bottom));
    ASSERT_EQ(p.frame_count(), full.frame_count());
    for (int f = 0; f < p.frame_count(); ++f) {
      const Image& frame = p.frames[size_t(f)];
      EXPECT_TRUE(frame.rgba.empty());
      EXPECT_TRUE(frame.unpacked().rgba == full.frames[size_t(f)].rgba) << "frame " << f;
    }
  }
}

TEST_F(PicturesTest, EveryPictureMadePackedOrReadFromAnArtPackUnpacksToThePixelsMadeInFull) {
  PictureBank packed;
  art::make_pictures(packed, PixelUse::kPacked);
  expect_as_made_in_full(packed, *bank_);
  size_t full_bytes = 0, packed_bytes = 0;
  for (PictureId id = 0; id < packed.size(); ++id)
    for (int f = 0; f < packed.get(id)->frame_count(); ++f) {
      full_bytes += bank_->get(id)->frames[size_t(f)].rgba.size();
      packed_bytes += packed.get(id)->frames[size_t(f)].packed.size();
    }
  // The point of packing: the glows' gradients and the margins deflate to about a fifth.
  EXPECT_LT(double(packed_bytes), 0.3 * double(full_bytes));

  const std::string path = testing::TempDir() + "/pictures-test.pack";
  std::string error;
  ASSERT_TRUE(write_art_pack(packed, {}, "test", path, &error)) << error;
  PictureBank read;
  PixelStore pixels;
  ASSERT_TRUE(read_art_pack(path, "test", read, pixels, nullptr));
  expect_as_made_in_full(read, *bank_);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace pel
