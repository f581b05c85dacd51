// Obstacle patterns: fixed groups of instances a director creates together above the top edge.
#pragma once

#include <vector>

namespace pel {

// One instance of a pattern: its kind and where it is created.
struct Piece {
  const char* kind;
  double x;
  double y;
};

// Created in the order listed.
using Pattern = std::vector<Piece>;

// Pattern Pn of the shared catalogue (P1 to P25); an empty pattern for any other n.
const Pattern& pattern(int n);

// A slot table from pattern numbers: slot 1 holds the first number's pattern, and so on.
std::vector<Pattern> patterns(const std::vector<int>& numbers);

// The endless room's slots 1 to 8: P1 to P8 with the gate `point`, and the big blocks of P2
// and P3 placed level with their gates.
const std::vector<Pattern>& endless_patterns();

}  // namespace pel
