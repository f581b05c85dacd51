#include "screens/prompts.h"

#include "directors/director_lookup.h"
#include "effects/screen_text.h"
#include "effects/word_cover.h"
#include "game/game.h"

namespace pel {

namespace {

constexpr double kPromptX = 360;
constexpr double kPromptY = 300;
constexpr double kPromptScale = 0.3;
constexpr int kHandOverFrames = 30;
constexpr int kHintFrames = 180;
// The arrow keys beside the two lines of a prompt, clear of its longest line.
constexpr double kKeyGap = 165;
constexpr double kKeyY = kPromptY + 22;
// Over the play field, under nothing but the overlays.
constexpr int kPromptDepth = -100;

// The same timers a director arms itself when it skips the prompts.
void start_director(Instance* director) {
  // A null director is accepted: the prompt is gone and no timers are armed.
  if (!director) return;
  director->set_timer(0, 100);
  director->set_timer(1, 200);
}

class Prompt : public GameInstance, public DrawsWords {
 public:
  // The two lines of words, and the arrow keys beside them while they show.
  void word_boxes(std::vector<CoverBox>& out) const override {
    const double half = game().touch_seen || !keys() ? 125 : kKeyGap + 40;
    out.push_back({kPromptX - half, kPromptY - 8, kPromptX + half, kPromptY + 56});
  }
  void on_create() override { depth = kPromptDepth; }
  void on_step() override {
    if (input_held()) set_timer(1, kHandOverFrames);
  }
  void on_timer(int index) override {
    if (index == 1) hand_over();
  }
  void on_draw() override {
    draw_glow_text(rt().canvas(), kPromptX, kPromptY, text(), kPromptScale, HAlign::kCenter);
    if (game().touch_seen) return;
    // Where nothing has touched the screen the player is likely at a keyboard: the arrow key
    // that does the same as the named side stands beside the words.
    const PictureId key = rt().picture("spr_arrow_key");
    Canvas& c = rt().canvas();
    if (keys() & kLeftKey) c.picture(key, 0, kPromptX - kKeyGap, kKeyY, 1, 1, 180);
    if (keys() & kRightKey) c.picture(key, 0, kPromptX + kKeyGap, kKeyY);
  }

 protected:
  static constexpr int kLeftKey = 1, kRightKey = 2;
  virtual const char* text() const = 0;
  // The arrow keys the prompt asks for, as kLeftKey and kRightKey.
  virtual int keys() const { return 0; }
  virtual bool input_held() const = 0;
  virtual void hand_over() = 0;
  bool held(Key k) const { return rt().input().held(k); }
};

class PressLeft : public Prompt {
  const char* text() const override { return "Press Left Side# TO move players left"; }
  bool input_held() const override { return held(Key::kLeft); }
  int keys() const override { return kLeftKey; }
  void hand_over() override {
    rt().create("pressright", kPromptX, kPromptY);
    rt().destroy(*this);
  }
};

class PressRight : public Prompt {
  const char* text() const override { return "Press Right Side# TO move players right"; }
  bool input_held() const override { return held(Key::kRight); }
  int keys() const override { return kRightKey; }
  void hand_over() override {
    rt().create("pressboth", kPromptX, kPromptY);
    rt().destroy(*this);
  }
};

class PressBoth : public Prompt {
  const char* text() const override { return "Press Both Sides# TO Apart Players"; }
  bool input_held() const override { return held(Key::kLeft) && held(Key::kRight); }
  int keys() const override { return kLeftKey | kRightKey; }
  void hand_over() override {
    rt().destroy(*this);
    start_director(find_director(rt()));
  }
};

class SoloGialli : public Prompt {
 public:
  void on_create() override {
    Prompt::on_create();
    // This is the same timer that a held key arms, so only one countdown runs. Left alone, the
    // hint ends after 180 frames; holding Left replaces what remains with 30 frames from the last
    // held step.
    set_timer(1, kHintFrames);
  }

 private:
  const char* text() const override { return "Take only yellow coins"; }
  bool input_held() const override { return held(Key::kLeft); }
  void hand_over() override {
    rt().destroy(*this);
    start_director(rt().first("controlHD7"));  // null when the room has none
  }
};

}  // namespace

// The names pressright and pressboth must match the strings that hand_over passes to create.
void register_prompt_kinds(Runtime& rt) {
  Kinds& k = rt.kinds();
  k.add<PressLeft>("pressleft");
  k.add<PressRight>("pressright");
  k.add<PressBoth>("pressboth");
  k.add<SoloGialli>("sologialli");
}

}  // namespace pel
