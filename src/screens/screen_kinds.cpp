/*
 * Puts the object kinds of the screens into the runtime's kind table with one call, so that they
 * can be created by name. Most groups add their own kinds through a register function.
 */
#include "screens/screen_kinds.h"

#include "effects/fade.h"
#include "screens/fx_question.h"
#include "screens/home_progress.h"
#include "screens/home_title.h"
#include "screens/menu_caption.h"
#include "screens/menu_focus.h"
#include "screens/pause.h"
#include "screens/prompts.h"
#include "screens/results.h"
#include "screens/room_buttons.h"
#include "screens/service_buttons.h"
#include "screens/settings_screen.h"
#include "screens/sound_buttons.h"
#include "screens/tier_buttons.h"
#include "screens/transition.h"

namespace pel {

void register_screen_kinds(Runtime& rt) {
  register_prompt_kinds(rt);
  register_result_kinds(rt);
  register_fade_kinds(rt);
  register_transition_kinds(rt);
  register_fx_question(rt);
  rt.kinds().add<HoeTitle>("hoetitle");
  register_room_buttons(rt);
  register_tier_buttons(rt);
  register_sound_buttons(rt);
  register_service_buttons(rt);
  register_pause_kinds(rt);
  register_menu_caption(rt);
  register_home_progress(rt);
  // The gear button creates this screen by exactly this string, so the two have to change
  // together.
  rt.kinds().add<SettingsScreen>("settings_screen");
  register_menu_focus(rt);
}

}  // namespace pel
