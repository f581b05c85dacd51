// Long runs stay flat: no kind piles up instances while a busy room plays on. The pair sweeps
// and keeps to the power form, so obstacles shatter, sparks fly and the edges click all run.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/busy_room.h"
#include "support/game_fixture.h"

namespace pel {
namespace {

std::map<std::string, int> counts_by_kind(const Runtime& rt) {
  std::map<std::string, int> n;
  rt.each_instance([&](const Instance& in) { ++n[in.kind_name()]; });
  return n;
}

TEST(LongRun, NoKindPilesUpInstancesInABusyRoom) {
  struct Case {
    const char* room;
    int low, high;
  };
  // The endless room late in a run, the training room and the busiest level.
  for (const Case& c : {Case{"game_play", 151, 1 << 30}, Case{"game_playHD", 0, 9},
                        Case{"game_playHD25", 21, 99}}) {
    SCOPED_TRACE(c.room);
    bench::BusyRoom r(nullptr, c.room, c.low, c.high, testing::fresh_dir("long-run").string());
    r.hold_power = true;
    // The most of each kind seen early on; a kind that leaks keeps growing past it.
    std::map<std::string, int> early;
    for (int f = 0; f < 2400; ++f) {
      r.s->run_frame(r.next_keys());
      for (const auto& [kind, n] : counts_by_kind(r.s->rt()))
        early[kind] = std::max(early[kind], n);
    }
    for (int f = 0; f < 7200; ++f) r.s->run_frame(r.next_keys());
    ASSERT_EQ(r.s->rt().room_name(), c.room);
    for (const auto& [kind, n] : counts_by_kind(r.s->rt()))
      EXPECT_LE(n, 2 * early[kind] + 20) << kind;
  }
}

}  // namespace
}  // namespace pel
