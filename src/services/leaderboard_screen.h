// The leaderboards over the room they were opened from: the best runs of all time and of
// today, with rank, score, level and date, the player's best in gold. A tap or Back closes it.
#pragma once

#include <optional>
#include <string>

#include "services/modal_screen.h"
#include "services/score_book.h"

namespace pel {

class LeaderboardScreen : public ModalScreen {
 public:
  // Rows each board lists.
  static constexpr int kRows = 5;

  std::string player;
  // Fills the screen; until then it says it is loading.
  void show(Boards boards) { boards_ = std::move(boards); }
  // What it lists; none until the answer came.
  const std::optional<Boards>& boards() const { return boards_; }
  void on_draw_gui() override;

 protected:
  void on_screen_tap(double, double) override { close(); }

 private:
  void draw_board(Canvas& c, double top, const char* title, const Boards::Board& board,
                  bool today) const;
  std::optional<Boards> boards_;
};

// "TRAINING", "LV 12" or "ENDLESS": where a run was played.
std::string level_text(const StoredRun& run);

}  // namespace pel
