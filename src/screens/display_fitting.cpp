#include "screens/display_fitting.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pel {

FittedView fit_view(FitKind kind, double display_w, double display_h) {
  const double room_w = kScreenW, room_h = kScreenH;
  const bool down = kind == FitKind::kDownScale;
  double width = 0, height = 0;
  if (display_w < display_h) {
    const double a = display_h / display_w, r = room_h / room_w;
    if (a >= r) {  // taller than the room
      if (down) {
        height = std::min(display_h, room_h);
        width = std::round(height / a);
      } else {
        width = room_w;
        height = std::round(room_w * a);
      }
    } else if (down) {
      width = std::min(display_w, room_w);
      height = std::round(width * a);
    } else {
      height = room_h;
      width = std::round(room_h / a);
    }
  } else {
    const double a = display_w / display_h, r = room_w / room_h;
    if (a >= r) {
      if (down) {
        width = std::min(display_w, room_w);
        height = std::round(width / a);
      } else {
        height = room_h;
        width = room_h * a;
      }
    } else if (down) {
      height = std::min(display_h, room_h);
      width = std::round(height * a);
    } else {
      width = room_w;
      height = room_w / a;
    }
  }
  return {std::round((room_w - width) / 2), std::round((room_h - height) / 2), width, height};
}

void DisplayFitting::on_timer(int index) {
  if (index != 0) return;
  Globals& g = G();
  g.width = 0;
  g.height = 0;
  int dw = 0, dh = 0;
  game().device->display_size(&dw, &dh);
  g.display_w = std::max(dw, 1);
  g.display_h = std::max(dh, 1);
  const FittedView fit = fit_view(kind_, g.display_w, g.display_h);
  g.width = fit.w;
  g.height = fit.h;
  // One room unit is one surface pixel, so the port and the surface take the view's size.
  const int port_w = std::max(1, int(std::lround(fit.w)));
  const int port_h = std::max(1, int(std::lround(fit.h)));
  const View view{fit.x, fit.y, fit.w, fit.h, 0, port_w, port_h};
  rt().view() = view;
  rt().canvas().set_surface_size(port_w, port_h);
  // Every room after this one in the order, up to the last, keeps the same view.
  const std::vector<int>& order = rt().room_order();
  auto here = std::find(order.begin(), order.end(), rt().room());
  if (here != order.end())
    for (auto it = here + 1; it != order.end(); ++it)
      if (RoomDef* r = rt().room_by_index(*it)) {
        r->view = view;
        r->views_enabled = true;
      }
  // The room asked for on the command line is gone to once; asked for this room itself, the
  // game goes on as it would without it rather than fitting the display for ever.
  const int asked = std::exchange(game().start_room, -1);
  if (asked >= 0 && asked != rt().room())
    rt().room_goto(asked);
  else
    rt().room_goto_next();
}

void register_fitting_kinds(Runtime& rt) {
  rt.kinds().add<ODownScale>("o_down_scale");
  rt.kinds().add<OUpScale>("o_up_scale");
}

}  // namespace pel
