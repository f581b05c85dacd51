/*
 * Walks UTF-8 text one sequence at a time through decode(), which checks each sequence fully
 * before reporting a length. At an invalid byte utf8_length() gives up, while has_control() and
 * printable() step one byte on and resume there.
 */
#include "runtime/plain_text.h"

#include <cstdint>
#include <cstdio>

namespace pel {

namespace {

// The code point that starts text[i] and its length in bytes; a length of 0 for a byte that
// starts no valid sequence.
struct Decoded {
  uint32_t code = 0;
  size_t length = 0;
};

// Needs i < text.size(), since the lead byte is read unchecked.
Decoded decode(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  uint32_t code = 0, least = 0;
  // 0xc0 and 0xc1 are left out because they could only start overlong forms. least is the smallest
  // code that needs this length: e0 80 af decodes to 0x2f, below 0x800, and is rejected.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, code = lead & 0x1f, least = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, code = lead & 0x0f, least = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (text.size() - i < length) return {};
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return {};
    code = code << 6 | (byte(i + k) & 0x3f);
  }
  if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return {};
  return {code, length};
}

bool is_control(uint32_t code) {
  return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

}  // namespace

std::optional<size_t> utf8_length(std::string_view text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++chars) {
    const Decoded d = decode(text, i);
    if (d.length == 0) return std::nullopt;
    i += d.length;
  }
  return chars;
}

bool has_control(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const Decoded d = decode(text, i);
    if (d.length > 0 && is_control(d.code)) return true;
    i += d.length > 0 ? d.length : 1;
  }
  return false;
}

// max_chars counts characters taken from the input, not those written: U+0085 counts once but
// comes out as \xc2\x85, eight characters.
std::string printable(std::string_view text, size_t max_chars) {
  std::string out;
  size_t chars = 0, i = 0;
  for (; i < text.size() && chars < max_chars; ++chars) {
    const Decoded d = decode(text, i);
    if (d.length > 0 && !is_control(d.code)) {
      out.append(text, i, d.length);
      i += d.length;
      continue;
    }
    // A control character is shown byte by byte, as is a byte that starts no character.
    for (size_t k = 0; k < (d.length > 0 ? d.length : 1); ++k) {
      // Four visible characters and the terminating null.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[i + k]));
      out += hex;
    }
    i += d.length > 0 ? d.length : 1;
  }
  // Input is left over only when the limit stopped the loop, so text of exactly max_chars
  // characters gets no dots.
  if (i < text.size()) out += "...";
  return out;
}

}  // namespace pel
