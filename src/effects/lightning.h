// The jagged bolt: a fresh random bolt between two points on every call, so objects that call
// it several times a frame get a thick, flickering bolt.
#pragma once

#include "game/game.h"

namespace pel {

// Draws one bolt from (x1, y1) to (x2, y2) in the canvas's colour; the alpha is left as found.
// Returns the number of bends placed, 0 when nothing was drawn.
int draw_lightning(Runtime& rt, double x1, double y1, double x2, double y2, double step_min,
                   double step_max, double off_min, double off_max);
// The same with a stronger first pass, for the home screen's long bolt.
int draw_lightning_home(Runtime& rt, double x1, double y1, double x2, double y2, double step_min,
                        double step_max, double off_min, double off_max);

// A bolt object's settings.
struct BoltLook {
  double ltng_xmin, ltng_xmax, ltng_ymin, ltng_ymax;
  Color ltng_color;
  int ltng_count;
};

void register_lightning_kinds(Runtime& rt);

}  // namespace pel
