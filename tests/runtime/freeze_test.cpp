// The freeze of a modal question: every instance but one deactivated from the end of the
// frame that asks, and everything waking at the end of the frame that answers.
#include <gtest/gtest.h>

#include "runtime/world.h"

namespace pel::test {
namespace {

class Freeze : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* k : {"Asker", "A", "B"}) w.add_kind(k);
    RoomDef other;
    other.name = "other";
    other.index = 1;
    w.rt().add_room(std::move(other));
    w.start({{"A", 0, 0}, {"Asker", 0, 0}, {"B", 0, 0}});
    w.first("A").set_timer(0, 3);
    w.first("B").hspeed = 2;
    system_ = w.rt().particles().create_system(0);
    type_ = w.rt().particles().create_type();
    w.rt().particles().type(type_)->life_min = w.rt().particles().type(type_)->life_max = 3;
    w.rt().particles().emit(system_, type_, 0, 0, 5);
  }
  Log handlers_of(std::string_view kind) {
    Log out;
    for (const std::string& e : w.of(kind))
      if (e.find(".draw") == std::string::npos) out.push_back(e);
    return out;
  }
  World w;
  ParticleSystemId system_ = -1;
  ParticleTypeId type_ = -1;
};

TEST_F(Freeze, TheAskingFrameRunsToItsEndForEveryInstance) {
  w.on("Asker.step", [](Instance& self, Instance*) { self.rt().deactivate_all_except(self); });
  w.log.clear();
  w.frame();
  // Instances before and after the asker in order still had their whole frame.
  EXPECT_EQ(w.only({"end_step", "draw"}),
            (Log{"A.end_step", "Asker.end_step", "B.end_step", "A.draw", "Asker.draw", "B.draw"}));
  EXPECT_TRUE(w.rt().frozen());
  EXPECT_FALSE(w.first("A").active);
  EXPECT_TRUE(w.first("Asker").active);
}

TEST_F(Freeze, FrozenInstancesKeepTimersMotionAndParticlesUntilTheWakeUp) {
  w.on("Asker.step", [](Instance& self, Instance*) {
    if (self.rt().frame() == 1) self.rt().deactivate_all_except(self);
    if (self.rt().frame() == 6) self.rt().activate_all();
  });
  w.frame();  // frame 1 asks; A's timer is at 2, B has moved once
  const double bx = w.first("B").x;
  const int particles = w.rt().particles().live_particles();  // they would die within 2 frames
  ASSERT_GT(particles, 0);
  w.rt().room_goto(1);
  w.log.clear();
  w.frames(4);  // frames 2 to 5: only the asker runs and draws
  EXPECT_TRUE(handlers_of("A").empty());
  EXPECT_TRUE(handlers_of("B").empty());
  EXPECT_EQ(w.only({"draw"}), (Log{"Asker.draw", "Asker.draw", "Asker.draw", "Asker.draw"}));
  EXPECT_EQ(w.first("A").timer(0), 2);
  EXPECT_EQ(w.first("B").x, bx);
  EXPECT_EQ(w.rt().particles().live_particles(), particles);
  EXPECT_EQ(w.rt().room_name(), "main") << "the room change waits for the wake-up";

  w.frame();  // frame 6 answers: the frame ends with everyone awake and then changes room
  EXPECT_FALSE(w.rt().frozen());
  EXPECT_EQ(w.rt().room_name(), "other");
}

TEST_F(Freeze, AWakeUpInTheAnsweringFrameLeavesTheRestOfThatFrameToTheAsker) {
  w.on("Asker.step", [](Instance& self, Instance*) {
    if (self.rt().frame() == 1) self.rt().deactivate_all_except(self);
    if (self.rt().frame() == 3) self.rt().activate_all();
  });
  w.frames(2);
  w.log.clear();
  w.frame();  // frame 3: A and B still sleep through it
  EXPECT_TRUE(handlers_of("A").empty());
  EXPECT_TRUE(handlers_of("B").empty());
  w.log.clear();
  w.frame();  // frame 4 is theirs again, timer included (2 left when frozen)
  EXPECT_EQ(w.only({"step"}), (Log{"A.step", "Asker.step", "B.step"}));
  EXPECT_EQ(w.first("A").timer(0), 1);
}

TEST_F(Freeze, ServiceNoticesWaitForTheWakeUp) {
  w.on("Asker.step", [](Instance& self, Instance*) {
    if (self.rt().frame() == 1) self.rt().deactivate_all_except(self);
    if (self.rt().frame() == 3) self.rt().activate_all();
  });
  w.frame();
  w.rt().post_notice({{{"id", "ads"}, {"type", "loaded"}}});
  w.log.clear();
  w.frames(2);
  EXPECT_TRUE(w.only({"notice"}).empty());
  w.frame();
  EXPECT_EQ(w.only({"notice"}),
            (Log{"A.notice(loaded)", "Asker.notice(loaded)", "B.notice(loaded)"}));
}

// Held from the frame after the one that asks through the one that answers (1 and 4 here): the
// clock stands still through frames 2 to 4, so frame 5 reads what frame 2 would have.
TEST_F(Freeze, TheClockStandsStillWhileTheGameIsHeld) {
  double real = 0;
  for (const char* hold : {"freeze", "screen"})
    for (const bool own_clock : {false, true}) {
      SCOPED_TRACE(std::string(hold) + (own_clock ? ", a real clock" : ", frames"));
      World v;
      for (const char* k : {"Asker", "Screen"}) v.add_kind(k);
      v.on("Screen.create", [](Instance& self, Instance*) { self.modal = true; });
      v.on("Asker.step", [hold](Instance& self, Instance*) {
        Runtime& rt = self.rt();
        const bool freeze = std::string(hold) == "freeze";
        if (rt.frame() == 1)
          freeze ? rt.deactivate_all_except(self) : void(rt.create("Screen", 0, 0));
        if (rt.frame() == 4 && freeze) rt.activate_all();
      });
      v.on("Screen.step", [](Instance& self, Instance*) {
        if (self.rt().frame() == 4) self.rt().destroy(self);
      });
      v.start({{"Asker", 0, 0}});
      // Uneven steps, as a window's clock reads.
      real = 0;
      if (own_clock) v.rt().set_clock([&real] { return real; });
      std::vector<double> read, step;
      for (int f = 1; f <= 6; ++f) {
        step.push_back(own_clock ? 10 + f % 3 : 1000.0 / 60);
        real += step.back();
        v.frame();
        read.push_back(v.rt().clock_ms());
      }
      const double first = own_clock ? step[0] : 1000.0 / 60;
      EXPECT_DOUBLE_EQ(read[1], first);
      EXPECT_DOUBLE_EQ(read[3], first);
      EXPECT_DOUBLE_EQ(read[4], first + step[4]);
      EXPECT_DOUBLE_EQ(read[5], first + step[4] + step[5]);
      EXPECT_FALSE(v.rt().held());
    }
}

}  // namespace
}  // namespace pel::test
