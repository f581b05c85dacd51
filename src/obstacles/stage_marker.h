// Stage markers: visible bands across the room. A marker flashes the screen once as it passes
// the pair's height and answers the left square (or its power form) on every frame of contact:
// the middle markers animate and sound, the finish marker hands over to the level end.
#pragma once

#include "game/game.h"

namespace pel {

// The squares a marker answers.
inline constexpr const char* kMarkerTouchers[] = {"player_left", "power_pleft"};

enum class MarkerContact {
  kStageSound,  // one of the two stage sounds
  kLevelUp,     // `levelup`
  kFinish,      // `winner`, then the level end at the marker
};

struct MarkerRule {
  const char* picture;
  double contact_speed;  // animation speed during a frame of contact
  MarkerContact contact;
};

class StageMarker : public GameInstance {
 public:
  explicit StageMarker(MarkerRule rule) : rule_(rule) {}

  int sent = 0;  // 1 once it has flashed

  void on_create() override;
  void on_step() override;
  void on_collision(Instance& other, KindId with) override;
  void on_outside_room() override { rt().destroy(*this); }

 private:
  MarkerRule rule_;
};

}  // namespace pel
