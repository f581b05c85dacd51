// The groups of pictures make_pictures adds, one file each.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "art/pictures/paint.h"
#include "runtime/picture.h"

namespace pel::art {

// A one-frame picture with its origin and a mask covering the whole frame.
Picture single_frame(std::string name, Image frame, float xorigin, float yorigin);
// Runs each job on a thread of its own into a bank of its own, then adds their pictures in the
// order of the jobs, so every picture keeps the same id whatever the timing. Without keep_pixels
// each job's pixels go as soon as it is done.
void add_side_by_side(PictureBank& bank,
                      std::initializer_list<std::function<void(PictureBank&)>> jobs,
                      bool keep_pixels = true);

// A spark: a thin streak along +x, head at the right, white core, tinted fringe.
Image spark_streak(Rgba fringe_colour, float fringe_weight);
// A falling piece: a tiny soft-edged square with its own glow.
Image falling_piece(Rgba halo_colour, float halo_alpha, float halo_width, Rgba core, Rgba rim);

// The pair: squares, their overlays, trails, edge sparks and falling pieces.
void add_player_pictures(PictureBank& bank);
// White particle shapes the particle system tints.
void add_particle_pictures(PictureBank& bank);
// The night background and the invisible wall block.
void add_backdrop_pictures(PictureBank& bank);
// Obstacles (four themes each), gates, stage markers and shards.
void add_obstacle_pictures(PictureBank& bank);
// The rest of the catalogue's squares and the short propeller (four themes each) and the
// square with its own pulsing colour.
void add_catalogue_pictures(PictureBank& bank);
// The electrified barriers and the sideways blocks, whose light runs across them.
void add_energy_pictures(PictureBank& bank);
// The gold coins (four themes each) and the deadly red ones.
void add_coin_pictures(PictureBank& bank);
// The side rails, the floating gem and its turning marks.
void add_decoration_pictures(PictureBank& bank);
// End-of-run effects, the power pickup and the power form.
void add_effect_pictures(PictureBank& bank);
// The effects pack's spark shapes and the textured bolt's band.
void add_fx_pictures(PictureBank& bank);
// The title, the menu buttons and the quit question.
void add_menu_pictures(PictureBank& bank);

}  // namespace pel::art
