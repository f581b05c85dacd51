#include "screens/pause.h"

#include "effects/screen_text.h"
#include "game/room_table.h"

namespace pel {

namespace {
// In front of every world draw, so the still game and the menu cover the room.
constexpr int kPauseDepth = -900000;

// The menu, in room units around the middle of the view.
constexpr double kFirstEntryDy = -235;
constexpr double kEntryGap = 118;
constexpr double kEntryHalfW = 190;
constexpr double kEntryHalfH = 46;
constexpr double kTitleDy = -392;
constexpr double kLabelDy = -22;  // the label's top from the pill's middle
constexpr double kHintDy = 350;

const char* const kEntryLabels[Pause::kEntries] = {"RESUME", "RESTART", "HOME", "SETTINGS", "QUIT"};
const char* const kEntryPictures[Pause::kEntries] = {"spr_pause_resume", "spr_pause_restart",
                                                     "spr_pause_home", "spr_pause_settings",
                                                     "spr_pause_quit"};

bool inside(const Box& b, Vec2 p) {
  return p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom;
}

Vec2 view_middle(const Runtime& rt) {
  const View& v = rt.view();
  return {v.x + v.w / 2, v.y + v.h / 2};
}
}  // namespace

bool is_back_key(Key key) {
  return key == Key::kBackspace || key == Key::kEscape;
}

bool pauses_in(const std::string& room) {
  return is_play_room(room) || room.starts_with("levelcomplete");
}

Instance* open_pause(Runtime& rt) {
  if (rt.exists("pause")) return nullptr;
  return rt.create_overlay("pause");
}

// --- The back key's controller ------------------------------------------------------------

void PauseController::on_create() {
  depth = kPauseDepth;
  // A finger on the corner button is not a finger on the right half.
  if (has_button()) rt().input().add_dead_zone(kPauseButton);
}

bool PauseController::has_button() const {
  return is_play_room(rt().room_name());
}

void PauseController::on_key_pressed(Key key) {
  if (asking()) return;
  const std::string& room = rt().room_name();
  if (key == Key::kEscape && pauses_in(room)) {
    open_pause(rt());
    return;
  }
  // Elsewhere the game goes on: there is no freeze without the question that ends it.
  if (is_back_key(key) && (room == "home" || room == "game_playHD")) ask();
}

void PauseController::on_step() {
  QuitQuestion::on_step();
  if (asking() || !pauses_in(rt().room_name())) return;
  // A player who comes back to the window finds the game held with its menu.
  if (rt().input().focus_lost()) {
    open_pause(rt());
    return;
  }
  if (!has_button()) return;
  for (const Input::Tap& tap : rt().input().taps()) {
    const bool on = inside(kPauseButton, {tap.x, tap.y});
    if (tap.pressed) {
      button_pressed_ = on;
    } else if (std::exchange(button_pressed_, false) && on) {
      open_pause(rt());
      return;
    }
  }
}

void PauseController::on_draw() {
  if (!asking()) return;
  draw_still_game();
  draw_panel();
}

void PauseController::on_draw_gui() {
  if (!has_button() || asking() || rt().exists("pause")) return;
  Canvas& c = rt().canvas();
  c.picture(rt().picture("spr_pause_button"), 0, (kPauseButton.left + kPauseButton.right) / 2,
            (kPauseButton.top + kPauseButton.bottom) / 2, button_pressed_ ? 0.9 : 1,
            button_pressed_ ? 0.9 : 1);
}

// --- The pause overlay --------------------------------------------------------------------

void Pause::on_create() {
  depth = kPauseDepth;
  visible = true;
  hold();
  pointer_ = rt().input().pointer();
  if (rt().trace().enabled()) rt().trace().begin(rt().frame(), "pause").end();
}

Box Pause::entry_box(int entry) const {
  const Vec2 m = view_middle(rt());
  const double y = m.y + kFirstEntryDy + entry * kEntryGap;
  return {m.x - kEntryHalfW, y - kEntryHalfH, m.x + kEntryHalfW, y + kEntryHalfH};
}

bool Pause::available(int entry) const {
  if (entry == kSettings) return rt().kinds().find(kSettingsKind) != kNoKind;
  return entry >= 0 && entry < kEntries;
}

void Pause::move_focus(int step) {
  for (int i = 0; i < kEntries; ++i) {
    focus_ = (focus_ + step + kEntries) % kEntries;
    if (available(focus_)) return;
  }
}

void Pause::on_step() {
  if (asking()) return QuitQuestion::on_step();
  // The key that opened the pause does not also work its menu.
  if (leaving_ || rt().frame() == held_frame()) return;
  const Input& in = rt().input();
  if (in.pressed(Key::kEscape) || in.pressed(Key::kBackspace)) return choose(kResume);
  if (in.pressed(Key::kUp)) move_focus(-1);
  if (in.pressed(Key::kDown)) move_focus(1);
  if (in.pressed(Key::kEnter)) return choose(focus_);
  auto entry_at = [&](Vec2 screen) {
    const Vec2 p = rt().screen_to_room(screen.x, screen.y);
    for (int i = 0; i < kEntries; ++i)
      if (available(i) && inside(entry_box(i), p)) return i;
    return -1;
  };
  // The focus follows a pointer that moves over the menu.
  const Vec2 pointer = in.pointer();
  if (pointer.x != pointer_.x || pointer.y != pointer_.y) {
    pointer_ = pointer;
    if (const int over = entry_at(pointer); over >= 0) focus_ = over;
  }
  for (const Input::Tap& tap : in.taps()) {
    const int over = entry_at({tap.x, tap.y});
    // An entry counts when the finger goes down and comes up on it.
    if (tap.pressed) {
      pressed_ = over;
    } else if (over >= 0 && over == pressed_) {
      pressed_ = -1;
      return choose(over);
    } else {
      pressed_ = -1;
    }
  }
}

void Pause::choose(int entry) {
  if (!available(entry)) return;
  focus_ = entry;
  switch (entry) {
    case kResume:
      if (rt().trace().enabled()) rt().trace().begin(rt().frame(), "resume").end();
      release();
      rt().destroy(*this);
      return;
    case kRestart:
      // As the death restart does: the run's score goes and the room starts afresh.
      leave_for_room_change();
      rt().room_restart();
      return;
    case kHome:
      leave_for_room_change();
      fade_home(rt());
      return;
    case kSettings:
      // A modal screen over the pause; the menu is back when it closes.
      rt().create_overlay(kSettingsKind);
      return;
    case kQuit:
      ask();
      return;
    default:
      return;
  }
}

void Pause::leave_for_room_change() {
  leaving_ = true;
  G().score = 0;
  // The room's music ends with it; the next room starts its own on a free mixer.
  rt().sounds().stop_all();
  rt().sounds().resume_all();
}

void Pause::on_end_step() {
  // The game stays held under the fade until it asks for home; then the change may happen.
  if (leaving_ && rt().room_change_pending()) rt().activate_all();
}

void Pause::on_draw() {
  draw_still_game();
  if (leaving_) return;
  draw_menu();
  if (asking()) {
    dim_view();
    draw_panel();
  }
}

void Pause::draw_menu() {
  Canvas& c = rt().canvas();
  const BlendMode was = c.blend();
  c.set_blend(BlendMode::kNormal);
  const Vec2 m = view_middle(rt());
  c.picture(rt().picture("spr_pause_panel"), 0, m.x, m.y);
  draw_glow_text(c, m.x, m.y + kTitleDy, "GAME PAUSED", 0.6, HAlign::kCenter);
  for (int i = 0; i < kEntries; ++i) {
    const Box b = entry_box(i);
    const double cy = (b.top + b.bottom) / 2;
    const bool lit = !asking() && (i == focus_ || i == pressed_);
    if (!available(i)) {
      c.picture(rt().picture(kEntryPictures[i]), 0, m.x, cy, 1, 1, 0, kWhite, 0.3);
      c.set_font(FontId::kTitle);
      c.set_halign(HAlign::kCenter);
      c.set_valign(VAlign::kTop);
      c.set_color(Color{120, 120, 140});
      c.text_transformed(m.x, cy + kLabelDy, kEntryLabels[i], 0.45, 0.45);
      c.set_color(kWhite);
      c.set_halign(HAlign::kLeft);
      continue;
    }
    c.picture(rt().picture(kEntryPictures[i]), lit ? 1 : 0, m.x, cy);
    draw_glow_text(c, m.x, cy + kLabelDy, kEntryLabels[i], 0.45, HAlign::kCenter);
  }
  draw_glow_text(c, m.x, m.y + kHintDy, "ESC = RESUME      ENTER = CHOOSE", 0.5, HAlign::kCenter,
                 FontId::kTitleSmall);
  c.set_blend(was);
}

void register_pause_kinds(Runtime& rt) {
  rt.kinds().add<PauseController>("pause_controller");
  rt.kinds().add<Pause>("pause");
}

}  // namespace pel
