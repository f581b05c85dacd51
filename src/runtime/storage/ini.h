// A small INI document: [section] headers and key=value lines. Unknown lines are kept out;
// comments (; or #) are skipped. Reading never fails: a damaged document yields what parsed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/storage/save_folder.h"

namespace pel {

class IniDocument {
 public:
  // Blanks around names and values are trimmed, CR LF reads as LF, keys before any
  // [section] belong to section "". A repeated key keeps its last value.
  static IniDocument parse(std::string_view text);

  // Exact, case-sensitive lookup.
  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  // Replaces the value in place, or appends the key (and the section if it is new).
  void set(std::string_view section, std::string_view key, std::string_view value);
  // "[section]\nkey=value\n" blocks separated by a blank line; section "" comes first, bare.
  std::string serialize() const;
  // True when no line parsed as a section or a key.
  bool empty() const { return sections_.empty(); }
  // Lines that were neither blank, a comment, a [section] nor a key=value.
  int unreadable_lines() const { return unreadable_lines_; }
  // Every section name, and a section's keys and values, in file order.
  std::vector<std::string> section_names() const;
  std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  Section& section(std::string_view name);

  std::vector<Section> sections_;
  int unreadable_lines_ = 0;
};

// `text` with one key set as the reader would see it, every other byte (comments, blank lines,
// other sections, line endings) kept: each line of that key in the section is replaced, else
// the key goes after the section's last key, else the section is appended at the end.
std::string ini_text_set(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value);

// Parses a whole decimal number (optional sign, optional fraction, surrounding blanks) within
// [lo, hi]. Anything else (garbage, NUL bytes, out of range, empty, NaN) is nothing.
std::optional<double> parse_number(std::string_view text, double lo, double hi);

// The text form the game writes numbers in: whole numbers without a fraction ("12"), others
// with at most 6 significant digits ("0.5", "0.333333").
std::string format_number(double value);

// The game's saved numbers. A file is damaged, and reads as missing, when it is empty,
// contains a NUL byte, or (for an INI file) has no line that parses as a section or a key.
struct IniRead {
  bool file_exists = false;     // false when the file is missing, unreadable or damaged
  std::optional<double> value;  // nothing when the key is absent, damaged or out of [lo, hi]
};
IniRead ini_read_number(const SaveFolder& folder, std::string_view file, std::string_view section,
                        std::string_view key, double lo, double hi);

// Opens the file (or starts empty when it is missing or damaged), sets one key and writes it
// back safely. False when the save failed or the value is not finite.
Saved ini_write_number(SaveFolder& folder, std::string_view file, std::string_view section,
                       std::string_view key, double value);

// The number in a plain-text file, nothing when it is missing or damaged (not exactly one number).
std::optional<double> text_read_number(const SaveFolder& folder, std::string_view file, double lo,
                                       double hi);
// Writes "N\n". False when the save failed or the value is not finite.
Saved text_write_number(SaveFolder& folder, std::string_view file, double value);

}  // namespace pel
