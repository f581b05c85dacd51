// Where the screen's words and buttons stand, so the decorative bolts can pass behind them:
// a bolt fades out over a button or a line of text instead of crossing it.
#pragma once

#include <vector>

#include "runtime/runtime.h"

namespace pel {

struct CoverBox {
  double x1, y1, x2, y2;
};

// Objects that draw words without a picture name the boxes their text fills.
class DrawsWords {
 public:
  virtual void word_boxes(std::vector<CoverBox>& out) const = 0;

 protected:
  ~DrawsWords() = default;
};

class WordCover {
 public:
  // The pictures of the objects drawn in front of the screen's furniture depth (buttons,
  // title, gear) and the boxes of the objects that draw words.
  explicit WordCover(Runtime& rt);
  explicit WordCover(std::vector<CoverBox> boxes) : boxes_(std::move(boxes)) {}
  // How much of a bolt shows at (x, y): 0 inside a box, 1 clear of every box by the margin.
  double open_at(double x, double y) const;
  // The same for a straight segment drawn at one alpha: its ends and middle, the least open.
  double open_along(double x1, double y1, double x2, double y2) const;
  const std::vector<CoverBox>& boxes() const { return boxes_; }

 private:
  std::vector<CoverBox> boxes_;
};

}  // namespace pel
