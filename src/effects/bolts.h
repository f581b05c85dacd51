// The pack's bolt routines. They draw in the world with the drawing state they find and
// return nothing. A null fork path or kNoKind attractor means none; the attractor of every
// caller is the metal marker `p_metal`.
#pragma once

#include "game/game.h"
#include "runtime/path.h"

namespace pel {

// One line strip from (x1, y1) toward (x2, y2), a step at a time, each turned up to +-spread.
void draw_lightning_simple(Runtime& rt, double x1, double y1, double x2, double y2, double step,
                           double spread);
// A line strip fading from its start, turned by `turn` plus up to +-spread per step, that may
// fork once toward an attractor or a random point (and the fork again, recursively).
void draw_lightning_forked(Runtime& rt, double x1, double y1, double x2, double y2, double step,
                           Color colour, double spread, double turn, KindId attractor);

// Glowing ribbons along a path: a white core fading to a coloured, transparent edge.
void draw_lightning_path(Runtime& rt, const Path& path, double step, double width, Color colour,
                         double alpha, Path* fork, KindId attractor, bool sparks,
                         double displacement);
void draw_lightning_hue(Runtime& rt, const Path& path, double step, double width, double hue1,
                        double hue2, double alpha, Path* fork, KindId attractor, bool sparks,
                        double displacement);
void draw_lightning_color(Runtime& rt, const Path& path, double step, double width, Color colour1,
                          Color colour2, double alpha, Path* fork, KindId attractor, bool sparks,
                          double displacement);
// One strip of the edge colour, no white core; its sparks are squares.
void draw_lightning_flat(Runtime& rt, const Path& path, double step, double width, Color colour,
                         double alpha, Path* fork, KindId attractor, bool sparks,
                         double displacement);
// One strip textured along its length with a picture; it never forks.
void draw_lightning_textured(Runtime& rt, const Path& path, double step, double width, Color colour,
                             double alpha, Path* fork, KindId attractor, bool sparks,
                             PictureId texture, double displacement);
// A ring about (cx, cy) whose radius at each fraction is the path's value there.
void draw_lightning_ring(Runtime& rt, double cx, double cy, const Path& path, double from,
                         double to, double count, double width, double rotation, Color colour,
                         double alpha, Path* fork, KindId attractor, bool sparks);

}  // namespace pel
