/*
 * Checks the room table as data, then the game as it enters level rooms. The table tests compare
 * names, indices, play order and directors with one another, without running a game. The room
 * start tests run one through the fixture and read both its state and its trace, where text
 * searches pick out the room, save and sound events of a frame.
 */
#include "app/rooms.h"

#include <gtest/gtest.h>

#include <set>

#include "directors/director_table.h"
#include "support/game_fixture.h"

namespace pel {
namespace {

TEST(RoomTable, AClashNamesBothRooms) {
  // The two rooms at 43 clash by index, the two named "a" by name. The comparison is ordered: the
  // name clash comes first, although its second row is last in the input.
  EXPECT_EQ(room_table_clashes({{"a", 1}, {"fx_showcase", 43}, {"game_playHD26", 43}, {"a", 2}}),
            (std::vector<std::string>{"name a: indices 1 and 2",
                                      "index 43: fx_showcase and game_playHD26"}));
}

TEST(RoomTable, IndicesAndOrderMeetWhatTheMenusAndLevelsNeed) {
  EXPECT_EQ(room_table_clashes(room_table()), std::vector<std::string>{});
  std::set<std::string> names;
  for (const RoomEntry& e : room_table()) names.insert(e.name);
  auto name_of = [](int index) {
    for (const RoomEntry& e : room_table())
      if (e.index == index) return std::string(e.name);
    // An index that no room has gives an empty name, so a missing room shows up as a failed
    // expectation.
    return std::string();
  };
  EXPECT_EQ(name_of(1), "game_playHD");
  for (int tier : {3, 5, 7}) EXPECT_GT(level_of_room(name_of(tier)), 0) << tier;

  const auto& order = room_order_names();
  EXPECT_EQ(order.front(), "init");
  EXPECT_EQ(order[1], "home") << "the start room leads to the home screen";
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), names) << "each room once";
  // Equal sets alone would let a room appear twice in the order; equal sizes rule that out.
  EXPECT_EQ(order.size(), names.size());
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    // After a level that can finish comes a level-complete screen or the next level.
    if (level_of_room(order[i]) < 0) continue;
    const std::string& next = order[i + 1];
    // Searching back from position 0 makes rfind a prefix test. A following room of level 0 does
    // not pass.
    EXPECT_TRUE(next.rfind("levelcomplete", 0) == 0 || level_of_room(next) > 0)
        << order[i] << " -> " << next;
  }
  // Every level is played, and its director is in the table.
  for (int level = 0; level <= kLevelCount; ++level) {
    // Level 0 has no number in its names: it gives game_playHD and controlHD, while level 3 gives
    // game_playHD3 and controlHD3.
    const std::string n = level == 0 ? "" : std::to_string(level);
    EXPECT_NE(std::find(order.begin(), order.end(), "game_playHD" + n), order.end()) << level;
    EXPECT_TRUE(std::any_of(director_table().begin(), director_table().end(),
                            [&](const DirectorParams& d) { return d.kind == "controlHD" + n; }))
        << "no director for level " << level;
  }
  // The loop above has found kLevelCount + 1 different kinds, level 0 included, so the table holds
  // two rows besides those.
  EXPECT_EQ(director_table().size(), size_t(kLevelCount) + 3)
      << "levels() has one row for each level, kLevelCount in game/room_table.h";
}

class RoomStartTest : public testing::GameTest {
 protected:
  int count_containing_music() {
    int n = 0;
    // The name pattern has no closing quote, so a sound whose name merely starts with "gameplay"
    // counts.
    for (const auto& l : trace_lines_of_frame(rt().frame()))
      if (l.find("\"name\":\"gameplay") != std::string::npos &&
          l.find("\"ev\":\"sound\"") != std::string::npos)
        ++n;
    return n;
  }
};

TEST_F(RoomStartTest, LevelRoomSavesItsIndexBeforeAnyInput) {
  start("game_playHD7");
  long entered = rt().frame();
  auto lines = trace_lines_of_frame(entered);
  // -1 stands for "not found". Without the assertion on room_line below, a save in a frame with no
  // room event would pass as coming after it.
  int room_line = -1, save_line = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("\"ev\":\"room\"") != std::string::npos) room_line = int(i);
    if (lines[i].find("\"ev\":\"save\"") != std::string::npos &&
        lines[i].find("rata.ini") != std::string::npos)
      save_line = int(i);
  }
  ASSERT_GE(room_line, 0);
  EXPECT_GT(save_line, room_line);
  EXPECT_EQ(game().g.roomname, rt().room());
  EXPECT_EQ(game().g.livellos, 7);
  EXPECT_EQ(game().g.colore, 1);
}

TEST_F(RoomStartTest, TrainingRoomNeitherSavesNorSetsTheTheme) {
  start("game_playHD");
  EXPECT_EQ(trace().find("rata.ini"), std::string::npos);
  EXPECT_EQ(game().g.livellos, 0);
  EXPECT_EQ(count_containing_music(), 1);
}

TEST_F(RoomStartTest, ThemeCarriesOverWhereALevelSetsNone) {
  // Level 5 goes first to set theme 3, a value that level 1 can be seen to leave alone; level 10
  // then replaces it with 0.
  start("game_playHD5");
  EXPECT_EQ(game().g.colore, 3);
  rt().room_goto("game_playHD1");
  frame();
  EXPECT_EQ(game().g.colore, 3);
  rt().room_goto("game_playHD10");
  frame();
  EXPECT_EQ(game().g.colore, 0);
}

TEST_F(RoomStartTest, EachEntryPicksAGameplayTrackAtRandom) {
  start("game_playHD");
  std::set<std::string> tracks;
  for (int i = 0; i < 30; ++i) {
    rt().room_restart();
    frame();
    for (const auto& l : trace_lines_of_frame(rt().frame()))
      if (l.find("\"ev\":\"sound\"") != std::string::npos &&
          l.find("\"name\":\"gameplay") != std::string::npos) {
        EXPECT_NE(l.find("\"loop\":1"), std::string::npos);
        EXPECT_NE(l.find("\"priority\":10"), std::string::npos);
        // Cutting the line at its name drops whatever precedes it, and the set merges repeats, so
        // 30 restarts must yield at least five different entries.
        tracks.insert(l.substr(l.find("\"name\":")));
      }
  }
  EXPECT_GE(tracks.size(), 5u);
}

}  // namespace
}  // namespace pel
