// The power form: the gold squares the pair turns into for a while, which shatter obstacles,
// take gates and turn back into the players on their own timers.
#pragma once

#include "effects/under_particle.h"
#include "game/game.h"
#include "players/wall_zone.h"

namespace pel {

// How long the squares stay steady, then play their ending, with the play-mode flag `HD`.
inline int power_steady_frames(int hd) {
  return hd == 1 ? 200 : 100;
}
inline int power_ending_frames(int hd) {
  return hd == 1 ? 100 : 50;
}

class PowerSquare : public GameInstance, public WallState {
 public:
  double moveSpeed = 9;

  void carry_over(const Instance& from) override { carry_wall_state(from); }

  void on_collision(Instance& other, KindId with) override;
  void on_draw() override;

 protected:
  void init_square();
  double move() const { return 9 * moveSpeed; }
  bool held_left() const { return rt().input().held(Key::kLeft); }
  bool held_right() const { return rt().input().held(Key::kRight); }
  virtual bool is_left() const = 0;
  // HD play keeps the form twice as long.
  int steady_frames() const { return power_steady_frames(G().HD); }
  int ending_frames() const { return power_ending_frames(G().HD); }
};

class PowerLeft : public PowerSquare {
 public:
  void on_create() override;
  void on_step() override;
  void on_timer(int index) override;

 protected:
  bool is_left() const override { return true; }
};

class PowerRight : public PowerSquare {
 public:
  void on_create() override;
  void on_step() override;
  void on_timer(int index) override;

 protected:
  bool is_left() const override { return false; }
};

// The gold pieces under the power squares: they start half clear and fade, but do not shrink.
class PlayerParticleYellow : public UnderParticle {
 protected:
  const char* picture_name() const override;
  double start_alpha() const override { return 0.5; }
  bool shrinks() const override { return false; }
};

// The countdown that rides on the left power square.
class Conteggio : public GameInstance {
 public:
  void on_create() override;
  void on_begin_step() override { follow(); }
  void on_step() override { follow(); }
  void on_animation_end() override { rt().destroy(*this); }

 private:
  void follow();
};

void register_power_kinds(Runtime& rt);

}  // namespace pel
