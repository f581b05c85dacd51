// Filling a picture's texture. SDL's OpenGL renderer asks for GL_RGBA8 storage, which Mesa's
// software driver keeps as R8G8B8A8; its fast span paths only sample B8G8R8A8. On that
// renderer the pixels go in as BGRA, with the storage left to the driver to match, which makes
// a full-window picture about half as dear to draw. Other renderers get SDL's own upload.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace pel {

class TextureUpload {
 public:
  explicit TextureUpload(SDL_Renderer* renderer);

  // Fills a static SDL_PIXELFORMAT_RGBA32 texture of w x h with rgba (w * h * 4 bytes,
  // reordered in place when it goes in as BGRA). False if neither way took the pixels.
  bool fill(SDL_Texture* texture, int w, int h, std::vector<uint8_t>& rgba) const;

 private:
  using TexImage2D = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
  using PixelStorei = void (*)(unsigned, int);
  using GetError = unsigned (*)();
  TexImage2D tex_image_ = nullptr;
  PixelStorei pixel_store_ = nullptr;
  GetError get_error_ = nullptr;
};

// RGBA bytes to BGRA, in place.
void swap_red_blue(std::vector<uint8_t>& rgba);

}  // namespace pel
