#include "screens/quit_question.h"

#include "effects/fade.h"
#include "effects/screen_text.h"

namespace pel {

namespace {
// The panel and its answers, in room units around the middle of the view.
constexpr double kAnswerDx = 135;
constexpr double kAnswerDy = 60;
constexpr double kAnswerHalfW = 110;
constexpr double kAnswerHalfH = 48;
constexpr double kTextDy = -120;
constexpr double kHintDy = 135;
constexpr float kDim = 0.5f;
constexpr Color kFadeRed{255, 0, 0};

Vec2 view_middle(const Runtime& rt) {
  const View& v = rt.view();
  return {v.x + v.w / 2, v.y + v.h / 2};
}

bool inside(const Box& b, Vec2 p) {
  return p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom;
}
}  // namespace

void fade_home(Runtime& rt) {
  fadeToRoom(rt, rt.room_by_name("home")->index, 30, kFadeRed);
}

Box QuitQuestion::yes_box() const {
  const Vec2 m = view_middle(rt());
  return {m.x - kAnswerDx - kAnswerHalfW, m.y + kAnswerDy - kAnswerHalfH,
          m.x - kAnswerDx + kAnswerHalfW, m.y + kAnswerDy + kAnswerHalfH};
}

Box QuitQuestion::no_box() const {
  const Vec2 m = view_middle(rt());
  return {m.x + kAnswerDx - kAnswerHalfW, m.y + kAnswerDy - kAnswerHalfH,
          m.x + kAnswerDx + kAnswerHalfW, m.y + kAnswerDy + kAnswerHalfH};
}

void QuitQuestion::hold() {
  if (holding_) return;
  holding_ = true;
  held_frame_ = rt().frame();
  rt().sounds().pause_all();
  rt().deactivate_all_except(*this);
}

void QuitQuestion::release() {
  holding_ = false;
  free_snapshot();
  rt().sounds().resume_all();
  rt().activate_all();
}

void QuitQuestion::ask() {
  if (asking_) return;
  hold();
  asking_ = true;
  opened_frame_ = rt().frame();
  pressed_ = -1;
  preset_ = game().device->preset_answer();
  if (rt().trace().enabled())
    rt().trace().begin(rt().frame(), "question").str("text", kQuitQuestion).end();
}

void QuitQuestion::answer(bool yes) {
  asking_ = false;
  if (rt().trace().enabled())
    rt().trace().begin(rt().frame(), "answer").str("value", yes ? "yes" : "no").end();
  if (yes) {
    // The saved files are written as they change, so there is nothing left to keep.
    if (game().device->can_close()) {
      rt().game_end();
      return;
    }
    if (rt().trace().enabled()) rt().trace().begin(rt().frame(), "quit_home").end();
    leave_for_home();
    return;
  }
  answered_no();
}

void QuitQuestion::leave_for_home() {
  release();
  G().score = 0;
  rt().sounds().stop_all();
  rt().sounds().resume_all();
  fade_home(rt());
}

void QuitQuestion::answered_no() {
  release();
  resumed();
}

void QuitQuestion::on_begin_step() {
  if (asking_ && preset_ && rt().frame() > opened_frame_) answer(*preset_);
}

void QuitQuestion::on_step() {
  // The key that opened the question must not answer it in the same frame.
  if (!asking_ || rt().frame() == opened_frame_) return;
  const Input& in = rt().input();
  if (in.pressed(Key::kEnter)) return answer(true);
  if (in.pressed(Key::kEscape) || in.pressed(Key::kBackspace)) return answer(false);
  for (const Input::Tap& tap : in.taps()) {
    const Vec2 p = rt().screen_to_room(tap.x, tap.y);
    const int over = inside(yes_box(), p) ? 1 : inside(no_box(), p) ? 0 : -1;
    // An answer counts when the finger goes down and comes up on it.
    if (tap.pressed) {
      pressed_ = over;
    } else if (over >= 0 && over == pressed_) {
      return answer(over == 1);
    } else {
      pressed_ = -1;
    }
  }
}

void QuitQuestion::new_snapshot() {
  free_snapshot();
  const View& v = rt().view();
  snapshot_owner_ = &rt().canvas().backend();
  snapshot_ = snapshot_owner_->create_surface(int(v.w), int(v.h));
}

void QuitQuestion::free_snapshot() {
  if (snapshot_ != kNoSurface && snapshot_owner_) snapshot_owner_->free_surface(snapshot_);
  snapshot_ = kNoSurface;
  snapshot_owner_ = nullptr;
}

void QuitQuestion::draw_snapshot() {
  if (snapshot_ == kNoSurface || snapshot_owner_ != &rt().canvas().backend()) return;
  const View& v = rt().view();
  snapshot_owner_->surface(snapshot_, float(v.x), float(v.y), float(v.w / int(v.w)),
                           float(v.h / int(v.h)), 0, kWhite, 1, BlendMode::kNormal);
}

void QuitQuestion::dim_view() {
  Canvas& c = rt().canvas();
  const View& v = rt().view();
  const BlendMode was = c.blend();
  c.set_blend(BlendMode::kNormal);
  c.set_color(kBlack);
  c.set_alpha(kDim);
  c.rectangle(v.x, v.y, v.x + v.w, v.y + v.h, false);
  c.set_alpha(1);
  c.set_color(kWhite);
  c.set_blend(was);
}

void QuitQuestion::draw_still_game() {
  // A picture lives in the backend that drew it: when the question opened on a frame drawn
  // only for its handlers (a window's catch-up frame, a headless frame not photographed), the
  // panel stands over the bare backdrop instead. Redrawing the frozen instances would spend
  // random numbers and change the game that a no resumes.
  if (rt().frame() == held_frame_) {
    // Still the live frame: everything behind this front-most draw is in the world image.
    new_snapshot();
    if (snapshot_ != kNoSurface) snapshot_owner_->capture_world(snapshot_);
  } else {
    draw_snapshot();
  }
  dim_view();
}

void QuitQuestion::draw_panel() {
  Canvas& c = rt().canvas();
  const BlendMode was = c.blend();
  c.set_blend(BlendMode::kNormal);
  const Vec2 m = view_middle(rt());
  c.picture(rt().picture("spr_question_panel"), 0, m.x, m.y);
  draw_glow_text(c, m.x, m.y + kTextDy, kQuitQuestion, 0.6, HAlign::kCenter);
  c.picture(rt().picture("spr_answer_yes"), pressed_ == 1 ? 1 : 0, m.x - kAnswerDx,
            m.y + kAnswerDy);
  c.picture(rt().picture("spr_answer_no"), pressed_ == 0 ? 1 : 0, m.x + kAnswerDx, m.y + kAnswerDy);
  draw_glow_text(c, m.x, m.y + kHintDy, "ENTER = YES      ESC = NO", 0.5, HAlign::kCenter,
                 FontId::kTitleSmall);
  c.set_blend(was);
}

}  // namespace pel
