#include "art/pictures/groups.h"

namespace pel::art {

void add_obstacle_pictures(PictureBank& /*bank*/) {}

}  // namespace pel::art
