#include "screens/pause.h"

#include <algorithm>

#include "effects/screen_text.h"

namespace pel {

namespace {
// In front of every world draw, so the still game and the question cover the room.
constexpr int kPauseDepth = -900000;
}  // namespace

bool is_back_key(Key key) {
  return key == Key::kBackspace || key == Key::kEscape;
}

// --- The back key's controller ------------------------------------------------------------

void PauseController::on_create() {
  depth = kPauseDepth;
}

void PauseController::on_key_pressed(Key key) {
  if (!is_back_key(key) || asking()) return;
  // Elsewhere the game goes on: there is no freeze without the question that ends it.
  const std::string& room = rt().room_name();
  if (room == "home" || room == "game_playHD") ask();
}

void PauseController::on_draw() {
  if (!asking()) return;
  draw_still_game();
  draw_panel();
}

// --- The pause overlay --------------------------------------------------------------------

void Pause::on_create() {
  depth = kPauseDepth;
  rt().sounds().pause_all();
  make_snapshot();
  visible = true;
  ask();
}

void Pause::make_snapshot() {
  new_snapshot();
  redraw_snapshot();
}

void Pause::redraw_snapshot() {
  if (snapshot_ == kNoSurface) return;
  Canvas& c = rt().canvas();
  snapshot_owner_->set_target(snapshot_);
  snapshot_owner_->clear_target(kBlack, 0);
  std::vector<Instance*> shown;
  for (Instance* in : rt().all_instances())
    if (in != this && in->visible) shown.push_back(in);
  // Back to front, as the draw pass orders them.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Instance* a, const Instance* b) { return a->depth > b->depth; });
  const View& v = rt().view();
  for (Instance* in : shown) {
    in->x -= v.x;
    in->y -= v.y;
    in->on_draw();
    in->x += v.x;
    in->y += v.y;
  }
  snapshot_owner_->set_target(kNoSurface);
  c.reset_state();
}

void Pause::on_timer(int index) {
  if (index != 0) return;
  redraw_snapshot();
  rt().deactivate_all_except(*this);
}

void Pause::on_draw() {
  if (snapshot_ == kNoSurface) {
    // The graphics system lost the picture: let the game draw itself once more to remake it.
    rt().activate_all();
    make_snapshot();
    set_timer(0, 1);
    return;
  }
  draw_snapshot();
  dim_view();
  if (asking()) draw_panel();
}

void Pause::on_draw_gui() {
  draw_glow_text(rt().canvas(), rt().view().w / 2, 50, "GAME PAUSED # Press SPACE to unpause", 0.5,
                 HAlign::kCenter);
}

void Pause::resumed() {
  rt().destroy(*this);
}

void register_pause_kinds(Runtime& rt) {
  rt.kinds().add<PauseController>("pause_controller");
  rt.kinds().add<Pause>("pause");
}

}  // namespace pel
