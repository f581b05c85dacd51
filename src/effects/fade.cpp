#include "effects/fade.h"

#include <algorithm>

namespace pel {

namespace {
// Below every other depth, so its screen-space draw comes after all the others.
constexpr int kFadeDepth = -1000000;
constexpr Color kRed{255, 0, 0};
}  // namespace

void fadeToRoom(Runtime& rt, int room_index, int frames, Color color) {
  auto* fade = rt.create_as<OFade>("oFade", 0, 0);
  fade->targetRoom = room_index;
  fade->duration = frames;
  fade->color = color;
}

void OFade::on_create() {
  persistent = true;
  depth = kFadeDepth;
  targetRoom = rt().room();
}

void OFade::on_step() {
  const int frames = std::max(duration, 1);  // a fade of 0 frames changes room at once
  if (state == 0) {
    if (++fade_timer >= frames) {
      rt().room_goto(targetRoom);
      state = 1;
    }
  } else if (--fade_timer <= 0) {
    rt().destroy(*this);
    return;
  }
  alpha = double(fade_timer) / frames;
}

void OFade::on_draw_gui() {
  Canvas& c = rt().canvas();
  const BlendMode was = c.blend();
  c.set_blend(BlendMode::kNormal);
  c.set_color(color);
  c.set_alpha(float(alpha));
  c.rectangle(0, 0, kScreenW, kScreenH, false);
  c.set_alpha(1);
  c.set_color(kWhite);
  c.set_blend(was);
}

void OController::on_step() {
  if (!rt().input().pressed(Key::kSpace) || rt().exists("oFade")) return;
  // room1 also stands in for the demonstration's other end.
  const char* to = rt().room_name() == "room1" ? "room0" : "room1";
  if (const RoomDef* r = rt().room_by_name(to)) fadeToRoom(rt(), r->index, 30, kRed);
}

void register_fade_kinds(Runtime& rt) {
  rt.kinds().add<OFade>("oFade");
  rt.kinds().add<OController>("oController");
}

}  // namespace pel
