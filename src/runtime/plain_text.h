// Text from outside (a settings value, a file name) made safe to show on a terminal, and
// UTF-8 read as characters rather than bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pel {

// The number of characters in UTF-8 text; nothing when it is not valid UTF-8 (a stray or
// cut-off byte, an overlong form, a surrogate or a code past U+10FFFF).
std::optional<size_t> utf8_length(std::string_view text);

// True when the text holds a control character: C0, DEL or C1 (U+0080 to U+009F). Such
// characters move a terminal's cursor or start its escape sequences.
bool has_control(std::string_view text);

// `text` for one line of a terminal: every control character and every byte that is not
// valid UTF-8 becomes \xNN, and past max_chars characters the rest becomes "...". A hostile
// value can then neither drive the terminal nor flood it; printable text passes unchanged, so
// a message built from printable parts can go through it again.
inline constexpr size_t kShownChars = 40;
std::string printable(std::string_view text, size_t max_chars = kShownChars);

}  // namespace pel
