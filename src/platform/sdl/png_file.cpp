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

namespace pel {

bool write_png(const std::string& path, const Image& image) {
  if (image.w <= 0 || image.h <= 0) return false;
  return stbi_write_png(path.c_str(), image.w, image.h, 4, image.rgba.data(), image.w * 4) != 0;
}

}  // namespace pel
