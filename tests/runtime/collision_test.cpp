// Collision shapes, the collision phase and free_at.
#include "runtime/collision.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/world.h"

namespace pel::test {
namespace {

// A 10x10 picture that collides over its whole area. The origin is the point placed at the
// instance's position: 0 is the top-left corner, so the square covers x to x+10, and 5 is the
// centre, so it covers x-5 to x+5.
Picture square_picture(float origin) {
  Picture p;
  p.frames.emplace_back(10, 10);
  p.xorigin = p.yorigin = origin;
  p.mask_full();
  return p;
}

// Places shape a with a horizontal scale and an angle in degrees, and shape b with an angle only.
// PrintTo makes a failing case show its name instead of its raw bytes.
struct ShapeCase {
  const char* name;
  float origin;  // of both 10x10 pictures
  double ax, ay, axscale, aangle;
  double bx, by, bangle;
  bool overlap;
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, OverlapIsStrictAndFollowsScaleAndAngle) {
  const ShapeCase& c = GetParam();
  Picture p = square_picture(c.origin);
  Shape a = make_shape(p, c.ax, c.ay, c.axscale, 1, c.aangle);
  Shape b = make_shape(p, c.bx, c.by, 1, 1, c.bangle);
  EXPECT_EQ(shapes_overlap(a, b), c.overlap);
  // Swapping the two shapes must not change the answer.
  EXPECT_EQ(shapes_overlap(b, a), c.overlap);
}

const double kHalfDiagonal = 5 * std::sqrt(2.0);  // centre to corner of a 10x10 square

// Shared edges and corners do not count as overlap. At scale 2 shape a covers 0..20, so b overlaps
// from 15 but only touches from 20. At scale -1 and x 10 it covers 0..10, to the left of its
// position. The diamond holds the points where |x| + |y| is below about 7.07: a square centred at
// 9,9 has its near corner at 4,4, which sums to 8 and is outside, while at 8,8 the corner 3,3 sums
// to 6 and is inside.
INSTANTIATE_TEST_SUITE_P(
    Cases, Shapes,
    ::testing::Values(ShapeCase{"touching_side", 0, 0, 0, 1, 0, 10, 0, 0, false},
                      ShapeCase{"touching_bottom", 0, 0, 0, 1, 0, 0, 10, 0, false},
                      ShapeCase{"touching_corner", 0, 0, 0, 1, 0, 10, 10, 0, false},
                      ShapeCase{"barely_in", 0, 0, 0, 1, 0, 9.99, 9.99, 0, true},
                      ShapeCase{"apart", 0, 0, 0, 1, 0, -10.5, 0, 0, false},
                      ShapeCase{"scaled_reaches", 0, 0, 0, 2, 0, 15, 0, 0, true},
                      ShapeCase{"scaled_touches", 0, 0, 0, 2, 0, 20, 0, 0, false},
                      ShapeCase{"mirrored_left", 0, 10, 0, -1, 0, 5, 0, 0, true},
                      ShapeCase{"mirrored_touches", 0, 10, 0, -1, 0, 10, 0, 0, false},
                      // A diamond (centred square turned 45 degrees) against a square near its
                      // corner: the bounds overlap, the shapes do not.
                      ShapeCase{"diamond_by_corner", 5, 0, 0, 1, 45, 9, 9, 0, false},
                      ShapeCase{"diamond_into_corner", 5, 0, 0, 1, 45, 8, 8, 0, true},
                      // Two diamonds along a diagonal share an edge exactly at this distance.
                      ShapeCase{"diamonds_share_edge", 5, 0, 0, 1, 45, kHalfDiagonal, kHalfDiagonal,
                                45, false},
                      ShapeCase{"diamonds_cross", 5, 0, 0, 1, 45, 7, 7, 45, true},
                      ShapeCase{"quarter_turn", 5, 0, 0, 1, 90, 9.99, 0, 0, true},
                      ShapeCase{"quarter_turn_touching", 5, 0, 0, 1, 90, 10, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapesTurn, PositiveAnglesTurnCounterclockwiseOnScreen) {
  Picture bar;  // 20 wide, 10 high, origin top-left
  bar.frames.emplace_back(20, 10);
  bar.mask_full();
  Shape turned = make_shape(bar, 0, 0, 1, 1, 90);  // now points up: x 0..10, y -20..0
  // Compared with a tolerance because the sine and cosine of a right angle are not exact in
  // floating point.
  EXPECT_NEAR(turned.bounds.left, 0, 1e-9);
  EXPECT_NEAR(turned.bounds.right, 10, 1e-9);
  EXPECT_NEAR(turned.bounds.top, -20, 1e-9);
  EXPECT_NEAR(turned.bounds.bottom, 0, 1e-9);
  Picture dot = square_picture(0);
  // Each dot is 1x1 after scaling. The first lies inside the upright bar; the second lies where
  // the bar would be if it had not turned.
  EXPECT_TRUE(shapes_overlap(turned, make_shape(dot, 2, -15, 0.1, 0.1, 0)));
  EXPECT_FALSE(shapes_overlap(turned, make_shape(dot, 2, 5, 0.1, 0.1, 0)));
}

TEST(ShapesEmpty, NoMaskNeverOverlaps) {
  Picture p;
  p.frames.emplace_back(10, 10);  // mask left empty
  Picture q = square_picture(0);
  EXPECT_FALSE(shapes_overlap(make_shape(p, 0, 0, 1, 1, 0), make_shape(q, 0, 0, 1, 1, 0)));
}

// --- The collision phase -------------------------------------------------------------------

TEST(Collisions, RunOnTheDeclaringKindForItsTargetAndItsChildren) {
  World w;
  w.add_kind("P");
  // Q is a child of P, so A's declaration for P covers it too.
  w.add_kind("Q", "P");
  w.add_kind("R");
  w.add_kind("A", {}, {"P"});
  w.start({{"A", 0, 0}, {"R", 1, 1}, {"Q", 2, 2}, {"P", 3, 3}, {"P", 30, 30}});
  // Drops what start() logged, so that the log holds this frame alone.
  w.log.clear();
  w.frame();
  // Each entry names the partner's own kind and then the declared one. R overlaps A but was not
  // declared, and the last P is too far away.
  EXPECT_EQ(w.only({"collision"}), (Log{"A.collision(Q/P)", "A.collision(P/P)"}));
}

TEST(Collisions, BothSidesRunWhenBothDeclared) {
  World w;
  w.add_kind("A", {}, {"B"});
  w.add_kind("B", {}, {"A"});
  w.start({{"A", 0, 0}, {"B", 5, 0}});
  w.log.clear();
  w.frame();
  EXPECT_EQ(w.only({"collision"}), (Log{"A.collision(B/B)", "B.collision(A/A)"}));
}

TEST(Collisions, TouchingEdgesDoNotCollide) {
  World w;
  w.add_kind("B");
  w.add_kind("A", {}, {"B"});
  // The partners meet A at its right side, its bottom side and its top-left corner.
  w.start({{"A", 0, 0}, {"B", 10, 0}, {"B", 0, 10}, {"B", -10, -10}});
  w.log.clear();
  w.frame();
  EXPECT_EQ(w.only({"collision"}), Log{});
}

TEST(Collisions, PartnerDestroyedByAnEarlierHandlerIsSkipped) {
  World w;
  w.add_kind("B");
  w.add_kind("A", {}, {"B"});
  // All three B's overlap A at the start. The first call destroys the two it was not called for,
  // so the phase must notice that they are gone before it calls the handler for them.
  w.on("A.collision", [](Instance& self, Instance* other) {
    self.rt().each("B", [&](Instance& b) {
      if (&b != other) self.rt().destroy(b);
    });
  });
  w.start({{"A", 0, 0}, {"B", 1, 0}, {"B", 2, 0}, {"B", 3, 0}});
  w.log.clear();
  w.frame();
  EXPECT_EQ(w.only({"collision"}).size(), 1u);
  EXPECT_EQ(w.rt().count("B"), 1);
}

TEST(Collisions, UseTheMaskPictureWhenSet) {
  World w;
  w.add_kind("B");
  w.add_kind("A", {}, {"B"});
  w.on("A.create", [&](Instance& self, Instance*) { self.mask_index = w.centred; });
  // B covers -12..-2 on both axes. The sprite starts at 0, but the centred mask reaches back to
  // -5.
  w.start({{"A", 0, 0}, {"B", -12, -12}});  // overlaps the centred mask, not the sprite
  w.log.clear();
  w.frame();
  EXPECT_EQ(w.only({"collision"}), Log{"A.collision(B/B)"});
}

// --- free_at -------------------------------------------------------------------------------

struct FreeCase {
  // A stands at 0,0 and is tested as if moved by dx, dy; free is the expected answer. wall_kind
  // selects the wall itself, its child Brick or the unrelated Cloud.
  const char* name;
  double wall_x, wall_y;
  const char* wall_kind;
  double dx, dy;
  bool free;
  friend void PrintTo(const FreeCase& c, std::ostream* os) { *os << c.name; }
};

class FreeAt : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FreeAt, ChecksTheMovedShapeAgainstTheKindAndItsChildren) {
  const FreeCase& c = GetParam();
  World w;
  w.add_kind("A");
  w.add_kind("Wall");
  w.add_kind("Brick", "Wall");
  w.add_kind("Cloud");
  w.start({{"A", 0, 0}, {c.wall_kind, c.wall_x, c.wall_y}});
  EXPECT_EQ(w.rt().free_at(w.first("A"), c.dx, c.dy, "Wall"), c.free);
}

// A move of 11 puts A at 11..21, one unit into the wall at 20..30, while a move of 10 only touches
// it. The cloud would be overlapped too, but it is not a Wall.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeAt,
    ::testing::Values(FreeCase{"moved_onto_wall", 20, 0, "Wall", 11, 0, false},
                      FreeCase{"moved_to_touch", 20, 0, "Wall", 10, 0, true},
                      FreeCase{"unmoved", 20, 0, "Wall", 0, 0, true},
                      FreeCase{"moved_onto_child", 0, 20, "Brick", 0, 15, false},
                      FreeCase{"other_kind_ignored", 20, 0, "Cloud", 15, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FreeAtSelf, ExcludesSelfButNotOthersOfItsKind) {
  World w;
  w.add_kind("A");
  w.start({{"A", 0, 0}});
  Instance& a = w.first("A");
  // A lies exactly on its own shape, so counting itself would make every place blocked.
  EXPECT_TRUE(w.rt().free_at(a, 0, 0, "A"));
  w.rt().create("A", 5, 0);
  EXPECT_FALSE(w.rt().free_at(a, 0, 0, "A"));
}

TEST(FreeAtSelf, IgnoresDestroyedInstances) {
  World w;
  w.add_kind("A");
  w.add_kind("Wall");
  w.start({{"A", 0, 0}, {"Wall", 5, 0}});
  // No frame runs between the destroy and the query, so the wall must stop counting at once.
  w.rt().destroy(w.first("Wall"));
  EXPECT_TRUE(w.rt().free_at(w.first("A"), 0, 0, "Wall"));
}

TEST(FreeAtSelf, FollowsScaleAndAngle) {
  World w;
  w.add_kind("A", {}, {}, "centred");
  w.add_kind("Wall");
  w.start({{"A", 0, 0}, {"Wall", 9, 9}});
  Instance& a = w.first("A");
  EXPECT_TRUE(w.rt().free_at(a, 0, 0, "Wall"));
  a.x = a.y = 4.5;  // the square's corner sits just inside the wall's corner
  EXPECT_FALSE(w.rt().free_at(a, 0, 0, "Wall"));
  a.image_angle = 45;  // as a diamond the corner points away: bounds overlap, shapes don't
  EXPECT_TRUE(w.rt().free_at(a, 0, 0, "Wall"));
  // From A's centre the wall's corner is 4.5 away on each axis, a sum of 9. The diamond reaches
  // 7.07 at its plain size and about 10.6 at scale 1.5, so only the larger one overlaps.
  a.image_xscale = a.image_yscale = 1.5;
  EXPECT_FALSE(w.rt().free_at(a, 0, 0, "Wall"));
}

}  // namespace
}  // namespace pel::test
