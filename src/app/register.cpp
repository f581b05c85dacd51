/*
 * Fills a runtime with the game's object kinds, area by area, and then with the rooms that place
 * those kinds by name.
 */
#include "app/rooms.h"
#include "directors/director_kinds.h"
#include "effects/background.h"
#include "effects/fx_pack.h"
#include "effects/fx_rooms.h"
#include "effects/lens.h"
#include "effects/lightning.h"
#include "effects/under_particle.h"
#include "game/game.h"
#include "obstacles/obstacle_kinds.h"
#include "players/end_objects.h"
#include "players/pair_kinds.h"
#include "players/player.h"
#include "power/power_form.h"
#include "screens/display_fitting.h"
#include "screens/screen_kinds.h"
#include "services/service_kinds.h"

namespace pel {

// Must run before Session checks the watched kind names, looks up the start room and builds the
// bot, as all three read what is registered here.
void register_game(Runtime& rt) {
  register_fitting_kinds(rt);
  register_lightning_kinds(rt);
  register_background_kinds(rt);
  register_pair_kinds(rt);
  register_under_particle_kinds(rt);
  register_obstacle_kinds(rt);
  register_director_kinds(rt);
  register_screen_kinds(rt);
  register_end_kinds(rt);
  register_service_kinds(rt);
  register_fx_kinds(rt);
  register_lens_kinds(rt);
  register_fx_room_kinds(rt);
  // The squares declare touches only with kinds that exist, so they come last.
  register_power_kinds(rt);
  register_player_kinds(rt);
  // Layouts name kinds as strings: a level 4 room gets "controlHD4" and the tilt "rotazione1", so
  // renaming a kind means changing its placements too.
  register_rooms(rt);
}

}  // namespace pel
