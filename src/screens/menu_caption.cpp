/*
 * Draws a glowing caption over the difficulty choices, with its text picked once at creation from
 * the current room.
 */
#include "screens/menu_caption.h"

#include "effects/screen_text.h"
#include "effects/word_cover.h"
#include "game/game.h"

namespace pel {

namespace {

class MenuCaption : public GameInstance, public DrawsWords {
 public:
  void word_boxes(std::vector<CoverBox>& out) const override {
    if (!text_.empty()) out.push_back({x - 110, y - 5, x + 110, y + 40});
  }
  void on_create() override {
    depth = -10;
    // In other rooms the text stays empty, which turns off both the drawing and the word box.
    text_ = rt().room_name() == "menuu" ? "DIFFICULTY" : "";
  }
  void on_draw() override {
    if (!text_.empty()) draw_glow_text(rt().canvas(), x, y, text_, 0.55, HAlign::kCenter);
  }

 private:
  std::string text_;
};

}  // namespace

void register_menu_caption(Runtime& rt) {
  rt.kinds().add<MenuCaption>("menu_caption");
}

}  // namespace pel
