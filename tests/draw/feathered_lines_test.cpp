// Lines are drawn as light: quads sampling one soft profile, joined where a polyline bends.
#include "runtime/feathered_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/canvas.h"

namespace pel {
namespace {

// One call as the backend received it. Only triangles fill in the picture, blend and vertices; a
// picture call keeps the defaults and is told apart by `what`.
struct Batch {
  std::string what;
  const Picture* pic = nullptr;
  BlendMode blend = BlendMode::kNormal;
  std::vector<DrawVertex> v;
};

class LineRecorder final : public NullCanvasBackend {
 public:
  std::vector<Batch> calls;
  void triangles(const Picture* pic, int, const DrawVertex* v, int count,
                 BlendMode blend) override {
    // Copies the vertices, since the tests read them long after the call has returned.
    calls.push_back({"triangles", pic, blend, std::vector<DrawVertex>(v, v + count)});
  }
  void picture(const Picture&, int, float, float, float, float, float, Color, float,
               BlendMode) override {
    calls.push_back({"picture"});
  }
};

class Lines : public ::testing::Test {
 protected:
  // Adds a small blank picture, which gives the last test something to draw that is not a line.
  Lines() {
    Picture p;
    p.frames.emplace_back(2, 2);
    pic_ = bank_.add(std::move(p));
  }
  // Quads whose every corner samples the profile's middle column: the segments' bodies.
  static std::vector<const DrawVertex*> bodies(const Batch& b) {
    std::vector<const DrawVertex*> out;
    // Each quad is two triangles, so the walk goes six vertices at a time. Caps reach out to other
    // columns of the profile and fail the test on u.
    for (size_t i = 0; i + 5 < b.v.size(); i += 6) {
      bool body = true;
      for (size_t k = 0; k < 6; ++k) body = body && b.v[i + k].u == 0.5f;
      if (body) out.push_back(&b.v[i]);
    }
    return out;
  }
  PictureBank bank_;
  PictureId pic_;
  LineRecorder rec_;
  // Must stay below rec_ and bank_: members are built in order of declaration, and the canvas is
  // built from both.
  Canvas canvas_{rec_, bank_};
};

TEST(FeatheredProfile, BrightOnTheLineRoundAndFadingToNothingAtTheQuadsEdge) {
  const Image& img = FeatheredLines::profile().frames.at(0);
  ASSERT_EQ(img.w, img.h);
  const int mid = img.h / 2;
  // Channel 3 is the opacity.
  auto alpha = [&](int x, int y) { return int(img.at(x, y)[3]); };
  EXPECT_EQ(alpha(mid, mid), 255);
  for (int x = mid; x + 1 < img.w; ++x) {
    EXPECT_GE(alpha(x, mid), alpha(x + 1, mid)) << "fades outwards, x " << x;
    EXPECT_EQ(alpha(x, mid), alpha(mid, x)) << "round: the caps match the profile across";
    EXPECT_EQ(alpha(x, mid), alpha(img.w - 1 - x, mid)) << "both sides alike";
  }
  EXPECT_LE(alpha(img.w - 1, mid), 4) << "the quad's edge does not show";
  // The halo: halfway out there is still light, though far less than in the core.
  const int half_out = mid + mid / 2;
  EXPECT_GT(alpha(half_out, mid), 10);
  EXPECT_LT(alpha(half_out, mid), 128);
  // The core is as wide as the line: its edge, a tenth of the way out, is still bright.
  const int core_edge = mid + int(mid / FeatheredLines::kReach) - 1;
  EXPECT_GT(alpha(core_edge, mid), 200);
}

TEST_F(Lines, APolylineIsOneBatchJoinedAtItsBendsAndCappedAtItsEnds) {
  canvas_.set_alpha(0.6f);
  const double pts[4][2] = {{0, 0}, {100, 0}, {150, 40}, {250, 40}};
  canvas_.begin_lines();
  for (int i = 0; i < 3; ++i) canvas_.line(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], 2);
  EXPECT_TRUE(rec_.calls.empty()) << "nothing goes out before the batch ends";
  canvas_.end_lines();

  ASSERT_EQ(rec_.calls.size(), 1u);
  const Batch& b = rec_.calls[0];
  EXPECT_EQ(b.pic, &FeatheredLines::profile());
  // Five quads of six vertices, 30 in all. The two inner bends add nothing, because a joined bend
  // needs no cap.
  EXPECT_EQ(b.v.size(), size_t(6 * (3 + 2))) << "three bodies and two caps";
  for (const DrawVertex& v : b.v) EXPECT_EQ(v.alpha, 0.6f);
  const auto body = bodies(b);
  ASSERT_EQ(body.size(), 3u);
  const double reach = FeatheredLines::kReach * 1;  // half of width 2, times the reach
  for (int i = 0; i < 3; ++i) {
    const DrawVertex* q = body[size_t(i)];
    // Corners 0, 1 at the start, 2, 4 at the end; the centre line runs midway between.
    EXPECT_FLOAT_EQ((q[0].x + q[1].x) / 2, float(pts[i][0]));
    EXPECT_FLOAT_EQ((q[0].y + q[1].y) / 2, float(pts[i][1]));
    EXPECT_FLOAT_EQ((q[2].x + q[4].x) / 2, float(pts[i + 1][0]));
    EXPECT_FLOAT_EQ((q[2].y + q[4].y) / 2, float(pts[i + 1][1]));
    // These four are the quad's different corners; the other two vertices repeat corners for the
    // second triangle.
    for (int k : {0, 1, 2, 4}) {
      const double* at = k < 2 ? pts[i] : pts[i + 1];
      // A mitred corner lies reach / cos(half the turn) from the bend. The turn here is about 39
      // degrees, which gives 1.06 times the reach; twice the reach would be a turn of 120 degrees,
      // the sharpest that is still joined.
      EXPECT_LE(std::hypot(q[k].x - at[0], q[k].y - at[1]), 2 * reach + 1e-3);
      EXPECT_GE(std::hypot(q[k].x - at[0], q[k].y - at[1]), reach - 1e-3);
    }
    if (i == 0) continue;
    // No gap and no overlap: a bend's two quads share one edge.
    const DrawVertex* p = body[size_t(i - 1)];
    // Compared exactly, not nearly: corners that differ by a rounding error could leave a crack or
    // a strip lit twice.
    EXPECT_EQ(p[2].x, q[0].x);
    EXPECT_EQ(p[2].y, q[0].y);
    EXPECT_EQ(p[4].x, q[1].x);
    EXPECT_EQ(p[4].y, q[1].y);
  }
  // A free end is cut square, so its corners lie at exactly the reach.
  EXPECT_FLOAT_EQ(std::hypot(body[0][0].x - 0, body[0][0].y - 0), float(reach));
}

TEST_F(Lines, OnlyALineContinuingOneOfItsWidthGentlyEnoughIsJoined) {
  struct Case {
    const char* what;
    double x3, y3, width2;
    double x2_start;  // where the second line starts
    bool joined;
  };
  // The second line starts from (100, 0) heading along x. Its end at (82.6, 98.5) is 100 units
  // away at 100 degrees, still joined; the end at (0, 30) turns it by about 163 degrees, so both
  // lines keep their own caps.
  const Case kCases[] = {
      {"straight on", 200, 0, 2, 100, true},
      {"a 100-degree turn", 100 - 17.4, 98.5, 2, 100, true},
      {"turning back sharper than 120 degrees", 0, 30, 2, 100, false},
      {"another width, as a bolt's other pass", 200, 0, 1.7, 100, false},
      {"starting elsewhere", 200, 0, 2, 101, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    rec_.calls.clear();
    {
      // The batch ends with this scope, so the lines have gone out by the time the calls are
      // counted.
      LineBatch batch(canvas_);
      canvas_.line(0, 0, 100, 0, 2);
      canvas_.line(c.x2_start, 0, c.x3, c.y3, c.width2);
    }
    ASSERT_EQ(rec_.calls.size(), 1u);
    // Joined, two bodies and two caps make 4 quads, or 24 vertices. Apart, each line has both its
    // caps, which makes 6 quads and 36 vertices.
    EXPECT_EQ(rec_.calls[0].v.size(), size_t(6 * (c.joined ? 4 : 6)));
  }
}

TEST_F(Lines, AnOutlineClosesOnItselfWithoutCaps) {
  canvas_.rectangle(10, 10, 60, 40, true);
  ASSERT_EQ(rec_.calls.size(), 1u);
  // Four sides and no caps: the last side is joined to the first as well. An open polyline of four
  // lines would have six quads.
  EXPECT_EQ(rec_.calls[0].v.size(), size_t(6 * 4));
  EXPECT_EQ(bodies(rec_.calls[0]).size(), 4u);
}

TEST_F(Lines, OtherDrawsAndBlendChangesSendTheGatheredLinesFirst) {
  canvas_.line(0, 0, 10, 0, 1);
  canvas_.line(10, 0, 20, 0, 1);
  // The two lines touch and would be joined inside a batch, but here the first has already gone
  // out when the second arrives.
  ASSERT_EQ(rec_.calls.size(), 2u) << "outside a batch each line goes at once";
  rec_.calls.clear();

  canvas_.begin_lines();
  canvas_.begin_lines();  // nested: the outer pair decides
  canvas_.line(0, 0, 10, 0, 1);
  canvas_.end_lines();
  EXPECT_TRUE(rec_.calls.empty());
  // The gathered line must go out before the picture, or it would be painted over something drawn
  // after it.
  canvas_.picture(pic_, 0, 0, 0);
  canvas_.line(0, 5, 10, 5, 1);
  // The line at y 5 was gathered under the normal blend and has to be sent with it, before the
  // change takes hold.
  canvas_.set_blend(BlendMode::kAdditive);
  canvas_.line(0, 9, 10, 9, 1);
  canvas_.end_lines();

  ASSERT_EQ(rec_.calls.size(), 4u);
  EXPECT_EQ(rec_.calls[0].what, "triangles");
  EXPECT_EQ(rec_.calls[1].what, "picture");
  EXPECT_EQ(rec_.calls[2].blend, BlendMode::kNormal);
  EXPECT_EQ(rec_.calls[3].blend, BlendMode::kAdditive);
}

}  // namespace
}  // namespace pel
