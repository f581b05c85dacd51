#include "screens/screen_kinds.h"

#include "screens/fade.h"
#include "screens/prompts.h"
#include "screens/results.h"
#include "screens/transition.h"

namespace pel {

void register_screen_kinds(Runtime& rt) {
  register_prompt_kinds(rt);
  register_result_kinds(rt);
  register_fade_kinds(rt);
  register_transition_kinds(rt);
}

std::vector<Placement> screen_placements(std::string_view room) {
  // The texts draw at their own fixed places; the instances only need to exist.
  if (room == "levelcompletemid") return {{"scritte1", 0, 0}};
  if (room == "levelcompleteehigh") return {{"scritte2", 0, 0}};
  if (room.starts_with("levelcomplete")) return {{"scritte", 0, 0}, {"last_score", 0, 0}};
  if (room == "room0" || room == "room1") return {{"oController", 0, 0}};
  return {};
}

}  // namespace pel
