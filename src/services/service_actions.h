// What the leaderboard, share and rate buttons do, for whichever objects offer them (the
// menu buttons, the developer keys L, S and V).
#pragma once

#include "game/game.h"

namespace pel {

constexpr const char* kNoInternet = "no internet";

// Signs in if needed and shows the leaderboards, or the blocking "no internet"; then plays
// the button sound.
void leaderboard_button(Game& game);
// Opens the share page with the run's score, or the blocking "no internet".
void share_button(Game& game);
// Opens the store page, or the non-blocking "no internet".
void rate_button(Game& game);

// The developer keys, kept by one object in the start room: with --dev, L, S and V press the
// three buttons above, so they can be tried in any room.
class ServiceKeys : public GameInstance {
 public:
  void on_create() override { persistent = true; }
  void on_key_pressed(Key key) override;
  void on_draw() override {}
};

}  // namespace pel
