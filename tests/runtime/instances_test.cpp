// Creating, destroying and changing the kind of instances, also from inside handlers.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/world.h"

namespace pel::test {
namespace {

// Checks which handlers run, and in what order, when instances are created, destroyed or turned
// into another kind. Creating and destroying run their handlers before the call returns, so code
// after the call already sees the result. Hooks added with World::on make the change in the middle
// of a phase, and the log then shows who still ran. Most tests clear the log after start, so that
// only the calls under test remain.
TEST(Create, RunsTheCreateHandlerBeforeTheCreatorGoesOn) {
  World w;
  w.add_kind("A");
  w.add_kind("B");
  w.on("A.step", [&](Instance& self, Instance*) {
    Instance* b = self.rt().create("B", 5, 6);
    w.log.push_back("A.created");
    EXPECT_EQ(b->x, 5);
    EXPECT_TRUE(b->alive());
  });
  w.start({{"A", 0, 0}});
  w.log.clear();
  w.rt().step({});
  // World logs a handler's name before it runs the hook, which is why A.step stands ahead of
  // B.create.
  EXPECT_EQ(w.only({"step", "create", "created"}), (Log{"A.step", "B.create", "A.created"}));
}

// An instance created during a phase misses that phase and runs every later one of the frame.
struct CreatedCase {
  const char* handler;
  // B's whole log for the frame in which it is created, in order, its own create call included.
  Log same_frame;
  friend void PrintTo(const CreatedCase& c, std::ostream* os) { *os << c.handler; }
};

class CreatedDuringPhase : public ::testing::TestWithParam<CreatedCase> {};

TEST_P(CreatedDuringPhase, StartsWithTheNextPhase) {
  const CreatedCase& c = GetParam();
  World w;
  w.add_kind("A");
  w.add_kind("B");
  w.on(std::string("A.") + c.handler, [](Instance& self, Instance*) {
    // Without the frame check A would create another B in the second frame. In the begin_step case
    // that B.create would come ahead of the first B's begin_step and fail the last expectation.
    if (self.rt().frame() == 1) self.rt().create("B", 0, 0);
  });
  // A timer of one step can fire in the same frame only if B exists before the timers run, so
  // timer0 appears in the begin_step case alone.
  w.on("B.create", [](Instance& self, Instance*) { self.set_timer(0, 1); });
  w.start({{"A", 0, 0}});

  w.frame();
  Log first = w.of("B");
  w.log.clear();
  w.frame();

  EXPECT_EQ(first, c.same_frame);
  EXPECT_EQ(w.of("B").front(), "B.begin_step");  // a full frame from then on
}

// Drawing counts as one phase for newcomers: a B created in draw gets no draw_gui in that frame
// either, while one created in end_step gets both.
INSTANTIATE_TEST_SUITE_P(
    Phases, CreatedDuringPhase,
    ::testing::Values(
        CreatedCase{"begin_step",
                    {"B.create", "B.timer0", "B.step", "B.end_step", "B.animation_end", "B.draw",
                     "B.draw_gui"}},
        CreatedCase{"step", {"B.create", "B.end_step", "B.animation_end", "B.draw", "B.draw_gui"}},
        CreatedCase{"end_step", {"B.create", "B.animation_end", "B.draw", "B.draw_gui"}},
        CreatedCase{"draw", {"B.create"}}),
    [](const auto& info) { return std::string(info.param.handler); });

TEST(Destroy, RunsAtOnceAndIsSkippedFromThenOn) {
  World w;
  w.add_kind("A");
  w.add_kind("B");
  // The hook captures this by reference because the id is known only after start; it is filled in
  // before the first frame runs.
  InstanceId b_id = kNoInstance;
  w.on("A.step", [&](Instance& self, Instance*) {
    self.rt().destroy(*self.rt().find(b_id));
    w.log.push_back("A.destroyed");
    EXPECT_EQ(self.rt().count("B"), 0);
    EXPECT_EQ(self.rt().find(b_id), nullptr);
    int seen = 0;
    self.rt().each("B", [&](Instance&) { ++seen; });
    EXPECT_EQ(seen, 0);
  });
  w.start({{"A", 0, 0}, {"B", 0, 0}});
  b_id = w.first("B").id();
  w.log.clear();

  w.frame();

  // B ran begin_step before A destroyed it in step. Nothing follows its destroy handler, not even
  // the step that was still due in the same phase.
  EXPECT_EQ(w.of("B"), (Log{"B.begin_step", "B.destroy"}));
  EXPECT_EQ(w.only({"step", "destroy", "destroyed"}), (Log{"A.step", "B.destroy", "A.destroyed"}));
  EXPECT_EQ(w.rt().instance_count(), 1);
}

TEST(Destroy, AnInstanceThatAlreadyRanThePhaseMissesTheRest) {
  World w;
  w.add_kind("A");
  w.add_kind("B");
  // A stands first in the layout, so it has finished its step by the time B destroys it; what it
  // loses is everything from end_step on.
  w.on("B.step", [](Instance& self, Instance*) { self.rt().destroy(*self.rt().first("A")); });
  w.start({{"A", 0, 0}, {"B", 0, 0}});
  w.log.clear();
  w.frame();
  EXPECT_EQ(w.of("A"), (Log{"A.begin_step", "A.step", "A.destroy"}));
}

TEST(Destroy, TwiceRunsTheHandlerOnce) {
  World w;
  w.add_kind("A");
  // Destroying itself again from its own destroy handler must not recurse, so the instance has to
  // count as dead before the handler runs.
  w.on("A.destroy", [](Instance& self, Instance*) { self.rt().destroy(self); });
  w.start({{"A", 0, 0}});
  Instance& a = w.first("A");
  w.rt().destroy(a);
  w.rt().destroy(a);
  EXPECT_EQ(w.only({"destroy"}), Log{"A.destroy"});
}

TEST(Ids, AreNeverReused) {
  World w;
  w.add_kind("A");
  w.start({});
  std::vector<InstanceId> ids;
  for (int i = 0; i < 5; ++i) {
    Instance* a = w.rt().create("A", 0, 0);
    ids.push_back(a->id());
    w.rt().destroy(*a);
    // Running a frame after each destroy gives the runtime a chance to drop the dead instance, so
    // the next create would show an id being handed out again.
    w.frame();
  }
  ids.push_back(w.rt().create("A", 0, 0)->id());
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  // is_sorted accepts equal neighbours, so this check is needed as well; together they prove that
  // the ids strictly increase.
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  for (size_t i = 0; i + 1 < ids.size(); ++i) EXPECT_EQ(w.rt().find(ids[i]), nullptr);
  EXPECT_NE(w.rt().find(ids.back()), nullptr);
  EXPECT_NE(ids.front(), kNoInstance);
}

TEST(Each, VisitsLiveInstancesOfTheKindAndItsChildrenInOrder) {
  World w;
  w.add_kind("P");
  w.add_kind("Q", "P");
  w.add_kind("R");
  w.start({{"Q", 1, 0}, {"R", 2, 0}, {"P", 3, 0}, {"Q", 4, 0}});
  // This removes the Q at x = 1. Of the rest, P at 3 and Q at 4 count as P, while R at 2 is
  // unrelated and must be left out.
  w.rt().destroy(*w.rt().first("Q"));

  std::vector<double> xs;
  w.rt().each("P", [&](Instance& in) { xs.push_back(in.x); });

  EXPECT_EQ(xs, (std::vector<double>{3, 4}));
  EXPECT_EQ(w.rt().count("P"), 2);
  EXPECT_EQ(w.rt().count("Q"), 1);
  EXPECT_EQ(w.rt().first("P")->x, 3);
  EXPECT_TRUE(w.rt().first("Q")->is("P"));
  EXPECT_FALSE(w.rt().first("P")->is("Q"));
}

TEST(Each, InstancesDestroyedOrCreatedDuringTheWalk) {
  World w;
  w.add_kind("A");
  w.start({{"A", 1, 0}, {"A", 2, 0}, {"A", 3, 0}});
  std::vector<double> xs;
  w.rt().each("A", [&](Instance& in) {
    xs.push_back(in.x);
    if (in.x == 1) {
      // Index 1 is the instance at x = 2, which the walk has not reached yet.
      w.rt().destroy(*w.rt().all_instances()[1]);
      w.rt().create("A", 9, 0);  // may grow the instance list mid-walk
    }
  });
  // The destroyed instance is skipped, and the one created at x = 9 is not visited by a walk that
  // had already begun.
  EXPECT_EQ(xs, (std::vector<double>{1, 3}));
}

// --- Changing kind -------------------------------------------------------------------------

TEST(ChangeKind, KeepsIdAndPositionAndRunsDestroyThenCreate) {
  World w;
  w.add_kind("A");
  w.add_kind("C");
  // The speed moves A from x = 30 to 32 in the first frame, so the later check tells the current
  // position from the starting one.
  w.on("A.create", [](Instance& self, Instance*) { self.hspeed = 2; });
  w.start({{"A", 30, 40}});
  InstanceId id = w.first("A").id();
  w.frame();
  w.log.clear();

  Instance* c = w.rt().change_kind(w.first("A"), "C");

  ASSERT_NE(c, nullptr);
  EXPECT_EQ(w.log, (Log{"A.destroy", "C.create"}));
  EXPECT_EQ(c->id(), id);
  EXPECT_EQ(c->x, 32);
  EXPECT_EQ(c->y, 40);
  // The id now leads to the new instance, so a stored id survives the change; code holding a
  // pointer should go on with the one change_kind returns.
  EXPECT_EQ(w.rt().find(id), c);
  EXPECT_EQ(w.rt().count("A"), 0);
  EXPECT_EQ(w.rt().count("C"), 1);
  w.log.clear();
  w.frame();
  EXPECT_EQ(w.of("A"), Log{});
  EXPECT_FALSE(w.of("C").empty());
}

// An instance turning itself into another kind inside its own handler, then touching itself.
class ChangeKindOfSelf : public ::testing::TestWithParam<const char*> {};

TEST_P(ChangeKindOfSelf, IsSafeAndTakesEffect) {
  World w;
  w.add_kind("B");
  w.add_kind("A", {}, {"B"});
  w.add_kind("C", {}, {"B"});
  // Needed for the timer0 case, whose handler would otherwise never run.
  w.on("A.create", [](Instance& self, Instance*) { self.set_timer(0, 1); });
  w.on(std::string("A.") + GetParam(), [&](Instance& self, Instance*) {
    Instance* c = self.rt().change_kind(self, "C");
    ASSERT_NE(c, nullptr);
    self.x += 1;  // the old object must still be there for the rest of the handler
    w.log.push_back("A.changed");
  });
  w.start({{"A", 0, 0}, {"B", 0, 0}});
  // A change made as late as draw_gui leaves C no turn in that frame; the further frames let it
  // step and collide with B, which sits at the same place.
  w.frames(3);

  EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "A.changed"), 1);
  EXPECT_EQ(w.rt().count("A"), 0);
  ASSERT_EQ(w.rt().count("C"), 1);
  EXPECT_NE(std::find(w.log.begin(), w.log.end(), "C.step"), w.log.end());
  EXPECT_NE(std::find(w.log.begin(), w.log.end(), "C.collision(B/B)"), w.log.end());
}

INSTANTIATE_TEST_SUITE_P(Handlers, ChangeKindOfSelf,
                         ::testing::Values("create", "room_start", "begin_step", "timer0", "step",
                                           "collision", "end_step", "animation_end", "draw",
                                           "draw_gui"));

TEST(ChangeKind, OfAnInstanceStillToDrawThisFrame) {
  World w;
  w.add_kind("A");
  w.add_kind("B");
  w.add_kind("C");
  w.on("A.draw", [](Instance& self, Instance*) {
    // In the second frame no B is left, so first returns null and the hook does nothing.
    if (Instance* b = self.rt().first("B")) self.rt().change_kind(*b, "C");
  });
  w.start({{"A", 0, 0}, {"B", 0, 0}});
  w.log.clear();
  w.frame();
  // The changed instance draws under neither kind in this frame: B is gone and C arrived after
  // drawing began.
  EXPECT_EQ(w.only({"draw", "draw_gui"}), (Log{"A.draw", "A.draw_gui"}));
  w.log.clear();
  w.frame();
  EXPECT_EQ(w.only({"draw"}), (Log{"A.draw", "C.draw"}));
}

}  // namespace
}  // namespace pel::test
