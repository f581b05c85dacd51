// One running game: the generated art, the runtime and the game on it. The window, the
// headless runner, the tests and the benchmarks all drive a Session frame by frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/bot.h"
#include "game/game.h"
#include "runtime/audio/mixer.h"

namespace pel {

struct SessionOptions {
  std::string room;      // room to go to after the start room; empty: the room order's next
  std::string save_dir;  // empty: the default save folder
  uint64_t seed = 1;
  int hd = 1;
  std::string trace_path;     // "-" for standard output; empty for no file
  bool trace_memory = false;  // keep the trace in memory (tests)
  std::vector<std::string> watch;
  CanvasBackend* canvas = nullptr;        // null: draw handlers run but nothing is drawn
  const PictureBank* pictures = nullptr;  // null: the game's own, from home_pictures()
  ServiceOptions services;
  bool bot = false;  // the game plays itself, through the touch halves
  bool dev = false;  // the developer keys act in every room, not only in the showcases
};

// Pictures and sounds are made once per process, on threads of their own from the first call of
// any of these, and shared by every session. prepare_art starts them early (before a window
// opens, say). The music loops are made when a room first plays them and let go when no voice
// plays them (the home screen's stays): with music_in_background they render on a thread of
// their own, the home screen's at once, and a loop's voice starts once it is made, so no frame
// waits; without it, as in headless runs, a loop renders where it is first played, so runs
// replay exactly. `pixels` is how the pictures keep theirs (a window packs them until they are
// drawn; a run that draws nothing keeps only sizes, origins and masks); it counts only before
// the art starts (the first call of any of these). With `pictures_later` the pictures wait for
// start_pictures() or their first use: a window opens its renderer first, which painting on
// every core slows down by half, and shows its plain first frame while they are painted.
// `home_next` says the home screen follows the start room, so its loop is made straight away;
// a run started in another room makes it when it is first played, like the others. With packed
// pixels, the pictures and loops are read from the art pack `pack` where it is this build's, and
// painted and rendered where it is not.
void prepare_art(bool music_in_background = false, PixelUse pixels = PixelUse::kFull,
                 bool pictures_later = false, bool home_next = true, std::string pack = {});
void start_pictures();
// Without threads (the page): paints pictures on the calling thread for about `budget_ms` (a
// job at least, while any is left) and returns the share of the home screen's painting done,
// 1 once the home screen can open; the rest follow in later calls. With threads the painters
// do it all, and this only tells whether the home screen's are there.
double paint_pictures_for(double budget_ms);
bool home_pictures_made();
// Waits until every picture and every loop asked for is made.
void finish_art();
// Every picture, once all are painted.
const PictureBank& game_pictures();
// The bank as soon as the home screen's pictures are in it; the first look for any other
// picture waits there for the rest (the runtime's bank).
const PictureBank& home_pictures();
// Frees the pixels of one frame of game_pictures(), once the one copy a window needs is its
// texture. Game thread only; never for a process that draws its pictures anew elsewhere.
void release_picture_frame(const Picture& picture, int frame);
const SoundBank& game_sounds();

// Empty for a room of the game (or no room); else one line naming it and listing the rooms.
std::string room_name_problem(const std::string& room);

class Session {
 public:
  // Unknown room names are reported through `error` and leave the session unusable.
  explicit Session(const SessionOptions& options, std::string* error = nullptr);
  ~Session();

  Runtime& rt() { return *rt_; }
  Game& game() { return *game_; }
  Bot* bot() { return bot_.get(); }
  bool ok() const { return ok_; }

  // A whole frame: logic, the draw phase, sound, then the room change if one is due.
  void run_frame(const std::vector<InputEvent>& events = {});
  // Logic and drawing separately, for the benchmark. The bot's fingers join the events.
  void step(const std::vector<InputEvent>& events);
  void draw() { rt_->draw(); }
  void finish();

  void set_audio_output(std::unique_ptr<AudioOutput> out) { audio_ = std::move(out); }
  // Writes the trace's last line and closes it; false when the trace did not reach its file
  // in full.
  bool trace_end();
  bool trace_ok() const;

 private:
  std::unique_ptr<Runtime> rt_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<Bot> bot_;
  std::vector<InputEvent> frame_events_;  // reused by the bot every frame
  bool ok_ = true;
};

}  // namespace pel
