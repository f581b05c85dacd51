// Counts the night backdrop's copies drawn in a frame: one for a view inside the room, nine
// when a turned or shifted view sees past its edges.
#pragma once

#include "runtime/canvas_backend.h"

namespace pel::testing {

class BackdropCounter final : public NullCanvasBackend {
 public:
  int copies = 0;
  void begin_frame(Color) override { copies = 0; }
  void picture(const Picture& pic, int, float, float, float, float, float, Color, float,
               BlendMode) override {
    copies += pic.name == "bg_night";
  }
};

}  // namespace pel::testing
