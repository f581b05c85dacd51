#include "platform/sdl/png_file.h"

// stb is third-party C: its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <memory>

namespace pel {

// stb's own file writer ignores what fwrite and fclose say, so a full disk would pass for a
// picture: the PNG is made in memory and written here, every step checked.
bool write_png(const std::string& path, const Image& image) {
  if (image.w <= 0 || image.h <= 0) return false;
  int size = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> png(
      stbi_write_png_to_mem(image.rgba.data(), image.w * 4, image.w, image.h, 4, &size),
      [](void* p) { STBIW_FREE(p); });
  if (!png || size <= 0) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(png.get(), 1, size_t(size), f) == size_t(size);
  return std::fclose(f) == 0 && written;
}

}  // namespace pel
