// The effects pack: bolts, walks, sparks, the controller's keys and the rooms it stands in.
#include "effects/fx_pack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/rooms.h"
#include "effects/bolts.h"
#include "effects/fx_rooms.h"
#include "effects/fx_support.h"
#include "screens/quit_question.h"

namespace pel {
namespace {

using testing::FxTest;

// With only two points the path's length is the distance between them, which lets a test set the
// exact length it wants to try.
Path straight(double x1, double y1, double x2, double y2) {
  Path p;
  p.add(x1, y1, 0);
  p.add(x2, y2, 0);
  return p;
}

// Wraps five draw functions with different signatures as calls that take only a path, so one loop
// puts them all through the same lengths with the same step of 32. Drawing is judged by the
// triangles that reach the recorder's canvas.
TEST_F(FxTest, APathBoltOfEveryKindDrawsOnlyWhenLongerThanOneStep) {
  start("room1");
  const PictureId band = rt().picture("bg_bolt");
  using Draw = std::function<void(const Path&)>;
  const Draw kinds[] = {
      [&](const Path& p) {
        draw_lightning_path(rt(), p, 32, 32, kWhite, 1, nullptr, kNoKind, false, 0);
      },
      [&](const Path& p) {
        draw_lightning_hue(rt(), p, 32, 32, 0, 255, 1, nullptr, kNoKind, false, 0);
      },
      [&](const Path& p) {
        draw_lightning_color(rt(), p, 32, 32, kWhite, kBlack, 1, nullptr, kNoKind, false, 0);
      },
      [&](const Path& p) {
        draw_lightning_flat(rt(), p, 32, 32, kWhite, 1, nullptr, kNoKind, false, 0);
      },
      [&](const Path& p) {
        draw_lightning_textured(rt(), p, 32, 32, kWhite, 1, nullptr, kNoKind, false, band, 0);
      },
  };
  for (size_t k = 0; k < std::size(kinds); ++k) {
    // The lengths bracket the step of 32: exactly 32 must still draw nothing while 33 must draw,
    // so the limit is strict. Length 0 covers a path whose two ends coincide.
    for (double length : {0.0, 10.0, 32.0, 33.0, 300.0}) {
      rec_.clear();
      kinds[k](straight(100, 100, 100 + length, 100));
      // Comparing two truth values checks both directions at once: a short bolt that draws fails,
      // and so does a long one that doesn't.
      EXPECT_EQ(rec_.triangles_drawn > 0, length > 32) << "kind " << k << " length " << length;
    }
  }
}

TEST_F(FxTest, LineBoltsCloserThanOneStepAreOneSegmentAndAlwaysEndOnTheirTarget) {
  start("room1");
  struct Case {
    double x2, y2;
    bool one_segment;
  };
  // From (100, 100) these targets lie about 22.4, 31.9 and 671 units away. The second sits just
  // under the step of 32, and the third is long enough for many segments.
  for (Case c : {Case{120, 110, true}, Case{100, 131.9, true}, Case{400, 700, false}}) {
    for (int kind = 0; kind < 2; ++kind) {
      rec_.clear();
      if (kind == 0)
        draw_lightning_simple(rt(), 100, 100, c.x2, c.y2, 32, 60);
      else
        draw_lightning_forked(rt(), 100, 100, c.x2, c.y2, 32, kWhite, 50, 0, kNoKind);
      ASSERT_FALSE(rec_.segments.empty());
      if (c.one_segment) {
        EXPECT_EQ(rec_.segments.size(), 1u) << "kind " << kind;
      }
      // The forked bolt's own strip closes on the target before any fork is drawn.
      bool reached = false;
      // Any segment may be the one that arrives, because forks can be recorded after the main
      // strip. The ends are averages of the drawn vertices, so they are matched within a small
      // tolerance rather than exactly.
      for (const auto& s : rec_.segments)
        if (std::hypot(s.x2 - c.x2, s.y2 - c.y2) < 1e-3) reached = true;
      EXPECT_TRUE(reached) << "kind " << kind;
    }
  }
}

TEST_F(FxTest, TheRandomWalkEndsOnItsTargetWhateverItsTurn) {
  start("room1");
  Random& rnd = rt().random();
  Path p;
  path_random(rnd, 0, 0, 500, 0, p, 32, 0, 0);
  ASSERT_GE(p.size(), 2);
  // The last hop is left out: 500 is not a multiple of 32 (15 steps cover 480), so the jump onto
  // the target need not be a full step long.
  for (int i = 1; i + 1 < p.size(); ++i)
    EXPECT_NEAR(std::hypot(p.point(i).x - p.point(i - 1).x, p.point(i).y - p.point(i - 1).y), 32,
                1e-9);
  // A turn of 90 degrees or more sends the walk circling away: it stops and jumps home.
  for (double turn : {90.0, 135.0, 180.0, 1e6}) {
    // The same path object is passed again without being cleared, so the size checks here and
    // below also rely on each walk replacing the points of the one before.
    path_random(rnd, 0, 0, 500, 0, p, 32, 60, turn);
    EXPECT_LE(p.size(), walk_step_bound(500, 32) + 1) << turn;
    EXPECT_EQ(p.point(p.size() - 1).x, 500) << turn;
    EXPECT_EQ(p.point(p.size() - 1).value, 0);
  }
  path_random(rnd, 0, 0, 500, 0, p, 0, 60, 0);
  EXPECT_EQ(p.size(), 1) << "a walk without a step is only its target";
}

TEST_F(FxTest, AWheelDrivenCurlNeverHangsTheBoltShowcase) {
  start(kBoltShowcase);
  // Each notch gets its own frame, and the curl must count them all to 200, so it isn't capped on
  // the way.
  for (int i = 0; i < 200; ++i) frame({wheel(1)});
  EXPECT_EQ(find_fx(rt())->curl, 200);
  frames(60);  // every path bolt renews its walk in this time
  // Getting this far is the real check, since a walk that never ended would keep a frame from
  // returning.
  EXPECT_EQ(rt().room_name(), kBoltShowcase);
}

// Where each spark of one path-bolt draw was thrown, read back from the fx system.
std::vector<Vec2> sparks_of_one_draw(Runtime& rt, testing::FxRecorder& rec, double width,
                                     Path* fork) {
  // Needs a room where the controller stands, because the pointer is used without a null check.
  Fx* fx = find_fx(rt);
  // Sparks left from earlier draws are removed first, so that whatever the system holds afterwards
  // came from this one bolt.
  rt.particles().clear_system(fx->system);
  draw_lightning_path(rt, straight(100, 500, 420, 500), 32, width, kWhite, 1, fork, kNoKind, true,
                      0);
  // The recorder is emptied after the bolt and before the particles are drawn, so its pictures are
  // spark positions only. The bolt runs level at y 500, so a spark's y alone tells whether it left
  // the line.
  rec.clear();
  rt.particles().draw(fx->system, rt.canvas(), rt.pictures());
  return rec.pictures;
}

TEST_F(FxTest, SparksFlyOffTheBoltOnlyFromForksWiderThanTwelve) {
  start(kBoltShowcase);
  Path fork;
  // Width 10 makes forks of at most 11: their sparks never leave the bolt's own line.
  int on_line = 0, off_line = 0;
  // Sparks are random, so the counts are summed over 300 draws instead of being judged on one.
  for (int i = 0; i < 300; ++i)
    for (const Vec2& s : sparks_of_one_draw(rt(), rec_, 10, &fork))
      (std::abs(s.y - 500) < 1e-3 ? on_line : off_line)++;
  EXPECT_GT(on_line, 0);
  EXPECT_EQ(off_line, 0);
  // Wide forks throw their own along their walks.
  off_line = 0;
  for (int i = 0; i < 300; ++i)
    for (const Vec2& s : sparks_of_one_draw(rt(), rec_, 48, &fork))
      if (std::abs(s.y - 500) > 1e-3) ++off_line;
  EXPECT_GT(off_line, 0);
}

TEST_F(FxTest, KeyPStopsAndRestartsTheSparksAndTheSecondaryButtonPlacesMetal) {
  start(kBoltShowcase);
  Fx* fx = find_fx(rt());
  ASSERT_NE(fx, nullptr);
  frames(60);
  EXPECT_GT(rt().particles().live_particles(fx->system), 0);
  press(Key::kP);
  EXPECT_EQ(fx->particles, 0);
  frames(12);  // every spark lives 10 frames at most
  // Watching 120 frames, not one, shows that no new spark is thrown while the switch is off,
  // beyond the old ones having died out.
  for (int i = 0; i < 120; ++i) {
    frame();
    ASSERT_EQ(rt().particles().live_particles(fx->system), 0) << "frame " << i;
  }
  press(Key::kP);
  frames(30);
  EXPECT_GT(rt().particles().live_particles(fx->system), 0);

  const int metal = rt().count("p_metal");
  InputEvent right;
  right.type = InputEvent::Type::kSecondaryDown;
  right.x = 300;
  right.y = 400;
  frame({right});
  ASSERT_EQ(rt().count("p_metal"), metal + 1);
  Instance* placed = nullptr;
  // The pointer ends on the last marker visited, which the position checks take to be the new one.
  // The count asserted above guarantees at least one visit, so it isn't null.
  rt().each("p_metal", [&](Instance& in) { placed = &in; });
  EXPECT_EQ(placed->x, 300);
  EXPECT_EQ(placed->y, 400);
}

// Outside the showcases the controller's keys, wheel and right button are a developer's:
// a player's Space never restarts a level, nor does a stray wheel bend its bolts.
TEST_F(FxTest, TheControllersInputsActOutsideTheShowcasesOnlyForADeveloper) {
  struct Case {
    const char* room;
    bool dev;
    bool acts;
  };
  for (Case c : {Case{"game_playHD1", false, false}, Case{"home", false, false},
                 Case{"game_playHD1", true, true}, Case{kBoltShowcase, false, true}}) {
    SCOPED_TRACE(std::string(c.room) + (c.dev ? " with --dev" : ""));
    dev_ = c.dev;
    start(c.room);
    Fx* fx = find_fx(rt());
    ASSERT_NE(fx, nullptr);
    const int metal = rt().count("p_metal");
    frame({wheel(3)});
    press(Key::kP);
    InputEvent right;
    right.type = InputEvent::Type::kSecondaryDown;
    right.x = 300;
    right.y = 400;
    frame({right});
    EXPECT_EQ(fx->curl, c.acts ? 3 : 0);
    EXPECT_EQ(fx->particles, c.acts ? 0 : 1);
    EXPECT_EQ(rt().count("p_metal"), metal + (c.acts ? 1 : 0));
    // Restarting a room writes another room event to the trace, so Space is judged by how much
    // this count grows rather than by the room's name, which stays the same.
    const int entries = occurrences("\"ev\":\"room\",\"name\":\"" + std::string(c.room));
    press(Key::kSpace);
    EXPECT_EQ(occurrences("\"ev\":\"room\",\"name\":\"" + std::string(c.room)),
              entries + (c.acts ? 1 : 0));
    // Tearing down by hand lets the next case start its own session. The test framework calls
    // TearDown once more after the body, so it has to tolerate a second call.
    TearDown();
    save_dir_.clear();
  }
}

TEST_F(FxTest, ForksEndOnAMetalMarkerInReachOnlyOnSomeOccasions) {
  start("room1");
  // The marker stands about 27 units to the side of the straight line from (100, 100) to (420,
  // 600), and about 256 from its start, so the main strip isn't aimed at it.
  Instance* metal = rt().create("p_metal", 260, 300);
  const KindId kind = rt().kind("p_metal");
  int on_metal = 0;
  for (int i = 0; i < 400; ++i) {
    rec_.clear();
    draw_lightning_forked(rt(), 100, 100, 420, 600, 32, kWhite, 50, 0, kind);
    for (const auto& s : rec_.segments)
      if (std::hypot(s.x2 - metal->x, s.y2 - metal->y) < 1e-3) ++on_metal;
  }
  // The tally is of segments ending on the marker, added up over 400 random bolts. It must be
  // neither zero nor as high as one for each bolt.
  EXPECT_GT(on_metal, 0);
  EXPECT_LT(on_metal, 400);
}

// An empty list of bolts means that the room must have no controller at all.
struct RoomCase {
  const char* room;
  std::vector<const char*> bolts;
};

TEST_F(FxTest, TheControllerPlacesItsRoomsBoltsAndStaysHiddenOutsideTheShowcases) {
  const RoomCase cases[] = {
      {"home", {"o_lightning_path", "o_lightning_magnify"}},
      {"levelcomplete3", {"o_lightning_path", "o_lightning_magnify"}},
      {"menuu", {"o_lightning_hue"}},
      {"game_playHD", {"o_lightning_simple", "o_lightning_forked"}},
      {"game_playHD13", {"o_lightning_simple", "o_lightning_forked"}},
      {"game_playHD4", {}},
      {"voto", {}},
  };
  for (const RoomCase& c : cases) {
    start(c.room);
    const Instance* fx = rt().first("fx");
    ASSERT_EQ(fx != nullptr, !c.bolts.empty()) << c.room;
    if (fx) {
      EXPECT_FALSE(fx->visible) << c.room;
    }
    for (const char* bolt : c.bolts) {
      const Instance* b = rt().first(bolt);
      ASSERT_NE(b, nullptr) << c.room << " " << bolt;
      EXPECT_EQ(b->x, fx->x);
      EXPECT_EQ(b->y, fx->y);
    }
    EXPECT_FALSE(rt().exists("o_lightning_color")) << c.room;
    TearDown();
    save_dir_.clear();
  }
  start(kLensShowcase);
  EXPECT_TRUE(rt().first("fx")->visible) << "the grid shows in the showcases";
}

TEST_F(FxTest, TheShowcasesCloseTheRoomOrderAndOpenFromRoomZeroWithAWayBack) {
  const auto& order = room_order_names();
  // The sizes are unsigned, so a shorter list would make the subtraction below wrap round; the
  // assertion stops the test first.
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order[order.size() - 3], "room1");
  EXPECT_EQ(order[order.size() - 2], kLensShowcase);
  EXPECT_EQ(order.back(), kBoltShowcase);
  dev_ = false;
  start("room0");
  press(Key::kF);
  EXPECT_EQ(rt().room_name(), "room0") << "F opens the showcases for a developer only";
  TearDown();
  save_dir_.clear();
  dev_ = true;
  start("room0");
  press(Key::kF);
  EXPECT_EQ(rt().room_name(), kLensShowcase);
  press(Key::kN);
  EXPECT_EQ(rt().room_name(), kBoltShowcase);
  press(Key::kBackspace);
  EXPECT_EQ(rt().room_name(), "room0");
}

TEST_F(FxTest, EscapeAsksTheQuitQuestionOnceAndANoGoesOn) {
  // Where the game pauses, Escape opens the pause instead (the pause's own tests).
  for (const char* room : {"menuu", "home", kLensShowcase}) {
    start(room);
    const int questions = rt().count("fx_question");
    // Counts the question in the whole trace of the session, so the number accumulates: 1 after
    // the first Escape and 2 when it is asked again.
    const auto asked = [&] {
      const std::string& t = rt().trace().text();
      size_t n = 0;
      for (size_t at = t.find(kQuitQuestion); at != std::string::npos;
           at = t.find(kQuitQuestion, at + 1))
        ++n;
      return n;
    };
    press(Key::kEscape);
    EXPECT_EQ(asked(), 1u) << room;
    EXPECT_TRUE(rt().frozen()) << room;
    // The question's instance already exists before Escape, so asking must not create another.
    EXPECT_EQ(rt().count("fx_question"), questions)
        << room << ": the question stands from the start";
    press(Key::kEscape);  // no
    frame();
    EXPECT_FALSE(rt().frozen()) << room;
    press(Key::kEscape);
    EXPECT_EQ(asked(), 2u) << room << ": asked again after a no";
    EXPECT_FALSE(rt().game_end_requested());
    TearDown();
    save_dir_.clear();
  }
}

}  // namespace
}  // namespace pel
