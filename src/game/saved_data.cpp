#include "game/saved_data.h"

#include <cmath>

#include "game/room_table.h"
#include "runtime/storage/ini.h"

namespace pel {

namespace {
// Room indices and scores are whole numbers well inside these bounds; anything else is damage.
constexpr double kMaxScore = 1e9;
constexpr double kMaxRoomIndex = 10000;

// Traces a write that was tried: `save` when it reached the disk, `save_failed` when not.
void trace_save(Runtime& rt, Saved saved, const char* file, const char* section, const char* key,
                double v) {
  if (!rt.trace().enabled() || saved.kind == Saved::kHeld) return;
  Trace& t = rt.trace();
  t.begin(rt.frame(), saved ? "save" : "save_failed")
      .str("file", file)
      .str("section", section)
      .str("key", key);
  if (saved) t.num("value", v);
  t.end();
}

// Only the game writes the highscore, and its callers ask every frame: after the first read
// the value comes from memory, read afresh when a room starts.
SaveFolder& score_folder(Runtime& rt) {
  rt.saves().keep_in_memory(kScoreFile);
  return rt.saves();
}

double read_ini(Runtime& rt, const char* file, const char* section, const char* key, double lo,
                double hi, double no_file, double no_key) {
  IniRead r = ini_read_number(rt.saves(), file, section, key, lo, hi);
  if (!r.file_exists) return no_file;
  return r.value ? *r.value : no_key;
}

void write_ini(Runtime& rt, const char* file, const char* section, const char* key, double v) {
  trace_save(rt, ini_write_number(rt.saves(), file, section, key, v), file, section, key, v);
}
}  // namespace

void load_highscore(Runtime& rt, double& var_highScoreData) {
  if (auto v = text_read_number(score_folder(rt), kScoreFile, 0, kMaxScore)) var_highScoreData = *v;
}

void save_highscore(Runtime& rt, int score, double var_highScoreData) {
  if (score <= var_highScoreData) return;
  trace_save(rt, text_write_number(score_folder(rt), kScoreFile, score), kScoreFile, "", "", score);
}

double load_roomname(Runtime& rt) {
  const double index = read_ini(rt, kRoomFile, "rata", "bivello", 0, kMaxRoomIndex, 1, 0);
  // Only a play room can be continued: going to anything else (no room at all is ignored by
  // the room change) would leave a death waiting for ever in a frozen room.
  for (const RoomEntry& e : room_table())
    if (e.index == index) return is_play_room(e.name) ? index : 1;
  return 1;
}
void save_roomname(Runtime& rt, double index) {
  write_ini(rt, kRoomFile, "rata", "bivello", index);
}

namespace {
// A flag or a tier is a whole number: a fraction would never match the values the buttons
// test for (the sound toggle would step past 1 for ever), so it reads as missing.
double whole_or(double value, double fallback) {
  return value == std::floor(value) ? value : fallback;
}
}  // namespace

double load_livello(Runtime& rt) {
  return whole_or(read_ini(rt, kTierFile, "data", "livello", 0, 3, 0, 0), 0);
}
void save_livello(Runtime& rt, double tier) {
  write_ini(rt, kTierFile, "data", "livello", tier);
}

double load_sound(Runtime& rt) {
  return whole_or(read_ini(rt, kSoundFile, "datas", "corvablitz1", 0, 1, 0, 0), 0);
}
void save_sound(Runtime& rt, double sound) {
  write_ini(rt, kSoundFile, "datas", "corvablitz1", sound);
}

}  // namespace pel
