// The settings screen over the home screen: opened by the gear, driven by keys and taps, every
// change on the mixer and in the settings file at once; and the softened shake it offers.
#include "screens/settings_screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/player_settings.h"
#include "screens/screens_fixture.h"

namespace pel {
namespace {

using S = SettingsScreen;

class SettingsScreenTest : public testing::ScreensTest {
 protected:
  SettingsScreen* open() {
    Instance& gear = the("settings_button");
    tap(gear.x, gear.y);
    return static_cast<SettingsScreen*>(rt().first("settings_screen"));
  }
  const PlayerSettings& player() { return game().service_settings.player; }
  std::string file() { return testing::slurp(save_dir_ / "settings.ini"); }
  // How often `needle` is in the trace.
  int count_containing(const std::string& needle) {
    int n = 0;
    for (size_t at = trace().find(needle); at != std::string::npos;
         at = trace().find(needle, at + 1))
      ++n;
    return n;
  }
};

TEST_F(SettingsScreenTest, KeysMoveTheFocusChangeValuesAtOnceAndEscapeClosesIt) {
  start_drawn("");
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(rt().held());
  press(Key::kRight);  // already full: nothing changes, nothing is written
  EXPECT_EQ(player().music_volume, 100);
  EXPECT_EQ(file(), "");
  press(Key::kLeft);
  press(Key::kLeft);
  EXPECT_EQ(player().music_volume, 80);
  EXPECT_FLOAT_EQ(rt().sounds().mixer().bus_gain(Bus::kMusic), 0.8f);
  press(Key::kDown);
  press(Key::kLeft);
  EXPECT_FLOAT_EQ(rt().sounds().mixer().bus_gain(Bus::kEffects), 0.9f);
  press(Key::kDown);
  press(Key::kEnter);
  EXPECT_TRUE(player().reduced_flashing);
  press(Key::kDown);
  press(Key::kRight);
  press(Key::kRight);  // right sets a switch on, and on it stays
  EXPECT_TRUE(player().reduced_shake);
  press(Key::kUp);
  press(Key::kLeft);
  EXPECT_FALSE(player().reduced_flashing);
  EXPECT_EQ(s->focus(), S::kFlashing);
  std::vector<std::string> warnings;
  EXPECT_EQ(parse_settings(file(), &warnings).player, (PlayerSettings{80, 90, false, true, false}));
  EXPECT_EQ(count_containing("\"save\",\"file\":\"settings.ini\",\"section\":\"player\""), 6);
  // Escape closes it and nothing else: no quit question behind it.
  press(Key::kEscape);
  EXPECT_EQ(rt().first("settings_screen"), nullptr);
  frame();
  EXPECT_FALSE(rt().held());
  EXPECT_EQ(count_containing("\"question\""), 0);
  EXPECT_EQ(rt().room_name(), "home");
}

TEST_F(SettingsScreenTest, TapsStepSetAndToggleAndDoneCloses) {
  start_drawn("");
  open();
  const double music = S::row_middle(S::kMusic), effects = S::row_middle(S::kEffects);
  tap(S::kMinusX, music);
  EXPECT_EQ(player().music_volume, 90);
  tap(S::kBarLeft + 1, effects);  // the first segment
  EXPECT_EQ(player().effects_volume, 10);
  tap(S::kMinusX, effects);
  tap(S::kMinusX, effects);  // stays at 0
  EXPECT_EQ(player().effects_volume, 0);
  tap(S::kPlusX, effects);
  EXPECT_EQ(player().effects_volume, 10);
  tap(S::kBarRight - 1, music);
  EXPECT_EQ(player().music_volume, 100);
  tap(S::kSwitchX, S::row_middle(S::kFullscreen));
  EXPECT_TRUE(player().fullscreen);
  tap(200, S::row_middle(S::kShake));  // anywhere on a switch's row
  EXPECT_TRUE(player().reduced_shake);
  tap(360, S::row_middle(S::kDone));
  EXPECT_EQ(rt().first("settings_screen"), nullptr);
  // The home screen's buttons did not see the taps made on the screen.
  EXPECT_EQ(rt().room_name(), "home");
}

TEST_F(SettingsScreenTest, ReducedShakeReachesAQuarterAndReplaysTheSameDraws) {
  auto reach = [&](bool reduced) {
    session_.reset();
    ServiceOptions o = no_ads();
    o.settings.player.reduced_shake = reduced;
    start_drawn("game_playHD8", o);
    rt().create("shake_playerdead", 0, 0);
    double most = 0;
    for (int i = 0; i < 40; ++i) {
      frame();
      most = std::max({most, std::abs(rt().view().x), std::abs(rt().view().y)});
    }
    return std::pair{most, rt().random().irange(0, 1 << 30)};
  };
  const auto [full, after_full] = reach(false);
  const auto [reduced, after_reduced] = reach(true);
  EXPECT_GT(full, 30);
  EXPECT_NEAR(reduced, full * kReducedEffect, 1e-9);
  EXPECT_EQ(after_full, after_reduced);
}

}  // namespace
}  // namespace pel
