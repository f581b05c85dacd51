/*
 * Names the kinds a square reacts to, grouped by what the touch does. The player's collision
 * handler picks its action from the gate, marker and kill lists, while registration declares
 * handlers from kPlayerTouches. A kind added to a group therefore needs an entry in kPlayerTouches
 * too, or the players get no handler for it. The power form builds its list from gates and markers
 * alone.
 */
#pragma once

namespace pel {

// Kinds the playing squares have collision handlers for.
inline constexpr const char* kPlayerGates[] = {"point", "pointHD"};
// Touching a marker throws sparks and leaves the marker in place, unlike a gate.
inline constexpr const char* kPlayerMarkers[] = {"stageup", "stageupHD1"};
// Touching any of these kills the pair.
inline constexpr const char* kKillKinds[] = {
    "d_right",      "d_left",         "obstacle_left_anim", "obstacle_right_anim", "collision_4",
    "collision_3",  "collision_2big", "collision_2",        "collision_1big",      "collision_1",
    "collision_S1", "collision_D1",   "collision_C1"};
// The three groups above plus the pickup: 2 + 2 + 13 + 1 = 18 names.
inline constexpr const char* kPlayerTouches[] = {"point",
                                                 "pointHD",
                                                 "stageup",
                                                 "stageupHD1",
                                                 "d_right",
                                                 "d_left",
                                                 "obstacle_left_anim",
                                                 "obstacle_right_anim",
                                                 "collision_4",
                                                 "collision_3",
                                                 "collision_2big",
                                                 "collision_2",
                                                 "collision_1big",
                                                 "collision_1",
                                                 "collision_S1",
                                                 "collision_D1",
                                                 "collision_C1",
                                                 "power"};

}  // namespace pel
