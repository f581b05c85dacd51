// Every obstacle pattern must be a question the pair can answer: some pose of the
// pair passes it, and not every pose does. Sized pictures decide this, so it is tested on them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "obstacles/obstacle_fixture.h"
#include "runtime/collision.h"

namespace pel {
namespace {

// The squares' x ranges in each pose; both stand from y 770 to 848.
struct Pose {
  const char* name;
  double left_square, right_square;  // left edges; each square is 77 wide
};
constexpr Pose kPoses[] = {
    {"rest", 283.5, 360.5}, {"right", 515.5, 592.5}, {"left", 49.5, 127.5}, {"apart", 49.5, 592.5}};

struct Drop {
  const char* kind;
  double x, y;
};
struct Pattern {
  const char* name;
  std::vector<Drop> drops;
  std::set<std::string> answers;  // the poses that pass
};

const std::vector<Pattern> kPatterns = {
    {"P1", {{"collision_2", 568, -103}, {"collision_1", 150, -103}}, {"rest"}},
    {"P2", {{"collision_1big", 243, -100}}, {"right"}},
    {"P3", {{"collision_2big", 475, -100}}, {"left"}},
    {"P4", {{"collision_4", 360, -100}}, {"apart"}},
    {"P5", {{"collision_3", 360, -50}}, {"apart"}},
    {"P6", {{"obstacle_left_anim", 245, -150}}, {"right", "apart"}},
    {"P7", {{"obstacle_right_anim", 475, -150}}, {"left", "apart"}},
    {"P8", {{"d_right", 578, -125}, {"d_left", 140, -185}}, {"apart"}},
    {"P9", {{"collision_5", 360, -100}}, {"left", "right", "apart"}},
    {"P10", {{"d_right1", 381, -125}, {"d_left1", 388, -185}}, {"rest"}},
    {"P11", {{"collision_CSX", 360, -100}}, {"apart"}},
    {"P13", {{"collision_sq2", 568, -103}, {"collision_sq1", 150, -103}}, {"rest"}},
    {"P14", {{"collision_1big174", 243, -100}}, {"right"}},
    {"P15", {{"collision_1big174", 475, -100}}, {"left"}},
    {"P16", {{"collision_sq3", 360, -100}}, {"apart"}},
    {"P17", {{"collision_sq19", 360, -100}}, {"apart"}},
    {"P18", {{"collision_sq2", 568, -103}}, {"rest", "left"}},
    {"P19", {{"collision_sq1", 150, -103}}, {"rest", "right"}},
    {"P20", {{"collision_sq17", 360, -100}}, {"left", "right", "apart"}},
    {"P21", {{"collision_sq14", 360, -100}}, {"left", "right", "apart"}},
};

// The pieces whose turn is drawn or fixed: they are tried at every angle.
const std::set<std::string> kTurning = {"collision_3", "collision_4", "collision_5",
                                        "collision_sq19", "collision_sq14"};

class PatternTest : public testing::ObstacleTest {
 protected:
  Shape square_at(double left) {
    static const Picture kSquare = [] {
      Picture p;
      p.frames = {Image(77, 78)};
      p.mask_full();
      return p;
    }();
    return make_shape(kSquare, left, 770, 1, 1, 0);
  }
  bool pose_hit(const Pose& pose, const Shape& obstacle) {
    return shapes_overlap(square_at(pose.left_square), obstacle) ||
           shapes_overlap(square_at(pose.right_square), obstacle);
  }

  // Drops the pattern and follows it through the pair's height; turning pieces are tried at
  // every angle, since their turn is drawn at random.
  std::set<std::string> survivors(const Pattern& p) {
    std::vector<InstanceId> ids;
    for (const Drop& d : p.drops) ids.push_back(drop(d.kind, d.x, d.y).id());
    std::set<std::string> hit;
    for (int f = 0; f < 200; ++f) {
      frame();
      for (InstanceId id : ids) {
        Instance* in = rt().find(id);
        if (!in) continue;
        const bool turns = kTurning.count(in->kind_name()) > 0;
        const double angle = in->image_angle;
        for (int a = 0; a < (turns ? 360 : 1); ++a) {
          if (turns) in->image_angle = a;
          const Shape s = rt().shape_of(*in);
          for (const Pose& pose : kPoses)
            if (pose_hit(pose, s)) hit.insert(pose.name);
        }
        in->image_angle = angle;
      }
    }
    std::set<std::string> out;
    for (const Pose& pose : kPoses)
      if (!hit.count(pose.name)) out.insert(pose.name);
    return out;
  }
};

TEST_F(PatternTest, EveryPatternHasItsAnswerAndNotEveryPosePasses) {
  for (double speed : {15.0, 25.0}) {
    for (const Pattern& p : kPatterns) {
      SCOPED_TRACE(std::string(p.name) + " at speed " + std::to_string(speed));
      start_empty();
      game().g.vspeed = speed;
      const std::set<std::string> passing = survivors(p);
      EXPECT_FALSE(passing.empty()) << "no pose survives";
      EXPECT_LT(passing.size(), std::size(kPoses)) << "every pose survives";
      EXPECT_EQ(passing, p.answers);
      TearDown();
      save_dir_.clear();
    }
  }
}

}  // namespace
}  // namespace pel
