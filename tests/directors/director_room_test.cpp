// What a director does for its room: the channels, the falling speed, the sign-in, the
// highscore file and the heads-up, and which of two directors stays.
#include <gtest/gtest.h>

#include <fstream>

#include "directors/director_fixture.h"
#include "directors/director_lookup.h"
#include "effects/channels.h"

namespace pel {
namespace {

// Runs directors in headless rooms and checks what they leave in the globals, the particle store,
// the trace, the save file and the canvas. Each test calls enter(), which starts a new session,
// then steps frames or creates directors and looks at the result. systems() and types() list the
// six channels in one order, four wall channels and then the two blasts, so index i means the same
// channel in both. They return copies, so ids taken before a room change can still be looked up
// after the globals are reset.
class DirectorRoomTest : public testing::DirectorTest {
 protected:
  std::vector<double> systems() {
    const Globals& g = game().g;
    return {g.sNameRtop, g.sNameRbottom, g.sNameLtop, g.sNameLbottom, g.sNameLblast, g.sNameRblast};
  }
  std::vector<double> types() {
    const Globals& g = game().g;
    return {g.pRtop, g.pRbottom, g.pLtop, g.pLbottom, g.pLblast, g.pRblast};
  }
  bool system_alive(double id) { return rt().particles().system_exists(ParticleSystemId(id)); }
  bool type_alive(double id) { return rt().particles().type(ParticleTypeId(id)) != nullptr; }
  void go_to(const std::string& room) {
    rt().room_goto(room);
    frame();
    ASSERT_EQ(rt().room_name(), room);
  }
};

TEST_F(DirectorRoomTest, TheFallingSpeedDependsOnTheRoom) {
  enter("game_playHD");
  EXPECT_EQ(game().g.vspeed, 15);
  enter("game_play");
  EXPECT_EQ(game().g.vspeed, 25);
}

TEST_F(DirectorRoomTest, TheLaterOfTwoDirectorsStays) {
  enter("game_playHD");
  Instance* hd = rt().first("controlHD");
  ASSERT_NE(hd, nullptr);
  EXPECT_EQ(find_director(rt()), hd);
  // No frame runs between the creation and the count, so the older director must be gone by the
  // time create() returns.
  Instance* endless = rt().create("control", 0, 0);
  EXPECT_EQ(rt().count("controlHD"), 0);
  EXPECT_EQ(find_director(rt()), endless);
  Instance* again = rt().create("controlHD", 0, 0);
  EXPECT_EQ(rt().count("control"), 0);
  EXPECT_EQ(find_director(rt()), again);
}

TEST_F(DirectorRoomTest, TheMasterStartsTheTrainingDirectorsTimersAndDropsNothing) {
  enter("game_playHD");
  Director& hd = director("controlHD");
  frames(30);
  // Armed at 100 and lowered by one a frame: 100 - 30 = 70. Checking this first proves that the
  // 100 seen after the master's creation is a restart and not an untouched timer.
  ASSERT_EQ(hd.timer(0), 70);
  auto& master = dynamic_cast<Director&>(*rt().create("controlHDmaster", 0, 0));
  EXPECT_EQ(hd.timer(0), 100);
  EXPECT_EQ(hd.timer(1), 200);
  for (int t = 0; t < 5; ++t) EXPECT_EQ(master.timer(t), 0) << t;
  EXPECT_EQ(find_director(rt()), &hd) << "the training director is the room's";
}

TEST_F(DirectorRoomTest, RoomEndReleasesTheWallChannelsAndTheNextDirectorTheBlastPair) {
  enter("game_playHD");
  const auto s = systems(), t = types();
  for (size_t i = 0; i < 6; ++i) ASSERT_TRUE(system_alive(s[i]) && type_alive(t[i])) << i;
  channel_emit(game(), Channel::kRtop, 600, 800, 5);
  go_to("home");
  // s and t hold the ids from before the room change, while systems() reads the globals again and
  // must now find -1. Both the system and its type have to be gone.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(system_alive(s[i]) || type_alive(t[i])) << i;
    EXPECT_EQ(systems()[i], -1) << i;
  }
  for (size_t i = 4; i < 6; ++i) EXPECT_TRUE(system_alive(s[i]) && type_alive(t[i])) << i;
  go_to("game_playHD");
  // The ids are still those of the first visit: the old blast pair dies when the new director sets
  // up its own six channels.
  for (size_t i = 4; i < 6; ++i) EXPECT_FALSE(system_alive(s[i]) || type_alive(t[i])) << i;
  for (double id : systems()) EXPECT_TRUE(system_alive(id));

  // The endless director leaves all six to the next director.
  go_to("game_play");
  const auto endless = systems();
  go_to("home");
  for (double id : endless) EXPECT_TRUE(system_alive(id));
}

TEST_F(DirectorRoomTest, SignsInOnceWhenTheGameStartsAndOnlyWithANetwork) {
  for (bool network : {true, false}) {
    SCOPED_TRACE(network);
    enter("game_playHD", {.network = network});
    EXPECT_EQ(count_in(entered_, "\"ev\":\"sign_in\""), network ? 1 : 0);
    // The restart makes the director again within the same session. The count covers the whole
    // trace, so a second sign-in would raise it to 2.
    rt().room_restart();
    frames(2);
    EXPECT_EQ(occurrences("\"ev\":\"sign_in\""), network ? 1 : 0);
  }
}

TEST_F(DirectorRoomTest, WritesTheHighscoreOncePerPointAboveTheBest) {
  enter("game_playHD", {.highscore = 3});
  // Gathers the value of every score.ini save since the room was entered, so each call returns the
  // full history and not just what is new.
  auto saves = [&] {
    std::vector<double> v;
    for (long f = entered_; f <= rt().frame(); ++f)
      for (const std::string& l : lines_of(f))
        if (l.find("\"ev\":\"save\"") != std::string::npos &&
            l.find("score.ini") != std::string::npos)
          v.push_back(num_field(l, "value"));
    return v;
  };
  for (int score : {0, 2, 3}) {
    game().g.score = score;
    frames(5);
  }
  EXPECT_TRUE(saves().empty()) << "never at or below the best";
  // Each score is held for five frames. A save on every frame would give 4 five times before the
  // first 5.
  for (int score : {4, 5}) {
    game().g.score = score;
    frames(5);
  }
  EXPECT_EQ(saves(), (std::vector<double>{4, 5}));
  std::ifstream in(save_dir_ / "score.ini");
  int stored = 0;
  in >> stored;
  EXPECT_EQ(stored, 5);
}

// Records the texts drawn and the blending the glow and the texts use.
class TextRecorder final : public NullCanvasBackend {
 public:
  struct Text {
    FontId font;
    std::string text;
    float x, y;
    HAlign halign;
    BlendMode blend;
  };
  std::vector<Text> texts;
  int additive_triangles = 0;

  // Keeps only the latest frame's drawing; otherwise has() could match a text left from an earlier
  // frame.
  void begin_frame(Color) override {
    texts.clear();
    additive_triangles = 0;
  }
  void triangles(const Picture* pic, int, const DrawVertex*, int count, BlendMode b) override {
    if (!pic && b == BlendMode::kAdditive) additive_triangles += count / 3;
  }
  void text(FontId f, std::string_view t, float x, float y, HAlign h, VAlign, Color, float,
            BlendMode b) override {
    texts.push_back({f, std::string(t), x, y, h, b});
  }
  // A fixed size of 40 per character by 80 keeps layout independent of real fonts: "Liv.12"
  // measures 240 by 80.
  void text_size(FontId, std::string_view t, float* w, float* h) override {
    *w = float(t.size()) * 40;
    *h = 80;
  }
  SurfaceId create_surface(int, int) override { return 1; }
};

TEST_F(DirectorRoomTest, TheHeadsUpShowsTheLevelAndTheScoreInTheEndlessRoomOnlyTheScore) {
  TextRecorder canvas;
  enter("game_playHD", {.canvas = &canvas});
  game().g.score = 7;
  frame();
  auto has = [&](FontId f, const std::string& t, float x, float y, HAlign h) {
    for (const auto& d : canvas.texts)
      if (d.font == f && d.text == t && d.x == x && d.y == y && d.halign == h &&
          d.blend == BlendMode::kNormal)
        return true;
    return false;
  };
  EXPECT_TRUE(has(FontId::kTitleSmall, "Liv.0", 60, 10, HAlign::kLeft));
  EXPECT_TRUE(has(FontId::kTitle, "7", 360, 100, HAlign::kCenter));
  EXPECT_GT(canvas.additive_triangles, 0) << "the glow behind the score";
  game().g.livellos = 12;
  frame();
  EXPECT_TRUE(has(FontId::kTitleSmall, "Liv.12", 60, 10, HAlign::kLeft));

  enter("game_play", {.canvas = &canvas});
  frame();
  EXPECT_TRUE(has(FontId::kTitle, "0", 360, 100, HAlign::kCenter));
  // rfind from position 0 can match only at the start, so npos means the text does not begin with
  // "Liv.".
  for (const auto& d : canvas.texts) EXPECT_EQ(d.text.rfind("Liv.", 0), std::string::npos);
}

}  // namespace
}  // namespace pel
