#include "directors/patterns.h"

#include <cstddef>

namespace pel {

namespace {

const std::vector<Pattern>& catalogue() {
  static const std::vector<Pattern> kPatterns = {
      // P1: a block at each side; the pair passes at rest.
      {{"collision_2", 568, -103}, {"collision_1", 150, -103}, {"pointHD", 0, -103}},
      // P2, P3: one big block on the left, on the right.
      {{"collision_1big", 243, -100}, {"pointHD", 0, -150}},
      {{"collision_2big", 475, -100}, {"pointHD", 0, -150}},
      // P4, P5: the centre pieces.
      {{"collision_4", 360, -100}, {"pointHD", 0, -100}},
      {{"collision_3", 360, -50}, {"pointHD", 0, -50}},
      // P6, P7: the animated side pieces.
      {{"obstacle_left_anim", 245, -150}, {"pointHD", 0, -150}},
      {{"obstacle_right_anim", 475, -150}, {"pointHD", 0, -150}},
      // P8: the closing pair.
      {{"d_right", 578, -125}, {"d_left", 140, -185}, {"pointHD", 0, -185}},
      // P9: the fast propeller; P10: the opening pair.
      {{"collision_5", 360, -100}, {"pointHD", 0, -100}},
      {{"d_right1", 381, -125}, {"d_left1", 388, -185}, {"pointHD", 0, -185}},
      // P11: the barrier; P12: the turning square with its gate lower than in P4.
      {{"collision_CSX", 360, -100}, {"pointHD", 0, -100}},
      {{"collision_4", 360, -100}, {"pointHD", 0, -50}},
      // P13 to P21: the square kinds and the big block that glows at its tip.
      {{"collision_sq2", 568, -103}, {"collision_sq1", 150, -103}, {"pointHD", 0, -103}},
      {{"collision_1big174", 243, -100}, {"pointHD", 0, -150}},
      {{"collision_1big174", 475, -100}, {"pointHD", 0, -150}},
      {{"collision_sq3", 360, -100}, {"pointHD", 0, -100}},
      {{"collision_sq19", 360, -100}, {"pointHD", 0, -100}},
      {{"collision_sq2", 568, -103}, {"pointHD", 0, -150}},
      {{"collision_sq1", 150, -103}, {"pointHD", 0, -150}},
      {{"collision_sq17", 360, -100}, {"pointHD", 0, -100}},
      {{"collision_sq14", 360, -100}, {"pointHD", 0, -100}},
      // P22 to P25: coins, which carry no gate: each one caught scores.
      {{"collision_S", 140, -85}},
      {{"collision_D", 590, -85}},
      {{"collision_C", 360, -100}},
      {{"collision_S", 140, -85}, {"collision_D", 590, -85}},
  };
  return kPatterns;
}

}  // namespace

const Pattern& pattern(int n) {
  static const Pattern kNone;
  const auto& all = catalogue();
  return n >= 1 && n <= int(all.size()) ? all[size_t(n - 1)] : kNone;
}

std::vector<Pattern> patterns(const std::vector<int>& numbers) {
  std::vector<Pattern> slots;
  for (int n : numbers) slots.push_back(pattern(n));
  return slots;
}

const std::vector<Pattern>& endless_patterns() {
  static const std::vector<Pattern> kSlots = {
      {{"collision_2", 568, -103}, {"collision_1", 150, -103}, {"point", 0, -103}},
      {{"collision_1big", 243, -150}, {"point", 0, -150}},
      {{"collision_2big", 475, -150}, {"point", 0, -150}},
      {{"collision_4", 360, -100}, {"point", 0, -100}},
      {{"collision_3", 360, -50}, {"point", 0, -50}},
      {{"obstacle_left_anim", 245, -150}, {"point", 0, -150}},
      {{"obstacle_right_anim", 475, -150}, {"point", 0, -150}},
      {{"d_right", 578, -125}, {"d_left", 140, -185}, {"point", 0, -185}},
  };
  return kSlots;
}

}  // namespace pel
