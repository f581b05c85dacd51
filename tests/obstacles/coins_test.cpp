// Coins: caught once for a point with their ping and shards, passed through by the power form,
// and the three ways a missed coin ends the run. The deadly coins' speed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "directors/director.h"
#include "obstacles/obstacle_fixture.h"

namespace pel {
namespace {

using testing::count_containing;

class CoinTest : public testing::ObstacleTest {
 protected:
  // Looks at the trace lines of the current frame alone, so a sound or event from an earlier frame
  // can't satisfy a check. Call it before the next frame() or the lines in question are out of
  // reach.
  int in_frame(const std::string& needle) {
    return count_containing(trace_lines_of_frame(rt().frame()), needle);
  }
};

TEST_F(CoinTest, BothSquaresOnOneCoinTakeItOnceWithItsPingAndShards) {
  struct Case {
    const char* kind;
    const char* ping;
  };
  for (Case c : {Case{"collision_S", "wallimpact1"}, Case{"collision_D", "wallimpact11"},
                 Case{"collision_C", "wallimpact111"}}) {
    SCOPED_TRACE(c.kind);
    start("game_playHD");
    // A start of 4 makes the expected score 5. If each of the two squares took the coin for
    // itself, the score would be 6.
    game().g.score = 4;
    // Between the two resting squares, so both touch it in the same frame.
    Instance& coin = place(c.kind, 360.5, 800);
    // The picture is looked up before the frame, because the catch destroys the coin and its
    // sprite_index can't be read afterwards.
    const Picture& pic = *rt().pictures().get(coin.sprite_index);
    frame();
    EXPECT_EQ(game().g.score, 5);
    EXPECT_EQ(rt().count(c.kind), 0);
    // The closing quote after the name matters: wallimpact1 is a prefix of the other two names, so
    // without it one ping could pass for another.
    EXPECT_EQ(in_frame("\"name\":\"" + std::string(c.ping) + "\",\"priority\":1,\"loop\":0"), 1);
    EXPECT_EQ(in_frame("\"name\":\"object_blast\""), 0);
    // The coin is cut into cells of 100 units, rounded up on each axis. A picture of 120 x 80
    // would give 2 x 1 = 2 shards.
    const int cells = int(std::ceil(pic.width() / 100.0) * std::ceil(pic.height() / 100.0));
    EXPECT_EQ(rt().count("particle1"), cells);
    EXPECT_EQ(rt().count("particle"), 0);
    EXPECT_EQ(rt().count("player_b_last0"), 0) << "a caught coin ends nothing";
    // Torn down by hand so that the next kind starts from a new game, and save_dir_ is emptied so
    // that it doesn't carry on in this one's directory.
    TearDown();
    save_dir_.clear();
  }
}

TEST_F(CoinTest, ThePowerFormPassesThroughCoinsAndDeadlyCoins) {
  start("game_playHD");
  the("player_left").on_key_pressed(Key::kQ);
  frame();
  ASSERT_TRUE(rt().exists("power_pleft"));
  for (const char* kind : {"collision_S", "collision_C", "collision_S1", "collision_C1"})
    place(kind, 360.5, 800);
  // place() left the coins without speed, so they stay on the squares for all three frames and get
  // a chance of contact in each.
  frames(3);
  for (const char* kind : {"collision_S", "collision_C", "collision_S1", "collision_C1"})
    EXPECT_EQ(rt().count(kind), 1) << kind;
  EXPECT_EQ(game().g.score, 0);
}

TEST_F(CoinTest, AMissedCoinEndsTheRunInItsOwnWay) {
  struct Case {
    const char* kind;
    bool freezes, left_goes;
  };
  // The three kinds differ in two flags: S freezes the room and takes the left square, D freezes
  // but leaves it, C does neither. The right square goes in every case.
  for (Case c : {Case{"collision_S", true, true}, Case{"collision_D", true, false},
                 Case{"collision_C", false, false}}) {
    SCOPED_TRACE(c.kind);
    // Level 3's director is stopped by these misses, though not by a kill. With a best stored
    // it has started its timers.
    save_dir_ = testing::fresh_dir("coins");
    // The file must be there before start(), since the director's timers depend on a stored best.
    std::ofstream(save_dir_ / "score.ini") << "3\n";
    start("game_playHD3");
    Director& d = dynamic_cast<Director&>(the("controlHD3"));
    // A bystander high above the squares; its vspeed shows afterwards whether the room was frozen.
    Instance& falling = *rt().create("collision_2", 568, 200);
    Instance& right = the("player_right");
    // Copied now, because the miss destroys the right square and the reference is then dead.
    const double rx = right.x, ry = right.y;
    Instance& coin = drop(c.kind, 140, 1250);
    // One step of 150 carries the coin from y 1250 to 1400, past the room's bottom at 1280, so the
    // miss falls in the very next frame.
    coin.vspeed = 150;
    const double missed_at = coin.y + coin.vspeed;
    frame();
    EXPECT_EQ(rt().count(c.kind), 0);
    // An assertion rather than an expectation, since at[0] and at[1] are read below. The coin's
    // marker is expected first, the right square's second.
    ASSERT_EQ(rt().count("player_b_last0"), 2);
    std::vector<std::pair<double, double>> at;
    rt().each("player_b_last0", [&](Instance& o) { at.push_back({o.x, o.y}); });
    EXPECT_EQ(at[0], std::make_pair(140.0, missed_at)) << "where the coin left the room";
    EXPECT_EQ(at[1], std::make_pair(rx, ry));
    EXPECT_EQ(in_frame("\"name\":\"chunk_player\",\"priority\":1"), 1);
    EXPECT_FALSE(rt().exists("player_right"));
    EXPECT_EQ(rt().exists("player_left"), !c.left_goes);
    EXPECT_EQ(falling.vspeed == 0, c.freezes);
    // Compared with the flag in both directions: a freezing miss must clear both timers, and the C
    // coin must leave at least one running.
    EXPECT_EQ(d.timer(0) == 0 && d.timer(1) == 0, c.freezes);
    if (!c.left_goes) {
      // The left square stays and moves with the keys.
      Instance& left = the("player_left");
      const double lx = left.x;
      frame({Key::kLeft});
      EXPECT_LT(left.x, lx);
    }
    TearDown();
    save_dir_.clear();
  }
}

TEST_F(CoinTest, AFrozenCoinIsNeverMissed) {
  start("game_playHD");
  Instance& coin = drop("collision_D", 590, 1200);
  // Stopped after creation, because drop() gives it a falling speed. At 15 units a frame it would
  // pass y 1280 in six frames, well within the fifty run here.
  coin.vspeed = 0;
  frames(50);
  EXPECT_EQ(rt().count("player_b_last0"), 0);
}

TEST_F(CoinTest, DeadlyCoinsFallHalfAUnitFasterPastTenPoints) {
  start_empty();
  struct Case {
    int score;
    double speed;
  };
  // At 11 points a deadly coin gets 15 + 1 + 0.5 = 16.5. The whole units stop growing at ten, so
  // 101 and 900 points both give 25.5.
  for (Case c : {Case{10, 15}, Case{11, 16.5}, Case{21, 17.5}, Case{101, 25.5}, Case{900, 25.5}}) {
    game().g.score = c.score;
    for (const char* kind : {"collision_S1", "collision_D1", "collision_C1"})
      EXPECT_EQ(drop(kind, 360, -100).vspeed, c.speed) << kind << " at " << c.score;
    game().g.score = c.score;
    // Integer division gives the bonus: (10 - 1) / 10 is 0, (11 - 1) / 10 is 1, and 899 / 10 = 89
    // is cut to 10.
    EXPECT_EQ(drop("collision_S", 140, -85).vspeed,
              15 + std::min(10, std::max(0, (c.score - 1) / 10)))
        << "a coin takes the plain bonus";
  }
}

TEST_F(CoinTest, CoinsTurnByTheirStepAndShowTheTheme) {
  start_empty();
  game().g.colore = 2;
  struct Case {
    const char* kind;
    double turn;
    bool themed;
  };
  for (Case c : {Case{"collision_S", 3, true}, Case{"collision_D", -3, true},
                 Case{"collision_C", 0, true}, Case{"collision_S1", 3, false},
                 Case{"collision_D1", -3, false}, Case{"collision_C1", 0, false}}) {
    Instance& coin = place(c.kind, 360, 300);
    frames(4);
    EXPECT_EQ(coin.image_angle, 4 * c.turn) << c.kind;
    // Themed coins hold the image picked by colore, here 2. The deadly ones run their own
    // animation instead, so their image_speed must not be zero.
    if (c.themed)
      EXPECT_EQ(coin.image_index, 2) << c.kind;
    else
      EXPECT_NE(coin.image_speed, 0) << c.kind << " runs through its images";
    rt().destroy(coin);
  }
}

}  // namespace
}  // namespace pel
