#include <gtest/gtest.h>

#include "game/room_table.h"
#include "support/backdrop_counter.h"
#include "support/game_fixture.h"

namespace pel {
namespace {

using testing::count_containing;

// Tests that start more than one room call TearDown and clear save_dir_ after each pass, so that
// the next start does not build on the last session. The framework calls TearDown once more after
// the body, so it has to bear a second call.
class CollisionTest : public testing::GameTest {
 protected:
  // Puts an instance of a kind right on a square so that the next frame's touch test finds it.
  Instance& drop_on(const std::string& kind, const std::string& square) {
    Instance& s = the(square);
    Instance* in = rt().create(kind, s.x, s.y + 40);
    // Without a speed the instance stays on the square instead of falling past it before the touch
    // test.
    in->set_speed(0);
    return *in;
  }
  // Looks only at the current frame's trace, so call it before stepping on.
  int count_in_frame(const std::string& needle) {
    return count_containing(trace_lines_of_frame(rt().frame()), needle);
  }
};

// Both squares are hit in the same frame, yet chunk_player appears on one trace line, while each
// square leaves its own player_b_last0.
TEST_F(CollisionTest, AnObstacleKillsThePairOnceAndFreezesTheRoom) {
  start("game_playHD");
  frame();
  // The gate starts above the room, clear of the squares, so only the freeze bears on its speed.
  Instance& gate = *rt().create("pointHD", 0, -100);
  drop_on("collision_2", "player_left");
  drop_on("collision_1", "player_right");
  frame();
  EXPECT_EQ(rt().count("player_left") + rt().count("player_right"), 0);
  EXPECT_EQ(rt().count("player_b_last0"), 2);
  EXPECT_EQ(count_in_frame("\"name\":\"chunk_player\""), 1);
  EXPECT_EQ(gate.speed(), 0) << "the freeze stops everything that falls";
  EXPECT_EQ(rt().count("lightning"), 0);
}

// The gate stands still across both squares, so both touch it in one frame. The first touch uses
// it up, and the score is 1, not 2.
TEST_F(CollisionTest, TwoSquaresOnOneGateScoreOnce) {
  start("game_playHD");
  frame();
  Instance* gate = rt().create("pointHD", 0, the("player_left").y + 20);
  gate->set_speed(0);
  frame();
  EXPECT_EQ(game().g.score, 1);
  EXPECT_EQ(rt().count("pointHD"), 0);
}

TEST_F(CollisionTest, DeathGoesToTheRoomToContinueOrRestartsTheEndlessRoom) {
  struct Case {
    const char* room;
    const char* campaign;  // the level the campaign continues at, or "" for none
    int wait;
    const char* then;
  };
  // The training room, with nothing saved, goes to index 1; the endless room starts again
  // and leaves the campaign's level as it was.
  const Case kCases[] = {{"game_playHD", "", 100, "game_playHD"},
                         {"game_playHD", "game_playHD11", 100, "game_playHD11"},
                         {"game_play", "", 50, "game_play"},
                         {"game_play", "game_playHD11", 50, "game_play"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.room) + " continuing at " + c.campaign);
    start(c.room);
    if (*c.campaign) game().g.roomname = rt().room_by_name(c.campaign)->index;
    const double roomname = game().g.roomname;
    frame();
    game().g.score = 7;
    drop_on("collision_2", "player_left");
    frame();
    long killed = rt().frame();
    frames(c.wait - 1);
    EXPECT_EQ(game().g.score, 7);
    frame();
    EXPECT_EQ(game().g.score, 0);
    EXPECT_EQ(rt().room_name(), c.then);
    EXPECT_EQ(rt().frame(), killed + c.wait);
    EXPECT_EQ(game().g.roomname, roomname);
    // Only a level room, entering, saves itself as the room to continue.
    EXPECT_EQ(occurrences("\"file\":\"rata.ini\""), level_of_room(c.then) > 0 ? 1 : 0);
    TearDown();
    save_dir_.clear();
  }
}

// With hd set, the form animates by frame 200 after the change, still stands at 299 and is gone at
// 300. Without it, the same points are 100, 149 and 150.
TEST_F(CollisionTest, KeyQGivesThePowerFormForItsTime) {
  struct Case {
    int hd, animate, back;
  };
  for (Case c : {Case{1, 200, 300}, Case{0, 100, 150}}) {
    SCOPED_TRACE(c.hd);
    start("game_playHD", c.hd);
    frame();
    session_->run_frame({{InputEvent::Type::kKeyDown, Key::kQ}});
    // Taken right after the key's own frame, as the release below already uses up one frame of the
    // form's time. The loops therefore compare with the frame counter instead of stepping a fixed
    // number.
    long changed = rt().frame();
    session_->run_frame({{InputEvent::Type::kKeyUp, Key::kQ}});
    ASSERT_EQ(rt().count("power_pleft"), 1);
    ASSERT_EQ(rt().count("power_pright"), 1);
    EXPECT_EQ(rt().count("player_left") + rt().count("lightning"), 0);
    while (rt().frame() < changed + c.animate) frame();
    EXPECT_GT(the("power_pleft").image_speed, 0);
    EXPECT_GT(the("power_pright").image_speed, 0);
    while (rt().frame() < changed + c.back - 3) frame();
    EXPECT_EQ(rt().count("conteggio"), 1) << "the ring lasts as long as the form";
    while (rt().frame() < changed + c.back - 1) frame();
    EXPECT_EQ(rt().count("power_pleft"), 1);
    frame();
    EXPECT_EQ(rt().count("conteggio"), 0) << "the ring goes with the form";
    EXPECT_EQ(rt().count("power_pleft") + rt().count("power_pright"), 0);
    EXPECT_EQ(rt().count("player_left"), 1);
    EXPECT_EQ(rt().count("player_right"), 1);
    EXPECT_EQ(rt().count("lightning"), 1) << "the new left player brings a new bolt";
    TearDown();
    save_dir_.clear();
  }
}

// A square already at its wall when the pair turns gold keeps its click spent.
TEST_F(CollisionTest, ThePowerFormAtAWallDoesNotClickAgain) {
  for (Key wall : {Key::kLeft, Key::kRight}) {
    SCOPED_TRACE(int(wall));
    start("game_playHD");
    frames(10, {wall});
    // Clicks are counted as made: an impact goes once its sound has started.
    const std::string click = "\"ev\":\"create\",\"kind\":\"impact\"";
    const int impacts = occurrences(click);
    ASSERT_EQ(impacts, 1) << "one square arrived at its wall";
    session_->run_frame({{InputEvent::Type::kKeyDown, Key::kQ}});
    ASSERT_EQ(rt().count("power_pleft"), 1);
    // The power squares are new instances already touching the wall, so a click state that was not
    // handed over would show here as a second impact.
    frames(3, {wall});
    EXPECT_EQ(occurrences(click), impacts);
    TearDown();
    save_dir_.clear();
  }
}

// The same obstacle that kills a plain square is destroyed here within one frame, and the power
// square lives on.
TEST_F(CollisionTest, PowerSquaresShatterObstaclesInsteadOfDying) {
  start("game_playHD");
  frame();
  session_->run_frame({{InputEvent::Type::kKeyDown, Key::kQ}});
  session_->run_frame({{InputEvent::Type::kKeyUp, Key::kQ}});
  drop_on("collision_2", "power_pleft");
  frame();
  EXPECT_EQ(rt().count("collision_2"), 0);
  EXPECT_EQ(rt().count("power_pleft"), 1);
  EXPECT_EQ(count_in_frame("\"name\":\"object_blast\""), 1);
}

TEST_F(CollisionTest, LevelEndSilencesRemovesThePairAndKeepsTheScore) {
  start("game_playHD");
  frame();
  game().g.score = 11;
  // Creating this instance is enough to end the level: the pair is gone before another frame runs.
  // The room then changes on the 40th frame, not the 39th.
  rt().create("player_b_last", 300, 800);
  EXPECT_EQ(rt().count("player_left") + rt().count("player_right"), 0);
  EXPECT_EQ(count_in_frame("\"ev\":\"sound_stop_all\""), 1);
  long made = rt().frame();
  frames(39);
  EXPECT_EQ(rt().room_name(), "game_playHD");
  frame();
  EXPECT_EQ(rt().frame(), made + 40);
  EXPECT_EQ(rt().room_name(), "levelcomplete");
  EXPECT_EQ(game().g.score, 11);
}

TEST_F(CollisionTest, ShakeAndFlashPlayOutAndLeaveTheViewAtRest) {
  start("game_playHD");
  frame();
  rt().create("shake_playerdead", 0, 0);
  // The id is kept rather than the instance, because the flash is destroyed during the test and
  // find then gives null.
  InstanceId flash = rt().create("dead_blending", -134, -85)->id();
  frame();
  EXPECT_LE(std::abs(rt().view().x), 45);
  EXPECT_LE(std::abs(rt().view().y), 45);
  // With the frame above this makes 60, the shake's full length. The flash outlasts it and is gone
  // by frame 100.
  frames(59);
  EXPECT_EQ(rt().view().x, 0);
  EXPECT_EQ(rt().view().y, 0);
  EXPECT_EQ(rt().count("shake_playerdead"), 0);
  EXPECT_NE(rt().find(flash), nullptr);
  frames(40);
  EXPECT_EQ(rt().find(flash), nullptr);
}

// A death shakes the view up to 45 units off the room: it sees the backdrop drawn out past the
// room's edges, never an empty band, and the room alone again once the shake has ended.
TEST_F(CollisionTest, AShakenViewSeesTheBackdropBeyondTheRoom) {
  testing::BackdropCounter canvas;
  canvas_ = &canvas;
  start("game_playHD");
  frame();
  EXPECT_EQ(canvas.copies, 1);
  rt().create("shake_playerdead", 0, 0);
  for (int i = 0; i < 59; ++i) {
    frame();
    ASSERT_TRUE(rt().view().x != 0 || rt().view().y != 0);
    // Nine copies are the room's own backdrop and its eight neighbours, drawn for all 59 frames in
    // which the view is off its place; the 60th is back to one.
    EXPECT_EQ(canvas.copies, 9) << "frame " << i;
  }
  frame();
  EXPECT_EQ(rt().view().x, 0);
  EXPECT_EQ(canvas.copies, 1);
}

}  // namespace
}  // namespace pel
