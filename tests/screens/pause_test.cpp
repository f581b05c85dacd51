// The back key's question: the game holds while it is open, and a no resumes it exactly.
#include "screens/pause.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "effects/fade.h"
#include "screens/screens_fixture.h"

namespace pel {
namespace {

using testing::count_containing;
using Type = InputEvent::Type;

class PauseTest : public testing::ScreensTest {
 protected:
  void back(Key key = Key::kBackspace) { press(key); }
  bool asking() {
    Instance* c = rt().first("pause_controller");
    return c && static_cast<QuitQuestion*>(c)->asking();
  }
  QuitQuestion& question() { return *static_cast<QuitQuestion*>(rt().first("pause_controller")); }
  void tap_box(const Box& b) { tap((b.left + b.right) / 2, (b.top + b.bottom) / 2); }
  // Skips the first-run prompts so that patterns fall from frame 100 on.
  void store_best() { write_save("score.ini", "3\n"); }
};

TEST_F(PauseTest, TheBackKeyAsksOnTheHomeScreenAndInTheTrainingRoomOnly) {
  struct Case {
    const char* room;
    Key key;
    bool asks;
  };
  const Case cases[] = {
      {"home", Key::kBackspace, true},
      {"home", Key::kEscape, true},
      {"game_playHD", Key::kBackspace, true},
      {"game_playHD1", Key::kBackspace, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.room << " key " << int(c.key));
    restart(c.room);
    if (!rt().exists("pause_controller")) rt().create("pause_controller", 0, 0);
    back(c.key);
    EXPECT_EQ(asking(), c.asks);
    EXPECT_EQ(count_containing(trace_lines_of_frame(rt().frame() - 1),
                               "\"ev\":\"question\",\"text\":\"Are you sure to QUIT!\""),
              c.asks ? 1 : 0);
    EXPECT_EQ(rt().frozen(), c.asks);
  }
}

// The same game twice from the same seed, one of them held by the question for a while: once
// answered no, it must go on exactly as the other, frame for frame, sound for sound.
TEST_F(PauseTest, AnsweringNoResumesEveryInstanceTimerAndSoundAsItWas) {
  store_best();
  start_drawn("game_playHD");
  frames(140);  // patterns are falling, the director's timers run, the music plays
  std::unique_ptr<Session> twin;
  {
    SessionOptions o;  // the same seed as the game's own
    o.room = "game_playHD";
    o.save_dir = save_dir_.string();
    o.trace_memory = true;
    o.services = no_ads();
    twin = std::make_unique<Session>(o);
    while (twin->rt().frame() < rt().frame()) twin->run_frame();
  }
  const long asked = rt().frame() + 1;
  back();  // asks at `asked`, frozen from the frame after
  frames(3);
  EXPECT_TRUE(asking());
  tap_box(question().no_box());  // answered in the frame of the release
  const long held = rt().frame() - asked;
  EXPECT_FALSE(asking());
  twin->run_frame();  // the twin's frame `asked`, then as many as the held game runs on
  for (int i = 0; i < 120; ++i) {
    frame();
    twin->run_frame();
  }
  // Everything each game traced from shortly before the question, the held one's frames after
  // it moved back by the frames it was held; nothing but the question itself happens while held.
  auto lines = [asked](const std::string& text, long from, long shift) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      std::string l = text.substr(pos, end - pos);
      pos = end + 1;
      const long f = std::stol(l.substr(5));
      if (f < from || l.find("\"ev\":\"question\"") != std::string::npos ||
          l.find("\"ev\":\"answer\"") != std::string::npos)
        continue;
      EXPECT_FALSE(f > asked && f <= asked + shift) << l;
      out.push_back("{\"f\":" + std::to_string(f > asked ? f - shift : f) + l.substr(l.find(',')));
    }
    return out;
  };
  const auto mine = lines(trace(), asked - 10, held);
  const auto theirs = lines(twin->rt().trace().text(), asked - 10, 0);
  ASSERT_GT(mine.size(), 50u);
  EXPECT_EQ(mine, theirs);

  // The same instances in the same state.
  auto state = [](Runtime& r) {
    std::vector<std::string> out;
    for (Instance* in : r.all_instances()) {
      std::string s = in->kind_name() + " " + std::to_string(in->id()) + " " +
                      std::to_string(in->x) + "," + std::to_string(in->y) + " " +
                      std::to_string(in->image_index);
      for (int t = 0; t < kTimers; ++t) s += " t" + std::to_string(in->timer(t));
      out.push_back(s);
    }
    return out;
  };
  EXPECT_EQ(state(rt()), state(twin->rt()));
  // And the music where the twin's is: the next sound out is the same.
  std::vector<float> a(4096), b(4096);
  rt().mixer().render(a.data(), 2048);
  twin->rt().mixer().render(b.data(), 2048);
  EXPECT_EQ(a, b);
  EXPECT_GT(*std::max_element(a.begin(), a.end()), 0.01f) << "music plays";
}

TEST_F(PauseTest, AnsweringYesEndsTheGameWithTheSavesAsTheyWere) {
  start_drawn("game_playHD7");  // saves the room to continue
  ServiceOptions yes = no_ads();
  yes.answer = true;
  restart("home", yes);
  back();
  EXPECT_TRUE(rt().game_end_requested());
  restart();
  EXPECT_EQ(game().g.roomname, rt().room_by_name("game_playHD7")->index);
}

TEST_F(PauseTest, ThePlayerAnswersWithKeysOrWithATapThatStartsAndEndsOnAnAnswer) {
  enum Answer { kStillAsking, kNo, kYes };
  struct Case {
    const char* how;
    std::function<void()> act;
    Answer expect;
  };
  const Case cases[] = {
      {"enter", [this] { press(Key::kEnter); }, kYes},
      {"escape", [this] { press(Key::kEscape); }, kNo},
      {"backspace again", [this] { press(Key::kBackspace); }, kNo},
      {"tap yes", [this] { tap_box(question().yes_box()); }, kYes},
      {"tap no", [this] { tap_box(question().no_box()); }, kNo},
      {"press on no, lift off it",
       [this] {
         const Box b = question().no_box();
         finger(Type::kFingerDown, b.left + 5, b.top + 5);
         finger(Type::kFingerUp, b.left - 100, b.top + 5);
       },
       kStillAsking},
      {"tap beside the answers", [this] { tap(360, 200); }, kStillAsking},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    restart("home");
    back();
    frame();
    c.act();
    frame();
    EXPECT_EQ(rt().game_end_requested(), c.expect == kYes);
    EXPECT_EQ(asking(), c.expect == kStillAsking);
    EXPECT_EQ(rt().frozen(), c.expect != kNo);
    // A no's taps never reach the buttons under the panel.
    EXPECT_EQ(rt().room_name(), "home");
    EXPECT_FALSE(rt().exists("oFade"));
  }
}

TEST_F(PauseTest, TheQuestionShowsTheStillGameDimmedUnderItsPanel) {
  start_drawn("home");
  const size_t surfaces = backend.holds.size();
  back();  // the key frame and the one after
  const long asked = rt().frame() - 1;
  frame();
  ASSERT_EQ(backend.surface_draws.size(), 1u);
  EXPECT_EQ(backend.surface_draws[0].holds, asked) << "the world as it was when asked";
  bool shown = false;
  for (const auto& t : backend.readable()) shown |= t.text == "Are you sure to QUIT!";
  EXPECT_TRUE(shown);
  press(Key::kEscape);
  EXPECT_FALSE(asking());
  EXPECT_EQ(backend.holds.size(), surfaces) << "the still picture is freed after a no";
}

// --- The pause ------------------------------------------------------------------------------

class PausedGame : public PauseTest {
 protected:
  Pause* pause() { return static_cast<Pause*>(rt().first("pause")); }
  // Escape in a room the game pauses in; the pause holds from the end of that frame.
  void open(const std::string& room) {
    restart(room);
    frames(30);
    press(Key::kEscape);
  }
  long occurrences(const std::string& needle) {
    long n = 0;
    for (size_t at = trace().find(needle); at != std::string::npos;
         at = trace().find(needle, at + 1))
      ++n;
    return n;
  }
  long traced(const std::string& ev) { return occurrences("\"ev\":\"" + ev + "\""); }
};

TEST_F(PausedGame, EscapeOpensThePauseInEveryPlayRoomAndOnTheLevelCompleteScreens) {
  std::vector<std::string> rooms = {"game_playHD",    "game_play",        "levelcomplete",
                                    "levelcomplete3", "levelcompletemid", "levelcompleteehigh"};
  for (int level = 1; level <= 25; ++level) rooms.push_back("game_playHD" + std::to_string(level));
  for (const std::string& room : rooms) {
    SCOPED_TRACE(room);
    open(room);
    ASSERT_NE(pause(), nullptr);
    EXPECT_TRUE(rt().frozen());
    EXPECT_EQ(traced("pause"), 1);
    EXPECT_EQ(occurrences("\"kind\":\"pause\""), 0) << "the pause stands outside the game's count";
    EXPECT_FALSE(asking()) << "Escape pauses where Backspace asks";
  }
  for (const char* room : {"home", "menuu"}) {
    SCOPED_TRACE(room);
    open(room);
    EXPECT_EQ(pause(), nullptr);
  }
}

TEST_F(PausedGame, TheMenuIsWorkedByKeysAndByTaps) {
  open("game_playHD7");
  frame();
  EXPECT_EQ(pause()->focus(), Pause::kResume);
  press(Key::kUp);  // round to the last entry
  EXPECT_EQ(pause()->focus(), Pause::kQuit);
  press(Key::kUp);
  EXPECT_EQ(pause()->focus(), Pause::kSettings);
  press(Key::kDown);
  EXPECT_EQ(pause()->focus(), Pause::kQuit);
  press(Key::kDown);
  EXPECT_EQ(pause()->focus(), Pause::kResume);
  // A tap that leaves the entry it went down on chooses nothing.
  const Box resume = pause()->entry_box(Pause::kResume);
  finger(Type::kFingerDown, resume.left + 10, resume.top + 10);
  finger(Type::kFingerUp, resume.left + 10, resume.bottom + 60);
  EXPECT_NE(pause(), nullptr);
  tap_box(resume);
  EXPECT_EQ(pause(), nullptr);
  EXPECT_EQ(traced("resume"), 1);
  frame();
  EXPECT_FALSE(rt().frozen());
}

TEST_F(PausedGame, RestartStartsTheRoomAfreshWithItsSoundsGoingOn) {
  open("game_playHD7");
  game().g.score = 4;
  const long entered = frame_of_room_entry("game_playHD7");
  press(Key::kDown);
  press(Key::kEnter);
  EXPECT_GT(frame_of_room_entry("game_playHD7"), entered);
  EXPECT_EQ(game().g.score, 0);
  EXPECT_FALSE(rt().frozen());
  EXPECT_EQ(pause(), nullptr);
  EXPECT_EQ(traced("resume"), 0) << "the room change is what the trace shows";
  frames(10);
  EXPECT_TRUE(the("player_left").active);
  std::vector<float> out(4096);
  rt().mixer().render(out.data(), 2048);
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.01f) << "the new room's music plays";
}

TEST_F(PausedGame, HomeGoesThroughTheRedFadeWithTheGameHeldUnderIt) {
  open("game_playHD7");
  press(Key::kDown);
  press(Key::kDown);
  press(Key::kEnter);
  ASSERT_TRUE(rt().exists("oFade"));
  const Color red = static_cast<OFade*>(rt().first("oFade"))->color;
  EXPECT_TRUE(red.r == 255 && red.g == 0 && red.b == 0);
  frames(20);
  EXPECT_TRUE(rt().frozen()) << "the game does not play on under the fade";
  EXPECT_EQ(rt().room_name(), "game_playHD7");
  frames(15);
  EXPECT_EQ(rt().room_name(), "home");
  EXPECT_FALSE(rt().frozen());
}

TEST_F(PausedGame, QuitAsksAndANoGoesBackToTheMenuAYesEndsWithTheSavesKept) {
  open("game_playHD7");
  press(Key::kUp);
  press(Key::kEnter);
  EXPECT_TRUE(pause()->asking());
  press(Key::kEscape);  // no
  ASSERT_NE(pause(), nullptr) << "back to the menu";
  EXPECT_FALSE(pause()->asking());
  EXPECT_TRUE(rt().frozen());
  EXPECT_FALSE(rt().game_end_requested());

  ServiceOptions yes = no_ads();
  yes.answer = true;
  restart("game_playHD7", yes);
  frames(30);
  press(Key::kEscape);
  EXPECT_FALSE(rt().game_end_requested()) << "the preset answer is for the question only";
  press(Key::kUp);
  press(Key::kEnter);
  frame();
  EXPECT_TRUE(rt().game_end_requested());
  restart();
  EXPECT_EQ(game().g.roomname, rt().room_by_name("game_playHD7")->index);
}

// A page cannot close its tab: there a yes fades home instead, from either question.
TEST_F(PausedGame, AYesWhereTheGameCannotEndGoesHomeWithTheRunsScoreGone) {
  ServiceOptions page = no_ads();
  page.answer = true;
  page.can_close = false;
  for (const char* room : {"home", "game_playHD", "game_playHD7"}) {
    SCOPED_TRACE(room);
    restart(room, page);
    frames(30);
    game().g.score = 4;
    const long entered = frame_of_room_entry("home");
    if (pauses_in(room)) {
      press(Key::kEscape);
      press(Key::kUp);  // quit
      press(Key::kEnter);
    } else {
      back();
    }
    frames(40);
    EXPECT_FALSE(rt().game_end_requested());
    EXPECT_EQ(traced("quit_home"), 1);
    EXPECT_EQ(rt().room_name(), "home");
    EXPECT_GT(frame_of_room_entry("home"), entered);
    EXPECT_FALSE(rt().frozen());
    EXPECT_EQ(game().g.score, 0);
  }
}

// The settings screen opens over the pause, takes the keys while it is open, and the menu is
// back once it closes.
TEST_F(PausedGame, SettingsOpensTheSettingsScreenOverThePause) {
  open("game_playHD7");
  press(Key::kUp);
  press(Key::kUp);
  EXPECT_EQ(pause()->focus(), Pause::kSettings);
  press(Key::kEnter);
  ASSERT_TRUE(rt().exists(Pause::kSettingsKind));
  ASSERT_NE(pause(), nullptr) << "the pause stays under it";
  press(Key::kEscape);  // the screen's, not the pause's
  EXPECT_FALSE(rt().exists(Pause::kSettingsKind));
  ASSERT_NE(pause(), nullptr);
  EXPECT_TRUE(rt().frozen());
  press(Key::kEscape);
  EXPECT_EQ(pause(), nullptr) << "the menu works again";
}

TEST_F(PausedGame, TheCornerButtonPausesAndIsNoTouchOfTheRightHalf) {
  restart("game_playHD7");
  frames(30);
  const double x = (kPauseButton.left + kPauseButton.right) / 2;
  const double y = (kPauseButton.top + kPauseButton.bottom) / 2;
  finger(Type::kFingerDown, x, y);
  EXPECT_FALSE(rt().input().held(Key::kRight));
  finger(Type::kFingerUp, x, y);
  ASSERT_NE(pause(), nullptr);
  press(Key::kEscape);
  frame();
  finger(Type::kFingerDown, x, y + 300);  // the right half just under it
  EXPECT_TRUE(rt().input().held(Key::kRight));
  finger(Type::kFingerUp, x, y + 300);
  EXPECT_EQ(pause(), nullptr);
}

TEST_F(PausedGame, LosingTheWindowsFocusPausesWhereEscapeWould) {
  for (const char* room : {"game_playHD7", "levelcomplete", "home"}) {
    SCOPED_TRACE(room);
    restart(room);
    frames(30);
    session_->run_frame({{Type::kFocusLost}});
    EXPECT_EQ(pause() != nullptr, std::string(room) != "home");
    EXPECT_FALSE(asking());
  }
}

}  // namespace
}  // namespace pel
