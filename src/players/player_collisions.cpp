#include <algorithm>
#include <iterator>

#include "effects/channels.h"
#include "effects/fx_rooms.h"
#include "players/freeze.h"
#include "players/player.h"
#include "players/player_touches.h"

namespace pel {

namespace {
bool named_in(const Instance& other, const char* const* begin, const char* const* end) {
  return std::any_of(begin, end, [&](const char* k) { return other.is(k); });
}
}  // namespace

void PlayingPlayer::on_collision(Instance& other, KindId /*with*/) {
  if (named_in(other, std::begin(kPlayerGates), std::end(kPlayerGates))) {
    // The first square to reach a gate takes it, so a gate is worth one point.
    rt().destroy(other);
    G().score += 1;
  } else if (named_in(other, std::begin(kPlayerMarkers), std::end(kPlayerMarkers))) {
    marker_sparks(game(), is_left() ? Channel::kLtop : Channel::kRtop,
                  rt().picture(is_left() ? "spark_left" : "spark_right"), x, y);
  } else if (other.is("power")) {
    take_power();
  } else if (named_in(other, std::begin(kKillKinds), std::end(kKillKinds))) {
    kill();
  }
}

void PlayingPlayer::kill() {
  Runtime& w = rt();
  freeze_room(w);
  stop_room_director(w);
  Instance* partner = w.first(is_left() ? "player_right" : "player_left");
  w.create("player_b_last0", x, y);
  if (partner) w.create("player_b_last0", partner->x, partner->y);
  w.sounds().play("chunk_player", 1, false, w.pan_at(x));
  // Both go in the first kill, so a second obstacle touched this frame runs nothing.
  if (partner) w.destroy(*partner);
  w.destroy(*this);
}

void PlayingPlayer::take_power() {
  Runtime& w = rt();
  const bool left = is_left();
  // After the change this object is no longer the live one: work through the runtime only.
  w.change_kind(*this, left ? "power_pleft" : "power_pright");
  w.each("power", [&](Instance& p) { w.destroy(p); });
  if (Instance* partner = w.first(left ? "player_right" : "player_left"))
    w.change_kind(*partner, left ? "power_pright" : "power_pleft");
  w.each("lightning", [&](Instance& l) { w.destroy(l); });
}

void PlayerLeft::on_key_pressed(Key key) {
  if (!developer_keys(game())) return;
  if (key == Key::kR)
    rt().room_restart();
  else if (key == Key::kQ)
    take_power();
  else if (key == Key::kN)
    rt().room_goto_next();
}

}  // namespace pel
