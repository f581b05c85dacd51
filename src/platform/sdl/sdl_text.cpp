/*
 * Renders lines of text to textures and caches them by font, pixel size and text. line() gets a
 * font handle from font(), looks in lines_, and renders only on a miss, while clock_ records how
 * recently an entry was used. An empty face_path_ is the shared off switch: once it is cleared,
 * font() returns null and the callers return empty lines or zero sizes.
 */
#include "platform/sdl/sdl_text.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace pel {

namespace {
constexpr size_t kCachedLines = 128;
// Window resizes open new sizes; old ones are dropped past this many.
constexpr size_t kOpenFonts = 8;
}  // namespace

SdlText::SdlText(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "pelmaxo: text disabled, SDL_ttf failed to start: %s\n", TTF_GetError());
    return;
  }
  // Remembered so that the destructor calls TTF_Quit only after a successful TTF_Init.
  ttf_ready_ = true;
  face_path_ = find_face();
  if (face_path_.empty()) {
    std::fprintf(stderr,
                 "pelmaxo: no font found under /usr/share/fonts, text will not be drawn "
                 "(install fonts-league-spartan or fonts-dejavu-core)\n");
    return;
  }
  // Open one size now so a damaged face is reported at start, not on the first score.
  if (!font(FontId::kTitle, logical_size(FontId::kTitle))) face_path_.clear();
}

SdlText::~SdlText() {
  // Fonts must be closed before TTF_Quit, and members would otherwise be destroyed only after this
  // body.
  lines_.clear();
  retired_.clear();
  fonts_.clear();
  if (ttf_ready_) TTF_Quit();
}

int SdlText::logical_size(FontId font) {
  return font == FontId::kTitleSmall ? 36 : 72;
}

std::string SdlText::find_face() {
  namespace fs = std::filesystem;
  const char* preferred[] = {
      "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
  };
  std::error_code ec;
  for (const char* p : preferred)
    if (fs::is_regular_file(p, ec)) return p;
  // A short search: font folders are small, but stop early on an odd system.
  int visited = 0;
  // Passing ec makes a missing or unreadable folder end the search instead of throwing. Directory
  // order is unspecified, so which face is found first can vary.
  for (fs::recursive_directory_iterator it("/usr/share/fonts", ec), end; !ec && it != end;
       it.increment(ec)) {
    if (++visited > 5000) break;
    std::string ext = it->path().extension().string();
    if ((ext == ".ttf" || ext == ".otf") && it->is_regular_file(ec)) return it->path().string();
  }
  return {};
}

TTF_Font* SdlText::font(FontId font, int pixel_size) {
  if (face_path_.empty()) return nullptr;
  for (Opened& o : fonts_)
    if (o.font == font && o.pixel_size == pixel_size) return o.handle.get();
  // A ninth size closes all the open fonts, so a handle from an earlier call must not be kept
  // across this one.
  if (fonts_.size() >= kOpenFonts) fonts_.clear();
  FontPtr handle(TTF_OpenFont(face_path_.c_str(), pixel_size));
  if (!handle) {
    std::fprintf(stderr, "pelmaxo: cannot open font %s: %s; text will not be drawn\n",
                 face_path_.c_str(), TTF_GetError());
    // Turns text off for good, so the failure is not retried and reported on every later call.
    face_path_.clear();
    return nullptr;
  }
  fonts_.push_back({font, pixel_size, std::move(handle)});
  return fonts_.back().handle.get();
}

int SdlText::line_skip(FontId f, int pixel_size) {
  TTF_Font* handle = font(f, pixel_size);
  return handle ? TTF_FontLineSkip(handle) : 0;
}

int SdlText::line_height(FontId f, int pixel_size) {
  TTF_Font* handle = font(f, pixel_size);
  return handle ? TTF_FontHeight(handle) : 0;
}

SdlText::Line SdlText::line(FontId f, int pixel_size, std::string_view text) {
  TTF_Font* handle = font(f, pixel_size);
  if (!handle) return {};
  if (text.empty()) return {nullptr, 0, TTF_FontHeight(handle)};

  key_.clear();
  // The font byte and the raw bytes of the size have a fixed length, so different sizes and texts
  // cannot run together into one key. With a 4-byte int the text starts at offset 5.
  key_.push_back(char(f));
  key_.append(reinterpret_cast<const char*>(&pixel_size), sizeof pixel_size);
  key_.append(text);
  ++clock_;
  if (auto it = lines_.find(key_); it != lines_.end()) {
    it->second.used = clock_;
    return {it->second.texture.get(), it->second.w, it->second.h};
  }

  if (lines_.size() >= kCachedLines) {
    // Finds the least recently used entry by a full scan, which runs only on a miss with a full
    // cache.
    auto oldest = lines_.begin();
    for (auto it = lines_.begin(); it != lines_.end(); ++it)
      if (it->second.used < oldest->second.used) oldest = it;
    retired_.push_back(std::move(oldest->second.texture));
    lines_.erase(oldest);
  }
  // The key ends with the text, which gives SDL_ttf its terminated string.
  const char* c_text = key_.c_str() + 1 + sizeof pixel_size;
  SurfacePtr glyphs(TTF_RenderUTF8_Blended(handle, c_text, SDL_Color{255, 255, 255, 255}));
  Cached entry;
  if (glyphs) {
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, glyphs.get()));
    entry.w = glyphs->w;
    entry.h = glyphs->h;
  }
  if (entry.texture) {
    SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
  } else {
    // A failed render is cached too, as a null texture of zero width and normal height, so it is
    // not tried again until evicted.
    entry.h = TTF_FontHeight(handle);
    entry.w = 0;
  }
  entry.used = clock_;
  // Taken before entry is moved into the map; the move passes on the same texture, so the pointer
  // stays valid.
  Line result{entry.texture.get(), entry.w, entry.h};
  lines_.emplace(key_, std::move(entry));
  return result;
}

}  // namespace pel
