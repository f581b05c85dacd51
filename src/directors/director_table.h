// The director table: one row per director kind, in the order find_director prefers them.
#pragma once

#include <vector>

#include "directors/director_params.h"

namespace pel {

// controlHD, then the level directors as they join the table, then control and
// controlHDmaster.
const std::vector<DirectorParams>& director_table();

}  // namespace pel
