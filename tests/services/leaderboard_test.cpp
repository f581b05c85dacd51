// Posted runs in the leaderboard file, read back by the leaderboard screen in a later run.
#include <gtest/gtest.h>

#include "platform/desktop/score_db.h"
#include "services/leaderboard_screen.h"
#include "services/player_services.h"
#include "services/services_fixture.h"
#include "support/fault_vfs.h"

namespace pel::testing {
namespace {

// Turns posted scores into stored rows and reads them back, through a separate `ScoreDb` handle or
// through the board that the L key opens. Posts go through a session's player services, or
// straight into a `ScoreBook` where the disk is made to fail. A run ends when the room restarts or
// changes; until then its posts share one row. The fixture's helpers work on the same `session_`
// and `services_`, so they set clock and player name before `start`, and a session is reset before
// the file is read or the next session begins.
constexpr int64_t kDay = 24 * 3600;

class LeaderboardTest : public ServicesTest {
 protected:
  void SetUp() override {
    save_dir_ = fresh_dir("board");
    std::ofstream(save_dir_ / "score.ini") << "5\n";
    services_.ads_ready = false;
    services_.settings.player_name = "ada";
  }
  // One session in `room` at the given time, each score a run of its own (the room restarts
  // after each post).
  void session_posting(const std::string& room, int64_t at, std::vector<int> scores,
                       const std::string& player = "ada") {
    // The lambda copies `at`, since the clock outlives this call's parameters.
    services_.clock = [at] { return at; };
    services_.settings.player_name = player;
    start(room);
    for (int s : scores) {
      // The restart ends the run; without it the next score would land in the same row.
      game().services->post_score(s);
      rt().room_restart();
      frame();
    }
    session_.reset();
  }
  // Call this after the session is reset. Rows come highest score first, at most 100. A failed
  // open is reported and gives an empty list, so callers assert the size before they index.
  std::vector<StoredRun> stored() {
    std::string warning;
    auto db = ScoreDb::open(save_dir_ / "scores.db", &warning);
    EXPECT_TRUE(db) << warning;
    return db ? db->best(ServiceSettings().leaderboard_id, 0, 100) : std::vector<StoredRun>{};
  }
  LeaderboardScreen* open_board(int64_t at) {
    services_.clock = [at] { return at; };
    services_.settings.player_name = "ada";
    start("room0");
    press(Key::kL);
    // Null when no screen opened, so callers that use the pointer check it first. `press` has run
    // two frames by now, enough for the board's answer to arrive.
    auto* s = static_cast<LeaderboardScreen*>(rt().first("leaderboard_screen"));
    return s;
  }
  static std::vector<int64_t> scores(const std::vector<StoredRun>& runs) {
    std::vector<int64_t> out;
    for (const StoredRun& r : runs) out.push_back(r.score);
    return out;
  }
  static std::vector<int64_t> scores(const std::vector<BoardRow>& rows) {
    std::vector<int64_t> out;
    for (const BoardRow& r : rows) out.push_back(r.run.score);
    return out;
  }
};

TEST_F(LeaderboardTest, ADeathsTwoPostsAreOneRun) {
  services_.clock = [] { return int64_t(1000); };
  start("game_playHD3");
  game().g.score = 9;
  // Each created object posts the score by itself, which is why the trace counts two posts while
  // the file gets one row.
  for (int i = 0; i < 2; ++i) rt().create("player_b_last0", 360, 800);
  EXPECT_EQ(in_trace("\"ev\":\"post_score\",\"value\":9"), 2);
  frame();
  session_.reset();
  std::vector<StoredRun> runs = stored();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].score, 9);
  EXPECT_EQ(runs[0].room, "game_playHD3");
  EXPECT_EQ(runs[0].level, 3);
  EXPECT_EQ(runs[0].player, "ada");
  EXPECT_EQ(runs[0].played_at, 1000);
}

// One square dies, the other scores on and dies frames later: every post until the room
// restarts is that one run, and its row holds the last score. A restart begins another.
TEST_F(LeaderboardTest, PostsUntilTheRoomRestartsAreOneRowWithTheLastScore) {
  services_.clock = [] { return int64_t(1000); };
  start("game_playHD12");
  for (int s : {2, 2}) game().services->post_score(s);
  frames(50);
  game().services->post_score(2);
  frames(20);
  services_.clock = [] { return int64_t(1001); };
  game().services->post_score(3);
  frame();
  EXPECT_EQ(in_trace("\"ev\":\"post_score\""), 4);
  rt().room_restart();
  frame();
  game().services->post_score(1);
  frame();
  rt().room_goto("game_playHD3");
  frame();
  // No frame follows this post, so closing the session must be enough to get the row written.
  game().services->post_score(5);
  session_.reset();
  std::vector<StoredRun> runs = stored();
  ASSERT_EQ(runs.size(), 3u);
  // Sorted by score, not by time: 5 from the second room, then 3, then the 1 posted after the
  // restart.
  EXPECT_EQ(runs[0].score, 5);
  EXPECT_EQ(runs[0].room, "game_playHD3");
  EXPECT_EQ(runs[1].score, 3);
  EXPECT_EQ(runs[1].room, "game_playHD12");
  EXPECT_EQ(runs[1].played_at, 1000);  // when the run's first post came
  EXPECT_EQ(runs[2].score, 1);
}

// A disk that takes nothing for a while: the session's runs wait, one warning tells it, and
// they are written, each once, by the next post once the disk takes them again, or when the
// book closes.
TEST_F(LeaderboardTest, RunsTheDiskDoesNotTakeWaitAndAreWrittenOnceWithOneWarning) {
  FaultVfs& vfs = FaultVfs::get();
  for (FaultVfs::Fault fault : {FaultVfs::Fault::kIo, FaultVfs::Fault::kFull}) {
    // Four passes, two kinds of fault by two ways of recovering, each with its own folder so no
    // rows carry over.
    for (bool at_close : {false, true}) {
      SCOPED_TRACE(at_close ? "written when the book closes" : "written by the next post");
      const std::filesystem::path file = fresh_dir("book") / "scores.db";
      std::vector<std::string> warnings;
      {
        // The inner scope matters: the book is destroyed at its end, and that is the write the
        // `at_close` passes depend on, before the file is opened again below.
        ScoreBook book(file, "main", true, [&](const std::string& w) { warnings.push_back(w); });
        book.add(1, {4, "game_playHD1", 1, 100, "ada"});
        book.flush();
        vfs.arm(FaultVfs::kWrite | FaultVfs::kSync, -1, fault);
        // The first argument tells runs apart. Run 1 goes from 4, already flushed, to 6, and run 2
        // from 5 to 7, so the file must end with 7, 6 and 1, with no 4 or 5 left over.
        book.add(1, {6, "game_playHD1", 1, 101, "ada"});  // the first run goes on
        book.add(2, {5, "game_playHD1", 1, 102, "ada"});
        book.add(2, {7, "game_playHD1", 1, 103, "ada"});
        book.add(3, {1, "game_playHD2", 2, 104, "ada"});
        book.flush();
        EXPECT_EQ(warnings.size(), 1u);
        // Healed before the book closes, or the waiting runs would have no working disk to go to.
        vfs.heal();
        if (!at_close) {
          book.add(4, {2, "game_playHD2", 2, 105, "ada"});
          book.flush();
        }
      }
      EXPECT_EQ(warnings.size(), 1u);
      for (const std::string& w : warnings) {
        EXPECT_NE(w.find("runs are kept"), std::string::npos) << w;
        EXPECT_EQ(w.find('\n'), std::string::npos) << w;
      }
      std::string warning;
      auto db = ScoreDb::open(file, &warning);
      ASSERT_TRUE(db) << warning;
      EXPECT_EQ(warning, "");
      std::vector<StoredRun> runs = db->best("main", 0, 10);
      std::vector<int64_t> want = {7, 6, 1};
      if (!at_close) want = {7, 6, 2, 1};
      EXPECT_EQ(scores(runs), want);
      // Run 2 was first added at 102 and raised to 7 at 103; the row keeps 102. `at` throws if the
      // list is empty, as the check above does not stop the test.
      EXPECT_EQ(runs.at(0).played_at, 102);  // when the run began
    }
  }
}

TEST_F(LeaderboardTest, TheScreenListsRunsOfEarlierSessionsAllTimeAndToday) {
  // Noon, so that a minute either way stays within the same day.
  const int64_t today = start_of_day(int64_t(std::time(nullptr))) + 12 * 3600;
  session_posting("game_playHD2", today - 3 * kDay, {40, 7});
  session_posting("game_play", today - 60, {25}, "bo");
  session_posting("game_playHD5", today, {3, 12, 1, 0, 2, 5});

  LeaderboardScreen* screen = open_board(today + 60);
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->boards());  // scripted: the answer came the frame after
  const Boards& b = *screen->boards();
  EXPECT_TRUE(b.kept);
  // The list is cut to five rows: the 3 and everything lower drop out, though they are stored.
  EXPECT_EQ(scores(b.all_time.rows), (std::vector<int64_t>{40, 25, 12, 7, 5}));
  EXPECT_EQ(b.all_time.rows[1].run.player, "bo");
  EXPECT_EQ(level_text(b.all_time.rows[1].run), "ENDLESS");
  EXPECT_EQ(level_text(b.all_time.rows[0].run), "LV 2");
  ASSERT_TRUE(b.all_time.player_best);
  EXPECT_EQ(b.all_time.player_best->rank, 1);
  // Today: bo's 25 and the last session, not the runs of three days ago.
  EXPECT_EQ(scores(b.today.rows), (std::vector<int64_t>{25, 12, 5, 3, 2}));
  ASSERT_TRUE(b.today.player_best);
  // Rank is counted within the day: ada's 12 stands behind bo's 25, while her 40 leads only the
  // all-time board.
  EXPECT_EQ(b.today.player_best->rank, 2);
  EXPECT_EQ(b.today.player_best->run.score, 12);
}

TEST_F(LeaderboardTest, ThePlayersBestBelowTheListIsStillThere) {
  const int64_t now = 2'000'000'000;
  // Six better runs by another player push ada's 4 to rank 7, past the end of the list, so it can
  // be found only through `player_best`.
  session_posting("game_playHD1", now, {50, 60, 70, 80, 90, 100}, "bo");
  session_posting("game_playHD1", now, {4});
  LeaderboardScreen* screen = open_board(now);
  ASSERT_TRUE(screen && screen->boards());
  const Boards::Board& all = screen->boards()->all_time;
  EXPECT_EQ(all.rows.size(), size_t(LeaderboardScreen::kRows));
  ASSERT_TRUE(all.player_best);
  EXPECT_EQ(all.player_best->rank, 7);
  EXPECT_EQ(all.player_best->run.score, 4);
}

TEST_F(LeaderboardTest, ATapOrBackClosesItAndTheGameGoesOn) {
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(how);
    open_board(1000);
    ASSERT_TRUE(rt().exists("leaderboard_screen"));
    // Shows that the open board holds the game; without this, the same check after closing would
    // prove little.
    EXPECT_FALSE(pair_moves());
    if (how == 0) tap(100, 100);
    if (how == 1) press(Key::kBackspace);
    if (how == 2) press(Key::kEscape);
    EXPECT_FALSE(rt().exists("leaderboard_screen"));
    EXPECT_TRUE(pair_moves());
    session_.reset();
  }
}

TEST_F(LeaderboardTest, ThePressThatOpensItDoesNotCloseIt) {
  services_.clock = [] { return int64_t(1000); };
  start("room0");
  InputEvent finger{InputEvent::Type::kFingerDown};
  finger.finger = 3;
  finger.x = 200;
  finger.y = 200;
  // Key and finger go down in one frame, so the finger's press is already in the input when the
  // screen appears. Neither it nor its release in the next frame may count as the closing tap.
  session_->run_frame({{InputEvent::Type::kKeyDown, Key::kL}, finger});
  ASSERT_TRUE(rt().exists("leaderboard_screen"));
  finger.type = InputEvent::Type::kFingerUp;
  session_->run_frame({{InputEvent::Type::kKeyUp, Key::kL}, finger});
  EXPECT_TRUE(rt().exists("leaderboard_screen"));
  tap(200, 200);
  EXPECT_FALSE(rt().exists("leaderboard_screen"));
}

}  // namespace
}  // namespace pel::testing
