/*
 * Covers a change of room with pictures of the old screen. room_goto_transition creates the object
 * and fills in its settings; on_create has by then captured the old screen twice. From there
 * on_begin_step counts frames and ends the transition, while on_draw_gui turns the count into a
 * position or an opacity and asks for the room change itself. Both pictures belong to the backend
 * that made them, so drawing, copying and freeing go through owner_.
 */
#include "screens/transition.h"

#include <algorithm>
#include <cmath>

namespace pel {

namespace {
// Under every other depth but the fade's, so its screen-space draw comes after the others.
constexpr int kTransitionDepth = -999999;
constexpr double kW = kScreenW;
constexpr double kH = kScreenH;
}  // namespace

void room_goto_transition(Runtime& rt, int next_room, TransitionKind kind, int steps,
                          std::optional<Color> color, std::optional<bool> jam) {
  // The settings can be filled in after creation because on_create reads none of them.
  auto* t = rt.create_as<Transition>("transition", 0, 0);
  t->nextRoom = next_room;
  t->transition = kind;
  if (steps > 0) t->steps = steps;
  if (color) t->color = *color;
  if (jam) t->jam = *jam;
}

void Transition::on_create() {
  persistent = true;
  depth = kTransitionDepth;
  // Kept from the start, because a surface id has meaning only to the backend that issued it and
  // the canvas may have another one later.
  owner_ = &rt().canvas().backend();
  snapshot = owner_->create_surface(kScreenW, kScreenH);
  second = owner_->create_surface(kScreenW, kScreenH);
  // Until its first copy the second picture shows the old screen too, so a push starts seamless.
  if (snapshot != kNoSurface) owner_->capture_world(snapshot);
  if (second != kNoSurface) owner_->capture_world(second);
  // Our rooms have no foreground layers to hide: the backdrop is the only layer.
}

void Transition::on_destroy() {
  if (snapshot != kNoSurface) owner_->free_surface(snapshot);
  if (second != kNoSurface) owner_->free_surface(second);
  // Cleared ids make draw_picture return at once and keep a second call from freeing a surface
  // twice.
  snapshot = second = kNoSurface;
}

void Transition::on_begin_step() {
  // With 30 steps the counts 1 to 30 go through, and the begin step that reaches 31 destroys the
  // object.
  if (++count > steps) {
    rt().destroy(*this);
    return;
  }
  if (jam) rt().input().discard_all();
  // One missing picture is enough to give up the animation; on_destroy then frees the other.
  if (snapshot == kNoSurface || second == kNoSurface) {
    // Without its pictures it can only make sure the room changes.
    if (rt().room() != nextRoom) rt().room_goto(nextRoom);
    rt().destroy(*this);
  }
}

// Tells which kinds need the second picture renewed after each draw.
bool Transition::is_push() const {
  switch (transition) {
    case TransitionKind::TRANS_PUSH_LEFT:
    case TransitionKind::TRANS_PUSH_RIGHT:
    case TransitionKind::TRANS_PUSH_UP:
    case TransitionKind::TRANS_PUSH_DOWN:
      return true;
    default:
      return false;
  }
}

void Transition::draw_picture(SurfaceId id, double x, double y, double w, double h, Color tint,
                              double alpha) {
  // An opacity of zero or less means nothing to draw, so callers may let their formula run below
  // zero.
  if (&rt().canvas().backend() != owner_ || id == kNoSurface || alpha <= 0) return;
  // The picture is as large as the screen, so w / kW is its scale: a width of half the screen
  // gives 0.5.
  owner_->surface(id, float(x), float(y), float(w / kW), float(h / kH), 0, tint,
                  float(std::min(alpha, 1.0)), BlendMode::kNormal);
}

void Transition::on_draw_gui() {
  using K = TransitionKind;
  // The share of the transition that has run; it reaches 1 when count equals steps.
  const double t = double(count) / steps;
  // The old screen is already in the snapshot, so the room can change at the first draw. The
  // colour fade waits until its rectangle hides the switch.
  if (transition != K::TRANS_FADE_COLOR && rt().room() != nextRoom) rt().room_goto(nextRoom);
  switch (transition) {
    case K::TRANS_FADE_COLOR: {
      const double half = steps / 2.0;
      // The test for equality asks for the room once. With 30 steps it is met at count 15; with
      // 31, half is 15.5 and it is met at 16.
      if (count == int(std::ceil(half))) rt().room_goto(nextRoom);
      Canvas& c = rt().canvas();
      const BlendMode blend = c.blend();
      const Color was = c.color();
      const float alpha = c.alpha();
      c.set_blend(BlendMode::kNormal);
      c.set_color(color);
      // With 30 steps the opacity is 1 - 14/15, about 0.07, at count 1, full at 15 and 0 at 30.
      c.set_alpha(float(1 - std::abs(count - half) / half));
      c.rectangle(0, 0, kW, kH, false);
      c.set_blend(blend);
      c.set_color(was);
      c.set_alpha(alpha);
      break;
    }
    case K::TRANS_CROSS_FADE:
      // Starts at 0.8 at most, so the new room shows through from the beginning. With 30 steps it
      // reaches zero at count 24, and the last frames show the new room alone.
      draw_picture(snapshot, 0, 0, kW, kH, kBlack, 0.8 - t);
      break;
    case K::TRANS_SLIDE_LEFT:
      draw_picture(snapshot, -t * kW, 0, kW, kH, kWhite, 1);
      break;
    case K::TRANS_SLIDE_RIGHT:
      draw_picture(snapshot, t * kW, 0, kW, kH, kWhite, 1);
      break;
    case K::TRANS_SLIDE_UP:
      draw_picture(snapshot, 0, -t * kH, kW, kH, kWhite, 1);
      break;
    case K::TRANS_SLIDE_DOWN:
      draw_picture(snapshot, 0, t * kH, kW, kH, kWhite, 1);
      break;
    case K::TRANS_PUSH_LEFT:
      // The two pictures stay edge to edge: at t = 0.25 the old one starts at -0.25 kW and ends at
      // 0.75 kW, where the new one begins. The other pushes do the same along their own direction.
      draw_picture(second, (1 - t) * kW, 0, kW, kH, kWhite, 1);
      draw_picture(snapshot, -t * kW, 0, kW, kH, kWhite, 1);
      break;
    case K::TRANS_PUSH_RIGHT:
      draw_picture(second, (t - 1) * kW, 0, kW, kH, kWhite, 1);
      draw_picture(snapshot, t * kW, 0, kW, kH, kWhite, 1);
      break;
    case K::TRANS_PUSH_UP:
      draw_picture(second, 0, (1 - t) * kH, kW, kH, kWhite, 1);
      draw_picture(snapshot, 0, -t * kH, kW, kH, kWhite, 1);
      break;
    case K::TRANS_PUSH_DOWN:
      draw_picture(second, 0, (t - 1) * kH, kW, kH, kWhite, 1);
      draw_picture(snapshot, 0, t * kH, kW, kH, kWhite, 1);
      break;
    case K::TRANS_MINIMIZE:
      // The offset keeps the centre fixed: at t = 0.5 the picture starts a quarter of the way in
      // and is half as wide.
      draw_picture(snapshot, t * kW / 2, t * kH / 2, (1 - t) * kW, (1 - t) * kH, kWhite, 1);
      break;
    case K::TRANS_MAXIMIZE:
      // Grows about the centre: at t = 0.5 it starts a quarter screen outside, is 1.5 screens wide
      // and half transparent.
      draw_picture(snapshot, -t * kW / 2, -t * kH / 2, (1 + t) * kW, (1 + t) * kH, kWhite, 1 - t);
      break;
  }
  // Drawn last of all, so the copy holds this frame's world for the next frame's push.
  if (is_push() && &rt().canvas().backend() == owner_ && second != kNoSurface)
    owner_->capture_world(second);
}

void register_transition_kinds(Runtime& rt) {
  rt.kinds().add<Transition>("transition");
}

}  // namespace pel
