// The desktop's interstitial: a full-screen card for one of the game's own rooms (the endless
// room, or the next tier to unlock). Its close button comes after two seconds; closing it
// tells the ad service, which loads the next one.
#pragma once

#include <optional>

#include "services/modal_screen.h"
#include "services/score_book.h"

namespace pel {

class HouseInterstitial : public ModalScreen {
 public:
  enum class Card { kEndless, kHighTier, kHighPlusTier };
  // Seconds before the close button shows.
  static constexpr double kCloseAfterSeconds = 2;
  // The close button's centre and radius, in screen units.
  static constexpr double kCloseX = 640, kCloseY = 80, kCloseR = 32;

  Card card = Card::kEndless;
  CardFigures figures;

  bool closable() const;
  void on_draw_gui() override;

 protected:
  void on_screen_tap(double x, double y) override;
  void on_back() override;
  bool holds_sound() const override { return true; }

 private:
  void close_ad();
};

// The card a load shows: the tier after the one unlocked, else the endless room. `turn`
// counts the loads, so the two kinds of card take turns while a tier is left to unlock.
HouseInterstitial::Card pick_card(double livello, long turn);

}  // namespace pel
