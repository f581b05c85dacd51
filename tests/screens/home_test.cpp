// The home screen, the menus and the level-complete screens, driven by taps as a player does.
#include <gtest/gtest.h>

#include "effects/fade.h"
#include "screens/screens_fixture.h"

namespace pel {
namespace {

using testing::count_containing;
using Type = InputEvent::Type;

// Plays the menus through taps in a live session and checks the room reached, the globals, the
// trace and the text drawn. Buttons are looked up by kind at the moment of the tap, so a test
// needs no coordinates, but the button must exist in the current room. What outlives a session
// travels through the ini files in the save folder: tests write them before a start, or call
// restart to see what the game itself has kept.
class MenuTest : public testing::ScreensTest {
 protected:
  Instance& button(const std::string& kind) { return the(kind); }
  void tap_on(const std::string& kind) {
    Instance& b = button(kind);
    tap(b.x, b.y);
  }
  // Both ends are included. A caller that wants only what its next input causes passes the current
  // frame plus one.
  std::vector<std::string> lines_since(long f) {
    std::vector<std::string> out;
    for (long i = f; i <= rt().frame(); ++i)
      for (auto& l : trace_lines_of_frame(i)) out.push_back(l);
    return out;
  }
};

TEST_F(MenuTest, AFreshInstallOpensOnTheHomeScreenAndPlayFadesIntoRoomOne) {
  start_drawn("");
  const Globals& g = game().g;
  EXPECT_EQ(g.livello, 0);
  EXPECT_EQ(g.roomname, 1);
  EXPECT_EQ(g.livellos, 0);
  EXPECT_EQ(g.colore, 0);
  EXPECT_EQ(g.HD, 0);
  EXPECT_NE(trace().find("\"ev\":\"sound\",\"name\":\"menu\",\"priority\":10,\"loop\":1"),
            std::string::npos);
  tap_on("selectHD");
  EXPECT_TRUE(rt().exists("oFade")) << "play fades on the home screen";
  EXPECT_EQ(g.HD, 1);
  // The fade counts the frame of the release as its first, so its 30th is released + 29. The limit
  // of 40 in the loop below ends the test with a failure, not a hang, if the fade never changes
  // the room.
  long released = rt().frame();
  while (rt().room_name() == "home" && rt().frame() < released + 40) frame();
  EXPECT_EQ(rt().room(), 1);
  EXPECT_EQ(rt().room_name(), "game_playHD");
  EXPECT_EQ(frame_of_room_entry("game_playHD"), released + 29) << "the fade's 30th frame";
}

TEST_F(MenuTest, QuittingDuringLevelSevenContinuesThereAtTheNextStart) {
  start_drawn("game_playHD7");
  frames(30);
  restart();
  EXPECT_EQ(game().g.roomname, rt().room_by_name("game_playHD7")->index);
  tap_on("selectHD");
  // Enough for the whole fade, which enters the next room 29 frames after the release.
  frames(30);
  EXPECT_EQ(rt().room_name(), "game_playHD7");
}

TEST_F(MenuTest, TierButtonsShowFromTheirTierAndOnlyShownOnesOpenTheirRooms) {
  struct Tier {
    const char* kind;
    int shown_from;  // -1: always
    int room;
  };
  const Tier kTiers[] = {{"easyy", -1, 1}, {"mid", 1, 7}, {"highh", 2, 3}, {"highh1", 3, 5}};
  for (int stored = 0; stored <= 3; ++stored) {
    write_save("data.ini", "[data]\nlivello=" + std::to_string(stored) + "\n");
    restart();
    for (const Tier& t : kTiers) {
      SCOPED_TRACE(::testing::Message() << t.kind << " with tier " << stored << " stored");
      // With 2 stored, easyy, mid and highh show and highh1 does not. The hidden button is tapped
      // as well, to prove that it opens no fade.
      const bool shown = stored >= t.shown_from;
      EXPECT_EQ(button(t.kind).visible, shown);
      tap_on(t.kind);
      Instance* fade = rt().first("oFade");
      ASSERT_EQ(fade != nullptr, shown);
      if (fade) {
        EXPECT_EQ(static_cast<OFade*>(fade)->targetRoom, t.room);
        // Left alive, this fade would be the one found after the next button's tap, and could take
        // the session away from home before the loop is done.
        rt().destroy(*fade);
      }
    }
  }
}

TEST_F(MenuTest, TheTitleFlickersThroughItsThreeFramesOnItsTimers) {
  start_drawn("home");
  const Instance& title = the("hoetitle");
  std::string seen;
  // The 140 samples are the sum of the five stretches expected below. Each is taken before its
  // frame runs, so a timer that is off by one frame shifts a boundary and the strings differ.
  for (int i = 0; i < 140; ++i) {
    seen += char('0' + int(title.image_index));
    frame();
  }
  // 60 frames on 0 at first, then 1 for 10, 2 for 30, 1 for 10, 0 for 30, and so on.
  const std::string want = std::string(60, '0') + std::string(10, '1') + std::string(30, '2') +
                           std::string(10, '1') + std::string(30, '0');
  EXPECT_EQ(seen, want);
}

// The figures under the title, as the home screen draws them from the saved files: the level
// is the later of the one to continue and the first of the highest tier open.
TEST_F(MenuTest, HomeShowsTheBestAndTheFurthestLevelAndNothingOnAFreshInstall) {
  struct Case {
    const char* score;  // score.ini, "" for none
    const char* room;   // rata.ini's bivello, "" for none
    const char* tier;   // data.ini's livello, "" for none
    std::vector<std::string> shown;
  };
  // In the third case room 38 is level 20 and beats the first level of tier 2. In the fourth, tier
  // 3 starts at level 21 and beats room 1. A score file that cannot be read counts as no best and
  // leaves the level showing.
  const Case kCases[] = {
      {"", "", "", {}},
      {"0", "1", "0", {}},  // the training room with no point is no progress yet
      {"80", "38", "2", {"BEST 80", "LEVEL 20"}},
      {"", "1", "3", {"LEVEL 21"}},  // back in the training room after opening high+
      {"12", "31", "2", {"BEST 12", "LEVEL 16"}},
      {"7", "", "", {"BEST 7"}},
      {"garbage", "23", "", {"LEVEL 3"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("score ") + c.score + ", room " + c.room + ", tier " + c.tier);
    // Each case needs a folder of its own, because an empty string means that the file is absent,
    // and one left by the case before would be read instead.
    save_dir_ = testing::fresh_dir("screens");
    if (*c.score) write_save("score.ini", std::string(c.score) + "\n");
    if (*c.room) write_save("rata.ini", std::string("[rata]\nbivello=") + c.room + "\n");
    if (*c.tier) write_save("data.ini", std::string("[data]\nlivello=") + c.tier + "\n");
    restart();
    frame();
    std::vector<std::string> shown;
    for (const auto& t : backend.readable())
      if (t.text.starts_with("BEST") || t.text.starts_with("LEVEL")) shown.push_back(t.text);
    EXPECT_EQ(shown, c.shown);
    // The session has to go before its folder is removed, so that no live session is left working
    // on a deleted one.
    session_.reset();
    std::filesystem::remove_all(save_dir_);
  }
}

TEST_F(MenuTest, APressOnPlayReleasedOffItStartsNothing) {
  start_drawn("home");
  Instance& play = button("selectHD");
  EXPECT_DOUBLE_EQ(play.image_xscale, 0.7);
  long pressed = rt().frame() + 1;
  finger(Type::kFingerDown, play.x, play.y);
  EXPECT_DOUBLE_EQ(play.image_xscale, 0.65);
  finger(Type::kFingerMove, play.x, play.y + 300);
  EXPECT_DOUBLE_EQ(play.image_xscale, 0.7) << "sliding off restores the size";
  finger(Type::kFingerUp, play.x, play.y + 300);
  // Longer than the fade's 30 frames, so a fade started by mistake would have changed the room by
  // now.
  frames(40);
  EXPECT_EQ(rt().room_name(), "home");
  EXPECT_FALSE(rt().exists("oFade"));
  EXPECT_DOUBLE_EQ(play.image_xscale, 0.7);
  // The press alone saved the sound flag, as it always does.
  EXPECT_EQ(count_containing(lines_since(pressed), "\"file\":\"datas.ini\""), 1);
}

TEST_F(MenuTest, TheSoundToggleSurvivesARestartOnlyWhenPlayWasPressedAfterIt) {
  start_drawn("");
  EXPECT_EQ(game().g.sound, 0) << "a fresh install starts muted";
  // The mixer takes up the flag when a frame runs, not at the tap, so a frame comes before each
  // check of the master volume.
  frame();
  EXPECT_EQ(rt().mixer().master(), 0);
  EXPECT_EQ(button("soundPlay").image_index, 1);
  tap_on("soundPlay");
  tap_on("soundPlay");
  EXPECT_EQ(game().g.sound, 0) << "two taps come back to the first state";
  tap_on("soundPlay");
  frame();
  EXPECT_EQ(game().g.sound, 1);
  EXPECT_EQ(rt().mixer().master(), 1);
  EXPECT_EQ(button("soundPlay").image_index, 0);

  tap_on("selectSD");  // to the endless room, without pressing play
  EXPECT_EQ(rt().room_name(), "game_play");
  restart();
  EXPECT_EQ(game().g.sound, 0) << "the toggle alone is not kept";

  // The restart brought the flag back to 0, so a single tap turns it on. The press on play then
  // saves it, and the restart that follows does not wait for the fade.
  tap_on("soundPlay");
  tap_on("selectHD");
  restart();
  EXPECT_EQ(game().g.sound, 1);
  frame();
  EXPECT_EQ(rt().mixer().master(), 1);
}

TEST_F(MenuTest, AwayFromHomePlayContinuesAtOnceAndTheEndlessButtonLeadsHome) {
  // 27 is the index of game_playHD7. Play still leads there after the visit to the endless room,
  // which therefore does not replace the level to continue.
  write_save("rata.ini", "[rata]\nbivello=27\n");
  start_drawn("");
  tap_on("selectSD");
  EXPECT_EQ(rt().room_name(), "game_play") << "from home: the endless room";
  rt().room_goto("home");
  frame();
  tap_on("remove_ad11");
  EXPECT_EQ(rt().room_name(), "menuu");
  tap_on("selectHD");
  EXPECT_EQ(rt().room_name(), "game_playHD7") << "no fade away from home";
  EXPECT_EQ(trace().find("\"kind\":\"oFade\""), std::string::npos);
  rt().room_goto("menuu");
  frame();
  tap_on("selectSD");
  EXPECT_EQ(rt().room_name(), "home");
}

TEST_F(MenuTest, TheMutedMusicButtonBecomesTheToggleAndStartsTheMenuMusic) {
  // The saved flag is on, yet in menuu the master volume stays 0 and the menu music is silent
  // until the button is tapped.
  write_save("datas.ini", "[datas]\ncorvablitz1=1\n");
  start_drawn("home");
  rt().room_goto("menuu");
  frame();
  EXPECT_EQ(rt().mixer().master(), 0);
  EXPECT_FALSE(rt().sounds().is_playing("menu"));
  EXPECT_EQ(button("soundStop").image_speed, 0.2);
  // Read before the tap, which removes soundStop and puts soundPlay in its place.
  const double x = button("soundStop").x;
  tap_on("soundStop");
  ASSERT_TRUE(rt().exists("soundPlay"));
  EXPECT_FALSE(rt().exists("soundStop"));
  EXPECT_EQ(the("soundPlay").x, x);
  EXPECT_TRUE(rt().sounds().is_playing("menu"));
  frame();
  EXPECT_EQ(rt().mixer().master(), 1) << "the toggle loaded the saved flag";
}

TEST_F(MenuTest, EveryLevelCompleteScreenLeadsOnWithATapToTheNextRoomOfTheOrder) {
  const std::pair<const char*, const char*> kNext[] = {
      {"levelcomplete", "game_playHD1"},     {"levelcomplete1", "game_playHD5"},
      {"levelcomplete2", "game_playHD9"},    {"levelcomplete3", "game_playHD13"},
      {"levelcomplete4", "game_playHD19"},   {"levelcomplete5", "voto"},
      {"levelcompletemid", "game_playHD16"}, {"levelcompleteehigh", "game_playHD21"},
  };
  for (const auto& [room, next] : kNext) {
    SCOPED_TRACE(room);
    restart(room);
    // Any score but 0 will do: it shows that the tap clears the score on the way to the next room.
    game().g.score = 12;
    tap_on("object1081");
    EXPECT_EQ(rt().room_name(), next);
    EXPECT_EQ(game().g.score, 0);
  }
}

TEST_F(MenuTest, TheFirstLevelCompleteScreenSilencesPlayAndStartsTheMenuMusic) {
  start_drawn("game_playHD");
  rt().room_goto("levelcomplete");
  frame();
  // Joining the lines of the entry frame keeps their order, so positions in the text tell which
  // event came first. The other way round, the stop would silence the menu music just started.
  auto lines = trace_lines_of_frame(rt().frame());
  std::string joined;
  for (const auto& l : lines) joined += l;
  const size_t stop = joined.find("\"ev\":\"sound_stop_all\"");
  const size_t menu = joined.find("\"ev\":\"sound\",\"name\":\"menu\",\"priority\":10,\"loop\":1");
  ASSERT_NE(stop, std::string::npos);
  ASSERT_NE(menu, std::string::npos);
  EXPECT_LT(stop, menu);
}

TEST_F(MenuTest, OnlineButtonsAskForTheNetworkFirst) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    ServiceOptions s = no_ads();
    s.network = online;
    restart("home", s);
    // Set after the restart, since the new session has its own globals. The share text further
    // down must carry this 12.
    game().g.score = 12;
    long from = rt().frame() + 1;
    // The leaderboard screen and the blocking "no internet" hold the game until tapped away.
    tap_on("leaderboard");
    tap(360, 160);
    tap_on("oTwitter");
    // Only the offline share leaves a blocking message. Without this tap it would still hold the
    // game when oFB is tapped.
    if (!online) tap(360, 160);
    tap_on("oFB");
    const auto lines = lines_since(from);
    EXPECT_EQ(count_containing(lines, "\"name\":\"button\""), 1);
    EXPECT_EQ(count_containing(lines, "\"ev\":\"show_leaderboard\""), online ? 1 : 0);
    EXPECT_EQ(count_containing(lines, "\"ev\":\"sign_in\""), online ? 1 : 0);
    EXPECT_EQ(count_containing(lines, "/intent/tweet?text=My+Pelmaxo+score+is+12+"), online);
    EXPECT_EQ(count_containing(lines, "/store/apps/details?id="), online ? 2 : 0)
        << "the share text ends with the store link, and rate opens it";
    // Offline, the leaderboard and the share each bring up the blocking message, which makes 2,
    // and rate brings up the one that does not block.
    EXPECT_EQ(count_containing(lines, "\"text\":\"no internet\",\"blocking\":1"), online ? 0 : 2);
    EXPECT_EQ(count_containing(lines, "\"text\":\"no internet\",\"blocking\":0"), online ? 0 : 1);
  }
}

}  // namespace
}  // namespace pel
