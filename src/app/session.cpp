#include "app/session.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>

#include "art/pictures/pictures.h"
#include "art/sounds/sounds.h"
#include "game/player_settings.h"
#include "game/room_table.h"
#include "runtime/art_pack.h"
#include "runtime/background_work.h"
#include "runtime/plain_text.h"
#include "services/service_kinds.h"

namespace pel {

namespace {

// The art of the process, made on threads of their own from the first ask on, so a window can
// open while they are made.
// glibc gives each thread that allocates an arena of its own, and the art's threads leave
// tens of megabytes of freed buffers in theirs: two arenas hold the peak near what is in use.
// A run that keeps no pixels also maps every big working buffer (a picture's surface, a loop's
// part) on its own, so it goes back to the system the moment it is freed, rather than waiting
// in the heap for the next: there memory is all that counts.
bool tune_malloc(PixelUse pixels) {
#ifdef M_ARENA_MAX
  if (pixels == PixelUse::kNone && mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 1) return false;
  return mallopt(M_ARENA_MAX, 2) == 1;
#else
  (void)pixels;
  return false;
#endif
}

// Once the home screen's pictures are there, a window maps the rest's largest surfaces (from
// 1 MB on: the backdrops', panels' and big frames') on their own too, which takes its peak about
// 20 MB down; the home screen's are painted without, as mapping them made it about 20 ms later.
// A fixed threshold also keeps glibc from raising it to the size of each big block freed, after
// which the textures, targets and upload buffers it maps would grow the heap instead: a window
// that reads its pictures from the pack sets it too.
void map_big_buffers_alone(PixelUse pixels) {
#ifdef M_MMAP_THRESHOLD
  if (pixels == PixelUse::kPacked) mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#else
  (void)pixels;
#endif
}

// What prepare_art asked for, read as the art starts.
struct ArtPlan {
  bool music_in_background = false;
  PixelUse pixels = PixelUse::kFull;
  bool pictures_later = false;
  bool home_next = true;
  std::string pack;  // the art pack to read rather than paint and render, if it is this build's
};

ArtPlan& art_plan() {
  static ArtPlan plan;
  return plan;
}

struct Art {
  bool malloc_tuned = tune_malloc(art_plan().pixels);  // before any of the threads below starts
  PictureBank pictures_made;                           // the home screen's, then the rest
  SoundBank sounds;
  // Held while the window paints: a loop renders after the pictures, not beside them.
  art::MusicMaker music{art_plan().music_in_background,
                        art_plan().pixels == PixelUse::kPacked};  // after the bank
  // The game's first frame waits for the bank, so it is made at the game's own priority: a
  // busy machine would hold a thread that gives way back by as much as it likes.
  std::future<void> sounds_made = std::async(kBeside, [this] {
    art::make_sounds_on_demand(sounds, music);
    // The home screen's loop is made straight away, on the maker's thread, so it is there
    // when the home screen opens. Until the game has the bank this thread is its only user.
    if (art_plan().music_in_background && art_plan().home_next) sounds.request(sounds.find("menu"));
  });
  // The home screen's pictures come first, and the game takes the bank as soon as they are
  // there; the rest are painted into a bank of their own and added on the game's thread when a
  // look first misses in the bank (a room that needs one of them waits there until they are).
  PictureBank rest_made;
  std::once_flag pictures_started;
  std::promise<void> home_painted;
  std::future<void> home_made = home_painted.get_future();
  std::future<void> pictures;
  size_t next_job = 0;  // without threads: the next job to paint on the game's thread
  Art() {
    // The list of jobs is made first, so it outlives the painters when the process ends while
    // they are still at work.
    (void)art::picture_jobs();
    if (!art_plan().pictures_later) start_pictures();
  }
  void start_pictures() {
    if (!kThreads) return;  // painted where asked for, a job at a time (paint_pictures_for)
    std::call_once(pictures_started, [this] {
      // At the game's own priority: the home screen waits for them, and on a busy machine
      // painters that gave way would hold it back by as much as the machine likes. A window
      // starts them once its first frame is out, so they hold back no frame but plain ones.
      pictures = std::async(kBeside, [this] {
        if (read_pack()) {
          home_painted.set_value();
          map_big_buffers_alone(art_plan().pixels);
          music.begin();
          return;
        }
        const PixelUse pixels = art_plan().pixels;
        art::make_pictures(pictures_made, pixels, 0, art::home_picture_jobs());
        pictures_made.on_first_miss([this] { take_rest(); });
        home_painted.set_value();
        // Home's working surfaces, freed, would otherwise stay under the rest's.
        give_back_free_memory();
        map_big_buffers_alone(pixels);
        art::make_pictures(rest_made, pixels, art::home_picture_jobs(), art::picture_jobs());
        give_back_free_memory();  // the working buffers of the pictures, tens of megabytes
        music.begin();
      });
    });
  }
  // Every picture and loop from the pack, the frames left in the file until they are drawn.
  bool read_pack() {
    if (art_plan().pack.empty() || art_plan().pixels != PixelUse::kPacked) return false;
    // Never destroyed: frames and loops are read from them as long as the process plays.
    static PixelStore* const pack_pixels = new PixelStore;
    static PackLoops* const pack_loops = new PackLoops;
    if (!read_art_pack(art_plan().pack, program_build_key(), pictures_made, *pack_pixels,
                       pack_loops))
      return false;
    music.read_from(pack_loops);
    return true;
  }
  void take_rest() {
    if (!kThreads) {
      while (paint_next()) {
      }
      return;
    }
    pictures.wait();
    pictures_made.append(std::move(rest_made));
  }
  // Without threads: paints the next job into the bank; false when none was left.
  bool paint_next() {
    if (kThreads || next_job >= art::picture_jobs()) return false;
    art::make_pictures(pictures_made, art_plan().pixels, next_job, next_job + 1);
    if (++next_job == art::home_picture_jobs()) {
      pictures_made.on_first_miss([this] { take_rest(); });
      home_painted.set_value();
    }
    return true;
  }
};

Art& art_jobs() {
  static Art art;
  return art;
}

}  // namespace

void prepare_art(bool music_in_background, PixelUse pixels, bool pictures_later, bool home_next,
                 std::string pack) {
  art_plan() = {music_in_background, pixels, pictures_later, home_next, std::move(pack)};
  art_jobs();
}

void start_pictures() {
  art_jobs().start_pictures();
}

double paint_pictures_for(double budget_ms) {
  Art& art = art_jobs();
  const auto start = std::chrono::steady_clock::now();
  auto spent = [&start] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  if (kThreads) return home_pictures_made() ? 1 : 0;
  while (spent() < budget_ms && art.paint_next()) {
  }
  const double home = double(art::home_picture_jobs());
  return std::min(1.0, double(art.next_job) / home);
}

bool home_pictures_made() {
  return art_jobs().home_made.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void finish_art() {
  Art& art = art_jobs();
  if (art.pictures.valid()) art.pictures.wait();
  art.sounds_made.wait();
  art.music.finish();
}

const PictureBank& home_pictures() {
  static const PictureBank& bank = []() -> const PictureBank& {
    Art& art = art_jobs();
    art.start_pictures();
    while (art.next_job < art::home_picture_jobs() && art.paint_next()) {
    }
    art.home_made.wait();
    return art.pictures_made;
  }();
  return bank;
}

const PictureBank& game_pictures() {
  static const PictureBank& bank = []() -> const PictureBank& {
    const PictureBank& home = home_pictures();
    home.find("");  // no picture has no name: the rest are added
    return home;
  }();
  return bank;
}

void release_picture_frame(const Picture& picture, int frame) {
  PictureBank& bank = art_jobs().pictures_made;
  for (PictureId id = 0; id < bank.size(); ++id)
    if (bank.get(id) == &picture) bank.release_frame(id, frame);
}

const SoundBank& game_sounds() {
  static const SoundBank& bank = []() -> const SoundBank& {
    art_jobs().sounds_made.wait();
    return art_jobs().sounds;
  }();
  return bank;
}

std::string room_name_problem(const std::string& room) {
  const auto& order = room_order_names();
  if (room.empty() || std::find(order.begin(), order.end(), room) != order.end()) return "";
  std::string message = "unknown room '" + printable(room) + "'; the rooms are";
  const char* separator = " ";
  for (const std::string& n : order) {
    message += separator + n;
    separator = ", ";
  }
  return message;
}

Session::Session(const SessionOptions& options, std::string* error) {
  RuntimeConfig config;
  // A window's first frames are plain: they are shown while the pictures are still painted.
  config.pictures_when_needed = []() -> const PictureBank& { return home_pictures(); };
  if (options.pictures) {
    config.pictures_when_needed = nullptr;
    config.pictures = options.pictures;
  }
  config.sounds = &game_sounds();
  config.canvas = options.canvas;
  config.save_dir = options.save_dir;
  config.seed = options.seed;
  rt_ = std::make_unique<Runtime>(config);
  game_ = std::make_unique<Game>(*rt_);
  game_->g.HD = options.hd;
  game_->dev = options.dev;
  install_services(*game_, options.services);
  apply_player_volumes(*game_);
  if (options.trace_memory) rt_->trace().open_memory();
  if (!options.trace_path.empty() && !rt_->trace().open(options.trace_path)) {
    if (error) *error = "cannot write the trace to " + options.trace_path;
    ok_ = false;
  }
  for (const std::string& k : options.watch) rt_->watch(k);
  audio_ = std::make_unique<NullAudioOutput>(rt_->mixer());
  register_game(*rt_);
  for (const std::string& k : options.watch)
    if (rt_->kinds().find(k) == kNoKind) {
      if (error) *error = "unknown kind '" + k + "'";
      ok_ = false;
    }
  if (!options.room.empty()) {
    const RoomDef* r = rt_->room_by_name(options.room);
    if (!r) {
      if (error) *error = room_name_problem(options.room);
      ok_ = false;
      return;
    }
    game_->start_room = r->index;
  }
  if (options.bot) bot_ = std::make_unique<Bot>(*rt_, game_->g);
  if (ok_) rt_->start(rt_->room_first());
}

Session::~Session() {
  // The mixer lives in the runtime; stop the output that reads it first.
  audio_.reset();
}

void Session::finish() {
  audio_->frame_tick(1.0 / rt_->room_speed());
  rt_->finish_frame();
}

void Session::step(const std::vector<InputEvent>& events) {
  game_->services->deliver();  // background answers land between frames
  if (!bot_) {
    rt_->step(events);
  } else {
    frame_events_.assign(events.begin(), events.end());
    bot_->act(frame_events_);
    rt_->step(frame_events_);
  }
  game_->count_play_frame();
}

void Session::run_frame(const std::vector<InputEvent>& events) {
  step(events);
  rt_->draw();
  finish();
}

bool Session::trace_end() {
  Trace& t = rt_->trace();
  if (t.enabled())
    t.begin(rt_->frame(), "end")
        .num("frames", rt_->frame())
        .str("room", rt_->room_name())
        .num("score", game_->g.score)
        .end();
  return t.close();
}

bool Session::trace_ok() const {
  return rt_->trace().ok();
}

}  // namespace pel
