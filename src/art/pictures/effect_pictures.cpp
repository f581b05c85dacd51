#include "art/pictures/groups.h"

namespace pel::art {

void add_effect_pictures(PictureBank& /*bank*/) {}

}  // namespace pel::art
