/*
 * Draws the full-screen house card, picks which card a load gets, and controls when it may close.
 * The frame count kept by ModalScreen drives the closing delay, the countdown ring and the motion
 * of the pictures. Taps and Back both go through closable() and end in close_ad(), which removes
 * the screen and posts the closed notice. The caller sets the card and its figures from outside,
 * and drawing only reads them.
 */
#include "services/house_interstitial.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/lightning.h"
#include "effects/screen_text.h"
#include "game/services.h"
#include "runtime/fmath.h"
#include "services/panel.h"

namespace pel {

namespace {

constexpr Box kCard{56, 170, 664, 1130};

struct CardText {
  const char* kicker;
  const char* title;
  const char* body;
  const char* action;
  Color accent;
};

// The endless card breaks out to the final return, so a value outside the enum also gets that text
// instead of running off the end of the function.
CardText text_of(HouseInterstitial::Card card) {
  switch (card) {
    case HouseInterstitial::Card::kHighTier:
      return {"NEXT TIER", "HIGH", "Finish levels 9 to 15#to open the high tier", "KEEP CLIMBING",
              kPink};
    case HouseInterstitial::Card::kHighPlusTier:
      return {"NEXT TIER", "HIGH+", "Finish levels 16 to 20#to open the last tier", "KEEP CLIMBING",
              kPink};
    case HouseInterstitial::Card::kEndless:
      break;
  }
  return {"ALSO IN PELMAXO", "ENDLESS", "No finish line.#How far can you go?",
          "PLAY IT FROM THE MENU", kGold};
}

// Empty figures read as no run yet. That covers a player without runs and also a score file that
// could not be opened, since read_card leaves both values empty then.
std::string figure_text(HouseInterstitial::Card card, const CardFigures& f) {
  const std::optional<int64_t>& n =
      card == HouseInterstitial::Card::kEndless ? f.endless_best : f.best;
  return n ? "YOUR BEST  " + std::to_string(*n) : "NO RUN YET";
}

}  // namespace

// With livello 1, turn 1 gives the high tier and turn 2 the endless room; with livello 2, odd
// turns give the high-plus tier. From 3 on there is no tier left to offer, so the turn no longer
// matters.
HouseInterstitial::Card pick_card(double livello, long turn) {
  if (livello >= 3 || turn % 2 == 0) return HouseInterstitial::Card::kEndless;
  return livello >= 2 ? HouseInterstitial::Card::kHighPlusTier : HouseInterstitial::Card::kHighTier;
}

bool HouseInterstitial::closable() const {
  // At a room speed of 60 this is 120 frames. The floor of 1 keeps a short delay even when the
  // room speed is 0.
  return shown_frames() >= long(kCloseAfterSeconds * std::max(1, rt().room_speed()));
}

void HouseInterstitial::on_screen_tap(double x, double y) {
  // The point tested is where the finger came up. The reach is 32 + 24 = 56 units from the
  // button's centre, so a near miss still counts.
  if (closable() && fmath::hypot(x - kCloseX, y - kCloseY) <= kCloseR + 24) close_ad();
}

void HouseInterstitial::on_back() {
  if (closable()) close_ad();
}

void HouseInterstitial::close_ad() {
  // The screen goes and the sound resumes before the notice is posted.
  close();
  rt().post_notice({{{"id", std::to_string(kAdNoticeId)}, {"type", kAdClosedNotice}}});
}

void HouseInterstitial::on_draw_gui() {
  Canvas& c = rt().canvas();
  // Has to come before the first draw call, because everything below changes blend, colour, alpha,
  // font or alignment; its destructor puts them back on return.
  KeepCanvasState keep(c);
  const CardText t = text_of(card);
  // Full screen: the night backdrop over everything, as an ad covers the game.
  dim_screen(c, 1);
  if (PictureId night = rt().pictures().find("bg_night"); night != kNoPicture)
    c.picture(night, 0, 0, 0);
  neon_panel(c, kCard, 40, t.accent);
  // The corner tag every interstitial carries.
  const Box tag{24, 30, 92, 66};
  fill_round_box(c, tag, 8, {40, 44, 70}, {26, 28, 48}, 0.95);
  label(c, 58, 36, "AD", 0.7, kMuted, HAlign::kCenter);

  label(c, 360, kCard.top + 60, t.kicker, 0.7, t.accent, HAlign::kCenter);
  draw_glow_text(c, 360, kCard.top + 110, t.title, 1.5, HAlign::kCenter);

  // The pair and its bolt, as in play, breathing apart and together, under the power pickup.
  const double pair_y = kCard.top + 420;
  // Swings between 80 and 140 over about 126 frames. Even at 80 the bolt below runs from 326 to
  // 394, so its ends never cross.
  const double spread = 110 + 30 * fmath::sin(shown_frames() * 0.05);
  c.set_blend(BlendMode::kNormal);
  if (PictureId power = rt().pictures().find("spr_power"); power != kNoPicture)
    c.picture(power, 0, 360, kCard.top + 300 + 8 * fmath::sin(shown_frames() * 0.08), 1.6, 1.6);
  const PictureId left = rt().pictures().find("spr_player_left");
  const PictureId right = rt().pictures().find("spr_player_right");
  if (left != kNoPicture && right != kNoPicture) {
    constexpr double kHalf = 46;  // half a square at this scale
    c.picture(left, 0, 360 - spread, pair_y, 1.2, 1.2);
    c.picture(right, 0, 360 + spread, pair_y, 1.2, 1.2);
    c.set_blend(BlendMode::kAdditive);
    // Three fresh bolts on top of each other flicker and glow like the one in play.
    const Color colours[] = {{70, 120, 255}, {140, 190, 255}, {230, 240, 255}};
    for (const Color& col : colours) {
      c.set_color(col);
      c.set_alpha(0.8f);
      draw_lightning(rt(), 360 - spread + kHalf, pair_y + kHalf, 360 + spread - kHalf,
                     pair_y + kHalf, 6, 14, -10, 10);
    }
    c.set_blend(BlendMode::kNormal);
  }

  draw_glow_text(c, 360, kCard.top + 600, t.body, 0.5, HAlign::kCenter);
  label(c, 360, kCard.top + 760, figure_text(card, figures), 1.1, kGold, HAlign::kCenter);
  // The pill is 64 units high, so the radius of 32 makes its ends full half circles.
  const Box pill{170, kCard.bottom - 110, 550, kCard.bottom - 46};
  neon_panel(c, pill, 32, t.accent);
  label(c, 360, pill.top + 16, t.action, 0.8, kWhite, HAlign::kCenter);

  if (closable()) {
    close_button(c, kCloseX, kCloseY, kCloseR, kMuted);
  } else {
    // The same product closable() compares against, so the ring is about full when the button
    // takes its place.
    const double total = kCloseAfterSeconds * std::max(1, rt().room_speed());
    progress_ring(c, kCloseX, kCloseY, kCloseR - 6, shown_frames() / total, kMuted, 1);
    // At 60 frames a second, frame 30 gives ceil(1.5) = 2 and frame 90 gives ceil(0.5) = 1.
    const int left_s =
        int(std::ceil(kCloseAfterSeconds - shown_frames() / double(rt().room_speed())));
    label(c, kCloseX, kCloseY - 14, std::to_string(std::max(1, left_s)), 0.75, kMuted,
          HAlign::kCenter);
  }
}

}  // namespace pel
