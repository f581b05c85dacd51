/*
 * Replaces the players for a limited time with squares that take gates and set off markers but
 * have no handler for obstacles. Each square runs two timers in turn, a steady stretch and then an
 * animated ending, and changes back to its player kind when the second fires. The left square also
 * makes the sound, the yellow bolt and the counter, so these appear once per pair.
 */
#include "power/power_form.h"

#include <cmath>

#include "effects/channels.h"
#include "players/player_touches.h"
#include "players/wall_zone.h"

namespace pel {

namespace {
// Looks the name up with find first, so a missing picture can be replaced by the player's own.
PictureId picture_or(Runtime& rt, const char* name, const char* fallback) {
  PictureId p = rt.pictures().find(name);
  return p != kNoPicture ? p : rt.picture(fallback);
}
}  // namespace

// --- Shared -------------------------------------------------------------------------------

void PowerSquare::init_square() {
  moveSpeed = rt().room_name() == "game_play" ? 10 : 9;
  sprite_index = picture_or(rt(), is_left() ? "spr_power_left" : "spr_power_right",
                            is_left() ? "spr_player_left" : "spr_player_right");
  image_index = 0;
  // The picture stands still until the ending stage sets a speed, which makes the animation the
  // sign that the form is running out.
  image_speed = 0;
  image_alpha = 1;
}

void PowerSquare::on_collision(Instance& other, KindId /*with*/) {
  for (const char* g : kPlayerGates)
    if (other.is(g)) {
      // Destroying the gate before counting it keeps the other square from scoring it again, and
      // the return avoids testing a destroyed instance against the markers.
      rt().destroy(other);
      G().score += 1;
      return;
    }
  for (const char* m : kPlayerMarkers)
    if (other.is(m)) {
      marker_sparks(game(), is_left() ? Channel::kLtop : Channel::kRtop,
                    rt().picture(is_left() ? "spark_left" : "spark_right"), x, y);
      return;
    }
}

void PowerSquare::on_draw() {
  draw_self();
  if (PictureId top = rt().pictures().find("powertop"); top != kNoPicture)
    rt().canvas().picture(top, 0, x, y);
}

// --- Left square --------------------------------------------------------------------------

void PowerLeft::on_create() {
  init_square();
  rt().sounds().play("powerup", 10, false);
  // Timer 3 ends the steady stretch and starts timer 4, which ends the form.
  set_timer(3, steady_frames());
  if (rt().kinds().find("lighting_yellow") != kNoKind) rt().create("lighting_yellow", x, y);
  rt().create("conteggio", x, y);
}

void PowerLeft::on_step() {
  const bool l = held_left(), r = held_right();
  Runtime& w = rt();
  // Places are corrected in stages: x = 80 becomes 88 before any move, while the cap at 554
  // follows the rightward move and so corrects it in the same step. A leftward move comes last and
  // meets the lower limit on the next step.
  if (x < 87) x = 88;
  if (r && !l && w.free_at(*this, 1, 0, "player_right")) x += move();
  if (x > 553) x = 554;
  // With no key held the square jumps to its rest place in one step, except from exactly 476,
  // where it stays.
  if (!r && !l && x != 476 && w.free_at(*this, 1, 0, "coll2")) x = 322;
  if (l && !r && w.free_at(*this, -10, 0, "coll")) x -= move();
  // Both keys together send this square left and the right one right, so the pair parts.
  if (r && l && w.free_at(*this, -10, 0, "coll")) x -= move();

  // The power form's own spark, and none of the left player's buzz.
  wall_zone(*this, sent, true, picture_or(w, "spark_power", "spark_left"), false);
  shed_pieces(*this, "playerparticleyellow");
}

void PowerLeft::on_timer(int index) {
  if (index == 3) {
    image_speed = 0.5;
    set_timer(4, ending_frames());
  } else if (index == 4) {
    Runtime& w = rt();
    // The runtime reference is taken before the change because this object is no longer the live
    // one afterwards; the bolts are then removed through it.
    w.change_kind(*this, "player_left");
    if (w.kinds().find("lighting_yellow") != kNoKind)
      w.each("lighting_yellow", [&](Instance& b) { w.destroy(b); });
  }
}

// --- Right square -------------------------------------------------------------------------

void PowerRight::on_create() {
  init_square();
  set_timer(1, steady_frames());
}

void PowerRight::on_step() {
  const bool l = held_left(), r = held_right();
  Runtime& w = rt();
  // Mirrors the left square's order: x = 640 becomes 631 before moving, and the lower limit
  // corrects a leftward move at once. The both-keys move comes after it and meets the upper limit
  // on the next step.
  if (x > 631) x = 631;
  if (r && !l && w.free_at(*this, 5, 0, "coll")) x += move();
  if (!r && !l && x != 605 && w.free_at(*this, -10, 0, "coll2")) x = 399;
  if (l && !r && w.free_at(*this, -6, 0, "power_pleft") && w.free_at(*this, -6, 0, "player_left"))
    x -= move();
  if (x < 165) x = 166;
  if (r && l && w.free_at(*this, 5, 0, "coll")) x += move();

  wall_zone(*this, sent, false, picture_or(w, "spark_power", "spark_right"), false);
  shed_pieces(*this, "playerparticleyellow");
}

void PowerRight::on_timer(int index) {
  if (index == 1) {
    image_speed = 0.5;
    set_timer(2, ending_frames());
  } else if (index == 2) {
    // The left square clears the shared bolt, so this side has only itself to change.
    rt().change_kind(*this, "player_right");
  }
}

// --- Pieces and counter -------------------------------------------------------------------

const char* PlayerParticleYellow::picture_name() const {
  return rt().pictures().find("spr_playerparticleyellow") != kNoPicture ? "spr_playerparticleyellow"
                                                                        : "spr_playerparticle";
}

void Conteggio::on_create() {
  sprite_index = rt().pictures().find("conteggio");
  // The ring's images last the long form at 1.1 a frame; a shorter form runs through them
  // faster, so the ring empties as the squares turn back.
  const int form = power_steady_frames(G().HD) + power_ending_frames(G().HD);
  // With HD at 1 the ratio is 1 and the speed 1.1; a form half as long would give 2.2. Starting
  // with 1.1 keeps the whole sum in floating point, so the division by an integer loses nothing.
  image_speed = 1.1 * (power_steady_frames(1) + power_ending_frames(1)) / form;
  // Without its picture there is nothing to count down: go at once.
  if (sprite_index == kNoPicture) rt().destroy(*this);
}

void Conteggio::follow() {
  // Once the left power square is gone, the counter keeps its last place.
  if (Instance* left = rt().first("power_pleft")) {
    x = left->x;
    y = left->y;
  }
}

void register_power_kinds(Runtime& rt) {
  Kinds& k = rt.kinds();
  // Only the kinds the game has registered are declared; gates and markers come with the
  // obstacles.
  std::vector<std::string> touches;
  // Kill kinds and the pickup are left out, which is why obstacles do not end a powered run. Gates
  // and markers must already be registered when this runs.
  for (const char* name : kPlayerGates)
    if (k.find(name) != kNoKind) touches.push_back(name);
  for (const char* name : kPlayerMarkers)
    if (k.find(name) != kNoKind) touches.push_back(name);
  k.add<PowerLeft>("power_pleft", {}, touches);
  k.add<PowerRight>("power_pright", {}, touches);
  k.add<PlayerParticleYellow>("playerparticleyellow");
  k.add<Conteggio>("conteggio");
}

}  // namespace pel
