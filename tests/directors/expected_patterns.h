// The patterns P1 to P25 as a director drops them, written out for the tests to compare with.
#pragma once

#include <vector>

#include "directors/director_fixture.h"

namespace pel::testing {

// Lists each pattern as the exact kinds, positions and creation order of one spawn; row i is
// pattern i + 1. Tests compare whole rows, so swapping two entries or moving a row changes the
// meaning. Positions matter as much as kinds: P4 and P12 differ only in the y of pointHD, -100
// against -50, and P14 and P15 only in x. P22 to P25 drop no pointHD, and P25 is P22 and P23
// together. The negative y values start everything above the room's top edge.
inline const std::vector<std::vector<Made>> kPatterns = {
    {{"collision_2", 568, -103}, {"collision_1", 150, -103}, {"pointHD", 0, -103}},
    {{"collision_1big", 243, -100}, {"pointHD", 0, -150}},
    {{"collision_2big", 475, -100}, {"pointHD", 0, -150}},
    {{"collision_4", 360, -100}, {"pointHD", 0, -100}},
    {{"collision_3", 360, -50}, {"pointHD", 0, -50}},
    {{"obstacle_left_anim", 245, -150}, {"pointHD", 0, -150}},
    {{"obstacle_right_anim", 475, -150}, {"pointHD", 0, -150}},
    {{"d_right", 578, -125}, {"d_left", 140, -185}, {"pointHD", 0, -185}},
    {{"collision_5", 360, -100}, {"pointHD", 0, -100}},
    {{"d_right1", 381, -125}, {"d_left1", 388, -185}, {"pointHD", 0, -185}},
    {{"collision_CSX", 360, -100}, {"pointHD", 0, -100}},
    {{"collision_4", 360, -100}, {"pointHD", 0, -50}},
    {{"collision_sq2", 568, -103}, {"collision_sq1", 150, -103}, {"pointHD", 0, -103}},
    {{"collision_1big174", 243, -100}, {"pointHD", 0, -150}},
    {{"collision_1big174", 475, -100}, {"pointHD", 0, -150}},
    {{"collision_sq3", 360, -100}, {"pointHD", 0, -100}},
    {{"collision_sq19", 360, -100}, {"pointHD", 0, -100}},
    {{"collision_sq2", 568, -103}, {"pointHD", 0, -150}},
    {{"collision_sq1", 150, -103}, {"pointHD", 0, -150}},
    {{"collision_sq17", 360, -100}, {"pointHD", 0, -100}},
    {{"collision_sq14", 360, -100}, {"pointHD", 0, -100}},
    {{"collision_S", 140, -85}},
    {{"collision_D", 590, -85}},
    {{"collision_C", 360, -100}},
    {{"collision_S", 140, -85}, {"collision_D", 590, -85}},
};

}  // namespace pel::testing
