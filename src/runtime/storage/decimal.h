// Doubles to and from text, the same in every build and locale: the saves and the trace are
// read and compared across builds. Where the standard library has no floating-point
// <charconv> (the web build's), the same results come from printf and strtod in the "C" locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pel {

// The shortest text that reads back as exactly `value`, as std::to_chars(value) writes it:
// fixed or scientific, whichever is shorter (fixed on a tie). `value` must be finite.
std::string shortest_decimal(double value);
// As printf's "%.{precision}g".
std::string general_decimal(double value, int precision);
// The whole of `text` as a number (no '+', no spaces), nothing when it is not one or does not
// fit a double.
std::optional<double> read_decimal(std::string_view text);

// The printf and strtod versions, which the web build uses; exposed so the desktop can test
// them against its standard library.
std::string shortest_decimal_by_printf(double value);
std::optional<double> read_decimal_by_strtod(std::string_view text);

}  // namespace pel
