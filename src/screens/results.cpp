#include "screens/results.h"

#include <algorithm>
#include <string>

#include "effects/screen_text.h"
#include "effects/word_cover.h"
#include "game/game.h"
#include "game/saved_data.h"
#include "runtime/storage/ini.h"

namespace pel {

namespace {

constexpr int kTextDepth = -100;

// The width a glowing number of this many digits takes at scale 1, near enough for a bolt to
// pass behind it.
constexpr double kDigitWidth = 44;

class Scritte : public GameInstance, public DrawsWords {
 public:
  void on_create() override { depth = kTextDepth; }
  void word_boxes(std::vector<CoverBox>& out) const override {
    out.push_back({50, 280, 350, 425});
    if (tier_word()) out.push_back({190, 670, 390, 745});
  }
  void on_draw() override {
    draw_glow_text(rt().canvas(), 60, 290, "Level#complete", 1, HAlign::kLeft);
    if (const char* word = tier_word())
      draw_glow_text(rt().canvas(), 200, 680, word, 1, HAlign::kLeft);
  }

 protected:
  // Null leaves the heading alone on the screen.
  virtual const char* tier_word() const { return nullptr; }
};

class Scritte1 : public Scritte {
  const char* tier_word() const override { return "MID"; }
};

class Scritte2 : public Scritte {
  const char* tier_word() const override { return "HIGH"; }
};

class LastScore : public GameInstance, public DrawsWords {
 public:
  void word_boxes(std::vector<CoverBox>& out) const override {
    const auto digits = [](double v) { return double(format_number(v).size()); };
    out.push_back({100, 450, 120 + std::max(2.0, digits(G().score)) * kDigitWidth, 560});
    out.push_back({100, 650, 120 + std::max(2.0, digits(var_highScoreData)) * kDigitWidth, 760});
  }
  void on_create() override {
    depth = kTextDepth;
    var_highScoreData = 0;
    load_highscore(rt(), var_highScoreData);
  }
  void on_game_start() override { G().sound = 1; }
  void on_draw() override {
    Canvas& c = rt().canvas();
    label(c, 110, 458, "SCORE");
    draw_glow_text(c, 110, 490, std::to_string(G().score), 1, HAlign::kLeft);
    // Reloaded every frame, so the frame that beats the record still shows the old one.
    load_highscore(rt(), var_highScoreData);
    save_highscore(rt(), G().score, var_highScoreData);
    label(c, 110, 658, "BEST");
    draw_glow_text(c, 110, 690, format_number(var_highScoreData), 1, HAlign::kLeft);
  }

  double var_highScoreData = 0;

 private:
  // A small caption over each number, so the two read apart at a glance.
  static void label(Canvas& c, double x, double y, const char* text) {
    draw_glow_text(c, x, y, text, 0.5, HAlign::kLeft, FontId::kTitleSmall);
  }
};

}  // namespace

// These names must match the ones screen_placements gives for the level-complete rooms.
void register_result_kinds(Runtime& rt) {
  Kinds& k = rt.kinds();
  k.add<Scritte>("scritte");
  k.add<Scritte1>("scritte1");
  k.add<Scritte2>("scritte2");
  k.add<LastScore>("last_score");
}

}  // namespace pel
