#include "art/pictures/pictures.h"

#include <utility>

#include "art/pictures/groups.h"

namespace pel::art {

Picture single_frame(std::string name, Image frame, float xorigin, float yorigin) {
  Picture p;
  p.name = std::move(name);
  p.frames.push_back(std::move(frame));
  p.xorigin = xorigin;
  p.yorigin = yorigin;
  p.mask_full();
  return p;
}

void make_pictures(PictureBank& bank) {
  add_backdrop_pictures(bank);
  add_player_pictures(bank);
  add_particle_pictures(bank);
  add_obstacle_pictures(bank);
  add_catalogue_pictures(bank);
  add_energy_pictures(bank);
  add_coin_pictures(bank);
  add_decoration_pictures(bank);
  add_effect_pictures(bank);
  add_fx_pictures(bank);
  add_menu_pictures(bank);
}

}  // namespace pel::art
