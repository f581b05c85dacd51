// The few plain GL calls the canvas makes under SDL's OpenGL renderer, for Mesa's software
// driver, llvmpipe, which the desktop falls back to without a GPU:
// - Pictures go in as BGRA. SDL asks for GL_RGBA8 storage, which Mesa keeps as R8G8B8A8,
//   and its fast 8-bit span path only samples B8G8R8A8. With the pixels given as BGRA, the
//   driver picks the matching storage, and a full-window picture costs about half as much.
// - A frame can end a driver scene early. The span path takes a 64x64 tile only when every
//   draw in it can, so the opaque backdrop, sent as a scene of its own, takes it everywhere
//   before the rest is drawn over it.
// Other renderers (the page's WebGL) get SDL's own upload, and nothing is flushed there.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace pel {

class GlDirect {
 public:
  explicit GlDirect(SDL_Renderer* renderer);

  // Fills a static SDL_PIXELFORMAT_RGBA32 texture of w x h with rgba (w * h * 4 bytes,
  // reordered in place when it goes in as BGRA). False if neither way took the pixels.
  bool fill(SDL_Texture* texture, int w, int h, std::vector<uint8_t>& rgba) const;
  // Sends what SDL has batched and has the driver draw it before anything that follows.
  void end_scene(SDL_Renderer* renderer) const;

 private:
  using TexImage2D = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
  using PixelStorei = void (*)(unsigned, int);
  using GetError = unsigned (*)();
  TexImage2D tex_image_ = nullptr;
  PixelStorei pixel_store_ = nullptr;
  GetError get_error_ = nullptr;
  void (*flush_)() = nullptr;
};

}  // namespace pel
