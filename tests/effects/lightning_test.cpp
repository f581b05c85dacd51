/*
 * Draws bolts on a bare runtime and checks where their pieces land, how opaque they are and when
 * nothing is drawn. The canvas is a recorder that turns vertex batches back into centre lines, so
 * the tests compare coordinates and not pixels. Segments pile up from call to call, so the tests
 * that draw several bolts clear the recorder before each.
 */
#include "effects/lightning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pel {
namespace {

// Keeps the segments the bolt draws, recovered from the body quads of its feathered lines
// (the centre line runs midway between a body's corners; caps are skipped).
class SegmentRecorder final : public NullCanvasBackend {
 public:
  struct Segment {
    double x1, y1, x2, y2, alpha;
  };
  std::vector<Segment> segments;
  int batches = 0;

  void triangles(const Picture*, int, const DrawVertex* v, int count, BlendMode) override {
    ++batches;
    for (int i = 0; i + 5 < count; i += 6) {
      bool body = true;
      for (int k = 0; k < 6; ++k) body = body && v[i + k].u == 0.5f;
      if (!body) continue;
      // Vertices 0 and 1 are the corners at the start, 2 and 4 those at the end; halfway between
      // each pair lies the centre line.
      segments.push_back({(v[i].x + v[i + 1].x) / 2.0, (v[i].y + v[i + 1].y) / 2.0,
                          (v[i + 2].x + v[i + 4].x) / 2.0, (v[i + 2].y + v[i + 4].y) / 2.0,
                          v[i].alpha});
    }
  }
};

class BoltTest : public ::testing::Test {
 protected:
  BoltTest() : rt_(config()) {}
  RuntimeConfig config() {
    RuntimeConfig c;
    c.canvas = &rec_;
    c.save_dir = "/nonexistent-unused";
    return c;
  }
  // The recorder must be declared before the runtime: config() hands out its address while rt_ is
  // being built, and members are destroyed in reverse order.
  SegmentRecorder rec_;
  Runtime rt_;
};

TEST_F(BoltTest, EndsExactlyOnItsSecondPointAndRestoresTheAlpha) {
  rt_.canvas().set_alpha(0.5f);
  for (int i = 0; i < 20; ++i) {
    rec_.segments.clear();
    rec_.batches = 0;
    int bends = draw_lightning(rt_, 322, 808, 399 + 7 * i, 808 + 3 * i, 20, 50, 1, 100);
    ASSERT_FALSE(rec_.segments.empty());
    EXPECT_EQ(rec_.batches, 1) << "a bolt goes to the backend in one batch";
    // A bolt with 3 bends has 4 pieces and so gives 8 segments. The two passes of a piece follow
    // each other, the faint one first.
    EXPECT_EQ(int(rec_.segments.size()), 2 * (bends + 1)) << "two passes per segment";
    const auto& last = rec_.segments.back();
    EXPECT_NEAR(last.x2, 399 + 7 * i, 1e-3);
    EXPECT_NEAR(last.y2, 808 + 3 * i, 1e-3);
    EXPECT_NEAR(rec_.segments[0].alpha, 0.2 * 0.5, 1e-6);
    EXPECT_NEAR(rec_.segments[1].alpha, 0.7 * 0.5, 1e-6);
    EXPECT_EQ(rt_.canvas().alpha(), 0.5f);
  }
}

TEST_F(BoltTest, DrawsNothingForOnePointOrBeyondTheMargin) {
  struct Case {
    double x1, y1, x2, y2;
    bool drawn;
  };
  // The last two cases put the lower limit between 1289 and 1291: a bolt with both ends beyond it
  // is skipped, one with an end inside is drawn.
  const Case kCases[] = {
      {100, 100, 100, 100, false},  // coincident
      {-60, 500, -11, 520, false},  // wholly left of the margin
      {-60, 500, -9, 520, true},    // ends inside the 10-unit margin
      {300, 1291, 400, 1300, false}, {300, 1289, 400, 1300, true},
  };
  for (const Case& c : kCases) {
    rec_.segments.clear();
    int bends = draw_lightning(rt_, c.x1, c.y1, c.x2, c.y2, 20, 50, 1, 100);
    EXPECT_EQ(!rec_.segments.empty(), c.drawn) << c.x1 << "," << c.y1;
    if (!c.drawn) {
      EXPECT_EQ(bends, 0);
    }
  }
}

TEST_F(BoltTest, EqualOffsetsPutEveryBendThatFarFromTheLine) {
  draw_lightning(rt_, 100, 400, 600, 400, 20, 50, 7, 7);
  // Steps of two pass over the second pass of each piece. The final piece is left out because it
  // ends on the target and not at a bend.
  for (size_t i = 0; i + 2 < rec_.segments.size(); i += 2)
    EXPECT_NEAR(std::abs(rec_.segments[i].y2 - 400), 7, 1e-3);
}

}  // namespace
}  // namespace pel
