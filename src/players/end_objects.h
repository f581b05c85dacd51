// The objects that close a run: the run death, the level end and the two tier ends, with the
// shake and the flash they make.
#pragma once

#include "game/game.h"

namespace pel {

class EndObject : public GameInstance {
 public:
  void on_draw() override {}
  void on_room_end() override;

 protected:
  // Posts the score, shakes, flashes and bursts at the object's place.
  void common_opening();
  void remove_pair();

 private:
  bool own_channels_ = false;  // made its own channels in a room without a director
};

// Two per death, one at each square.
class PlayerBLast0 : public EndObject {
 public:
  int vai = 0;
  void on_create() override;
  void on_timer(int index) override;
};

// The level end, made by the finish marker.
class PlayerBLast : public EndObject {
 public:
  void on_create() override;
  void on_timer(int index) override;
};

// The tier ends, laid out in their own rooms: they unlock a tier and fade to its screen.
class PlayerBLastTier : public EndObject {
 public:
  void on_create() override;
  void on_timer(int index) override;

 protected:
  virtual int tier() const = 0;
  virtual const char* next_room() const = 0;
};
class PlayerBLast1 : public PlayerBLastTier {
  int tier() const override { return 2; }
  const char* next_room() const override { return "levelcompletemid"; }
};
class PlayerBLast2 : public PlayerBLastTier {
  int tier() const override { return 3; }
  const char* next_room() const override { return "levelcompleteehigh"; }
};

class ShakePlayerDead : public GameInstance {
 public:
  void on_create() override { set_timer(0, 60); }
  void on_step() override;
  void on_timer(int index) override;
  void on_room_end() override { rt().destroy(*this); }
  void on_draw() override {}

 private:
  Vec2 rest_corner() const;
};

class DeadBlending : public GameInstance {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override;
};

void register_end_kinds(Runtime& rt);

}  // namespace pel
