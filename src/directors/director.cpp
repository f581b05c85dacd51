#include "directors/director.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/channels.h"
#include "game/saved_data.h"

namespace pel {

namespace {

constexpr int kHeadsUpDepth = -1000;  // over everything that falls
constexpr int kFinishDelay = 120;
constexpr double kPromptX = 360, kPromptY = 300;

void destroy_every(Runtime& rt, const char* kind) {
  rt.each(kind, [&](Instance& in) { rt.destroy(in); });
}

// The four wall channels go with the room; the blast pair outlives it (its sparks are still
// flying when the room changes) and is released when the next director makes new channels.
void release_wall_channels(Game& game) {
  ParticleWorld& pw = game.rt.particles();
  Globals& g = game.g;
  double* systems[] = {&g.sNameRtop, &g.sNameRbottom, &g.sNameLtop, &g.sNameLbottom};
  double* types[] = {&g.pRtop, &g.pRbottom, &g.pLtop, &g.pLbottom};
  for (double* s : systems) pw.clear_system(ParticleSystemId(*s));
  for (double* t : types) {
    pw.destroy_type(ParticleTypeId(*t));
    *t = -1;
  }
  for (double* s : systems) {
    pw.destroy_system(ParticleSystemId(*s));
    *s = -1;
  }
}

std::string whole(double v) {
  return std::to_string(std::llround(v));
}

}  // namespace

void Director::on_create() {
  depth = kHeadsUpDepth;
  if (p_.speed_lines) set_timer(4, 3);
  if (p_.theme) G().colore = *p_.theme;
  a = 0;
  var_highScoreData = 0;
  load_highscore(rt(), var_highScoreData);
  if (p_.power_first > 0) set_timer(1, p_.power_first);
  G().vspeed = rt().room_name() == "game_play" ? p_.vspeed_in_game_play : p_.vspeed;
  start();
  create_particle_channels(game());
  destroy_every(rt(), p_.rival);
  // The game always starts in the start room, which holds no director, so the sign-in asked
  // for at game start is made by the first director of the run; once signed in, none asks.
  if (game().device->network_connected() && !game().services->signed_in())
    game().services->sign_in();
}

void Director::start() {
  auto show_prompt = [&] {
    if (!rt().exists(p_.prompt)) rt().create(p_.prompt, kPromptX, kPromptY);
  };
  auto at_once = [&] {
    if (!p_.starts_timers_of) {
      start_timers(*this);
    } else {
      rt().each(p_.starts_timers_of, [&](Instance& d) { start_timers(d); });
    }
  };
  switch (p_.start) {
    case StartRule::kAtOnce:
      at_once();
      break;
    case StartRule::kPromptOnFirstRun:
      if (var_highScoreData < 1)
        show_prompt();
      else
        at_once();
      break;
    case StartRule::kPromptAlways:
      show_prompt();
      break;
    case StartRule::kAtOnceOnFreshRun:
      if (G().score < 1) at_once();
      break;
  }
}

void Director::start_timers(Instance& director) const {
  director.set_timer(0, p_.first_spawn);
  if (p_.first_power > 0) director.set_timer(1, p_.first_power);
}

void Director::on_timer(int index) {
  switch (index) {
    case 0:
      spawn();
      break;
    case 1:
      power_check();
      break;
    case 2:
      stage_up();
      break;
    case 3:
      rt().create("stageuparrivo", 0, 0);
      break;
    case 4:
      speed_lines();
      break;
  }
}

void Director::spawn() {
  const int score = G().score;
  set_timer(2, 0);
  set_timer(0, p_.interval.at(score));
  const SlotDraw::Range r = score > p_.draw.threshold ? p_.draw.upper : p_.draw.lower;
  a = rt().random().irange(r.first, r.last);
  if (a >= 1 && a <= int(p_.slots.size()))
    for (const Piece& piece : p_.slots[size_t(a - 1)]) rt().create(piece.kind, piece.x, piece.y);

  // The tests see the score this spawn found; they never overlap.
  const auto& points = p_.stage_up.points;
  if (std::find(points.begin(), points.end(), score) != points.end()) {
    set_timer(0, 0);
    set_timer(1, p_.stage_up.power_restart);
    set_timer(2, p_.stage_up.pause);
  }
  if (p_.speed_change && p_.speed_change->when.holds(score)) G().vspeed = p_.speed_change->vspeed;
  if (p_.finish.holds(score)) {
    set_timer(0, 0);
    set_timer(3, kFinishDelay);
  }
}

void Director::power_check() {
  set_timer(1, p_.power.period);
  if (p_.power.spots.empty()) return;
  // At 10 points or fewer the slot of the last pattern decides.
  if (G().score > 10) a = rt().random().irange(1, 3);
  if (a >= 1 && a <= int(p_.power.spots.size())) {
    const Vec2& at = p_.power.spots[size_t(a - 1)];
    rt().create("power", at.x, at.y);
  }
}

void Director::stage_up() {
  // Timer 0 fires first in the frame both expire and cancels this one: one marker per pause.
  set_timer(2, p_.stage_up.pause);
  rt().create(p_.stage_up.marker, 0, 0);
  set_timer(0, p_.stage_up.pause);
}

void Director::speed_lines() {
  rt().create("liner", 0, 0);
  if (rt().random().chance(2)) rt().create("liner", 0, 0);
  set_timer(4, rt().random().irange(2, 5));
}

void Director::on_room_end() {
  if (p_.releases_wall_channels) release_wall_channels(game());
  rt().destroy(*this);
}

void Director::on_draw() {
  Canvas& c = rt().canvas();
  c.set_color(kWhite);
  c.set_alpha(1);
  c.set_valign(VAlign::kTop);
  if (p_.shows_level) {
    c.set_blend(BlendMode::kNormal);
    c.set_font(FontId::kTitleSmall);
    c.set_halign(HAlign::kLeft);
    c.text(60, 10, "Liv." + whole(G().livellos));
  }
  draw_score(std::to_string(G().score));
  load_highscore(rt(), var_highScoreData);
  save_highscore(rt(), G().score, var_highScoreData);
}

void Director::draw_score(const std::string& score) {
  constexpr double kX = 360, kY = 100;
  Canvas& c = rt().canvas();
  float w = 0, h = 0;
  c.backend().text_size(FontId::kTitle, score, &w, &h);
  // A soft halo under the digits: light added over the night, black adds nothing.
  const double cy = kY + h * 0.5, r = std::max<double>(w, h) * 0.9;
  c.set_blend(BlendMode::kAdditive);
  c.disc(kX, cy, r * 1.6, Color{18, 30, 60}, kBlack);
  c.disc(kX, cy, r, Color{40, 70, 120}, kBlack);
  c.set_blend(BlendMode::kNormal);
  c.set_font(FontId::kTitle);
  c.set_halign(HAlign::kCenter);
  c.text(kX, kY, score);
}

}  // namespace pel
