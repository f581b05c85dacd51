// Text through SDL_ttf: finds a font face at start, opens it at the pixel sizes asked for and
// keeps recently drawn lines as textures, so a score redrawn every frame costs one lookup.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sdl/sdl_handles.h"
#include "runtime/types.h"

namespace pel {

class SdlText {
 public:
  // One rendered line: white glyphs on transparent, to be tinted by vertex colour. Sizes in
  // pixels; texture is null for an empty line.
  struct Line {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
  };

  // The renderer must outlive this. Without a usable face, warns once on stderr and every
  // line comes back empty.
  explicit SdlText(SDL_Renderer* renderer);
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  bool has_font() const { return !face_path_.empty(); }
  // The em size of a font in logical screen units.
  static int logical_size(FontId font);

  // A single line (no '\n') of `font` rendered at `pixel_size` pixels.
  Line line(FontId font, int pixel_size, std::string_view text);
  // Distance between baselines of successive lines, and the height of one line, in pixels.
  int line_skip(FontId font, int pixel_size);
  int line_height(FontId font, int pixel_size);
  // Lines pushed out of the cache keep their textures until this, so draws listed before
  // they went can still be sent.
  void release_retired() { retired_.clear(); }

  // The face the fonts come from: League Spartan Bold, else DejaVu Sans Bold, else the first
  // .ttf/.otf under /usr/share/fonts. Empty when there is none.
  static std::string find_face();

 private:
  struct Cached {
    TexturePtr texture;
    int w = 0;
    int h = 0;
    uint64_t used = 0;
  };
  struct Opened {
    FontId font;
    int pixel_size;
    FontPtr handle;
  };
  TTF_Font* font(FontId font, int pixel_size);

  SDL_Renderer* renderer_;
  bool ttf_ready_ = false;
  std::string face_path_;
  std::vector<Opened> fonts_;
  std::unordered_map<std::string, Cached> lines_;
  std::vector<TexturePtr> retired_;
  std::string key_;  // reused so a cache hit allocates nothing
  uint64_t clock_ = 0;
};

}  // namespace pel
