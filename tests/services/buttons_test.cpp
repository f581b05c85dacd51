// The leaderboard, share and rate buttons (here through the developer keys L, S and V): the
// addresses they open, and "no internet" without a network, blocking or not.
#include <gtest/gtest.h>

#include "services/addresses.h"
#include "services/service_actions.h"
#include "services/services_fixture.h"

namespace pel::testing {
namespace {

class ButtonsTest : public ServicesTest {
 protected:
  void SetUp() override {
    save_dir_ = fresh_dir("buttons");
    std::ofstream(save_dir_ / "score.ini") << "5\n";  // no first-run prompts
    services_.ads_ready = false;
  }
};

TEST_F(ButtonsTest, WithoutANetworkEachButtonSaysNoInternetAsItShould) {
  struct Case {
    Key key;
    bool blocking;
    const char* also;  // another trace line the button makes, or ""
  };
  const Case cases[] = {
      {Key::kL, true, "\"ev\":\"sound\",\"name\":\"button\""},
      {Key::kS, true, ""},
      {Key::kV, false, ""},
  };
  services_.network = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.key));
    start("room0");  // a free pair and nothing falling
    press(c.key);
    EXPECT_EQ(in_trace(std::string("\"ev\":\"message\",\"text\":\"no internet\",\"blocking\":") +
                       (c.blocking ? "1" : "0")),
              1);
    if (*c.also) {
      EXPECT_EQ(in_trace(c.also), 1);
    }
    EXPECT_EQ(in_trace("open_url"), 0);
    EXPECT_EQ(in_trace("show_leaderboard"), 0);
    // The blocking message holds the game until a tap; the other lets it run on.
    EXPECT_EQ(pair_moves(), !c.blocking);
    if (c.blocking) {
      tap(360, 640);
      EXPECT_FALSE(rt().exists("message_box"));
      EXPECT_TRUE(pair_moves());
    } else {
      EXPECT_TRUE(rt().exists("message_toast"));
      frames(200);
      EXPECT_FALSE(rt().exists("message_toast"));  // it fades by itself
    }
    session_.reset();
  }
}

TEST_F(ButtonsTest, WithANetworkShareAndRateOpenTheirAddresses) {
  services_.network = true;
  services_.settings.share_link = "https://pel.ma/s";
  start("room0");
  game().g.score = 12;
  press(Key::kS);
  press(Key::kV);
  EXPECT_EQ(
      in_trace("{\"f\":" + std::to_string(rt().frame() - 3) + ",\"ev\":\"open_url\",\"url\":\"" +
               share_address(services_.settings, 12) + "\"}"),
      1);
  EXPECT_EQ(in_trace("\"ev\":\"open_url\",\"url\":\"https://play.google.com/store/apps/"
                     "details?id=com.pelmaxo.game\"}"),
            1);
  EXPECT_EQ(in_trace("\"ev\":\"message\""), 0);
  EXPECT_TRUE(pair_moves());
}

TEST_F(ButtonsTest, TheLeaderboardButtonSignsInThenShowsTheBoards) {
  services_.network = true;
  start("game_playHD");
  ASSERT_TRUE(game().services->signed_in());  // the director signed in at its creation
  EXPECT_EQ(in_trace("\"ev\":\"sign_in\""), 1);
  press(Key::kL);
  EXPECT_EQ(in_trace("\"ev\":\"show_leaderboard\""), 1);
  EXPECT_EQ(in_trace("\"ev\":\"sign_in\""), 1);
  EXPECT_TRUE(rt().exists("leaderboard_screen"));
  // A second press while it shows opens no second screen.
  leaderboard_button(game());
  EXPECT_EQ(rt().count("leaderboard_screen"), 1);
}

}  // namespace
}  // namespace pel::testing
