// Score gates and stage markers: the bands that fall across the whole room.
#include <gtest/gtest.h>

#include "obstacles/obstacle_fixture.h"
#include "obstacles/stage_marker.h"

namespace pel {
namespace {

using testing::count_containing;

class BandsTest : public testing::ObstacleTest {
 protected:
  int stage_sounds() {
    const auto lines = trace_lines_of_frame(rt().frame());
    return count_containing(lines, "\"name\":\"stage1\",\"priority\":10") +
           count_containing(lines, "\"name\":\"stage2\",\"priority\":10");
  }
  // Creations of a kind over the whole run so far.
  int creates(const std::string& kind) {
    // The closing quote and comma make the whole name match, so counting "stageup" does not take
    // in "stageupHD".
    const std::string needle = "\"ev\":\"create\",\"kind\":\"" + kind + "\",";
    int n = 0;
    for (size_t at = trace().find(needle); at != std::string::npos;
         at = trace().find(needle, at + 1))
      ++n;
    return n;
  }
  void power_form() {
    session_->run_frame({{InputEvent::Type::kKeyDown, Key::kQ}});
    session_->run_frame({{InputEvent::Type::kKeyUp, Key::kQ}});
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_EQ(rt().count("power_pleft"), 1);
  }
};

TEST_F(BandsTest, GatesFallAtTheirOwnSpeedPlusTheBonusAndAreNotSeen) {
  start_empty();
  struct Case {
    int score;
    double hd, old;
  };
  // The expected speeds are the same for both room speeds, so a gate's fall does not depend on the
  // room's.
  for (double room_speed : {15.0, 25.0}) {
    game().g.vspeed = room_speed;
    // The bonus starts above a score of 10 and is 10 at both 101 and 900. The old gate gets it
    // twice: a score of 55 gives 20 + 5 for the one and 40 + 10 for the other.
    for (Case c : {Case{0, 20, 40}, Case{10, 20, 40}, Case{11, 21, 42}, Case{55, 25, 50},
                   Case{101, 30, 60}, Case{900, 30, 60}}) {
      game().g.score = c.score;
      Instance& hd = drop("pointHD", 0, -103);
      Instance& old = drop("point", 0, -103);
      EXPECT_EQ(hd.vspeed, c.hd) << "score " << c.score;
      EXPECT_EQ(old.vspeed, c.old) << "score " << c.score;
      EXPECT_FALSE(hd.visible);
      EXPECT_FALSE(old.visible);
      // A band across the whole room, wherever the pair stands.
      const Box b = rt().bounds_of(hd);
      EXPECT_LE(b.left, 0);
      EXPECT_GE(b.right, 720);
    }
  }
}

TEST_F(BandsTest, AMarkerFlashesOnceOnTheFirstStepAtOrBelowY800) {
  for (const char* kind : {"stageupHD1", "stageup", "stageuparrivo", "stageupHD"}) {
    SCOPED_TRACE(kind);
    start_empty();
    game().g.score = 25;
    Instance& m = drop(kind, 0, 0);
    EXPECT_EQ(m.vspeed, 17) << "the room's speed and the bonus";
    // The marker looks at its position before it moves. It starts this frame at 785, above the
    // line, so it does not flash although it ends the frame at 785 + 17 = 802.
    m.y = 785;
    frame();
    EXPECT_EQ(creates("dead_blending"), 0);
    ASSERT_EQ(m.y, 802);
    m.y = 800;  // exactly at the line
    frame();
    const auto lines = trace_lines_of_frame(rt().frame());
    EXPECT_EQ(count_containing(lines, "\"create\",\"kind\":\"dead_blending\""), 1);
    EXPECT_EQ(count_containing(lines, "\"x\":-135,\"y\":-85"), 1);
    EXPECT_EQ(dynamic_cast<StageMarker&>(m).sent, 1);
    const InstanceId id = m.id();
    // At 17 a frame it falls another 1020 units, far enough to leave the room, and the flash must
    // not come again on the way.
    frames(60);
    EXPECT_EQ(creates("dead_blending"), 1);
    EXPECT_EQ(rt().find(id), nullptr) << "gone once it has left the room";
    TearDown();
    save_dir_.clear();
  }
}

TEST_F(BandsTest, OnlyTheLeftSquareSetsOffAMiddleMarker) {
  start("game_playHD");
  frame();
  const double pair_y = the("player_left").y;
  Instance& marker = place("stageupHD1", 0, pair_y + 10);
  frame();
  EXPECT_EQ(stage_sounds(), 1);
  EXPECT_EQ(marker.image_index, 1.5) << "it moves on only in a frame of contact";
  frame();
  EXPECT_EQ(stage_sounds(), 1) << "again on every frame of contact";

  rt().destroy(the("player_left"));
  frame();
  EXPECT_EQ(stage_sounds(), 0) << "the right square alone does nothing";
  // Once contact is lost, the picture goes back to the first image.
  EXPECT_EQ(marker.image_index, 0);
}

TEST_F(BandsTest, TheLeftPowerSquareSetsOffAMarkerToo) {
  start("game_playHD");
  frame();
  power_form();
  // The marker is placed after the change of form because that takes two frames, and its height
  // has to fit the square as it stands now.
  Instance& marker = place("stageup", 0, the("power_pleft").y + 10);
  frame();
  EXPECT_EQ(sounds_this_frame("levelup"), 1);
  EXPECT_EQ(marker.image_index, 0.5);
}

TEST_F(BandsTest, TheFinishMarkerMakesExactlyOneLevelEndWhereItIs) {
  start("game_playHD");
  frame();
  Instance& marker = place("stageuparrivo", 0, the("player_left").y + 10);
  // The position is copied before the frame runs, so the level end has to appear where the marker
  // stood at the start of that frame.
  const double mx = marker.x, my = marker.y;
  frame();
  const auto lines = trace_lines_of_frame(rt().frame());
  EXPECT_EQ(count_containing(lines, "\"name\":\"winner\",\"priority\":10"), 1);
  EXPECT_EQ(creates("player_b_last"), 1);
  Instance& end = the("player_b_last");
  EXPECT_EQ(end.x, mx);
  EXPECT_EQ(end.y, my);
  // The level end silences everything at once, the winner included.
  size_t winner = 0, stop = 0;
  // The trace lists events in order, so the indexes give their sequence. If no stop was traced,
  // its index stays 0 and the check below fails.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("\"name\":\"winner\"") != std::string::npos) winner = i;
    if (lines[i].find("sound_stop_all") != std::string::npos) stop = i;
  }
  EXPECT_GT(stop, winner);
  frames(10);
  EXPECT_EQ(creates("player_b_last"), 1);
}

}  // namespace
}  // namespace pel
