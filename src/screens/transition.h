// Room changes over a snapshot of the screen: twelve kinds of fades, slides, pushes and
// zooms. The transition object outlives the room change it makes (on its first screen-space
// draw; the colour fade's at its midpoint) and removes itself once `steps` frames have run.
#pragma once

#include <optional>

#include "game/game.h"

namespace pel {

enum class TransitionKind {
  TRANS_FADE_COLOR,  // a rectangle in `color` rising to full cover and falling again
  TRANS_CROSS_FADE,  // the old screen, tinted black, fading out
  TRANS_SLIDE_LEFT,  // the old screen moving off, uncovering the new room
  TRANS_SLIDE_RIGHT,
  TRANS_SLIDE_UP,
  TRANS_SLIDE_DOWN,
  TRANS_PUSH_LEFT,  // the old screen moving off with the new room's picture following it
  TRANS_PUSH_RIGHT,
  TRANS_PUSH_UP,
  TRANS_PUSH_DOWN,
  TRANS_MINIMIZE,  // the old screen shrinking into the centre
  TRANS_MAXIMIZE,  // the old screen growing and fading
};

// Starts a transition to the room of that index. `steps` is kept at 30 unless above 0, the
// colour (of the colour fade) black unless given; `jam` (on unless given) discards all key and
// pointer input while it runs.
void room_goto_transition(Runtime& rt, int next_room, TransitionKind kind, int steps = -1,
                          std::optional<Color> color = std::nullopt,
                          std::optional<bool> jam = std::nullopt);

class Transition : public GameInstance {
 public:
  void on_create() override;
  void on_destroy() override;
  void on_begin_step() override;
  void on_draw() override {}
  void on_draw_gui() override;

  int nextRoom = -1;  // -1: none
  TransitionKind transition = TransitionKind::TRANS_CROSS_FADE;
  int steps = 30;
  Color color = kBlack;
  bool jam = true;
  int count = 0;  // frames run
  // The screen as it was at the start, and the new room's newest image (push kinds).
  SurfaceId snapshot = kNoSurface;
  SurfaceId second = kNoSurface;

 private:
  bool is_push() const;
  // A picture stretched to w by h at (x, y) in screen units, drawn only through the backend
  // that holds it.
  void draw_picture(SurfaceId id, double x, double y, double w, double h, Color tint, double alpha);

  CanvasBackend* owner_ = nullptr;  // the backend the pictures live in
};

void register_transition_kinds(Runtime& rt);

}  // namespace pel
