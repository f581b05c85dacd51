// Writing an RGBA image as a PNG file.
#pragma once

#include <string>

#include "runtime/picture.h"

namespace pel {

// False (and nothing written) when the file cannot be created.
bool write_png(const std::string& path, const Image& image);

}  // namespace pel
