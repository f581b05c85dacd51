// The level-complete screens' texts: "Level#complete" alone (scritte) or with its tier word
// (scritte1 "MID", scritte2 "HIGH"), and the score display last_score: the run's score over the
// best score, which it keeps up to date in the saved highscore.
#pragma once

#include "runtime/runtime.h"

namespace pel {

void register_result_kinds(Runtime& rt);

}  // namespace pel
