/*
 * Turns the saved score and rooms into two short texts and draws them with a glowing dot between.
 * The saved files are read once, when the object is created, and drawing uses that copy from then
 * on. The same texts decide whether the object reports a box for its words.
 */
#include "screens/home_progress.h"

#include <algorithm>

#include "effects/screen_text.h"
#include "effects/word_cover.h"
#include "game/game.h"
#include "game/room_table.h"
#include "game/saved_data.h"
#include "runtime/storage/ini.h"
#include "screens/tier_buttons.h"

namespace pel {

namespace {

constexpr double kScale = 0.62;
constexpr double kGap = 24;      // from the centre to each figure; the dot sits between them
constexpr double kDotDown = 11;  // the dot's centre below the figures' top: mid-height
constexpr Color kDot{60, 200, 255};

// The fraction of the index is dropped. An index without a room gives -1, which loses to any real
// level in the std::max below.
int level_of_index(Runtime& rt, double index) {
  const RoomDef* r = rt.room_by_index(int(index));
  return r ? level_of_room(r->name) : -1;
}

class HomeProgressText : public GameInstance, public DrawsWords {
 public:
  void word_boxes(std::vector<CoverBox>& out) const override {
    if (!progress_.best.empty() || !progress_.level.empty())
      out.push_back({x - 130, y - 5, x + 130, y + 35});
  }
  void on_create() override {
    depth = -10;
    progress_ = read_home_progress(rt());
  }
  void on_draw() override {
    const std::string& a = progress_.best;
    const std::string& b = progress_.level;
    Canvas& c = rt().canvas();
    if (a.empty() || b.empty()) {
      // A lone figure takes the centre, without the dot.
      if (!a.empty() || !b.empty())
        draw_glow_text(c, x, y, a.empty() ? b : a, kScale, HAlign::kCenter, FontId::kTitleSmall);
      return;
    }
    // At x = 360 the score ends at 336 and the level begins at 384.
    draw_glow_text(c, x - kGap, y, a, kScale, HAlign::kRight, FontId::kTitleSmall);
    draw_glow_text(c, x + kGap, y, b, kScale, HAlign::kLeft, FontId::kTitleSmall);
    // The caller's blend mode is put back at the end; alpha is left at 1.
    const BlendMode was = c.blend();
    c.set_blend(BlendMode::kAdditive);
    c.set_alpha(0.5f);
    c.disc(x, y + kDotDown, 10, kDot, kBlack);
    c.set_alpha(1);
    c.disc(x, y + kDotDown, 3.5, kWhite, kDot);
    c.set_blend(was);
  }

 private:
  HomeProgress progress_;
};

}  // namespace

HomeProgress read_home_progress(Runtime& rt) {
  HomeProgress p;
  double best = 0;
  load_highscore(rt, best);
  // A best of 0 leaves the text empty.
  if (best >= 1) p.best = "BEST " + format_number(best);
  // If the continued room is level 12 and the open tier starts at 20, the text is "LEVEL 20". When
  // neither is a level room the result is below 1 and nothing is shown.
  const int level = std::max(level_of_index(rt, load_roomname(rt)),
                             level_of_index(rt, top_tier_room(load_livello(rt))));
  if (level >= 1) p.level = "LEVEL " + std::to_string(level);
  return p;
}

void register_home_progress(Runtime& rt) {
  rt.kinds().add<HomeProgressText>("home_progress");
}

}  // namespace pel
