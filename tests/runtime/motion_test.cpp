// Motion, leaving the room and animation: the built-in phases after step.
#include <gtest/gtest.h>

#include "runtime/world.h"

namespace pel::test {
namespace {

TEST(Motion, GravityIsAddedBeforeTheMove) {
  World w;
  w.add_kind("A");
  w.on("A.create", [](Instance& self, Instance*) { self.gravity = 2; });  // straight down
  w.start({{"A", 50, 100}});

  std::vector<double> ys;
  for (int i = 0; i < 3; ++i) {
    w.frame();
    ys.push_back(w.first("A").y);
  }
  EXPECT_NEAR(ys[0], 102, 1e-9);
  EXPECT_NEAR(ys[1], 106, 1e-9);
  EXPECT_NEAR(ys[2], 112, 1e-9);
  EXPECT_NEAR(w.first("A").vspeed, 6, 1e-9);
  EXPECT_NEAR(w.first("A").x, 50, 1e-9);
}

TEST(Motion, SpeedAndDirectionViewTheComponents) {
  World w;
  w.add_kind("A");
  w.start({{"A", 0, 0}});
  Instance& a = w.first("A");
  a.set_motion(2, 90);  // up the screen
  EXPECT_NEAR(a.hspeed, 0, 1e-9);
  EXPECT_NEAR(a.vspeed, -2, 1e-9);
  a.set_speed(0);
  EXPECT_NEAR(a.direction(), 90, 1e-9);  // kept while standing still
  a.set_speed(3);
  EXPECT_NEAR(a.vspeed, -3, 1e-9);
}

// --- Outside the room (a 100x100 room, a 10x10 picture with its origin top-left) ---------

struct ExitCase {
  const char* name;
  double x, y, hspeed, vspeed;
  int frame;  // the frame in which the picture is first wholly outside
  friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }
};

class OutsideRoom : public ::testing::TestWithParam<ExitCase> {};

TEST_P(OutsideRoom, FiresOnceWhenThePictureIsWhollyOutside) {
  const ExitCase& c = GetParam();
  World w;
  w.add_kind("A");
  w.on("A.create", [&](Instance& self, Instance*) {
    self.hspeed = c.hspeed;
    self.vspeed = c.vspeed;
  });
  std::vector<long> fired;
  w.on("A.outside", [&](Instance& self, Instance*) { fired.push_back(self.rt().frame()); });
  w.start({{"A", c.x, c.y}}, {}, 100, 100);

  w.frames(c.frame + 3);  // staying outside does not fire again

  EXPECT_EQ(fired, (std::vector<long>{c.frame}));
}

// Right and bottom edges are exclusive: a picture ending exactly at 0 covers no room pixel.
INSTANTIATE_TEST_SUITE_P(Edges, OutsideRoom,
                         ::testing::Values(ExitCase{"left", 5, 50, -5, 0, 3},
                                           ExitCase{"right", 80, 50, 10, 0, 2},
                                           ExitCase{"top", 50, 5, 0, -5, 3},
                                           ExitCase{"bottom", 50, 80, 0, 10, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutsideRoomEntry, FiresAgainAfterComingBackIn) {
  World w;
  w.add_kind("A");
  int fired = 0;
  w.on("A.outside", [&](Instance&, Instance*) { ++fired; });
  w.start({{"A", 50, 50}}, {}, 100, 100);
  Instance& a = w.first("A");

  a.x = 200;
  w.frame();
  a.x = 50;
  w.frame();
  a.x = -200;
  w.frame();

  EXPECT_EQ(fired, 2);
}

// However an instance starts outside, it gets no outside handler until it has been inside.
TEST(OutsideRoomEntry, StartingOutsideWaitsUntilInside) {
  World w;
  w.add_kind("A");
  w.add_kind("Placer");  // places itself above the room in its create handler
  w.on("Placer.create", [](Instance& self, Instance*) { self.y = -50; });
  w.start({{"A", 300, 50}}, {}, 100, 100);  // by the layout
  w.rt().create("A", 50, -100);             // by a handler
  w.rt().create("A", -10, 50);              // ending exactly at the left edge
  w.rt().create("Placer", 50, 50);

  w.frames(3);

  EXPECT_EQ(w.only({"outside"}), Log{});
}

TEST(OutsideRoomEntry, EnteringThenLeavingFiresForAnInstanceThatStartedOutside) {
  World w;
  w.add_kind("A");
  w.on("A.create", [](Instance& self, Instance*) { self.vspeed = 30; });
  w.start({}, {}, 100, 100);
  w.rt().create("A", 50, -20);  // falls in, crosses the room and falls out below

  w.frames(6);

  EXPECT_EQ(w.only({"outside"}), Log{"A.outside"});
}

// --- Animation -----------------------------------------------------------------------------

struct AnimationCase {
  const char* name;
  double speed;
  std::vector<long> end_frames;  // within the first 7 frames, on the 3-frame picture
  double index_after_7;
  friend void PrintTo(const AnimationCase& c, std::ostream* os) { *os << c.name; }
};

class Animation : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(Animation, AdvancesWrapsAndSignalsTheEnd) {
  const AnimationCase& c = GetParam();
  World w;
  w.add_kind("A", {}, {}, "strip3");
  w.on("A.create", [&](Instance& self, Instance*) { self.image_speed = c.speed; });
  std::vector<long> ends;
  w.on("A.animation_end", [&](Instance& self, Instance*) { ends.push_back(self.rt().frame()); });
  w.start({{"A", 0, 0}});

  w.frames(7);

  EXPECT_EQ(ends, c.end_frames);
  EXPECT_NEAR(w.first("A").image_index, c.index_after_7, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Animation,
                         ::testing::Values(AnimationCase{"one", 1, {3, 6}, 1},
                                           AnimationCase{"half", 0.5, {6}, 0.5},
                                           AnimationCase{"still", 0, {}, 0},
                                           AnimationCase{"backwards", -1, {1, 4, 7}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pel::test
