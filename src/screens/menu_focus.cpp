#include "screens/menu_focus.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "runtime/fmath.h"
#include "screens/button_look.h"

namespace pel {

namespace {

// Every kind a finger presses on the button screens; hidden ones (locked tiers) are skipped.
constexpr const char* kButtonKinds[] = {
    "remove_ad11", "selectHD",  "selectSD",  "object1081",  "easyy",    "mid", "highh",
    "highh1",      "soundPlay", "soundStop", "leaderboard", "oTwitter", "oFB", "settings_button",
};
// The corner gear comes last, a row of its own after the floor's: the first arrow shows the
// ring on the screen's first real choice, not on the settings.
constexpr const char* kLastKind = "settings_button";

// Buttons whose centres lie closer than this in height stand in one row.
constexpr double kRowSlack = 40;
// The finger Enter's tap is made with: apart from the mouse (0), script touches and the bot.
constexpr int kFocusFinger = 9100;
constexpr double kRingGap = 18;
constexpr double kRingWidth = 4;
constexpr Color kRingColor{190, 245, 255};

struct Button {
  InstanceId id;
  Box box;
  double cx, cy;
  int row;
  double order_y;  // the height it is read at: cy, or below everything for the gear
};

class MenuFocus : public Instance {
 public:
  void on_create() override {
    depth = kButtonDepth - 1;  // over the buttons
  }

  void on_key_pressed(Key key) override {
    // A finger on a half of the window holds the arrow keys' virtual twins: only a real key
    // (or a pad) moves the ring.
    if (!rt().input().pressed_by_key(key)) return;
    // A screen over the room (the settings, an interstitial) takes the keys while it is open.
    if (rt().held()) return;
    switch (key) {
      case Key::kUp:
      case Key::kDown:
      case Key::kLeft:
      case Key::kRight:
        move(key);
        break;
      case Key::kEnter:
        press();
        break;
      default:
        break;
    }
  }

  void on_draw() override {
    const Button* b = focused_button();
    if (!b) return;
    Canvas& c = rt().canvas();
    const BlendMode was = c.blend();
    c.set_blend(BlendMode::kAdditive);
    c.set_color(kRingColor);
    // A slow breath, so the ring reads as alive rather than as a frame drawn on.
    c.set_alpha(float(0.75 + 0.25 * fmath::sin(double(rt().frame()) * 0.12)));
    draw_ring(c, b->box);
    c.set_alpha(1);
    c.set_color(kWhite);
    c.set_blend(was);
  }

 private:
  // The buttons on show, in reading order: rows from the top, left to right in each.
  std::vector<Button> buttons() const {
    std::vector<Button> list;
    for (const char* kind : kButtonKinds) {
      const KindId k = rt().kind(kind);
      const bool last = std::string_view(kind) == kLastKind;
      rt().each_instance([&](const Instance& in) {
        if (!in.visible || in.kind() != k) return;
        const Box box = rt().shape_of(in).bounds;
        if (box.right <= box.left || box.bottom <= box.top) return;
        const double cy = (box.top + box.bottom) / 2;
        list.push_back({in.id(), box, (box.left + box.right) / 2, cy, 0, last ? 1e9 : cy});
      });
    }
    std::sort(list.begin(), list.end(), [](const Button& a, const Button& b) {
      return a.order_y < b.order_y || (a.order_y == b.order_y && a.cx < b.cx);
    });
    int row = 0;
    double row_top = list.empty() ? 0 : list.front().order_y;
    for (Button& b : list) {
      if (b.order_y - row_top > kRowSlack) {
        ++row;
        row_top = b.order_y;
      }
      b.row = row;
    }
    std::stable_sort(list.begin(), list.end(), [](const Button& a, const Button& b) {
      return a.row < b.row || (a.row == b.row && a.cx < b.cx);
    });
    return list;
  }

  const Button* focused_button() {
    if (focus_ == kNoInstance) return nullptr;
    shown_ = buttons();
    for (const Button& b : shown_)
      if (b.id == focus_) return &b;
    return nullptr;
  }

  void move(Key key) {
    const std::vector<Button> list = buttons();
    if (list.empty()) return;
    auto at =
        std::find_if(list.begin(), list.end(), [&](const Button& b) { return b.id == focus_; });
    // The first arrow shows the ring on the first button; so does one after its button went.
    if (at == list.end()) {
      focus_ = list.front().id;
      return;
    }
    const size_t i = size_t(at - list.begin());
    if (key == Key::kLeft && i > 0) focus_ = list[i - 1].id;
    if (key == Key::kRight && i + 1 < list.size()) focus_ = list[i + 1].id;
    if (key != Key::kUp && key != Key::kDown) return;
    // The nearest row that way, and in it the button nearest across.
    const int step = key == Key::kDown ? 1 : -1;
    const int row = at->row + step;
    const Button* best = nullptr;
    for (const Button& b : list)
      if (b.row == row && (!best || std::abs(b.cx - at->cx) < std::abs(best->cx - at->cx)))
        best = &b;
    if (best) focus_ = best->id;
  }

  // The tap a finger would make on the button's middle: down next frame, up the one after.
  void press() {
    const Button* b = focused_button();
    if (!b) return;
    const View& v = rt().view();
    InputEvent e;
    e.finger = kFocusFinger;
    e.x = (b->cx - v.x) * kScreenW / v.w;
    e.y = (b->cy - v.y) * kScreenH / v.h;
    e.type = InputEvent::Type::kFingerDown;
    rt().queue_input(e, 1);
    e.type = InputEvent::Type::kFingerUp;
    rt().queue_input(e, 2);
  }

  // A neon outline around the box, rounded as the button is: a round button gets a circle,
  // a pill a pill.
  static void draw_ring(Canvas& c, const Box& box) {
    const double l = box.left - kRingGap, t = box.top - kRingGap;
    const double r = box.right + kRingGap, btm = box.bottom + kRingGap;
    const double rad = std::min(r - l, btm - t) / 2;
    const double corners[4][3] = {{r - rad, btm - rad, 0},
                                  {l + rad, btm - rad, 0.5 * std::numbers::pi},
                                  {l + rad, t + rad, std::numbers::pi},
                                  {r - rad, t + rad, 1.5 * std::numbers::pi}};
    constexpr int kArcSteps = 12;
    std::vector<Vec2> points;
    for (const auto& k : corners)
      for (int s = 0; s <= kArcSteps; ++s) {
        const double a = k[2] + 0.5 * std::numbers::pi * s / kArcSteps;
        points.push_back({k[0] + rad * fmath::cos(a), k[1] + rad * fmath::sin(a)});
      }
    LineBatch batch(c);
    for (size_t i = 0; i < points.size(); ++i) {
      const Vec2& p = points[i];
      const Vec2& q = points[(i + 1) % points.size()];
      c.line(p.x, p.y, q.x, q.y, kRingWidth);
    }
  }

  InstanceId focus_ = kNoInstance;
  std::vector<Button> shown_;
};

}  // namespace

void register_menu_focus(Runtime& rt) {
  rt.kinds().add<MenuFocus>("menu_focus");
}

}  // namespace pel
