/*
 * Writes pictures and music loops to one keyed file and reads them back with the frames and
 * samples left on disk until wanted. The writer builds index and data as separate buffers, so
 * offsets in the index count from the start of the data, and the reader adds the place where the
 * data begins. The reader checks the key, the index and every range before it changes the caller's
 * bank or loops. Loops are then fetched by name, either copied into vectors or mapped. On Linux
 * the key is the running program's build ID, and the pack is looked for relative to that program.
 */
#include "runtime/art_pack.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <link.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace pel {

namespace fs = std::filesystem;

namespace {

// The file: the magic, the key (a 32-bit length, then its bytes), the index (a 32-bit length,
// then the pictures in the bank's order and the loops), then, from the next multiple of 4096
// bytes on, the data: the frames' packed bytes and the loops' samples. A picture is its name
// (length, bytes), its origin (two 32-bit floats), its mask (four 32-bit integers) and its
// frame count; a frame is its size (two 32-bit integers) and where its bytes are in the data
// (a 64-bit offset and size; size 0: no pixels). A loop is its name, where its samples are in
// the data and how many each channel has (64 bits each): 16-bit, the left channel's, then the
// right's, from a multiple of 4096 bytes on, so it can be mapped and played from the file.
// Numbers are stored low byte first.
constexpr char kMagic[8] = {'P', 'E', 'L', 'A', 'R', 'T', '0', '1'};
constexpr uint32_t kMostKey = 256, kMostName = 1024;
// Ten minutes a channel. The reader tests this cap before it multiplies a sample count by 4, so
// the product cannot overflow.
constexpr uint64_t kMostLoopSamples = uint64_t(kSampleRate) * 600;
constexpr uint64_t kAlign = 4096;

// Rounds up to a multiple of 4096: 0 stays 0, 1 gives 4096, 4096 stays and 4097 gives 8192.
uint64_t aligned(uint64_t at) {
  return (at + kAlign - 1) / kAlign * kAlign;
}
constexpr int kMostSide = 1 << 14;

class Writer {
 public:
  void u32(uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(v >> (8 * k)));
  }
  void u64(uint64_t v) {
    for (int k = 0; k < 8; ++k) bytes.push_back(uint8_t(v >> (8 * k)));
  }
  void f32(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    u32(u);
  }
  void text(const std::string& s) {
    u32(uint32_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  std::vector<uint8_t> bytes;
};

// A cursor over bytes it does not own, so the vector must outlive it and stay unchanged. A read
// that lacks bytes returns false, and a failed text() may already have passed its length, so
// callers give up at the first failure.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& b) : bytes_(b) {}
  bool u32(uint32_t& v) {
    if (!has(4)) return false;
    v = 0;
    for (int k = 0; k < 4; ++k) v |= uint32_t(bytes_[at_++]) << (8 * k);
    return true;
  }
  bool u64(uint64_t& v) {
    if (!has(8)) return false;
    v = 0;
    for (int k = 0; k < 8; ++k) v |= uint64_t(bytes_[at_++]) << (8 * k);
    return true;
  }
  bool i32(int& v) {
    uint32_t u = 0;
    if (!u32(u)) return false;
    v = int(int32_t(u));
    return true;
  }
  bool f32(float& v) {
    uint32_t u = 0;
    if (!u32(u)) return false;
    std::memcpy(&v, &u, 4);
    return true;
  }
  bool text(std::string& s, uint32_t most) {
    uint32_t n = 0;
    if (!u32(n) || n > most || !has(n)) return false;
    s.assign(bytes_.begin() + std::ptrdiff_t(at_), bytes_.begin() + std::ptrdiff_t(at_ + n));
    at_ += n;
    return true;
  }
  bool done() const { return at_ == bytes_.size(); }

 private:
  // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + n could for a huge n.
  bool has(size_t n) const { return bytes_.size() - at_ >= n; }
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

// A frame's packed bytes, whether it keeps them in memory, in a store, or not yet packed.
bool packed_bytes(const Image& frame, std::vector<uint8_t>& out) {
  out.clear();
  if (!frame.packed.empty()) {
    out = frame.packed;
    return true;
  }
  if (frame.stored.size > 0)
    return frame.stored.store && frame.stored.store->get(frame.stored, out);
  if (frame.rgba.empty()) return true;  // no pixels kept
  Image copy = frame;
  copy.pack();
  // The second call picks up what pack() produced. Pixels that pack to nothing count as a failure,
  // because size 0 in the file means a frame without pixels.
  return packed_bytes(copy, out) && !out.empty();
}

bool read_exactly(std::ifstream& in, std::vector<uint8_t>& out, size_t n) {
  out.resize(n);
  return n == 0 || bool(in.read(reinterpret_cast<char*>(out.data()), std::streamsize(n)));
}

}  // namespace

// `error` is written without a check, so it must not be null.
bool write_art_pack(const PictureBank& bank, const std::vector<PackedLoop>& loops,
                    const std::string& key, const std::string& path, std::string* error) {
  if (key.empty() || key.size() > kMostKey) {
    *error = "an art pack's key is 1 to " + std::to_string(kMostKey) + " bytes";
    return false;
  }
  // The index and the data side by side: each entry says where its bytes are in the data.
  Writer index, data;
  index.u32(uint32_t(bank.size()));
  std::vector<uint8_t> bytes;
  for (PictureId id = 0; id < bank.size(); ++id) {
    const Picture& p = *bank.get(id);
    index.text(p.name);
    index.f32(p.xorigin);
    index.f32(p.yorigin);
    // The cast keeps the bits of a negative edge, and Reader::i32 turns them back into the same
    // number.
    for (int edge : {p.mask_left, p.mask_top, p.mask_right, p.mask_bottom})
      index.u32(uint32_t(edge));
    index.u32(uint32_t(p.frames.size()));
    for (const Image& f : p.frames) {
      if (!packed_bytes(f, bytes)) {
        *error = "the picture " + p.name + " does not pack";
        return false;
      }
      index.u32(uint32_t(f.w));
      index.u32(uint32_t(f.h));
      // The offset is taken before the frame's bytes are appended, so it points at their first
      // byte.
      index.u64(bytes.empty() ? 0 : data.bytes.size());
      index.u64(bytes.size());
      data.bytes.insert(data.bytes.end(), bytes.begin(), bytes.end());
    }
  }
  index.u32(uint32_t(loops.size()));
  for (const PackedLoop& loop : loops) {
    if (loop.left.size() != loop.right.size()) {
      *error = "the loop " + loop.name + " has channels of two lengths";
      return false;
    }
    // The data itself starts on a multiple of 4096 in the file, so padding within it lines the
    // loop up in the file too: after 5000 bytes of data the loop starts at 8192.
    data.bytes.resize(aligned(data.bytes.size()), 0);
    index.text(loop.name);
    index.u64(data.bytes.size());
    index.u64(loop.left.size());
    for (const auto* channel : {&loop.left, &loop.right})
      for (Sample v : *channel)
        data.bytes.insert(data.bytes.end(), {uint8_t(uint16_t(v)), uint8_t(uint16_t(v) >> 8)});
  }
  Writer head;
  head.bytes.assign(kMagic, kMagic + sizeof kMagic);
  head.text(key);
  head.u32(uint32_t(index.bytes.size()));
  head.bytes.insert(head.bytes.end(), index.bytes.begin(), index.bytes.end());
  head.bytes.resize(aligned(head.bytes.size()), 0);
  const std::string part = path + ".part";
  {
    // The inner block closes the stream before the rename, and the flush brings out write errors
    // while they can still be reported.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    auto put = [&out](const std::vector<uint8_t>& b) {
      out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    };
    put(head.bytes);
    put(data.bytes);
    out.flush();
    if (!out) {
      *error = "cannot write " + part;
      return false;
    }
  }
  std::error_code ec;
  fs::rename(part, path, ec);
  if (ec) {
    *error = "cannot put " + part + " in place of " + path + ": " + ec.message();
    fs::remove(part, ec);
    return false;
  }
  return true;
}

bool read_art_pack(const std::string& path, const std::string& key, PictureBank& bank,
                   PixelStore& pixels, PackLoops* loops) {
  if (path.empty() || key.empty() || pixels.is_open()) return false;
  std::error_code ec;
  const uint64_t file_size = fs::file_size(path, ec);
  if (ec) return false;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes;
  uint32_t key_size = 0, index_size = 0;
  // A file that could not be opened fails here as well, since its first read fails.
  if (!read_exactly(in, bytes, sizeof kMagic + 4) ||
      std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return false;
  bytes.erase(bytes.begin(), bytes.begin() + sizeof kMagic);
  // The stored length must equal the caller's before it sizes a read. The four extra bytes are the
  // index length, left alone in `bytes` once the key is erased.
  if (!Reader(bytes).u32(key_size) || key_size != key.size() ||
      !read_exactly(in, bytes, key_size + 4) ||
      std::memcmp(bytes.data(), key.data(), key_size) != 0)
    return false;
  bytes.erase(bytes.begin(), bytes.begin() + key_size);
  Reader(bytes).u32(index_size);
  // Matches the padded head the writer made: a 40-byte key and a 5000-byte index give 8 + 4 + 40 +
  // 4 + 5000 = 5056, so the data starts at 8192. The 64-bit sum cannot wrap.
  const uint64_t data_from = aligned(sizeof kMagic + 4 + key_size + 4 + uint64_t(index_size));
  std::vector<uint8_t> index;
  // Comparing with the file size first keeps a damaged index length from sizing a buffer larger
  // than the file.
  if (data_from > file_size || !read_exactly(in, index, index_size)) return false;
  // Whether `size` bytes at `at` of the data are in the file.
  auto in_data = [&](uint64_t at, uint64_t size) {
    // Written with subtractions because at + size could wrap round and pass; data_from is already
    // known to be within the file.
    return size == 0 || (at <= file_size - data_from && size <= file_size - data_from - at);
  };

  Reader r(index);
  uint32_t count = 0;
  // The bound keeps a damaged count from sizing a huge vector: a 2800-byte index allows at most
  // 100 pictures.
  if (!r.u32(count) || count > index_size / 28) return false;  // a picture's entry is 28 bytes on
  std::vector<Picture> pictures(count);
  for (Picture& p : pictures) {
    uint32_t frames = 0;
    if (!r.text(p.name, kMostName) || !r.f32(p.xorigin) || !r.f32(p.yorigin) ||
        !r.i32(p.mask_left) || !r.i32(p.mask_top) || !r.i32(p.mask_right) ||
        !r.i32(p.mask_bottom) || !r.u32(frames) || frames > index_size / 24)
      return false;
    p.frames.resize(frames);
    for (Image& f : p.frames) {
      uint64_t at = 0, size = 0;
      if (!r.i32(f.w) || !r.i32(f.h) || !r.u64(at) || !r.u64(size) || !in_data(at, size) ||
          f.w < 0 || f.h < 0 || f.w > kMostSide || f.h > kMostSide)
        return false;
      // The offset now counts from the start of the file. The frame keeps a pointer to `pixels`,
      // which is not opened until the whole index has passed.
      f.stored = {data_from + at, size_t(size), &pixels};
    }
  }
  PackLoops found;
  found.path_ = path;
  // A loop's entry is at least 20 bytes: a 4-byte name length and two 8-byte numbers.
  if (!r.u32(count) || count > index_size / 20) return false;
  found.places_.resize(count);
  for (PackLoops::Place& loop : found.places_) {
    if (!r.text(loop.name, kMostName) || !r.u64(loop.at) || !r.u64(loop.samples) ||
        loop.samples > kMostLoopSamples || !in_data(loop.at, loop.samples * 4))
      return false;
    loop.at += data_from;
  }
  // Leftover index bytes also mean damage. Opening the store is the last step that can return
  // false, so the bank and loops are filled only after it.
  if (!r.done() || !pixels.open_to_read(path)) return false;
  for (Picture& p : pictures) bank.add(std::move(p));
  if (loops) *loops = std::move(found);
  return true;
}

// The pointer is into places_, so it holds only while this object keeps its list.
const PackLoops::Place* PackLoops::find(std::string_view name) const {
  for (const Place& loop : places_)
    if (loop.name == name) return &loop;
  return nullptr;
}

bool PackLoops::read(std::string_view name, std::vector<Sample>& left,
                     std::vector<Sample>& right) const {
  const Place* loop = find(name);
  if (!loop) return false;
  std::ifstream in(path_, std::ios::binary);
  std::vector<uint8_t> bytes;
  // Four bytes per sample count: two channels of 16 bits.
  if (!in.seekg(std::streamoff(loop->at)) || !read_exactly(in, bytes, loop->samples * 4))
    return false;
  const size_t n = size_t(loop->samples);
  std::vector<Sample> l(n), r(n);
  for (size_t i = 0; i < n; ++i) {
    l[i] = Sample(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
    // The right channel follows the whole left one: with n = 3, r[0] is bytes 6 and 7.
    r[i] = Sample(uint16_t(bytes[2 * (n + i)] | bytes[2 * (n + i) + 1] << 8));
  }
  // Handed over only once both channels are decoded, so a failed read leaves the caller's vectors
  // alone.
  left = std::move(l);
  right = std::move(r);
  return true;
}

std::shared_ptr<const MappedSamples> PackLoops::map(std::string_view name) const {
  const Place* loop = find(name);
  return loop ? MappedSamples::map(path_, loop->at, size_t(loop->samples)) : nullptr;
}

std::string program_build_key() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  std::string key;
  // The program is the first object the loader lists.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        auto& key = *static_cast<std::string*>(out);
        for (int i = 0; i < info->dlpi_phnum && key.empty(); ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_NOTE) continue;
          // Headers hold addresses relative to where the object was loaded, so the load address is
          // added.
          const auto* at = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
          const uint8_t* end = at + ph.p_memsz;
          // Names and descriptors are padded to multiples of 4: 4 stays 4, 5 becomes 8.
          auto align = [](size_t n) { return (n + 3) & ~size_t(3); };
          while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const uint8_t* name = at + sizeof note;
            const uint8_t* desc = name + align(note.n_namesz);
            // A note that would run past its segment ends the search there, before its name or
            // descriptor is read.
            if (desc + note.n_descsz > end) break;
            // The size of 4 counts the zero that ends "GNU", and the comparison covers it too.
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
              static const char kHex[] = "0123456789abcdef";
              for (size_t b = 0; b < note.n_descsz; ++b) {
                // High half first, two digits a byte, so a 20-byte ID becomes a 40-character key.
                key += kHex[desc[b] >> 4];
                key += kHex[desc[b] & 15];
              }
              break;
            }
            at = desc + align(note.n_descsz);
          }
        }
        return 1;  // the program only
      },
      &key);
  return key;
#else
  // read_art_pack refuses an empty key, so no pack is read on these platforms.
  return {};
#endif
}

std::string art_pack_path() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  std::error_code ec;
  // The link leads to the running program whatever the working directory is.
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path folder = program.parent_path();
  // The first match wins, so a pack beside the program hides an installed one; a path that cannot
  // be examined counts as absent.
  for (const fs::path& p :
       {folder / "pelmaxo-art.pack", folder.parent_path() / "share" / "pelmaxo" / "art.pack"})
    if (fs::is_regular_file(p, ec)) return p.string();
#endif
  return {};
}

}  // namespace pel
