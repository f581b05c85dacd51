// Feeds arbitrary bytes to the saved files, end to end: the bytes become each of the four
// files in a save folder, and the game's own loaders read them back as the values the game
// would use. Besides crashes, it checks that those values are ones the game can act on, that a
// clean value in the file is the one used, that serialized text parses back to the same
// lookups, that a value the game saves over the file reads back and leaves the other keys be,
// and that formatted numbers read back.
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/rooms.h"
#include "game/saved_data.h"
#include "runtime/runtime.h"
#include "runtime/storage/ini.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok) {
  if (!ok) std::abort();
}

// A save folder of the run's own (in memory where /dev/shm is, so the fsync of every save
// costs nothing), removed when the run ends.
struct SaveDir {
  SaveDir() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    path = base / ("pelmaxo-ini-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~SaveDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// One runtime for the whole run, saving into that folder.
pel::Runtime& runtime() {
  static const SaveDir dir;
  static const std::unique_ptr<pel::Runtime> rt = [] {
    pel::RuntimeConfig config;
    config.save_dir = dir.path.string();
    return std::make_unique<pel::Runtime>(config);
  }();
  return *rt;
}

struct Key {
  const char* file;
  const char* section;
  const char* key;
};
constexpr Key kKeys[] = {{pel::kRoomFile, "rata", "bivello"},
                         {pel::kTierFile, "data", "livello"},
                         {pel::kSoundFile, "datas", "corvablitz1"}};

bool is_play_room_index(double index) {
  for (const pel::RoomEntry& e : pel::room_table())
    if (e.index == index) return pel::is_play_room(e.name);
  return false;
}

// A number the file holds cleanly: an undamaged file, the key there, and a whole number in
// range. Such a value is used as it stands.
std::optional<double> clean_whole(std::string_view text, const pel::IniDocument& doc, const Key& k,
                                  double hi) {
  if (text.empty() || text.find('\0') != std::string_view::npos || doc.empty()) return {};
  const std::optional<std::string> v = doc.get(k.section, k.key);
  if (!v) return {};
  const std::optional<double> n = pel::parse_number(*v, 0, hi);
  if (!n || *n != std::floor(*n)) return {};
  return n;
}

void write_all(const fs::path& dir, std::string_view text) {
  for (const char* file : {pel::kScoreFile, pel::kRoomFile, pel::kTierFile, pel::kSoundFile})
    std::ofstream(dir / file, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pel::Runtime& rt = runtime();

  // The document alone: serializing keeps every lookup the game makes, and settles at once.
  const pel::IniDocument doc = pel::IniDocument::parse(text);
  const std::string once = doc.serialize();
  const pel::IniDocument again = pel::IniDocument::parse(once);
  check(again.serialize() == once);
  for (const Key& k : kKeys) check(again.get(k.section, k.key) == doc.get(k.section, k.key));

  // The same bytes as every saved file, read the way the game reads them.
  write_all(rt.saves().dir(), text);
  rt.saves().forget_memory();
  double best = -1;
  pel::load_highscore(rt, best);
  check(best == -1 || (std::isfinite(best) && best >= 0 && best <= 1e9));
  const double room = pel::load_roomname(rt);
  check(room == 1 || is_play_room_index(room));
  const double tier = pel::load_livello(rt), sound = pel::load_sound(rt);
  check(tier == 0 || tier == 1 || tier == 2 || tier == 3);
  check(sound == 0 || sound == 1);
  if (auto v = clean_whole(text, doc, kKeys[0], 1e4); v && is_play_room_index(*v))
    check(room == *v);
  if (auto v = clean_whole(text, doc, kKeys[1], 3)) check(tier == *v);
  if (auto v = clean_whole(text, doc, kKeys[2], 1)) check(sound == *v);

  // A save over whatever was there reads back, and keeps the file's other keys.
  pel::save_livello(rt, 2);
  check(pel::load_livello(rt) == 2);
  const std::optional<std::string> saved = rt.saves().read(pel::kTierFile);
  check(saved.has_value());
  const pel::IniDocument after = pel::IniDocument::parse(*saved);
  if (!text.empty() && text.find('\0') == std::string_view::npos && !doc.empty())
    for (const Key& k : {kKeys[0], kKeys[2]})
      check(after.get(k.section, k.key) == doc.get(k.section, k.key));

  const std::optional<double> number = pel::parse_number(text, -DBL_MAX, DBL_MAX);
  // Six significant digits round tiny values into subnormals, which need not read back.
  if (number && (*number == 0 || std::abs(*number) > 1e-300)) {
    const std::optional<double> back =
        pel::parse_number(pel::format_number(*number), -DBL_MAX, DBL_MAX);
    check(back && std::abs(*back - *number) <= std::abs(*number) * 1e-5);
  }
  return 0;
}
