// The pack's bolt objects, the metal marker, the flash and the pointer's ring bolt.
#pragma once

#include <vector>

#include "game/game.h"
#include "runtime/path.h"

namespace pel {

// The bolts `fx` places at its own position in a room (none in most rooms).
const std::vector<const char*>& fx_bolts_for_room(const std::string& room);

// The shared handlers of the path bolts: a bolt path renewed as a random walk every 10 to 40
// frames, a fork path, and a sweep that climbs from -1 to 1 and drops back.
class PLightning : public GameInstance {
 public:
  Path path[2];
  double update_speed = 30;
  double weighting = 0;

  void on_create() override;
  void on_timer(int index) override;
  void on_step() override;

 protected:
  // The controller whose curl turns the walks.
  virtual const char* curl_from() const { return "fx"; }
};

void register_bolt_object_kinds(Runtime& rt);

}  // namespace pel
