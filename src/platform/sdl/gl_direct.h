// The few plain GL calls the canvas makes under SDL's OpenGL renderer, for Mesa's software
// driver, llvmpipe, which the desktop falls back to without a GPU:
// - Pictures go in as BGRA. SDL asks for GL_RGBA8 storage, which Mesa keeps as R8G8B8A8,
//   and its fast 8-bit span path only samples B8G8R8A8. With the pixels given as BGRA, the
//   driver picks the matching storage, and a full-window picture costs about half as much.
// - A frame can end a driver scene early. The span path takes a 64x64 tile only when every
//   draw in it can, so the opaque backdrop, sent as a scene of its own, takes it everywhere
//   before the rest is drawn over it.
// - A lens samples a copy of only the part of the window's world it shows, taken straight from
//   the window once the world is drawn there: no world target, nor a copy of all of it.
// Other renderers (the page's WebGL) get SDL's own upload, nothing is flushed there, and a lens
// samples a world target.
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
  // Whether copy_from_window can work here.
  bool copies_from_window() const { return copy_tex_ != nullptr; }
  // Copies the w x h pixels of the window (bound as the renderer's target) whose top left is
  // (x, y), counted from the window's top left, into a texture of exactly that size. The
  // texture's first row is then the region's bottom one, as GL counts rows from the bottom.
  bool copy_from_window(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y, int w, int h,
                        int window_h) const;

 private:
  using TexImage2D = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
  using PixelStorei = void (*)(unsigned, int);
  using GetError = unsigned (*)();
  TexImage2D tex_image_ = nullptr;
  PixelStorei pixel_store_ = nullptr;
  GetError get_error_ = nullptr;
  using CopyTexSubImage2D = void (*)(unsigned, int, int, int, int, int, int, int);
  CopyTexSubImage2D copy_tex_ = nullptr;
  void (*flush_)() = nullptr;
};

}  // namespace pel
