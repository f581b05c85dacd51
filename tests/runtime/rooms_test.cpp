// Entering, leaving, restarting and moving between rooms.
#include <gtest/gtest.h>

#include "runtime/world.h"

namespace pel::test {
namespace {

// Rooms 0, 1 and 2, each logging "code<index>" from its start code; A.create sets the global.
class Rooms : public ::testing::Test {
 protected:
  // A.create writes 1 to the global and each start code writes 2, so the value left after entry
  // shows which ran last. P appears in no layout: tests create it by hand, and it becomes
  // persistent in its own create handler.
  void SetUp() override {
    for (const char* k : {"A", "B", "C", "P"}) w.add_kind(k);
    w.on("A.create", [this](Instance&, Instance*) { w.global = 1; });
    w.on("P.create", [](Instance& self, Instance*) { self.persistent = true; });
    add(0, {{"A", 0, 0}, {"B", 0, 0}});
    add(1, {{"C", 0, 0}});
    add(2, {{"A", 0, 0}});
  }
  void add(int index, std::vector<Placement> layout) {
    RoomDef r;
    r.index = index;
    r.name = "room" + std::to_string(index);
    r.layout = std::move(layout);
    // The closure runs later, when the room is entered, so it holds the index by value; the
    // parameter is gone by then.
    r.start_code = [this, index](Runtime&) {
      w.log.push_back("code" + std::to_string(index));
      w.global = 2;
    };
    w.rt().add_room(std::move(r));
  }
  // Handlers of entering and leaving, and the start code.
  Log room_log() const {
    // The "code" entries are matched as a prefix because they have no kind or dot, the others by
    // ".handler" anywhere in the entry. Step and draw entries fall out, so a test may run whole
    // frames and still compare the complete list.
    Log out;
    for (const std::string& e : w.log)
      if (e.rfind("code", 0) == 0 || e.find(".create") != std::string::npos ||
          e.find(".destroy") != std::string::npos || e.find(".room_") != std::string::npos ||
          e.find(".game_start") != std::string::npos)
        out.push_back(e);
    return out;
  }
  World w;
};

TEST_F(Rooms, EnteringRunsCreatesGameStartStartCodeThenRoomStart) {
  w.rt().set_room_order({0, 1});
  w.rt().start(0);
  // Entry goes phase by phase over all instances, not instance by instance: B is created before A
  // hears of the game start.
  EXPECT_EQ(room_log(), (Log{"A.create", "B.create", "A.game_start", "B.game_start", "code0",
                             "A.room_start", "B.room_start"}));
  EXPECT_EQ(w.global, 2);  // the start code runs after the create handlers
  EXPECT_EQ(w.rt().room_name(), "room0");
}

TEST_F(Rooms, LeavingDiscardsWithoutDestroyAndCarriesPersistentOnes) {
  w.rt().set_room_order({0, 1});
  w.rt().start(0);
  Instance* p = w.rt().create("P", 7, 8);
  // Only the id is kept for A, as the instance itself does not survive the change.
  InstanceId a = w.first("A").id();
  w.log.clear();

  w.rt().room_goto(1);
  w.frame();

  // P was created last, so it ends the room last, but it is already there when C is made, so it
  // starts the new room first. No destroy entry appears for A or B.
  EXPECT_EQ(room_log(), (Log{"A.room_end", "B.room_end", "P.room_end", "C.create", "code1",
                             "P.room_start", "C.room_start"}));
  EXPECT_EQ(w.rt().room(), 1);
  EXPECT_EQ(w.rt().find(a), nullptr);
  // The same id must lead to the same object: P is carried over, not copied.
  EXPECT_EQ(w.rt().find(p->id()), p);
  EXPECT_EQ(p->x, 7);
  EXPECT_EQ(w.rt().instance_count(), 2);
}

TEST_F(Rooms, ChangesWaitForTheEndOfTheFrame) {
  w.rt().set_room_order({0, 1});
  w.on("A.step", [](Instance& self, Instance*) { self.rt().room_goto(1); });
  w.rt().start(0);
  w.log.clear();

  // The frame is run in its three parts here, not through w.frame(), to look at the state between
  // them.
  w.rt().step({});
  EXPECT_EQ(w.rt().room(), 0);
  EXPECT_TRUE(w.rt().room_change_pending());
  EXPECT_EQ(w.rt().count("A"), 1);
  w.rt().draw();
  EXPECT_EQ(w.only({"draw"}), (Log{"A.draw", "B.draw"}));  // the old room still draws
  EXPECT_EQ(w.only({"room_end"}), Log{});
  w.rt().finish_frame();

  EXPECT_EQ(w.rt().room(), 1);
  EXPECT_FALSE(w.rt().room_change_pending());
  EXPECT_EQ(w.rt().count("A"), 0);
  EXPECT_EQ(w.rt().count("C"), 1);
}

TEST_F(Rooms, RestartStartsAfreshWithNewInstances) {
  w.rt().set_room_order({0, 1});
  w.rt().start(0);
  InstanceId a = w.first("A").id(), b = w.first("B").id();
  w.first("A").x = 99;
  w.log.clear();

  w.rt().room_restart();
  w.frame();

  // A restart runs the entry sequence again but without game_start, which belongs to the start of
  // the game.
  EXPECT_EQ(room_log(), (Log{"A.room_end", "B.room_end", "A.create", "B.create", "code0",
                             "A.room_start", "B.room_start"}));
  EXPECT_EQ(w.rt().find(a), nullptr);
  EXPECT_EQ(w.rt().find(b), nullptr);
  // B held the highest id of the old room, so a greater one shows that ids are not handed out
  // again.
  EXPECT_GT(w.first("A").id(), b);
  EXPECT_EQ(w.first("A").x, 0);
  EXPECT_EQ(w.rt().instance_count(), 2);
}

TEST_F(Rooms, GotoNextFollowsTheRoomOrder) {
  // The order differs from the indices on purpose: 2, then 0, then 1. The third goto_next is asked
  // for in the last room and leaves the game there.
  w.rt().set_room_order({2, 0, 1});
  w.rt().start(w.rt().room_first());
  std::vector<int> visited = {w.rt().room()};
  for (int i = 0; i < 3; ++i) {
    w.rt().room_goto_next();
    w.frame();
    visited.push_back(w.rt().room());
  }
  EXPECT_EQ(visited, (std::vector<int>{2, 0, 1, 1}));  // nothing comes after the last
  EXPECT_EQ(w.rt().room_after(1), -1);
}

TEST_F(Rooms, GotoByNameAndUnknownRoomsIgnored) {
  w.rt().set_room_order({0, 1, 2});
  w.rt().start(0);
  w.rt().room_goto("nowhere");
  w.rt().room_goto(42);
  EXPECT_FALSE(w.rt().room_change_pending());
  w.rt().room_goto("room2");
  w.frame();
  EXPECT_EQ(w.rt().room(), 2);
}

// P joins after the game has started and gets no game_start, nor do the A and B made anew on the
// return to room 0. P is created once and sees two pairs of room end and room start.
TEST_F(Rooms, PersistentInstancesGetGameStartOnlyOnce) {
  w.rt().set_room_order({0, 1});
  w.rt().start(0);
  w.rt().create("P", 0, 0);
  w.rt().room_goto(1);
  w.frame();
  w.rt().room_goto(0);
  w.frame();
  EXPECT_EQ(w.only({"game_start"}), (Log{"A.game_start", "B.game_start"}));
  Log p;
  for (const std::string& e : room_log())
    if (e[0] == 'P') p.push_back(e);
  EXPECT_EQ(p, (Log{"P.create", "P.room_end", "P.room_start", "P.room_end", "P.room_start"}));
}

}  // namespace
}  // namespace pel::test
