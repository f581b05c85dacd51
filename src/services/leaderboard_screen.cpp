/*
 * Draws the leaderboard panel with two tables, all time above today. on_draw_gui paints the frame
 * and, once boards_ is filled, calls draw_board for each table, which lays out its rows through
 * row and rank_badge. The column positions are shared by headings and rows, so the two stay
 * aligned. Nothing is fetched here: until the boards arrive a loading text stands in their place.
 */
#include "services/leaderboard_screen.h"

#include <algorithm>
#include <ctime>

#include "effects/screen_text.h"
#include "services/panel.h"

namespace pel {

namespace {

constexpr Box kPanel{36, 96, 684, 1190};
// Also sets where the second table starts, so a change here moves it as well.
constexpr double kRowHeight = 54;
// Rank and level are centred on their x, while score and date end at theirs, which lines up the
// last digits of the scores.
constexpr double kRankX = 92, kScoreX = 222, kLevelX = 368, kDateX = 640;
constexpr Color kSilver{200, 215, 235};
constexpr Color kBronze{225, 140, 80};

std::string date_text(int64_t seconds, bool today) {
  std::time_t t = std::time_t(seconds);
  std::tm tm{};
  // Times are shown in the machine's local time zone.
  localtime_r(&t, &tm);
  char buf[32];
  // Today's runs need only the hour and minute; the all-time list shows day, month and year.
  std::strftime(buf, sizeof buf, today ? "%H:%M" : "%d %b %y", &tm);
  return buf;
}

// Gold, silver and bronze discs behind the first three ranks.
void rank_badge(Canvas& c, double y, int rank) {
  const Color colours[] = {kGold, kSilver, kBronze};
  // The range check also guards the index into the three colours; other ranks get a number without
  // a disc.
  if (rank >= 1 && rank <= 3) {
    const Color col = colours[rank - 1];
    const Box disc{kRankX - 21, y - 21, kRankX + 21, y + 21};
    glow_round_box(c, disc, 21, 14, col, 0.35);
    // Halving each channel gives the second colour of the fill, a darker shade of the same disc.
    fill_round_box(c, disc, 21, col, {uint8_t(col.r / 2), uint8_t(col.g / 2), uint8_t(col.b / 2)},
                   0.9);
  }
  // Dark digits on the bright discs, muted ones straight on the panel.
  label(c, kRankX, y - 15, std::to_string(rank), 0.85, rank <= 3 ? Color{10, 12, 30} : kMuted,
        HAlign::kCenter);
}

void row(Canvas& c, double y, const BoardRow& r, bool mine, bool today) {
  const double mid = y + kRowHeight / 2;
  if (mine) {
    // The player's best: a gold bar behind the row.
    const Box bar{kPanel.left + 18, y + 4, kPanel.right - 18, y + kRowHeight - 4};
    fill_round_box(c, bar, 14, {70, 52, 12}, {40, 28, 6}, 0.85);
    glow_round_box(c, bar, 14, 10, kGold, 0.4);
  }
  rank_badge(c, mid, r.rank);
  const Color text = mine ? kGold : kWhite;
  label(c, kScoreX, mid - 19, std::to_string(r.run.score), 1.05, text, HAlign::kRight,
        FontId::kTitleSmall);
  label(c, kLevelX, mid - 14, level_text(r.run), 0.74, mine ? kGold : kCyan, HAlign::kCenter);
  label(c, kDateX, mid - 14, date_text(r.run.played_at, today), 0.74, mine ? kGold : kMuted,
        HAlign::kRight);
}

}  // namespace

std::string level_text(const StoredRun& run) {
  // The room is tested first, so an endless run is named as such whatever its level.
  if (run.room == "game_play") return "ENDLESS";
  if (run.level <= 0) return "TRAINING";
  return "LV " + std::to_string(run.level);
}

void LeaderboardScreen::draw_board(Canvas& c, double top, const char* title,
                                   const Boards::Board& board, bool today) const {
  draw_glow_text(c, kPanel.left + 40, top, title, 0.55, HAlign::kLeft);
  c.set_blend(BlendMode::kAdditive);
  c.set_color(kCyan);
  c.set_alpha(0.5f);
  c.line(kPanel.left + 40, top + 52, kPanel.right - 40, top + 52, 2);
  label(c, kRankX, top + 62, "RANK", 0.6, kMuted, HAlign::kCenter);
  label(c, kScoreX, top + 62, "SCORE", 0.6, kMuted, HAlign::kRight);
  label(c, kLevelX, top + 62, "LEVEL", 0.6, kMuted, HAlign::kCenter);
  label(c, kDateX, top + 62, today ? "TIME" : "DATE", 0.6, kMuted, HAlign::kRight);
  double y = top + 92;
  if (board.rows.empty()) {
    label(c, 360, y + 40, today ? "No runs today yet" : "No runs yet: play one!", 0.8, kMuted,
          HAlign::kCenter);
    return;
  }
  bool best_shown = false;
  for (const BoardRow& r : board.rows) {
    // Rows are matched by rank, so the player's row is found only if the board numbers player_best
    // the same way as its list.
    const bool mine = board.player_best && r.rank == board.player_best->rank;
    best_shown |= mine;
    row(c, y, r, mine, today);
    y += kRowHeight;
  }
  // The player's best below the others when it did not make the list.
  if (board.player_best && !best_shown) {
    label(c, 360, y - 4, "...", 0.6, kMuted, HAlign::kCenter);
    // By now y is just below the last row. With three rows it is top + 254, so the dots go at top
    // + 250 and the extra row at top + 268.
    row(c, y + 14, *board.player_best, true, today);
  }
}

void LeaderboardScreen::on_draw_gui() {
  Canvas& c = rt().canvas();
  KeepCanvasState keep(c);
  dim_screen(c, 0.72);
  neon_panel(c, kPanel, 34, kCyan);
  draw_glow_text(c, 360, kPanel.top + 34, "LEADERBOARD", 0.78, HAlign::kCenter);
  if (!player.empty()) label(c, 360, kPanel.top + 112, player, 0.7, kGold, HAlign::kCenter);
  close_button(c, kPanel.right - 44, kPanel.top + 44, 26, kCyan);
  // No boards yet means the figures are still on their way, which differs from boards with empty
  // rows.
  if (!boards_) {
    label(c, 360, 600, "Loading...", 0.9, kMuted, HAlign::kCenter);
  } else {
    draw_board(c, kPanel.top + 170, "ALL TIME", boards_->all_time, false);
    // Leaves room for the first table at its fullest: 92 for title and headings, kRows rows, one
    // more for the player's best, and a gap of 40. The extra row sits 14 lower than the others, so
    // 26 of that gap remain. The place is fixed, even when the first table is short.
    draw_board(c, kPanel.top + 170 + 92 + kRowHeight * (kRows + 1) + 40, "TODAY", boards_->today,
               true);
    if (!boards_->kept)
      label(c, 360, kPanel.bottom - 60, "Runs cannot be kept on this machine", 0.6, kPink,
            HAlign::kCenter);
  }
  label(c, 360, kPanel.bottom + 30, "TAP OR PRESS BACK TO CLOSE", 0.6, kMuted, HAlign::kCenter);
}

}  // namespace pel
