#include "platform/sdl/gl_direct.h"

#include <cstring>
#include <utility>

namespace pel {

namespace {
constexpr unsigned kTexture2D = 0x0DE1;
constexpr unsigned kRgba = 0x1908;
constexpr unsigned kBgra = 0x80E1;
constexpr unsigned kUnsignedByte = 0x1401;
constexpr unsigned kUnpackRowLength = 0x0CF2;
constexpr unsigned kUnpackAlignment = 0x0CF5;

// RGBA bytes to BGRA and back, in place.
void swap_red_blue(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
}
}  // namespace

GlDirect::GlDirect(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
      std::strcmp(info.name, "opengl") != 0)
    return;
  tex_image_ = reinterpret_cast<TexImage2D>(SDL_GL_GetProcAddress("glTexImage2D"));
  pixel_store_ = reinterpret_cast<PixelStorei>(SDL_GL_GetProcAddress("glPixelStorei"));
  get_error_ = reinterpret_cast<GetError>(SDL_GL_GetProcAddress("glGetError"));
  flush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  copy_tex_ = reinterpret_cast<CopyTexSubImage2D>(SDL_GL_GetProcAddress("glCopyTexSubImage2D"));
  if (!pixel_store_ || !get_error_) tex_image_ = nullptr;
  if (!get_error_) copy_tex_ = nullptr;
}

void GlDirect::end_scene(SDL_Renderer* renderer) const {
  if (!flush_) return;
  SDL_RenderFlush(renderer);
  flush_();
}

bool GlDirect::copy_from_window(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y, int w,
                                int h, int window_h) const {
  if (!copy_tex_ || w <= 0 || h <= 0) return false;
  SDL_RenderFlush(renderer);  // the world SDL has batched goes first
  float tw = 0, th = 0;
  if (SDL_GL_BindTexture(texture, &tw, &th) != 0) return false;
  bool done = false;
  if (tw == 1.0f && th == 1.0f) {
    while (get_error_() != 0) {
    }
    copy_tex_(kTexture2D, 0, 0, 0, x, window_h - y - h, w, h);
    done = get_error_() == 0;
  }
  SDL_GL_UnbindTexture(texture);
  return done;
}

bool GlDirect::fill(SDL_Texture* texture, int w, int h, std::vector<uint8_t>& rgba) const {
  if (rgba.size() < size_t(w) * size_t(h) * 4) return false;
  float tw = 0, th = 0;
  // Only a plain 2D texture of exactly the picture's size (SDL pads or uses rectangles
  // where the driver lacks any size): its coordinates then run 0 to 1.
  if (tex_image_ && SDL_GL_BindTexture(texture, &tw, &th) == 0) {
    bool done = false;
    if (tw == 1.0f && th == 1.0f) {
      while (get_error_() != 0) {
      }
      swap_red_blue(rgba);
      // SDL leaves the row length of its last upload set.
      pixel_store_(kUnpackRowLength, 0);
      pixel_store_(kUnpackAlignment, 4);
      tex_image_(kTexture2D, 0, int(kRgba), w, h, 0, kBgra, kUnsignedByte, rgba.data());
      done = get_error_() == 0;
      if (!done) swap_red_blue(rgba);
    }
    SDL_GL_UnbindTexture(texture);
    if (done) return true;
  }
  return SDL_UpdateTexture(texture, nullptr, rgba.data(), w * 4) == 0;
}

}  // namespace pel
