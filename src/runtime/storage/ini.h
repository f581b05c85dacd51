// A small INI document: [section] headers and key=value lines. Unknown lines are kept out;
// comments (; or #) are skipped. Reading never fails: a damaged document yields what parsed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pel {

class IniDocument {
 public:
  static IniDocument parse(std::string_view text);

  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  void set(std::string_view section, std::string_view key, std::string_view value);
  std::string serialize() const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  std::vector<Section> sections_;
};

// Parses a whole decimal number (optional sign, optional fraction, surrounding blanks) within
// [lo, hi]. Anything else (garbage, NUL bytes, out of range, empty, NaN) is nothing.
std::optional<double> parse_number(std::string_view text, double lo, double hi);

// The text form the game writes numbers in: whole numbers without a fraction.
std::string format_number(double value);

}  // namespace pel
