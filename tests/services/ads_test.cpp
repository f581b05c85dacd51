// The interstitial flag: who sets it, who clears it, and the house interstitial that a
// death shows when one is loaded.
#include <gtest/gtest.h>

#include "players/end_objects.h"
#include "services/house_ads.h"
#include "services/house_interstitial.h"
#include "services/services_fixture.h"

namespace pel::testing {
namespace {

class AdFlagTest : public ServicesTest {
 protected:
  // A level room whose ad service is the scripted one, with a fresh pubbli on it.
  void start_scripted() {
    save_dir_ = fresh_dir("ads");
    std::ofstream(save_dir_ / "score.ini") << "5\n";
    start("game_playHD4");
    auto owned = std::make_unique<ScriptedAds>();
    ads = owned.get();
    game().ads = std::move(owned);
    rt().each("pubbli", [&](Instance& p) { rt().destroy(p); });
    rt().create("pubbli", 0, 0);
  }
  double& flag() { return game().g.interstitial_loaded; }
  void notice(long id, const char* type, const char* loaded = nullptr) {
    Notice n{{{"id", std::to_string(id)}, {"type", type}}};
    if (loaded) n.fields.emplace_back("loaded", loaded);
    rt().post_notice(n);
    frame();
  }
  // A death as the kill makes it: two run-death objects in one frame, dice given.
  void die(int vai_left, int vai_right) {
    for (int vai : {vai_left, vai_right})
      static_cast<PlayerBLast0*>(rt().create("player_b_last0", 360, 800))->vai = vai;
    frames(101);
  }
  ScriptedAds* ads = nullptr;
};

TEST_F(AdFlagTest, PubbliStartsTheServiceAndOnlyItsOwnNoticesCount) {
  start_scripted();
  EXPECT_EQ(ads->starts, 1);
  EXPECT_EQ(ads->loads, 1);
  EXPECT_EQ(flag(), 0);
  struct Case {
    long id;
    const char* type;
    const char* loaded;
    double flag_after;
    int loads_after;
  };
  const Case cases[] = {
      {1234, kAdLoadNotice, "1", 0, 1},  // another service's notice
      {9817, kAdLoadNotice, "0", 0, 1},  // a failed load
      {9817, "interstitial_clicked", "1", 0, 1}, {1234, kAdClosedNotice, nullptr, 0, 1},
      {9817, kAdClosedNotice, nullptr, 0, 2},  // a close loads the next one at once
      {9817, kAdLoadNotice, "1", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.type);
    notice(c.id, c.type, c.loaded);
    EXPECT_EQ(flag(), c.flag_after);
    EXPECT_EQ(ads->loads, c.loads_after);
  }
}

TEST_F(AdFlagTest, WhileTheServiceSaysReadyThePollSetsTheFlagAgainEveryFrame) {
  start_scripted();
  frame();
  EXPECT_EQ(flag(), 0);
  ads->ready = true;
  frame();
  EXPECT_EQ(flag(), 1);
  rt().create("caricabubbli", 0, 0);
  EXPECT_EQ(flag(), 0);
  EXPECT_EQ(ads->shows, 1);
  frame();
  EXPECT_EQ(flag(), 1);
  // Not ready: once cleared it stays cleared, and caricabubbli shows nothing.
  ads->ready = false;
  flag() = 0;
  frame();
  rt().create("caricabubbli", 0, 0);
  EXPECT_EQ(flag(), 0);
  EXPECT_EQ(ads->shows, 1);
}

TEST_F(AdFlagTest, ADeathShowsAnAdOnlyWhenTheFlagWasSetAgain) {
  start_scripted();
  notice(9817, kAdLoadNotice, "1");
  ASSERT_EQ(flag(), 1);
  die(6, 5);  // both dice pass: one ad, the first clears the flag for the second
  EXPECT_EQ(ads->shows, 1);
  EXPECT_EQ(flag(), 0);
  die(6, 6);  // nothing loaded since
  EXPECT_EQ(ads->shows, 1);
  notice(9817, kAdLoadNotice, "1");
  die(3, 0);  // loaded, but neither die passes
  EXPECT_EQ(ads->shows, 1);
  EXPECT_EQ(flag(), 1);
  die(0, 4);
  EXPECT_EQ(ads->shows, 2);
}

TEST(HouseCards, TheNextTierTakesTurnsWithTheEndlessRoom) {
  using Card = HouseInterstitial::Card;
  struct Case {
    double livello;
    long turn;
    Card card;
  };
  const Case cases[] = {
      {0, 0, Card::kEndless},      {0, 1, Card::kHighTier}, {1, 3, Card::kHighTier},
      {2, 1, Card::kHighPlusTier}, {2, 2, Card::kEndless},  {3, 1, Card::kEndless},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pick_card(c.livello, c.turn), c.card) << c.livello << " " << c.turn;
}

class HouseAdTest : public ServicesTest {
 protected:
  void SetUp() override {
    save_dir_ = fresh_dir("house");
    std::ofstream(save_dir_ / "score.ini") << "5\n";
    services_.settings.ad_interval = 0;  // a card whenever one is loaded
  }
  void death() {
    for (int i = 0; i < 2; ++i)
      static_cast<PlayerBLast0*>(rt().create("player_b_last0", 360, 800))->vai = 6;
    frames(100);
  }
  void close_ad() {
    auto* ad = static_cast<HouseInterstitial*>(rt().first("house_interstitial"));
    ASSERT_NE(ad, nullptr);
    while (!ad->closable()) frame();
    tap(HouseInterstitial::kCloseX, HouseInterstitial::kCloseY);
    frames(2);
  }
};

// Seconds of play are frames of the play rooms that run: the home screen, the quit question
// and the card itself do not count.
TEST_F(HouseAdTest, ACardIsReadyOnlyOnceEveryIntervalOfPlay) {
  services_.settings.ad_interval = 10;
  start("home");
  frames(20 * 60);
  EXPECT_EQ(game().play_seconds, 0);
  EXPECT_EQ(game().g.interstitial_loaded, 0);
  rt().room_goto("game_playHD5");  // where `fx` stands, whose Escape asks the question
  frames(9 * 60);
  EXPECT_EQ(game().ads->interstitial_status(), "Not ready") << "loaded, but not yet due";
  EXPECT_EQ(game().g.interstitial_loaded, 0) << "nor did the load's notice set the flag";
  press(Key::kEscape);  // the level's own quit question holds the game
  ASSERT_TRUE(rt().frozen());
  frames(5 * 60);
  EXPECT_EQ(game().g.interstitial_loaded, 0);
  press(Key::kEscape);
  ASSERT_FALSE(rt().frozen());
  for (long until = rt().frame() + 600; game().g.interstitial_loaded == 0 && rt().frame() < until;)
    frame();
  EXPECT_NEAR(game().play_seconds, 10, 0.05);
  death();
  EXPECT_EQ(in_trace("\"ev\":\"ad_show\""), 1);
  close_ad();
  const double shown_at = game().play_seconds;
  EXPECT_EQ(game().g.interstitial_loaded, 0) << "the next card is loaded, not yet due";
  for (long until = rt().frame() + 900; game().g.interstitial_loaded == 0 && rt().frame() < until;)
    frame();
  EXPECT_NEAR(game().play_seconds - shown_at, 10, 0.05);
}

TEST_F(HouseAdTest, ShownItHoldsTheGameAndClosesOnlyAfterTwoSeconds) {
  start("room0");
  // Loaded in the background; the scripted run has it the frame after the load.
  EXPECT_EQ(game().g.interstitial_loaded, 1);
  EXPECT_EQ(game().ads->interstitial_status(), "Ready");
  ASSERT_TRUE(show_interstitial_if_loaded(game()));
  EXPECT_EQ(game().ads->interstitial_status(), "Not ready");
  ASSERT_TRUE(rt().exists("house_interstitial"));
  EXPECT_FALSE(pair_moves());
  // Before two seconds neither the close button nor Back closes it.
  tap(640, 80);
  press(Key::kBackspace);
  EXPECT_TRUE(rt().exists("house_interstitial"));
  auto* ad = static_cast<HouseInterstitial*>(rt().first("house_interstitial"));
  while (!ad->closable()) frame();
  tap(360, 640);  // a tap away from the button does nothing
  ASSERT_TRUE(rt().exists("house_interstitial"));
  const int loads = in_trace("\"ev\":\"ad_load\"");
  tap(640, 80);
  EXPECT_FALSE(rt().exists("house_interstitial"));
  frames(2);
  // The close notice loaded the next one, which is ready a frame later.
  EXPECT_EQ(in_trace("\"ev\":\"ad_load\""), loads + 1);
  EXPECT_EQ(game().g.interstitial_loaded, 1);
  EXPECT_TRUE(pair_moves());
}

TEST_F(HouseAdTest, ADeathShowsItOverTheRestartedRoom) {
  start("game_playHD4");
  ASSERT_EQ(game().g.interstitial_loaded, 1);
  death();
  EXPECT_EQ(in_trace("\"ev\":\"ad_show\""), 1);
  EXPECT_EQ(rt().room_name(), "game_playHD4");  // the level started again under the ad
  EXPECT_TRUE(rt().exists("house_interstitial"));
  EXPECT_EQ(game().g.score, 0);
}

TEST_F(HouseAdTest, TheCardShowsTheRunThatJustEnded) {
  start("game_play");  // the card was loaded here, before any run
  game().g.score = 37;
  for (int i = 0; i < 2; ++i)
    static_cast<PlayerBLast0*>(rt().create("player_b_last0", 360, 800))->vai = 6;
  frames(100);
  ASSERT_TRUE(rt().exists("house_interstitial"));
  frames(2);
  auto* ad = static_cast<HouseInterstitial*>(rt().first("house_interstitial"));
  ASSERT_EQ(ad->card, HouseInterstitial::Card::kEndless);
  ASSERT_TRUE(ad->figures.endless_best.has_value());
  EXPECT_EQ(*ad->figures.endless_best, 37);
}

TEST_F(HouseAdTest, WithAdsOffNothingIsEverReady) {
  services_.ads_ready = false;
  start("room0");
  frames(30);
  EXPECT_EQ(game().g.interstitial_loaded, 0);
  EXPECT_FALSE(show_interstitial_if_loaded(game()));
  EXPECT_EQ(in_trace("\"ev\":\"ad_show\""), 0);
}

}  // namespace
}  // namespace pel::testing
