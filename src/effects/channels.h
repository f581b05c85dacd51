// The six particle channels: a system and a type each, kept in the globals. Whoever emits on
// a channel first sets the look it needs; what it does not set stays as the last emitter left.
#pragma once

#include "game/game.h"

namespace pel {

enum class Channel { kRtop, kRbottom, kLtop, kLbottom, kLblast, kRblast };

// Creates the six channels (releasing any left over first).
void create_particle_channels(Game& game);
// Releases them and clears the globals.
void release_particle_channels(Game& game);
bool particle_channels_exist(Game& game);
ParticleSystemId channel_system(const Game& game, Channel c);
ParticleType* channel_type(Game& game, Channel c);
void channel_emit(Game& game, Channel c, double x, double y, int count);

// One edge spark of a player: sets the channel's look and emits it at its fixed place.
void edge_spark(Game& game, Channel c, PictureId spark);

}  // namespace pel

namespace pel {

// Sparks a square throws while it touches a middle marker: five on its own top channel.
void marker_sparks(Game& game, Channel c, PictureId spark, double x, double y);
// Ten blast pieces and ten sparks of one side's channels at (x, y).
void side_burst(Game& game, bool left, double x, double y);
// The burst of an end object: both sides, left first.
void end_burst(Game& game, double x, double y);

}  // namespace pel
