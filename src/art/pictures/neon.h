// Neon tubes for the title and the menu buttons: strokes (polylines) turned into a distance
// field near them, then painted as lit glass tubes with a white-hot core and a soft glow, plus
// a small stroke font of tube letters.
#pragma once

#include <string_view>
#include <vector>

#include "art/pictures/paint.h"

namespace pel::art {

struct Pt {
  float x = 0;
  float y = 0;
};
using Polyline = std::vector<Pt>;

// Points along an elliptic arc centred on (cx, cy), from angle a0 to a1 in degrees
// (counterclockwise on screen, y down), in `steps` segments.
Polyline arc(float cx, float cy, float rx, float ry, float a0, float a1, int steps);

// The distance from each pixel to the nearest stroke added, worked out only within `reach`
// of the strokes (farther pixels read as `reach`).
class StrokeField {
 public:
  StrokeField(int width, int height, float reach);
  void add(const Polyline& line, bool closed = false);
  void add_all(const std::vector<Polyline>& lines);
  // A whole circle, measured exactly (a polygon's corners would show in the glow).
  void add_circle(float cx, float cy, float r);
  float at(int x, int y) const { return d_[size_t(y) * size_t(w_) + size_t(x)]; }
  float reach() const { return reach_; }
  int width() const { return w_; }
  int height() const { return h_; }
  // The pixels any stroke reaches, right and bottom exclusive; empty before the first add.
  int left = 0, top = 0, right = 0, bottom = 0;

 private:
  void segment(Pt a, Pt b);
  // Widens the box the strokes reach to take in this one; false when it is off the field.
  bool grow(int x0, int y0, int x1, int y1);
  int w_;
  int h_;
  float reach_;
  std::vector<float> d_;
};

struct TubeLook {
  float radius = 4;      // half the glass's width
  Rgba colour;           // the glass and its glow
  float glow = 9;        // width of the close glow
  float brightness = 1;  // 0: an unlit tube, dark glass without glow; above 1 a surge
};

// Paints the tubes along the field's strokes into the layer.
void neon_tube(Layer& layer, const StrokeField& field, const TubeLook& look);

// Fills a closed polygon (even-odd) with a colour, for the faint glass behind a tube outline.
void fill_polygon(Layer& layer, const Polyline& outline, Rgba colour);

// Tube letters (A C D E G H I L M N O P R S X Y and +) set from (x, top), `cap` pixels high.
std::vector<Polyline> neon_text(std::string_view text, float x, float top, float cap);
// The width neon_text takes for the same text and height.
float neon_text_width(std::string_view text, float cap);

}  // namespace pel::art
