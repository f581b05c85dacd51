/*
 * Creation picks the slide speed by room, and each step then moves, clamps and, for the left half,
 * removes the piece.
 */
#include "obstacles/sliding_half.h"

namespace pel {

void SlidingHalf::on_create() {
  FallingObstacle::on_create();
  moveSpeed = rt().room_name() == "game_play" ? 5 : 2.5;
  if (rule_.left_half) set_timer(0, 4);
}

void SlidingHalf::on_timer(int index) {
  if (index == 0 && rule_.left_half) rt().sounds().play("object_closed", 10, false);
}

void SlidingHalf::on_step() {
  if (y > rule_.start_below) x += rule_.direction * slide_step();
  // At 25 a frame from 140, the tenth step overshoots to 390 and is pulled back to 388.
  if (rule_.direction > 0 ? x > rule_.limit : x < rule_.limit) x = rule_.limit;
  if (rule_.left_half && y > 1300) rt().destroy(*this);
}

void SlidingHalf::on_outside_room() {
  if (!rule_.left_half) FallingObstacle::on_outside_room();
}

}  // namespace pel
