// Runs a busy room for a number of frames, for instruction counts that do not depend on the
// machine: the cost of a frame is the difference of two runs divided by the difference of
// their frame counts (scripts/frame_cost.sh).
//
//   bench_frames busy|level25 FRAMES
#include <charconv>
#include <cstdio>
#include <cstring>

#include "common/busy_room.h"

int main(int argc, char** argv) {
  long frames = 0;
  if (argc != 3 ||
      std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), frames).ec != std::errc{} ||
      (std::strcmp(argv[1], "busy") != 0 && std::strcmp(argv[1], "level25") != 0)) {
    std::fputs("usage: bench_frames busy|level25 FRAMES\n", stderr);
    return 2;
  }
  pel::bench::BusyRoom r =
      std::strcmp(argv[1], "busy") == 0 ? pel::bench::BusyRoom() : pel::bench::level25();
  for (long i = 0; i < frames; ++i) {
    r.s->step(r.next_keys());
    r.s->draw();
    r.s->finish();
  }
  std::printf("instances %d particles %d\n", r.s->rt().instance_count(),
              r.s->rt().particles().live_particles());
  return 0;
}
