#include "effects/word_cover.h"

#include <algorithm>
#include <cmath>

#include "runtime/fmath.h"

namespace pel {

namespace {
// The furniture of the button screens is drawn at this depth or in front of it.
constexpr int kFurnitureDepth = -10;
// A bolt fades over this many units as it nears a box, so it seems to slip behind it.
constexpr double kMargin = 14;
}  // namespace

WordCover::WordCover(Runtime& rt) {
  const PictureBank& bank = rt.canvas().pictures();
  rt.each_instance([&](const Instance& in) {
    if (!in.visible) return;
    if (const auto* words = dynamic_cast<const DrawsWords*>(&in)) words->word_boxes(boxes_);
    if (in.depth > kFurnitureDepth || in.sprite_index == kNoPicture) return;
    const Picture* pic = bank.get(in.sprite_index);
    if (!pic) return;
    const Picture& p = *pic;
    const double left = in.x - p.xorigin * in.image_xscale;
    const double top = in.y - p.yorigin * in.image_yscale;
    const double right = left + p.width() * in.image_xscale;
    const double bottom = top + p.height() * in.image_yscale;
    boxes_.push_back({std::min(left, right), std::min(top, bottom), std::max(left, right),
                      std::max(top, bottom)});
  });
}

double WordCover::open_at(double x, double y) const {
  double open = 1;
  for (const CoverBox& b : boxes_) {
    const double dx = std::max({b.x1 - x, 0.0, x - b.x2});
    const double dy = std::max({b.y1 - y, 0.0, y - b.y2});
    open = std::min(open, std::clamp(fmath::hypot(dx, dy) / kMargin, 0.0, 1.0));
    if (open <= 0) break;
  }
  return open;
}

double WordCover::open_along(double x1, double y1, double x2, double y2) const {
  return std::min({open_at(x1, y1), open_at((x1 + x2) / 2, (y1 + y2) / 2), open_at(x2, y2)});
}

}  // namespace pel
