// The desktop's ad service: house interstitials for the game's own rooms. A load reads the
// player's figures for the card on the worker and reports back between frames. A card is
// ready at most once every `interval` seconds of play (the first one too), so a player sees
// one every few minutes, not at every other death; the flag logic on top is untouched.
#pragma once

#include <string>

#include "game/game.h"
#include "services/house_interstitial.h"
#include "services/score_book.h"

namespace pel {

class HouseAds final : public AdService {
 public:
  // `player` names whose figures the cards show.
  HouseAds(Game& game, ScoreBook& book, std::string player, bool fills, int interval);

  void start(const std::string& interstitial_id, const std::string& app_id) override;
  void load_interstitial() override;
  std::string interstitial_status() const override { return ready() ? "Ready" : "Not ready"; }
  void show_interstitial() override;

 private:
  Game& game_;
  ScoreBook& book_;
  std::string player_;
  bool fills_;  // false: no ad is ever available (--ads none, or ads off)
  std::string unit_id_, app_id_;
  bool started_ = false;
  bool loading_ = false;
  bool loaded_ = false;
  int interval_;   // seconds of play from one card to the next
  double due_at_;  // the play time from which a loaded card is ready
  bool ready() const { return loaded_ && game_.play_seconds >= due_at_; }
  long loads_ = 0;
  CardFigures figures_;
};

// The notice an ad service sends: {"id": 9817, "type": type} with "loaded" for loads.
Notice ad_notice(const char* type, int loaded = -1);

}  // namespace pel
