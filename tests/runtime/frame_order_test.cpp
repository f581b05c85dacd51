// The fixed order of one frame, across instances and phases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/world.h"

namespace pel::test {
namespace {

TEST(FrameOrder, OneFrameRunsEveryPhaseInOrder) {
  World w;
  w.add_kind("B");
  w.add_kind("A", {}, {"B"});
  std::vector<double> x_seen;
  w.on("A.create", [](Instance& self, Instance*) {
    self.hspeed = 30;
    self.set_timer(0, 1);
  });
  w.on("A.step", [&](Instance& self, Instance*) { x_seen.push_back(self.x); });
  w.on("A.end_step", [&](Instance& self, Instance*) { x_seen.push_back(self.x); });
  // A moves from inside to wholly outside onto B, which waits beyond the right edge.
  w.start({{"A", 700, 100}, {"B", 730, 100}});
  w.log.clear();

  w.frame({key_down(Key::kLeft), finger_down(1, 705, 105)});

  Log expected = {
      "A.begin_step",     "B.begin_step",     "A.timer0",      "A.key(1)",   "B.key(1)",
      "A.global_pressed", "B.global_pressed", "A.tap_pressed", "A.step",     "B.step",
      "A.outside",        "A.collision(B/B)", "A.end_step",    "B.end_step", "A.animation_end",
      "B.animation_end",  "A.draw",           "B.draw",        "A.draw_gui", "B.draw_gui",
  };
  EXPECT_EQ(w.log, expected);
  // The move happens between step and end step.
  EXPECT_EQ(x_seen, (std::vector<double>{700, 730}));
}

TEST(FrameOrder, DrawsByDepthLargestFirstThenGui) {
  World w;
  for (const char* k : {"A", "B", "C", "D", "E"}) w.add_kind(k);
  w.on("A.create", [](Instance& self, Instance*) { self.depth = 5; });
  w.on("B.create", [](Instance& self, Instance*) { self.depth = 10; });
  w.on("C.create", [](Instance& self, Instance*) { self.depth = 5; });
  w.on("D.create", [](Instance& self, Instance*) { self.depth = -1; });
  w.on("E.create", [](Instance& self, Instance*) { self.visible = false; });
  w.start({{"A", 0, 0}, {"B", 0, 0}, {"C", 0, 0}, {"D", 0, 0}, {"E", 0, 0}});
  w.log.clear();

  w.frame();

  Log draws = w.only({"draw", "draw_gui"});
  ASSERT_EQ(draws.size(), 8u);  // the invisible E draws nothing
  EXPECT_EQ(Log(draws.begin(), draws.begin() + 4), (Log{"B.draw", "A.draw", "C.draw", "D.draw"}));
  for (size_t i = 4; i < draws.size(); ++i) EXPECT_NE(draws[i].find("draw_gui"), std::string::npos);
}

TEST(FrameOrder, ManyDepthsStillDrawLargestFirstAndEqualDepthsInInstanceOrder) {
  // Few depths and many (more than the draw pass deals into runs) must give the same order.
  for (int kinds : {3, 50}) {
    SCOPED_TRACE(kinds);
    World w;
    std::vector<Placement> layout;
    for (int i = 0; i < 2 * kinds; ++i) {
      const std::string name = std::string("K").append(std::to_string(i));
      w.add_kind(name);
      // Depths repeat and interleave: 0, 7, 14, ... taken modulo the kind count.
      w.on(name + ".create", [i, kinds](Instance& self, Instance*) { self.depth = i * 7 % kinds; });
      layout.push_back({name, 0, 0});
    }
    w.start(layout);
    w.log.clear();

    w.frame();

    Log expected;
    for (int d = kinds - 1; d >= 0; --d)
      for (int i = 0; i < 2 * kinds; ++i)
        // Appended rather than prepended: GCC 12 at -O3 warns falsely on "K" + string.
        if (i * 7 % kinds == d)
          expected.push_back(std::string("K").append(std::to_string(i)).append(".draw"));
    EXPECT_EQ(w.only({"draw"}), expected);
  }
}

TEST(FrameOrder, DepthChangedInStepOrdersTheSameFrame) {
  World w;
  w.add_kind("A");
  w.add_kind("B");
  w.on("B.step", [](Instance& self, Instance*) { self.depth = 100; });
  w.start({{"A", 0, 0}, {"B", 0, 0}});
  w.log.clear();

  w.frame();

  EXPECT_EQ(w.only({"draw"}), (Log{"B.draw", "A.draw"}));
}

// Kinds registered by class: the phases pass by the handlers a class leaves empty, and only
// those. A handler overridden in a class between the kind's class and Instance still runs.
struct PhaseCalls {
  int begin = 0, step = 0, end = 0, gui = 0;
};
PhaseCalls phase_calls;
struct Stepper : Instance {
  void on_step() override { ++phase_calls.step; }
};
struct InheritsStep : Stepper {};
struct OtherPhases : Instance {
  void on_begin_step() override { ++phase_calls.begin; }
  void on_end_step() override { ++phase_calls.end; }
  void on_draw_gui() override { ++phase_calls.gui; }
};

TEST(FrameOrder, KindsOfAClassRunTheHandlersItOrAnAncestorOverrides) {
  RuntimeConfig config;
  config.save_dir = ::testing::TempDir();
  Runtime rt(config);
  rt.kinds().add<Instance>("plain");
  rt.kinds().add<Stepper>("stepper");
  rt.kinds().add<InheritsStep>("inherits_step");
  rt.kinds().add<OtherPhases>("other_phases");
  RoomDef room;
  room.name = "main";
  room.index = 0;
  room.layout = {{"plain"}, {"stepper"}, {"inherits_step"}, {"other_phases"}, {"plain"}};
  rt.add_room(std::move(room));
  rt.set_room_order({0});
  rt.start(0);
  phase_calls = {};

  for (int i = 0; i < 3; ++i) {
    rt.step({});
    rt.draw();
    rt.finish_frame();
  }
  EXPECT_EQ(phase_calls.step, 6);
  EXPECT_EQ(phase_calls.begin, 3);
  EXPECT_EQ(phase_calls.end, 3);
  EXPECT_EQ(phase_calls.gui, 3);
}

}  // namespace
}  // namespace pel::test

namespace pel::test {
namespace {

// A screen over the game: while a modal instance lives, only modal ones run their frame
// handlers, but everything is still drawn; once it goes, the rest carry on where they were.
TEST(FrameOrder, AModalInstanceHoldsTheOthersButNotTheirDrawing) {
  World w;
  w.add_kind("A", {}, {"B"});
  w.add_kind("B");
  w.add_kind("M");
  w.on("A.create", [](Instance& self, Instance*) {
    self.hspeed = 2;
    self.set_timer(0, 3);
  });
  w.on("M.create", [](Instance& self, Instance*) { self.modal = true; });
  w.start({{"A", 0, 100}, {"B", 0, 100}});
  w.frame();
  w.rt().create("M", 500, 500);
  w.log.clear();

  w.frame({key_down(Key::kLeft), finger_down(1, 3, 105)});
  Log expected = {"M.begin_step", "M.key(1)",        "M.global_pressed", "M.step",
                  "M.end_step",   "M.animation_end", "A.draw",           "B.draw",
                  "M.draw",       "A.draw_gui",      "B.draw_gui",       "M.draw_gui"};
  EXPECT_EQ(w.log, expected);
  Instance& a = w.first("A");
  EXPECT_EQ(a.x, 2);         // no motion while held
  EXPECT_EQ(a.timer(0), 2);  // nor timers

  w.rt().destroy(w.first("M"));
  w.frames(2);
  EXPECT_EQ(a.x, 6);
  EXPECT_EQ(w.only({"timer0"}), (Log{"A.timer0"}));
}

}  // namespace
}  // namespace pel::test
