#include "obstacles/shard.h"

#include <cmath>

#include "effects/channels.h"

namespace pel {

namespace {

// The right side's blast pieces and sparks, as at a death.
void burst(Game& game, double x, double y) {
  side_burst(game, false, x, y);
}

}  // namespace

void Shard::on_end_step() {
  const RoomDef& r = rt().room_def();
  if (x + size < 0 || x > r.width || y + size < 0 || y > r.height) rt().destroy(*this);
}

void Shard::on_create() {
  Random& random = rt().random();
  rt().each(kind(), [&](Instance& s) {
    double direction = random.range(0, 360);
    double speed = random.range(16, 25);
    s.set_motion(speed, direction);
    s.set_timer(0, 60);
  });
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
  for (int i = 0; i < w; i += cell)
    for (int j = 0; j < h; j += cell) {
      auto* shard = dynamic_cast<Shard*>(rt.create(shard_kind, source.x + i, source.y + j));
      if (!shard) continue;
      shard->spr = source.sprite_index;
      shard->size = cell;
      shard->xx = i;
      shard->yy = j;
      shard->image_index = image;
    }
}

void register_shard_kinds(Runtime& rt) {
  rt.kinds().add<Shard>("particle");
  rt.kinds().add<CoinShard>("particle1");
}

}  // namespace pel
