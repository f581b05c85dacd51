// Feeds arbitrary bytes to the INI parser and the number reader. Besides crashes, it checks
// that serialized text parses back to itself and that formatted numbers read back.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/storage/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string once = pel::IniDocument::parse(text).serialize();
  if (pel::IniDocument::parse(once).serialize() != once) std::abort();

  const std::optional<double> number = pel::parse_number(text, -DBL_MAX, DBL_MAX);
  // Six significant digits round tiny values into subnormals, which need not read back.
  if (number && (*number == 0 || std::abs(*number) > 1e-300)) {
    const std::optional<double> back =
        pel::parse_number(pel::format_number(*number), -DBL_MAX, DBL_MAX);
    if (!back || std::abs(*back - *number) > std::abs(*number) * 1e-5) std::abort();
  }
  return 0;
}
