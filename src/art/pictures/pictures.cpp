#include "art/pictures/pictures.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "art/pictures/groups.h"

namespace pel::art {

namespace {
constexpr int kPaintersWithoutPixels = 3;
// A window paints while its plain first frames show, and home waits for the start rooms' frames
// anyway: four painters hold the peak of their working surfaces down by about 30 MB, for about
// 15 ms more before the home screen.
constexpr int kPaintersPacked = 4;
// The pictures painted behind the home screen are not waited for (unless a run starts in a
// play room): two painters hold the window's peak about 10 MB lower.
constexpr int kPaintersBehindHome = 2;
}  // namespace

Picture single_frame(std::string name, Image frame, float xorigin, float yorigin) {
  Picture p;
  p.name = std::move(name);
  p.frames.push_back(std::move(frame));
  p.xorigin = xorigin;
  p.yorigin = yorigin;
  p.mask_full();
  return p;
}

namespace {

struct Painters {
  std::mutex mutex;
  std::condition_variable freed;
  int limit = 0;  // 0: one per processor
  int busy = 0;
  int allowed() const {
    // hardware_concurrency may return 0 when the count is unknown; the floor of 1 keeps take_turn
    // from waiting for ever.
    const int cores = int(std::thread::hardware_concurrency());
    return limit > 0 ? limit : std::max(cores, 1);
  }
};

Painters& painters() {
  static Painters p;
  return p;
}

thread_local bool has_turn = false;
thread_local PixelUse painting_for = PixelUse::kFull;

// With one thread the jobs run one after another: no turns to share.
void take_turn() {
  if (!kThreads) return;
  Painters& p = painters();
  std::unique_lock lock(p.mutex);
  p.freed.wait(lock, [&p] { return p.busy < p.allowed(); });
  ++p.busy;
}

void end_turn() {
  if (!kThreads) return;
  Painters& p = painters();
  {
    std::lock_guard lock(p.mutex);
    --p.busy;
  }
  p.freed.notify_one();
}

}  // namespace

PaintTurn::PaintTurn() {
  take_turn();
  has_turn = true;
}

PaintTurn::~PaintTurn() {
  has_turn = false;
  end_turn();
}

// A thread that waited for other painters while holding the only turn (limit 1) would block them
// for good. has_turn is per thread, so a caller without a turn just waits and busy is not lowered
// for it.
void PaintTurn::give_back_while(const std::function<void()>& wait) {
  if (!has_turn) {
    wait();
    return;
  }
  end_turn();
  wait();
  take_turn();
}

PixelUse painted_pixels() {
  return painting_for;
}

void add_frame(std::vector<Image>& frames, Image frame) {
  keep_frame_as(frame, painting_for);
  frames.push_back(std::move(frame));
}

void set_painters(int count) {
  std::lock_guard lock(painters().mutex);
  painters().limit = count;
}

void add_side_by_side(PictureBank& bank, std::span<const PictureJob> jobs, PixelUse pixels) {
  std::vector<std::function<PictureBank()>> parts;
  for (const auto& job : jobs)
    parts.push_back([&job, pixels] {
      PictureBank part;
      part.keep_pixels(pixels);  // each picture's as it is added
      painting_for = pixels;     // and many a frame's as it is made
      job(part);
      return part;
    });
  for (PictureBank& part : paint_side_by_side<PictureBank>(parts)) bank.append(std::move(part));
}

void add_side_by_side(PictureBank& bank, std::initializer_list<PictureJob> jobs, PixelUse pixels) {
  add_side_by_side(bank, std::span(jobs.begin(), jobs.size()), pixels);
}

namespace {

// No group looks at another's pictures, so each is made on a thread of its own. The home
// screen's come first: the backdrop, the pair, the particles' shapes, the effects' sparks and
// its menu.
struct Plan {
  std::vector<PictureJob> jobs;
  size_t home = 0;
};

const Plan& plan() {
  static const Plan p = [] {
    Plan out;
    out.jobs = {add_backdrop_pictures, add_player_pictures, add_particle_pictures, add_fx_pictures};
    for (PictureJob& job : home_menu_jobs()) out.jobs.push_back(std::move(job));
    out.home = out.jobs.size();
    for (PictureJob job :
         {add_obstacle_pictures, add_catalogue_pictures, add_energy_pictures, add_coin_pictures,
          add_decoration_pictures, add_effect_pictures, add_fx_pictures})
      out.jobs.push_back(std::move(job));
    for (PictureJob& job : other_menu_jobs()) out.jobs.push_back(std::move(job));
    return out;
  }();
  return p;
}

}  // namespace

size_t picture_jobs() {
  return plan().jobs.size();
}

size_t home_picture_jobs() {
  return plan().home;
}

void make_pictures(PictureBank& bank, PixelUse pixels, size_t first, size_t last) {
  // Without pixels to keep, memory is all that counts, not how soon the pictures are there.
  set_painters(pixels == PixelUse::kNone      ? kPaintersWithoutPixels
               : pixels != PixelUse::kPacked  ? 0
               : first >= home_picture_jobs() ? kPaintersBehindHome
                                              : kPaintersPacked);
  const std::vector<PictureJob>& jobs = plan().jobs;
  last = std::min(last, jobs.size());
  if (first >= last) return;
  add_side_by_side(bank, std::span(jobs).subspan(first, last - first), pixels);
}

void make_pictures(PictureBank& bank, PixelUse pixels) {
  make_pictures(bank, pixels, 0, picture_jobs());
}

}  // namespace pel::art
