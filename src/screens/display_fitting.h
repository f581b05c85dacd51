// The display fitting: at start-up one object measures the screen once, gives every later
// room a view with the screen's aspect, centred on the room, sizes the drawing surface to it
// and moves on. o_down_scale never shows more than the room and crops what does not fit;
// o_up_scale never shows less and shows the space around the room.
#pragma once

#include "game/game.h"

namespace pel {

enum class FitKind { kDownScale, kUpScale };

struct FittedView {
  double x = 0;  // top-left corner in room units, whole numbers
  double y = 0;
  double w = kScreenW;  // size in room units; also the port and the surface in pixels
  double h = kScreenH;
};

// The view for a screen of display_w by display_h pixels over a 720x1280 room.
FittedView fit_view(FitKind kind, double display_w, double display_h);

class DisplayFitting : public GameInstance {
 public:
  void on_create() override { set_timer(0, 5); }
  void on_timer(int index) override;
  void on_draw() override {}

 protected:
  explicit DisplayFitting(FitKind kind) : kind_(kind) {}

 private:
  FitKind kind_;
};

class ODownScale : public DisplayFitting {
 public:
  ODownScale() : DisplayFitting(FitKind::kDownScale) {}
};

class OUpScale : public DisplayFitting {
 public:
  OUpScale() : DisplayFitting(FitKind::kUpScale) {}
};

void register_fitting_kinds(Runtime& rt);

}  // namespace pel
