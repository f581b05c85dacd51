/*
 * Turns doubles into text and back by two routes: std::to_chars and std::from_chars where the
 * library defines __cpp_lib_to_chars, else snprintf and strtod. The printf and strtod route is
 * compiled either way; the #if near the end only picks which one shortest_decimal and read_decimal
 * call. Both routes have to agree on the text they write and accept, so a change to one needs its
 * match in the other.
 */
#include "runtime/storage/decimal.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace pel {

std::string shortest_decimal_by_printf(double value) {
  // The fewest significant digits that read back exactly; printf rounds them correctly.
  char buf[40];
  int digits = 1;
  // Seventeen significant digits tell any two doubles apart, so 17 needs no test: the loop runs
  // out there and the print below uses it. For 0.1 the loop stops at once, with one digit.
  for (; digits < 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
  // buf is [-]d[.ddd]e(+|-)dd: take the digits and the exponent apart.
  const bool negative = buf[0] == '-';
  const std::string_view text(buf + (negative ? 1 : 0));
  std::string sign = negative ? "-" : "";
  const size_t e = text.find('e');
  std::string mantissa;
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') mantissa += text[i];
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  // atoi takes the sign of "+02" itself and stops at the terminator of buf, which text still
  // points into.
  const int exponent = std::atoi(text.data() + e + 1);
  const int n = int(mantissa.size());

  std::string scientific(1, mantissa[0]);
  if (n > 1) scientific.append(".").append(mantissa, 1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific.append(exp);

  std::string fixed;
  // With mantissa "15", exponent -3 gives "0.0015", 3 gives "1500" and 0 gives "1.5".
  if (exponent < 0) {
    fixed.append("0.").append(size_t(-exponent - 1), '0').append(mantissa);
  } else if (n <= exponent + 1) {
    fixed.append(mantissa).append(size_t(exponent + 1 - n), '0');
  } else {
    fixed.append(mantissa, 0, size_t(exponent + 1))
        .append(".")
        .append(mantissa, size_t(exponent + 1));
  }
  // 10000 ties with "1e+04" at five characters and stays fixed; 100000 is longer than "1e+05" and
  // turns scientific.
  sign.append(fixed.size() <= scientific.size() ? fixed : scientific);
  return sign;
}

std::optional<double> read_decimal_by_strtod(std::string_view text) {
  // strtod would take a leading '+' or space, which from_chars refuses.
  if (text.empty() || text.front() == '+' || text.front() == ' ') return std::nullopt;
  // strtod needs a terminated string, and a view need not end in one.
  const std::string copy(text);
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old ERANGE would be mistaken for
  // this call's.
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  // Too big, or too small to be anything but zero; a subnormal is a number all the same.
  if ((errno == ERANGE && (std::isinf(value) || value == 0)) || end != copy.c_str() + copy.size())
    return std::nullopt;
  return value;
}

#if defined(__cpp_lib_to_chars)

std::string shortest_decimal(double value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  // to_chars writes no terminator; r.ptr marks the end of the text.
  return std::string(buf, r.ptr);
}

std::optional<double> read_decimal(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars succeeds on a leading number alone, so "12x" is caught by the end test.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

#else

std::string shortest_decimal(double value) {
  return shortest_decimal_by_printf(value);
}

std::optional<double> read_decimal(std::string_view text) {
  return read_decimal_by_strtod(text);
}

#endif

std::string general_decimal(double value, int precision) {
  char buf[40];
  const int n = std::snprintf(buf, sizeof buf, "%.*g", precision, value);
  return std::string(buf, n > 0 ? size_t(n) : 0);
}

}  // namespace pel
