#include <charconv>
#include <cmath>

#include "runtime/storage/decimal.h"
#include "runtime/storage/ini.h"

namespace pel {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// [+-] (digits [. digits] | . digits) [(e|E) [+-] digits], and nothing else.
bool is_decimal(std::string_view s) {
  size_t i = 0;
  const auto skip_sign = [&] { i += i < s.size() && (s[i] == '+' || s[i] == '-'); };
  const auto digits = [&] {
    const size_t start = i;
    while (i < s.size() && is_digit(s[i])) ++i;
    return i - start;
  };
  skip_sign();
  size_t mantissa = digits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    skip_sign();
    if (digits() == 0) return false;
  }
  return i == s.size();
}

}  // namespace

std::optional<double> parse_number(std::string_view text, double lo, double hi) {
  constexpr std::string_view kSpace = " \t\n\r\v\f";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
  if (!is_decimal(text)) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);  // read_decimal takes no '+'
  // Overflow comes back as nothing, never as infinity.
  const std::optional<double> value = read_decimal(text);
  if (!value || !(*value >= lo && *value <= hi)) return std::nullopt;
  return value;
}

std::string format_number(double value) {
  // Below 1e15 every whole double is exact as a 64-bit integer.
  if (std::abs(value) < 1e15 && value == std::trunc(value)) {
    return std::to_string(static_cast<long long>(value));
  }
  return general_decimal(value, 6);
}

}  // namespace pel
