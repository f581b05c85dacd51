// The linked pair: what both squares share (trail, glow, under-particles, draw) and the two
// kinds that move with the keys, plus the still home-screen pair.
#pragma once

#include <deque>

#include "game/game.h"
#include "players/pair_steps.h"
#include "players/wall_zone.h"

namespace pel {

inline constexpr int kTrailStart = 5;  // v_length
inline constexpr double kTrailHeight = 78;

class PlayerBase : public GameInstance, public WallState {
 public:
  double moveSpeed = 9;
  std::deque<Vec2> q_trail;
  Color v_color{255, 255, 255};

  const std::deque<Vec2>& trail() const { return q_trail; }

 protected:
  // Sets the looks and the trail; `under_kind` is the kind of the falling pieces.
  void init_pair_member(const char* picture, const char* trail, const char* overlay,
                        const char* under_kind);
  void update_trail();
  void shed_under_particles();
  void draw_pair_member();
  double move() const { return 9 * moveSpeed; }
  HeldKeys held() const { return {rt().input().held(Key::kLeft), rt().input().held(Key::kRight)}; }

 private:
  PictureId trail_texture_ = kNoPicture;
  PictureId overlay_ = kNoPicture;
  const char* under_kind_ = "";
};

// What both playing squares do when they touch something: gates, markers, obstacles, pickups.
class PlayingPlayer : public PlayerBase {
 public:
  void on_collision(Instance& other, KindId with) override;
  // Turns the pair into the power form, starting with this square.
  void take_power();

 protected:
  virtual bool is_left() const = 0;

 private:
  void kill();
};

class PlayerRight : public PlayingPlayer {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override { draw_pair_member(); }

 protected:
  bool is_left() const override { return false; }

 private:
  void move_step();
  void edge_zone();
};

class PlayerLeft : public PlayingPlayer {
 public:
  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_draw() override { draw_pair_member(); }
  // Developer keys: R restarts the room, Q gives the power form, N goes to the next room.
  void on_key_pressed(Key key) override;

 protected:
  bool is_left() const override { return true; }

 private:
  void move_step();
  void edge_zone();
};

// The still pair behind the home screen.
class HomePlayerLeft : public PlayerBase {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override { draw_pair_member(); }
  void on_key_pressed(Key key) override;
};

class HomePlayerRight : public PlayerBase {
 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override { draw_pair_member(); }
};

void register_player_kinds(Runtime& rt);

}  // namespace pel
