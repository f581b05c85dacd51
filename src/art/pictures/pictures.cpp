#include "art/pictures/pictures.h"

#include <functional>
#include <future>
#include <utility>
#include <vector>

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

void add_side_by_side(PictureBank& bank,
                      std::initializer_list<std::function<void(PictureBank&)>> jobs,
                      bool keep_pixels) {
  std::vector<std::future<PictureBank>> made;
  for (const auto& job : jobs)
    made.push_back(std::async(std::launch::async, [&job, keep_pixels] {
      PictureBank part;
      job(part);
      if (!keep_pixels) part.release_pixels();
      return part;
    }));
  for (auto& part : made) bank.append(part.get());
}

void make_pictures(PictureBank& bank, bool keep_pixels) {
  // No group looks at another's pictures, so each is made on a thread of its own.
  add_side_by_side(
      bank,
      {add_backdrop_pictures, add_player_pictures, add_particle_pictures, add_obstacle_pictures,
       add_catalogue_pictures, add_energy_pictures, add_coin_pictures, add_decoration_pictures,
       add_effect_pictures, add_fx_pictures, add_menu_pictures},
      keep_pixels);
}

}  // namespace pel::art
