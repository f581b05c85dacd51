// The desktop's game services: the local player signs in by name (the settings' name, else
// the login name) and every posted run goes to the leaderboard file in the save folder.
#pragma once

#include <memory>
#include <string>

#include "game/game.h"
#include "services/score_book.h"

namespace pel {

class PlayerServices final : public GameServices {
 public:
  PlayerServices(Game& game, const ServiceOptions& options);

  bool signed_in() const override { return signed_in_; }
  void sign_in() override;
  bool available() const override { return signed_in_; }
  void post_score(int score) override;
  void show_leaderboard() override;
  void deliver() override { book_.deliver(); }

  const std::string& player() const { return player_; }
  ScoreBook& book() { return book_; }
  int64_t now() const;

 private:
  Game& game_;
  std::function<int64_t()> clock_;
  std::string player_;
  bool signed_in_ = false;
  ScoreBook book_;
};

// The name of the user running the game; "player" when the system does not say.
std::string login_name();
// The first second of the local day that holds `now`.
int64_t start_of_day(int64_t now);

}  // namespace pel
