// Fixed-length runs for figures that do not depend on the machine's load.
//
//   bench_frames busy|level25 FRAMES   a busy room for a number of frames: under callgrind, the
//                                      cost of a frame is the difference of two runs divided by
//                                      the difference of their frame counts (frame_cost.sh)
//   bench_frames hour [MINUTES]        the endless room with the power form kept on, one line
//                                      a minute (mean instances and particles, RSS, CPU per
//                                      frame); under callgrind minute 2 and the last minute are
//                                      counted apart (hour.sh)
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "common/busy_room.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace {

bool parse(const char* text, long* out) {
  return std::from_chars(text, text + std::strlen(text), *out).ec == std::errc{} && *out > 0;
}

void frame(pel::bench::BusyRoom& r) {
  r.s->step(r.next_keys());
  r.s->draw();
  r.s->finish();
}

double rss_mb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int hour(long minutes) {
  constexpr long kMinute = 60 * 60;
  pel::bench::BusyRoom r(nullptr, "game_play", 151, 1 << 30);
  r.hold_power = true;
  std::printf("minute room instances particles rss_mb cpu_us_per_frame (means over the minute)\n");
  for (long m = 1; m <= minutes; ++m) {
    // Minute 2 and the last minute are counted apart under callgrind.
    const bool counted = m == 2 || m == minutes;
    if (counted) {
      CALLGRIND_START_INSTRUMENTATION;
      CALLGRIND_ZERO_STATS;
    }
    const double start = cpu_seconds();
    double instances = 0, particles = 0;
    for (long f = 0; f < kMinute; ++f) {
      frame(r);
      instances += r.s->rt().instance_count();
      particles += r.s->rt().particles().live_particles();
    }
    const double us = (cpu_seconds() - start) / double(kMinute) * 1e6;
    if (counted) {
      CALLGRIND_DUMP_STATS_AT(m == 2 ? "minute-2" : "last-minute");
      CALLGRIND_STOP_INSTRUMENTATION;
    }
    std::printf("%ld %s %.1f %.1f %.1f %.1f\n", m, r.s->rt().room_name().c_str(),
                instances / kMinute, particles / kMinute, rss_mb(), us);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  long n = 0;
  if (argc >= 2 && std::strcmp(argv[1], "hour") == 0 &&
      (argc == 2 || (argc == 3 && parse(argv[2], &n) && n >= 3)))
    return hour(argc == 3 ? n : 60);
  const bool busy = argc == 3 && std::strcmp(argv[1], "busy") == 0;
  const bool level25 = argc == 3 && std::strcmp(argv[1], "level25") == 0;
  if (!(busy || level25) || !parse(argv[2], &n)) {
    std::fputs("usage: bench_frames busy|level25 FRAMES | bench_frames hour [MINUTES, 3 or more]\n",
               stderr);
    return 2;
  }
  pel::bench::BusyRoom r = busy ? pel::bench::BusyRoom() : pel::bench::level25();
  for (long i = 0; i < n; ++i) frame(r);
  std::printf("instances %d particles %d\n", r.s->rt().instance_count(),
              r.s->rt().particles().live_particles());
  return 0;
}
