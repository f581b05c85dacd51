// The game on top of the runtime: its shared values and the base of its kinds.
#pragma once

#include <memory>
#include <string>

#include "game/globals.h"
#include "game/services.h"
#include "runtime/runtime.h"

namespace pel {

class Game : public GameContext {
 public:
  explicit Game(Runtime& rt);

  Runtime& rt;
  Globals g;
  int start_room = -1;  // where the start room leads instead of the next room (-1: next)
  std::unique_ptr<GameServices> services;
  std::unique_ptr<AdService> ads;
  std::unique_ptr<Device> device;
  ServiceSettings service_settings;  // identifiers and addresses of the online services
  bool dev = false;                  // --dev: the developer keys act in every room
  // Seconds spent playing: the frames that run in the play rooms, at their own rate, and not
  // while the game is held (the quit question, an ad or a box over the room). Simulated time,
  // so a headless run replays exactly.
  double play_seconds = 0;
  // A finger of a touch screen has been down in this run (the mouse, finger 0, is not one):
  // until then the prompts also show the keyboard's arrow keys.
  bool touch_seen = false;

  // The frame that has just run was play: a play room, running, with nothing held over it.
  bool playing() const;
  // Counts one frame that has just run towards play_seconds, if it was play.
  void count_play_frame();
  // Where the player's settings are written back: settings_file_name in settings_folder, or in
  // the save folder when there is none (headless runs without --settings).
  std::unique_ptr<SaveFolder> settings_folder;
  std::string settings_file_name = "settings.ini";

  // Traces every global and the score that changed since the last call.
  void trace_changes();

 private:
  Globals traced_;
  bool traced_once_ = false;
};

// Every kind of the game derives from this, to reach the game's state.
class GameInstance : public Instance {
 public:
  Game& game() const { return *static_cast<Game*>(rt().context()); }
  Globals& G() const { return game().g; }
};

// Registers every kind and every room; the runtime is then ready to start.
void register_game(Runtime& rt);

}  // namespace pel
