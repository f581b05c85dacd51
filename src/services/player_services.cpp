/*
 * Connects the game to the score book: it names the player, stamps each posted score with room,
 * level and time, and opens the leaderboard screen. File work is queued in the book, and answers
 * come back when deliver() runs, so the screen is created first and filled later.
 */
#include "services/player_services.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "services/leaderboard_screen.h"

namespace pel {

namespace {

void warn(const std::string& what) {
  std::fprintf(stderr, "pelmaxo: %s\n", what.c_str());
}

Trace& trace(Runtime& rt, const char* ev) {
  return rt.trace().begin(rt.frame(), ev);
}

}  // namespace

std::string login_name() {
  passwd pw{};
  passwd* found = nullptr;
  char buf[4096];
  // A return of 0 can still mean no entry was found, hence the test of `found`. The name points
  // into `buf` and is copied into the returned string before the buffer goes.
  if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && *found->pw_name)
    return found->pw_name;
  if (const char* user = std::getenv("USER"); user && *user) return user;
  return "player";
}

int64_t start_of_day(int64_t now) {
  std::time_t t = std::time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  // Lets mktime work out whether summer time holds at midnight, which can differ from `now` on the
  // day the clocks change.
  tm.tm_isdst = -1;
  return int64_t(std::mktime(&tm));
}

PlayerServices::PlayerServices(Game& game, const ServiceOptions& options)
    : game_(game),
      clock_(options.clock),
      player_(options.settings.player_name.empty() ? login_name() : options.settings.player_name),
      book_(game.rt.saves().dir() / "scores.db", options.settings.leaderboard_id, options.scripted,
            warn) {}

int64_t PlayerServices::now() const {
  // A clock given in the options replaces the system time, for the stamps on runs and for where
  // today begins.
  return clock_ ? clock_() : int64_t(std::time(nullptr));
}

void PlayerServices::sign_in() {
  Runtime& rt = game_.rt;
  if (rt.trace().enabled()) trace(rt, "sign_in").end();
  // The local player needs nothing but a name.
  signed_in_ = true;
}

void PlayerServices::post_score(int score) {
  Runtime& rt = game_.rt;
  if (rt.trace().enabled()) trace(rt, "post_score").num("value", score).end();
  // A run ends where its room restarts or is left: every post until then (both squares'
  // deaths, whichever frames they fall in) is that one run, with the last score.
  book_.add(uint64_t(rt.rooms_entered()),
            {score, rt.room_name(), int(game_.g.livellos), now(), player_});
}

void PlayerServices::show_leaderboard() {
  Runtime& rt = game_.rt;
  if (rt.trace().enabled()) trace(rt, "show_leaderboard").end();
  // One leaderboard at a time: asking again while it is open changes nothing.
  if (rt.exists("leaderboard_screen")) return;
  auto* screen = rt.create_as<LeaderboardScreen>("leaderboard_screen", 0, 0);
  if (!screen) return;
  screen->player = player_;
  // The answer may come after the player has closed the screen, so it carries the id, not the
  // pointer, and drops the boards if the lookup finds no such screen.
  const InstanceId id = screen->id();
  book_.read_boards(player_, start_of_day(now()), LeaderboardScreen::kRows,
                    [&rt, id](const Boards& boards) {
                      if (auto* s = dynamic_cast<LeaderboardScreen*>(rt.find(id))) s->show(boards);
                    });
}

}  // namespace pel
