/*
 * Plays a game room frame by frame with chosen keys held, and checks where the two squares stand
 * and what their moves set off. Each test calls start() first and then advances with frame() or
 * frames(), reading positions through the fixture's lx() and rx(). Some tests write x, sent or
 * vspeed between frames so that the next frame meets an exact limit. Effects are read back from
 * the trace, the counts of living instances and the particle channels.
 */
#include <gtest/gtest.h>

#include "effects/channels.h"
#include "players/player.h"
#include "support/game_fixture.h"

namespace pel {
namespace {

using testing::count_containing;
constexpr const char* kImpactCreated = "\"ev\":\"create\",\"kind\":\"impact\"";

class PairTest : public testing::GameTest {
 protected:
  double lx() { return the("player_left").x; }
  double rx() { return the("player_right").x; }
};

TEST_F(PairTest, RestsAtItsPlacesAndSnapsBackInOneFrame) {
  start("game_playHD");
  frame();
  EXPECT_EQ(lx(), 322);
  EXPECT_EQ(rx(), 399);
  for (auto keys : {std::vector<Key>{Key::kLeft}, std::vector<Key>{Key::kRight},
                    std::vector<Key>{Key::kLeft, Key::kRight}}) {
    frames(6, keys);
    // Without this check the return to 322 and 399 would also pass for a pair that had never
    // moved.
    ASSERT_FALSE(lx() == 322 && rx() == 399);
    frame();
    EXPECT_EQ(lx(), 322);
    EXPECT_EQ(rx(), 399);
  }
}

TEST_F(PairTest, BothKeysSpreadThePairToTheWalls) {
  start("game_playHD");
  // Each frame moves a square by 81: 322, 241, 160, 79. The third step overshoots, and the fourth
  // frame brings the square back to 88, where it stays; the right one goes 642 and then 631.
  const double left[] = {241, 160, 79, 88, 88};
  const double right[] = {480, 561, 642, 631, 631};
  for (int i = 0; i < 5; ++i) {
    frame({Key::kLeft, Key::kRight});
    EXPECT_EQ(lx(), left[i]) << "frame " << i + 1;
    EXPECT_EQ(rx(), right[i]) << "frame " << i + 1;
  }
}

TEST_F(PairTest, OneKeySlidesThePairTogetherAndStopsAtTheEdge) {
  start("game_playHD");
  for (int i = 0; i < 8; ++i) {
    frame({Key::kRight});
    EXPECT_LE(lx(), 554);
    EXPECT_LE(rx(), 642);
  }
  // Resting at the right edge the squares touch: 515.5..592.5 and 592.5..669.5.
  EXPECT_EQ(lx(), 554);
  EXPECT_EQ(rx(), 631);
  frame();
  // Eight frames are more than the slide needs, so the pair has settled by the time it is checked.
  for (int i = 0; i < 8; ++i) frame({Key::kLeft});
  EXPECT_EQ(lx(), 88);
  EXPECT_EQ(rx(), 166);
}

TEST_F(PairTest, TheOlderRoomMovesFurther) {
  start("game_play");
  frame({Key::kLeft, Key::kRight});
  EXPECT_EQ(lx(), 322 - 135);
  EXPECT_EQ(rx(), 399 + 135);
}

TEST_F(PairTest, TrailGrowsToTwentyThenKeepsTheNewest) {
  start("game_playHD");
  auto& left = dynamic_cast<PlayerBase&>(the("player_left"));
  size_t before = left.trail().size();
  frame();
  EXPECT_EQ(left.trail().size(), before + 1);
  // Forty frames are twice the limit of 20, so old entries must have been dropped, and back() must
  // be the current place.
  frames(40, {Key::kLeft});
  ASSERT_EQ(left.trail().size(), 20u);
  EXPECT_EQ(left.trail().back().x, left.x);
}

// Puts the right square where one more move to the right lands it on x.
void place_right(Instance& r, double x) {
  r.x = x - 81;
}

TEST_F(PairTest, RightEdgeAtExactly620NeitherSparksNorRearms) {
  start("game_playHD");
  auto& r = dynamic_cast<PlayerBase&>(the("player_right"));
  place_right(r, 620);
  frame({Key::kRight});
  ASSERT_EQ(r.x, 620);
  EXPECT_EQ(r.sent, 0);
  EXPECT_EQ(occurrences(kImpactCreated), 0);

  // The same landing with sent already set: 620 must not clear it either.
  r.sent = 1;
  place_right(r, 620);
  frame({Key::kRight});
  ASSERT_EQ(r.x, 620);
  EXPECT_EQ(r.sent, 1);
}

TEST_F(PairTest, LeftEdgeAtExactly90SparksButMakesNoSoundOrEdgeSparks) {
  start("game_playHD");
  auto& l = dynamic_cast<PlayerBase&>(the("player_left"));
  frame();
  l.x = 90 + 81;
  frame({Key::kLeft});
  ASSERT_EQ(l.x, 90);
  EXPECT_EQ(l.sent, 1);
  auto lines = trace_lines_of_frame(rt().frame());
  EXPECT_EQ(count_containing(lines, kImpactCreated), 1);
  EXPECT_EQ(rt().count("impact"), 0);  // gone as soon as its click has started
  EXPECT_EQ(count_containing(lines, "\"name\":\"sound3\""), 0);
  EXPECT_EQ(count_containing(lines, "\"name\":\"wallimpact\""), 1);
  EXPECT_EQ(rt().particles().live_particles(channel_system(game(), Channel::kLtop)), 0);
}

TEST_F(PairTest, AtTheEdgeSparksFlyOnlyInHdButTheClickAndBuzzAlwaysSound) {
  for (int hd : {1, 0}) {
    SCOPED_TRACE(hd);
    start("game_playHD", hd);
    frames(4, {Key::kLeft, Key::kRight});
    auto lines = trace_lines_of_frame(rt().frame());
    EXPECT_EQ(count_containing(lines, "\"name\":\"sound3\""), 1);
    EXPECT_EQ(occurrences(kImpactCreated), 2);
    EXPECT_EQ(rt().count("impact"), 0);
    int sparks = 0;
    for (Channel c : {Channel::kRtop, Channel::kRbottom, Channel::kLtop, Channel::kLbottom})
      sparks += rt().particles().live_particles(channel_system(game(), c));
    if (hd == 1)
      EXPECT_GT(sparks, 0);
    else
      EXPECT_EQ(sparks, 0);
    // Ends the first game by hand, so that the second pass can start a new one with the other hd
    // value.
    TearDown();
    save_dir_.clear();
  }
}

TEST_F(PairTest, EachSquareShedsTwoPiecesAFrameThatFadeAtTheirOwnPace) {
  start("game_playHD");
  int before = rt().count("playerparticle") + rt().count("playerparticlered");
  frame();
  int after = rt().count("playerparticle") + rt().count("playerparticlered");
  EXPECT_EQ(after - before, 4);
  // At a falling speed of 14 or less a piece starts invisible and goes on its first frame.
  game().g.vspeed = 14;
  // Sixty frames shed 120 pieces of this kind, so a count of 2 means that the older ones are gone.
  frames(60);
  EXPECT_EQ(rt().count("playerparticle"), 2);
}

}  // namespace
}  // namespace pel
