#include "screens/fx_question.h"

#include "screens/quit_question.h"

namespace pel {

namespace {

// Stands by in the pack's rooms and asks the quit question on Escape.
class FxQuestion final : public QuitQuestion {
 public:
  void on_create() override { depth = -900000; }
  void on_key_pressed(Key key) override {
    if (key == Key::kEscape) ask();
  }
  void on_draw() override {
    if (!asking()) return;
    draw_still_game();
    draw_panel();
  }
};

}  // namespace

void register_fx_question(Runtime& rt) {
  rt.kinds().add<FxQuestion>("fx_question");
}

}  // namespace pel
