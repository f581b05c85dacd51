// Counts the draw calls the renderer makes in a frame. With batching on, SDL's OpenGL renderer
// sends a run of geometry with the same texture and blend mode as one draw; a copy is a draw of
// its own, and a copy, a clear or a change of target ends the run. With batching off every
// geometry call is a draw.
#pragma once

namespace pel {

class DrawCounter {
 public:
  explicit DrawCounter(bool batching = true) : batching_(batching) {}
  void begin_frame() {
    last_frame_ = draws_;
    last_clears_ = clears_;
    draws_ = 0;
    clears_ = 0;
    run_open_ = false;
  }
  void geometry(const void* texture, int blend) {
    if (batching_ && run_open_ && texture == texture_ && blend == blend_) return;
    ++draws_;
    run_open_ = true;
    texture_ = texture;
    blend_ = blend;
  }
  void copy() {
    ++draws_;
    run_open_ = false;
  }
  void end_run() { run_open_ = false; }
  void clear() {
    ++clears_;
    run_open_ = false;
  }
  // Draws of the last whole frame.
  int last_frame() const { return last_frame_; }
  // Whole-target clears of the last whole frame.
  int last_clears() const { return last_clears_; }

 private:
  bool batching_;
  int draws_ = 0;
  int last_frame_ = 0;
  int clears_ = 0;
  int last_clears_ = 0;
  bool run_open_ = false;
  const void* texture_ = nullptr;
  int blend_ = 0;
};

}  // namespace pel
