#include "obstacles/shard.h"

#include <cmath>
#include <utility>
#include <vector>

#include "effects/channels.h"

namespace pel {

namespace {

// The right side's blast pieces and sparks, as at a death.
void burst(Game& game, double x, double y) {
  side_burst(game, false, x, y);
}

// The shards of one cut: every new one re-aims all of its kind again, so within a cut only each
// shard's last aim reaches its motion. The aims are still drawn one by one in instance order
// (the random sequence is the game's), but turned into speeds once, when the cut is made.
struct Cut {
  KindId kind = kNoKind;
  std::vector<Shard*> shards;  // the live ones of the kind, in instance order
};
thread_local Cut* cut_in_progress = nullptr;

}  // namespace

void Shard::on_end_step() {
  const RoomDef& r = rt().room_def();
  if (x + size < 0 || x > r.width || y + size < 0 || y > r.height) rt().destroy(*this);
}

void Shard::on_create() {
  Random& random = rt().random();
  if (Cut* cut = cut_in_progress; cut && cut->kind == kind()) {
    cut->shards.push_back(this);
    for (Shard* s : cut->shards) {
      s->aim_direction_ = random.range(0, 360);
      s->aim_speed_ = random.range(16, 25);
      s->aimed_ = true;
      s->set_timer(0, 60);
    }
  } else {
    rt().each(kind(), [&](Instance& s) {
      double direction = random.range(0, 360);
      double speed = random.range(16, 25);
      s.set_motion(speed, direction);
      s.set_timer(0, 60);
    });
  }
  burst(game(), x, y);
}

void Shard::on_timer(int index) {
  if (index == 0) rt().destroy(*this);
}

void Shard::on_draw() {
  if (spr == kNoPicture) return;
  rt().canvas().picture_part(spr, int(std::floor(image_index)), xx, yy, size, size, x, y);
}

void CoinShard::on_create() {
  sprite_index = rt().picture("spr_particle1");
  image_speed = 0;
  Shard::on_create();
}

void cut_into_shards(Instance& source, std::string_view shard_kind, int cell) {
  Runtime& rt = source.rt();
  const Picture* picture = rt.pictures().get(source.sprite_index);
  if (!picture) return;
  const int w = picture->width(), h = picture->height();
  // The shards show the image the source showed, so a themed obstacle breaks in its colour.
  const double image = std::floor(source.image_index);
  const KindId kind = rt.kind(shard_kind);
  Cut cut{kind, {}};
  rt.each(kind, [&](Instance& s) { cut.shards.push_back(static_cast<Shard*>(&s)); });
  Cut* outer = std::exchange(cut_in_progress, &cut);
  for (int i = 0; i < w; i += cell)
    for (int j = 0; j < h; j += cell) {
      auto* shard = dynamic_cast<Shard*>(rt.create(kind, source.x + i, source.y + j));
      if (!shard) continue;
      shard->spr = source.sprite_index;
      shard->size = cell;
      shard->xx = i;
      shard->yy = j;
      shard->image_index = image;
    }
  cut_in_progress = outer;
  for (Shard* s : cut.shards)
    if (std::exchange(s->aimed_, false)) s->set_motion(s->aim_speed_, s->aim_direction_);
}

void register_shard_kinds(Runtime& rt) {
  rt.kinds().add<Shard>("particle");
  rt.kinds().add<CoinShard>("particle1");
}

}  // namespace pel
