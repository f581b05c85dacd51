// The groups of pictures make_pictures adds, one file each.
#pragma once

#include <functional>
#include <future>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "art/pictures/paint.h"
#include "runtime/background_work.h"
#include "runtime/picture.h"

namespace pel::art {

// A piece of the painting: adds its pictures to the bank it is given.
using PictureJob = std::function<void(PictureBank&)>;

// A one-frame picture with its origin and a mask covering the whole frame.
Picture single_frame(std::string name, Image frame, float xorigin, float yorigin);
// Painting side by side: every job below runs on a thread of its own, but only so many paint
// at once in the whole process (their working surfaces are several times the pictures they
// leave). A job that waits for jobs of its own gives its turn back while it waits.
class PaintTurn {
 public:
  PaintTurn();  // waits for a turn
  ~PaintTurn();
  PaintTurn(const PaintTurn&) = delete;
  PaintTurn& operator=(const PaintTurn&) = delete;
  // Without a turn of its own (outside any job) it does nothing.
  static void give_back_while(const std::function<void()>& wait);
};
// How many jobs paint at once; 0 (the default) for one per processor.
void set_painters(int count);

// Runs the jobs side by side under PaintTurn and returns their results in the jobs' order.
template <typename T, typename Job>
std::vector<T> paint_side_by_side(const std::vector<Job>& jobs) {
  std::vector<std::future<T>> running;
  for (const Job& job : jobs)
    running.push_back(std::async(kBeside, [&job] {
      PaintTurn turn;
      return job();
    }));
  PaintTurn::give_back_while([&running] {
    for (auto& r : running) r.wait();
  });
  std::vector<T> out;
  for (auto& r : running) out.push_back(r.get());
  return out;
}

// How the bank the calling thread paints for keeps its pixels: as add_side_by_side asked, and
// kFull on any other thread.
PixelUse painted_pixels();
// Adds a frame as that bank will keep it (packed, say), so a picture of many frames never holds
// them all as made at once. The pixels are the same either way.
void add_frame(std::vector<Image>& frames, Image frame);

// Runs each job on a thread of its own into a bank of its own, then adds their pictures in the
// order of the jobs, so every picture keeps the same id whatever the timing. Each picture keeps
// its pixels as `pixels` says as soon as it is made.
void add_side_by_side(PictureBank& bank, std::span<const PictureJob> jobs,
                      PixelUse pixels = PixelUse::kFull);
void add_side_by_side(PictureBank& bank, std::initializer_list<PictureJob> jobs,
                      PixelUse pixels = PixelUse::kFull);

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
// The title, the home screen's buttons and the quit question, one job a picture (the title
// alone takes a tenth of all the painting).
std::vector<PictureJob> home_menu_jobs();
// The menus' other pictures: the pause, the end of a level and the last one, one job a picture.
std::vector<PictureJob> other_menu_jobs();

}  // namespace pel::art
