// The draw count follows SDL's batching: a run of geometry with one texture and blend mode is
// one draw, copies are draws of their own, and a copy, clear or target change ends a run.
#include "platform/sdl/draw_counter.h"

#include <gtest/gtest.h>

#include <string>

namespace pel {
namespace {

// g: geometry with texture A, h: with texture B, a: texture A additive, c: copy, e: end of run.
int draws(const std::string& calls, bool batching) {
  static const int kA = 0, kB = 0;
  DrawCounter counter(batching);
  counter.begin_frame();
  for (char call : calls) {
    if (call == 'g') counter.geometry(&kA, 0);
    if (call == 'h') counter.geometry(&kB, 0);
    if (call == 'a') counter.geometry(&kA, 1);
    if (call == 'c') counter.copy();
    if (call == 'e') counter.end_run();
  }
  counter.begin_frame();
  return counter.last_frame();
}

TEST(DrawCounter, CountsTheDrawsOfAFrameAsTheRendererBatchesThem) {
  const struct {
    const char* calls;
    int batched, unbatched;
  } cases[] = {
      {"", 0, 0},      {"gggg", 1, 4},  {"ghgh", 4, 4}, {"ggaagg", 3, 6},
      {"ggcgg", 3, 5}, {"ggegg", 2, 4}, {"cc", 2, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(draws(c.calls, true), c.batched) << c.calls;
    EXPECT_EQ(draws(c.calls, false), c.unbatched) << c.calls;
  }
}

}  // namespace
}  // namespace pel
