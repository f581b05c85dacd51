// The interstitial's two objects. `pubbli` starts the ad service, keeps one interstitial
// loaded and publishes that in the global flag interstitial_loaded; `caricabubbli` shows the
// loaded one when its room starts. Whoever shows an ad clears the flag first.
#pragma once

#include "game/game.h"

namespace pel {

class Pubbli : public GameInstance {
 public:
  void on_create() override;
  void on_step() override;
  void on_notice(const Notice& notice) override;
  void on_draw() override {}
};

class Caricabubbli : public GameInstance {
 public:
  void on_create() override;
  void on_draw() override {}
};

// Shows the interstitial when the flag says one is loaded; the flag is cleared first.
// Returns whether it asked for one.
bool show_interstitial_if_loaded(Game& game);

}  // namespace pel
