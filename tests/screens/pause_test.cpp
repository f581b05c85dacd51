// The back key's question: the game holds while it is open, and a no resumes it exactly.
#include "screens/pause.h"

#include <gtest/gtest.h>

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
      {"home", Key::kBackspace, true},          {"home", Key::kEscape, true},
      {"game_playHD", Key::kBackspace, true},   {"game_playHD", Key::kEscape, true},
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

TEST_F(PauseTest, ThePauseOverlayHoldsTheGameBehindItsOwnStillPictureUntilANo) {
  start_drawn("game_playHD");
  const size_t surfaces = backend.holds.size();
  rt().create("pause", 0, 0);
  frames(2);
  EXPECT_TRUE(rt().frozen());
  EXPECT_FALSE(the("player_left").active);
  EXPECT_EQ(backend.holds.size(), surfaces + 1) << "its snapshot";
  ASSERT_EQ(backend.surface_draws.size(), 1u);
  bool paused_text = false;
  for (const auto& t : backend.readable())
    paused_text |= t.text == "GAME PAUSED \n Press SPACE to unpause";
  EXPECT_TRUE(paused_text);
  press(Key::kEscape);  // answered no; everything wakes at the end of that frame
  EXPECT_FALSE(rt().exists("pause"));
  EXPECT_FALSE(rt().frozen());
  EXPECT_EQ(backend.holds.size(), surfaces);
}

TEST_F(PauseTest, ALostOverlayPictureLetsTheGameDrawOnceAndFreezesItAgain) {
  start_drawn("game_playHD");
  backend.refuse_surfaces = true;
  rt().create("pause", 0, 0);
  backend.refuse_surfaces = false;
  frame();  // its draw finds no picture: everything wakes to be drawn once more
  EXPECT_FALSE(rt().frozen());
  const Instance& left = the("player_left");
  EXPECT_TRUE(left.active);
  frame();  // timer 0 redraws the new picture and freezes the game again
  EXPECT_TRUE(rt().frozen());
  EXPECT_FALSE(left.active);
  ASSERT_EQ(backend.surface_draws.size(), 1u);
}

}  // namespace
}  // namespace pel
