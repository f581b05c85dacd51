#include "players/end_objects.h"

#include "effects/channels.h"
#include "effects/fade.h"
#include "game/player_settings.h"
#include "game/saved_data.h"
#include "players/freeze.h"
#include "services/ad_kinds.h"

namespace pel {

// --- Common -------------------------------------------------------------------------------

void EndObject::common_opening() {
  game().services->post_score(G().score);
  rt().create("shake_playerdead", 0, 0);
  rt().create("dead_blending", -134, -85);
  // The tier rooms have no director, so nothing made the channels there.
  if (!particle_channels_exist(game())) {
    create_particle_channels(game());
    own_channels_ = true;
  }
  end_burst(game(), x, y);
}

void EndObject::on_room_end() {
  if (own_channels_) release_particle_channels(game());
}

void EndObject::remove_pair() {
  for (const char* k : {"player_left", "player_right", "power_pleft", "power_pright"})
    rt().each(k, [&](Instance& in) { rt().destroy(in); });
}

// --- Run death ----------------------------------------------------------------------------

void PlayerBLast0::on_create() {
  vai = rt().random().irange(0, 6);
  common_opening();
  const std::string& room = rt().room_name();
  if (room == "game_play" || room == "game_playHD") stop_room_director(rt());
  set_timer(0, room == "game_play" ? 50 : 100);
}

void PlayerBLast0::on_timer(int index) {
  if (index != 0) return;
  // Three chances in seven of an advertisement, when one is ready.
  if (vai >= 4) show_interstitial_if_loaded(game());
  G().score = 0;
  rt().sounds().stop_all();
  // The endless room is a run of its own: it starts again, and the campaign's room to
  // continue stays the level it was.
  if (rt().room_name() == "game_play")
    rt().room_restart();
  else
    rt().room_goto(int(G().roomname));
}

// --- Level end ----------------------------------------------------------------------------

void PlayerBLast::on_create() {
  rt().sounds().stop_all();
  remove_pair();
  common_opening();
  set_timer(0, 40);
}

void PlayerBLast::on_timer(int index) {
  if (index != 0) return;
  show_interstitial_if_loaded(game());
  rt().room_goto_next();
}

// --- Tier ends ----------------------------------------------------------------------------

void PlayerBLastTier::on_create() {
  remove_pair();
  common_opening();
  G().livello = tier();
  save_livello(rt(), G().livello);
  set_timer(0, 100);
}

void PlayerBLastTier::on_timer(int index) {
  if (index != 0) return;
  show_interstitial_if_loaded(game());
  if (const RoomDef* r = rt().room_by_name(next_room()))
    fadeToRoom(rt(), r->index, 30, Color{255, 0, 0});
}

// --- Shake and flash ----------------------------------------------------------------------

// The shake is about the corner the display fitting gave the room (0, 0 on a 9:16 screen), and
// ends there: ending at (0, 0) would leave a fitted view shifted for the rest of the room.
Vec2 ShakePlayerDead::rest_corner() const {
  const RoomDef& r = rt().room_def();
  return r.views_enabled ? Vec2{r.view.x, r.view.y} : Vec2{0, 0};
}

void ShakePlayerDead::on_step() {
  const Vec2 rest = rest_corner();
  // Reduced shake narrows the reach only: the same draws of the generator, so a run replays.
  const double k = shake_scale(game());
  rt().view().x = rest.x + k * rt().random().range(-45, 45);
  rt().view().y = rest.y + k * rt().random().range(-45, 45);
}

void ShakePlayerDead::on_timer(int index) {
  if (index != 0) return;
  const Vec2 rest = rest_corner();
  rt().view().x = rest.x;
  rt().view().y = rest.y;
  rt().destroy(*this);
}

void DeadBlending::on_create() {
  sprite_index = rt().pictures().find("dead_blending");
  image_speed = 0;
  image_alpha = 1;
  depth = -100;  // over the play objects
}

void DeadBlending::on_step() {
  image_alpha -= 0.01;
  if (image_alpha <= 0.01) rt().destroy(*this);
}

void DeadBlending::on_draw() {
  // Left additive on purpose: what draws after it in the frame stays additive too.
  rt().canvas().set_blend(BlendMode::kAdditive);
  // Reduced flashing dims the drawing only; the fade keeps its length.
  const double alpha = image_alpha * flash_scale(game());
  // The picture is the flash's right half, from the pair's column on: drawn from there, and
  // again mirrored, it makes the whole flash, whose top left is the flash's place.
  const Picture* half = rt().pictures().get(sprite_index);
  if (!half) return;
  const double seam = x + half->width();
  for (double side : {1.0, -1.0})
    rt().canvas().picture(sprite_index, 0, seam, y, side, 1, 0, image_blend, alpha);
}

void register_end_kinds(Runtime& rt) {
  Kinds& k = rt.kinds();
  k.add<PlayerBLast0>("player_b_last0");
  k.add<PlayerBLast>("player_b_last");
  k.add<PlayerBLast1>("player_b_last1");
  k.add<PlayerBLast2>("player_b_last2");
  k.add<ShakePlayerDead>("shake_playerdead");
  k.add<DeadBlending>("dead_blending");
}

}  // namespace pel
