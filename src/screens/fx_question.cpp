#include "screens/fx_question.h"

#include "screens/quit_question.h"

namespace pel {

namespace {

// Asks the quit question for the pack's Escape, and removes itself after a no.
class FxQuestion final : public QuitQuestion {
 public:
  void on_create() override {
    depth = -900000;
    ask();
  }
  void on_draw() override {
    if (!asking()) return;
    draw_still_game();
    draw_panel();
  }

 protected:
  void resumed() override { rt().destroy(*this); }
};

}  // namespace

void register_fx_question(Runtime& rt) {
  rt.kinds().add<FxQuestion>("fx_question");
}

}  // namespace pel
