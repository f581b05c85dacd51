// The first-run prompts that teach the two halves before anything falls (pressleft, then
// pressright, then pressboth, which starts the room's director) and the level-7 hint about
// coins (sologialli, which starts controlHD7). Each waits for its input and hands over 30
// frames after the input was last held; the hint also goes by itself after 180 frames.
#pragma once

#include "runtime/runtime.h"

namespace pel {

void register_prompt_kinds(Runtime& rt);

}  // namespace pel
