// One frame of a playing square's movement from the two held keys. What may block a move is
// asked through the caller's tests, so the squares (against the live room) and the bot's
// prediction (against boxes it moves itself) step by the very same rules.
#pragma once

namespace pel {

inline constexpr double kPairY = 770;  // top of both squares in every play room
inline constexpr double kLeftRestX = 322;
inline constexpr double kRightRestX = 399;

struct HeldKeys {
  bool left = false;
  bool right = false;
};

// `x` is the square's own position, changed in place so each test sees where the step has got
// to. `wall_free()`: its shape moved 1 unit right is clear of the walls; `partner_free()`: its
// shape moved left is clear of the left square (6 units) and of the left power square (1).
template <class WallFree, class PartnerFree>
void step_right_square(double& x, HeldKeys keys, double move, WallFree&& wall_free,
                       PartnerFree&& partner_free) {
  const bool l = keys.left, r = keys.right;
  if (x > 629) x = 631;
  if (r && !l && wall_free()) x += move;
  if (!r && !l) x = kRightRestX;
  if (l && !r && partner_free()) x -= move;
  if (x < 165) x = 166;
  if (r && l && wall_free()) x += move;
}

// `wall_free()`: its shape moved 1 unit left is clear of the walls; `partner_free()`: its shape
// moved 1 unit right is clear of the right square.
template <class WallFree, class PartnerFree>
void step_left_square(double& x, HeldKeys keys, double move, WallFree&& wall_free,
                      PartnerFree&& partner_free) {
  const bool l = keys.left, r = keys.right;
  if (x < 87) x = 88;
  if (r && !l && partner_free()) x += move;
  if (x > 553) x = 554;
  if (!r && !l) x = kLeftRestX;
  if (l && !r && wall_free()) x -= move;
  if (r && l && wall_free()) x -= move;
}

}  // namespace pel
