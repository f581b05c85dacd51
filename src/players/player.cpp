/*
 * Sets up, steps and draws the two playing squares and their still home-screen pair, and registers
 * all four kinds. Creation goes through init_pair_member, which picks the pictures and fills the
 * trail that later steps and draws use. A playing square's step moves first, so that the trail
 * records the new position, then runs its wall zone and sheds pieces. The home pair's step just
 * updates the trail and sheds pieces.
 */
#include "players/player.h"

#include <cmath>

#include "effects/channels.h"
#include "effects/fx_rooms.h"
#include "effects/under_particle.h"
#include "players/player_touches.h"
#include "players/trail_ribbon.h"
#include "players/wall_zone.h"

namespace pel {

// --- Shared -------------------------------------------------------------------------------

void PlayerBase::init_pair_member(const char* picture, const char* trail, const char* overlay,
                                  const char* under_kind) {
  sprite_index = rt().picture(picture);
  trail_texture_ = rt().picture(trail);
  overlay_ = rt().picture(overlay);
  under_kind_ = under_kind;
  // move() multiplies this by 9, so a square's move is 135 in game_play and 81 in other rooms.
  moveSpeed = rt().room_name() == "game_play" ? 15 : 9;
  sent = 0;
  image_alpha = 0.7;
  image_speed = 0;
  // Equal positions give the trail no length, so no ribbon shows until the square has moved.
  q_trail.assign(kTrailStart, Vec2{x, y});
}

void PlayerBase::update_trail() {
  q_trail.push_back({x, y});
  // The queue grows from 5 to 20 positions and stays there: at 21, 21 / 4 - 5 = 0.25, which rounds
  // up to one dropped from the old end.
  double extra = double(q_trail.size()) / 4 - 5;
  if (extra > 0) {
    auto drop = size_t(std::ceil(extra));
    for (size_t i = 0; i < drop && !q_trail.empty(); ++i) q_trail.pop_front();
  }
}

void PlayerBase::shed_under_particles() {
  shed_pieces(*this, under_kind_);
}

void PlayerBase::draw_pair_member() {
  Canvas& c = rt().canvas();
  c.set_blend(BlendMode::kAdditive);
  c.disc(x, y, 16, kWhite, kBlack);
  c.disc(x, y, 8, kWhite, kBlack);
  draw_self();
  c.strip_begin(trail_texture_);
  for (const RibbonPoint& p : trail_ribbon(q_trail)) {
    c.strip_vertex(p.x, p.y, 0, 0, kWhite, p.alpha);
    c.strip_vertex(p.x, p.y + kTrailHeight, 0, 1, kWhite, p.alpha);
  }
  c.strip_end();
  // The overlay goes on last and in normal blending, so it is not added to the glow like the
  // layers before it.
  c.set_blend(BlendMode::kNormal);
  c.picture(overlay_, 0, x, y);
}

// --- Right player -------------------------------------------------------------------------

void PlayerRight::on_create() {
  init_pair_member("spr_player_right", "trail_right", "playerRtop1", "playerparticlered");
}

void PlayerRight::move_step() {
  Runtime& w = rt();
  // The left power square only exists once the power form is built into the game.
  const KindId power_left = w.kinds().find("power_pleft");
  step_right_square(
      x, held(), move(), [&] { return w.free_at(*this, 1, 0, "coll"); },
      [&] {
        // The kind is checked first, so free_at is not asked about a power square that was never
        // registered.
        return (power_left == kNoKind || w.free_at(*this, -1, 0, power_left)) &&
               w.free_at(*this, -6, 0, "player_left");
      });
}

void PlayerRight::edge_zone() {
  wall_zone(*this, sent, false, rt().picture("spark_right"), false);
}

void PlayerRight::on_step() {
  move_step();
  update_trail();
  edge_zone();
  shed_under_particles();
}

// --- Left player --------------------------------------------------------------------------

void PlayerLeft::on_create() {
  init_pair_member("spr_player_left", "trail_left", "playerLtop1", "playerparticle");
  // The right square makes no bolt, so the pair shares this one; on_destroy removes it.
  rt().create("lightning", x, y);
}

void PlayerLeft::on_destroy() {
  // The bolt and the stage markers go with the left square.
  for (const char* k : {"stageup", "lightning"})
    if (rt().kinds().find(k) != kNoKind) rt().each(k, [&](Instance& in) { rt().destroy(in); });
}

void PlayerLeft::move_step() {
  Runtime& w = rt();
  step_left_square(
      x, held(), move(), [&] { return w.free_at(*this, -1, 0, "coll"); },
      [&] { return w.free_at(*this, 1, 0, "player_right"); });
}

void PlayerLeft::edge_zone() {
  wall_zone(*this, sent, true, rt().picture("spark_left"), true);
}

void PlayerLeft::on_step() {
  move_step();
  update_trail();
  edge_zone();
  shed_under_particles();
}

// --- Home-screen pair ---------------------------------------------------------------------

void HomePlayerLeft::on_create() {
  init_pair_member("spr_player_left", "trail_left", "playerLtop", "playerparticle");
}

void HomePlayerLeft::on_step() {
  update_trail();
  shed_under_particles();
}

void HomePlayerLeft::on_key_pressed(Key key) {
  if (key == Key::kR && developer_keys(game())) rt().room_restart();
}

void HomePlayerRight::on_create() {
  init_pair_member("spr_player_right", "trail_right", "playerRtop", "playerparticlered");
}

void HomePlayerRight::on_step() {
  update_trail();
  shed_under_particles();
}

// --- Registration -------------------------------------------------------------------------

void register_player_kinds(Runtime& rt) {
  Kinds& k = rt.kinds();
  // Both squares answer the same kinds; only those the game has registered are declared.
  std::vector<std::string> touches;
  // Gates, obstacles and pickups must be registered before this runs, since a name not found here
  // is left out of both squares' touches.
  for (const char* name : kPlayerTouches)
    if (k.find(name) != kNoKind) touches.push_back(name);
  k.add<PlayerLeft>("player_left", {}, touches);
  k.add<PlayerRight>("player_right", {}, touches);
  k.add<HomePlayerLeft>("h_player_left");
  k.add<HomePlayerRight>("h_player_right");
}

}  // namespace pel
