#include "platform/sdl/letterbox.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

TEST(Letterbox, FitsNineBySixteenCentredInAnyWindow) {
  struct Case {
    int window_w, window_h;
    Letterbox expected;
  };
  const Case cases[] = {
      {720, 1280, {0, 0, 720, 1280}},     {1440, 2560, {0, 0, 1440, 2560}},
      {1920, 1080, {656, 0, 608, 1080}},                         // landscape: bars left and right
      {1080, 2400, {0, 240, 1080, 1920}},                        // tall phone: bars top and bottom
      {1000, 1000, {218, 0, 563, 1000}},  {0, 0, {0, 0, 1, 1}},  // minimised
  };
  for (const Case& c : cases) {
    Letterbox box = fit_letterbox(c.window_w, c.window_h);
    SCOPED_TRACE(testing::Message() << c.window_w << "x" << c.window_h);
    EXPECT_EQ(box.x, c.expected.x);
    EXPECT_EQ(box.y, c.expected.y);
    EXPECT_EQ(box.w, c.expected.w);
    EXPECT_EQ(box.h, c.expected.h);
  }
}

TEST(Letterbox, WindowPointsMapToLogicalUnits) {
  struct Case {
    int window_w, window_h;
    double wx, wy;
    double lx, ly;
  };
  const Case cases[] = {
      {720, 1280, 100, 200, 100, 200},
      {1440, 2560, 200, 400, 100, 200},
      {1920, 1080, 656, 0, 0, 0},                // top-left of the box
      {1920, 1080, 656 + 608, 1080, 720, 1280},  // bottom-right of the box
      {1920, 1080, 961, 540, (961.0 - 656) * 720 / 608, 640},
      {1920, 1080, 0, 540, -656.0 * 720 / 608, 640},  // in the left bar: off screen
      {1080, 2400, 540, 240 + 960, 360, 640},
  };
  for (const Case& c : cases) {
    Vec2 p = window_to_logical(fit_letterbox(c.window_w, c.window_h), c.wx, c.wy);
    SCOPED_TRACE(testing::Message()
                 << c.window_w << "x" << c.window_h << " at " << c.wx << "," << c.wy);
    EXPECT_NEAR(p.x, c.lx, 1e-9);
    EXPECT_NEAR(p.y, c.ly, 1e-9);
  }
}

TEST(Letterbox, FollowsTheDrawingSurfacesAspect) {
  struct Case {
    int window_w, window_h, surface_w, surface_h;
    Letterbox expected;
  };
  const Case cases[] = {
      {720, 1280, 720, 1600, {72, 0, 576, 1280}},    // a tall phone's view in a 9:16 window
      {1080, 2400, 720, 1600, {0, 0, 1080, 2400}},   // on its own screen: no bars
      {1536, 2048, 960, 1280, {0, 0, 1536, 2048}},   // a tablet's view on the tablet
      {720, 1280, 960, 1280, {0, 160, 720, 960}},    // bars above and below
      {1920, 1080, 2276, 1280, {0, 0, 1920, 1080}},  // a landscape screen's view
  };
  for (const Case& c : cases) {
    Letterbox box = fit_letterbox(c.window_w, c.window_h, c.surface_w, c.surface_h);
    SCOPED_TRACE(testing::Message() << c.window_w << "x" << c.window_h << " showing " << c.surface_w
                                    << "x" << c.surface_h);
    EXPECT_EQ(box.x, c.expected.x);
    EXPECT_EQ(box.y, c.expected.y);
    EXPECT_EQ(box.w, c.expected.w);
    EXPECT_EQ(box.h, c.expected.h);
  }
  // Points still map to 720x1280 units over the whole box, whatever its aspect.
  Vec2 p = window_to_logical(fit_letterbox(720, 1280, 720, 1600), 72 + 288, 640);
  EXPECT_NEAR(p.x, 360, 1e-9);
  EXPECT_NEAR(p.y, 640, 1e-9);
}

TEST(Letterbox, StartWindowIsTheLargestNineBySixteenInNinetyPercent) {
  struct Case {
    int usable_w, usable_h;
    WindowSize expected;
  };
  const Case cases[] = {
      {1920, 1050, {531, 945}},  // height limits
      {1024, 768, {388, 691}},
      {800, 3000, {720, 1280}},  // width limits: 720 = 800 * 0.9
      {2160, 3840, {1944, 3456}},
  };
  for (const Case& c : cases) {
    WindowSize s = fit_window_size(c.usable_w, c.usable_h);
    SCOPED_TRACE(testing::Message() << c.usable_w << "x" << c.usable_h);
    EXPECT_EQ(s.w, c.expected.w);
    EXPECT_EQ(s.h, c.expected.h);
    EXPECT_LE(s.w, c.usable_w * 0.9);
    EXPECT_LE(s.h, c.usable_h * 0.9);
  }
}

}  // namespace
}  // namespace pel
