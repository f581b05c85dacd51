// Fitting the drawing surface into a window of any size: centred, at the surface's aspect
// (9:16 unless the display fitting chose another), black bars around it.
#pragma once

#include "runtime/types.h"

namespace pel {

// The part of the window (in window pixels) that shows the logical screen.
struct Letterbox {
  int x = 0;
  int y = 0;
  int w = kScreenW;
  int h = kScreenH;
};

struct WindowSize {
  int w = kScreenW;
  int h = kScreenH;
};

Letterbox fit_letterbox(int window_w, int window_h, int surface_w = kScreenW,
                        int surface_h = kScreenH);

// A window position in logical screen units (720x1280 over the box, whatever its aspect);
// points in the bars lie outside 0..720 x 0..1280.
Vec2 window_to_logical(const Letterbox& box, double window_x, double window_y);

// The largest 9:16 window that fits in 90% of the usable display area.
WindowSize fit_window_size(int usable_w, int usable_h);

}  // namespace pel
