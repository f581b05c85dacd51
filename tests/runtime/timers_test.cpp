// Timers: counted down once a frame, fired in ascending order when they reach zero.
#include <gtest/gtest.h>

#include "runtime/world.h"

namespace pel::test {
namespace {

// Frames in which A's timer 0 ran, over the first `frames` frames.
std::vector<long> timer0_frames(World& w, int frames) {
  // Sets the hook, starts the world and runs it, so the kind and its other hooks must be in place
  // before the call. The hook writes to this local by reference: timer 0 must not fire again once
  // the function has returned.
  std::vector<long> fired;
  w.on("A.timer0", [&](Instance& self, Instance*) { fired.push_back(self.rt().frame()); });
  w.start({{"A", 0, 0}});
  w.frames(frames);
  return fired;
}

struct ArmCase {
  const char* name;
  long set_in_frame;  // 0: in the create handler, at room entry
  // Frames to wait; zero or less means the timer never runs.
  int value;
  std::vector<long> fired;
  // GoogleTest finds this by argument-dependent lookup and prints the case by its name.
  friend void PrintTo(const ArmCase& c, std::ostream* os) { *os << c.name; }
};

class TimerArmedInStep : public ::testing::TestWithParam<ArmCase> {};

TEST_P(TimerArmedInStep, FiresExactlyThatManyFramesLater) {
  const ArmCase& c = GetParam();
  World w;
  w.add_kind("A");
  // The frame check arms the timer once only, though the step handler runs every frame. Without it
  // the step cases would set the timer again each frame.
  auto arm = [&](Instance& self, Instance*) {
    if (self.rt().frame() == c.set_in_frame) self.set_timer(0, c.value);
  };
  w.on(c.set_in_frame == 0 ? "A.create" : "A.step", arm);
  EXPECT_EQ(timer0_frames(w, 12), c.fired);
}

// Create handlers run in frame 0, so a value of 4 fires in frame 4. A timer set to 1 in the step
// of frame 2 fires in frame 3: the countdown of a frame does not touch what its step handlers set.
INSTANTIATE_TEST_SUITE_P(Values, TimerArmedInStep,
                         ::testing::Values(ArmCase{"create_1", 0, 1, {1}},
                                           ArmCase{"create_4", 0, 4, {4}},
                                           ArmCase{"step_1", 2, 1, {3}},
                                           ArmCase{"step_5", 2, 5, {7}},
                                           ArmCase{"zero_never_runs", 2, 0, {}},
                                           ArmCase{"negative_never_runs", 2, -3, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting 3 again while handling frame 3 gives frame 6, then 9; the next would be 12, past the ten
// frames run. The handler's new value must survive the timer pass that called it.
TEST(Timers, RearmedInItsOwnHandlerKeepsThePeriod) {
  World w;
  w.add_kind("A");
  w.on("A.create", [](Instance& self, Instance*) { self.set_timer(0, 3); });
  std::vector<long> fired;
  w.on("A.timer0", [&](Instance& self, Instance*) {
    fired.push_back(self.rt().frame());
    self.set_timer(0, 3);
  });
  w.start({{"A", 0, 0}});
  w.frames(10);
  EXPECT_EQ(fired, (std::vector<long>{3, 6, 9}));
}

TEST(Timers, CountsDownOncePerFrame) {
  World w;
  w.add_kind("A");
  w.on("A.create", [](Instance& self, Instance*) { self.set_timer(2, 5); });
  w.start({{"A", 0, 0}});
  w.frames(2);
  EXPECT_EQ(w.first("A").timer(2), 3);
}

// The timers are set in the order 4, 1, 0, 3 so that firing in the order of setting would fail.
// All are due in frame 2, and timer 2 is left unset to show that a gap is skipped.
TEST(Timers, ThoseExpiringTogetherFireInAscendingOrder) {
  World w;
  w.add_kind("A");
  w.on("A.create", [](Instance& self, Instance*) {
    for (int t : {4, 1, 0, 3}) self.set_timer(t, 2);
  });
  w.start({{"A", 0, 0}});
  w.frames(3);
  EXPECT_EQ(w.only({"timer0", "timer1", "timer2", "timer3", "timer4"}),
            (Log{"A.timer0", "A.timer1", "A.timer3", "A.timer4"}));
}

TEST(Timers, StoppedBeforeExpiringNeverRuns) {
  World w;
  w.add_kind("A");
  w.on("A.create", [](Instance& self, Instance*) { self.set_timer(0, 5); });
  w.on("A.step", [](Instance& self, Instance*) {
    // Setting a timer to 0 stops it. It would have fired in frame 5, well inside the eight frames
    // run.
    if (self.rt().frame() == 2) self.set_timer(0, 0);
  });
  EXPECT_EQ(timer0_frames(w, 8), std::vector<long>{});
  EXPECT_EQ(w.first("A").timer(0), 0);
}

// A handler of an earlier timer that stops or re-arms a later one expiring in the same frame.
TEST(Timers, EarlierHandlerStopsALaterTimerOfTheSameFrame) {
  World w;
  w.add_kind("A");
  w.on("A.create", [](Instance& self, Instance*) {
    self.set_timer(0, 2);
    self.set_timer(1, 2);
  });
  // Both timers are due in frame 2. Timer 1 must be judged when its turn comes, after this
  // handler: a list of expired timers gathered beforehand would still run it.
  w.on("A.timer0", [](Instance& self, Instance*) { self.set_timer(1, 0); });
  w.start({{"A", 0, 0}});
  w.frames(5);
  EXPECT_EQ(w.only({"timer0", "timer1"}), Log{"A.timer0"});
}

TEST(Timers, EarlierHandlerRearmsALaterTimerOfTheSameFrame) {
  World w;
  w.add_kind("A");
  w.on("A.create", [](Instance& self, Instance*) {
    self.set_timer(0, 2);
    self.set_timer(1, 2);
  });
  // Runs in frame 2, so timer 1 must skip that frame and fire in frame 5 alone. If the rest of the
  // same pass counted the new value down, it would fire in frame 4.
  w.on("A.timer0", [](Instance& self, Instance*) { self.set_timer(1, 3); });
  std::vector<long> fired;
  w.on("A.timer1", [&](Instance& self, Instance*) { fired.push_back(self.rt().frame()); });
  w.start({{"A", 0, 0}});
  w.frames(8);
  EXPECT_EQ(fired, (std::vector<long>{5}));
}

TEST(Timers, DestroyedByAnEarlierTimerFiresNoMore) {
  World w;
  w.add_kind("A");
  w.on("A.create", [](Instance& self, Instance*) {
    self.set_timer(0, 1);
    self.set_timer(1, 1);
  });
  // The instance is destroyed in the middle of its own timer pass, which must then stop before
  // timer 1, due in the same frame.
  w.on("A.timer0", [](Instance& self, Instance*) { self.rt().destroy(self); });
  w.start({{"A", 0, 0}});
  w.frames(2);
  EXPECT_EQ(w.only({"timer0", "timer1"}), Log{"A.timer0"});
}

TEST(Timers, InactiveInstancesHoldTheirTimers) {
  World w;
  w.add_kind("A");
  w.on("A.create", [](Instance& self, Instance*) { self.set_timer(0, 2); });
  w.start({{"A", 0, 0}});
  w.first("A").active = false;
  w.frames(4);
  // Four frames pass without using up any of the two, and the count goes on from there once the
  // instance is active again. The lookup by kind has to find inactive instances too, as first()
  // dereferences what it gets.
  EXPECT_EQ(w.first("A").timer(0), 2);
  w.first("A").active = true;
  w.frames(2);
  EXPECT_EQ(w.only({"timer0"}), Log{"A.timer0"});
}

}  // namespace
}  // namespace pel::test
