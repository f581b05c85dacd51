/*
 * Keeps single numbers in save files, either under a key of an INI document or as the whole of a
 * text file. An INI write loads the document, changes one key and writes all of it back, so other
 * keys survive; non-finite values are turned away before the folder is touched.
 */
#include <cmath>

#include "runtime/storage/ini.h"

namespace pel {

namespace {

// The document in the file, or nothing when the file is missing or damaged (see ini.h).
std::optional<IniDocument> read_document(const SaveFolder& folder, std::string_view file) {
  const std::optional<std::string> text = folder.read(file);
  if (!text || text->empty() || text->find('\0') != std::string::npos) return std::nullopt;
  IniDocument doc = IniDocument::parse(*text);
  if (doc.empty()) return std::nullopt;
  return doc;
}

}  // namespace

IniRead ini_read_number(const SaveFolder& folder, std::string_view file, std::string_view section,
                        std::string_view key, double lo, double hi) {
  const std::optional<IniDocument> doc = read_document(folder, file);
  if (!doc) return {};
  const std::optional<std::string> text = doc->get(section, key);
  // The file counts as existing even when the value is unusable: "hp=12" read with a range of 0 to
  // 10 gives true and no value.
  return {true, text ? parse_number(*text, lo, hi) : std::nullopt};
}

Saved ini_write_number(SaveFolder& folder, std::string_view file, std::string_view section,
                       std::string_view key, double value) {
  if (!std::isfinite(value)) return {Saved::kFailed};
  IniDocument doc = read_document(folder, file).value_or(IniDocument{});
  // A fraction keeps at most six significant digits: 1234.567 is stored as 1234.57.
  doc.set(section, key, format_number(value));
  return folder.write(file, doc.serialize());
}

std::optional<double> text_read_number(const SaveFolder& folder, std::string_view file, double lo,
                                       double hi) {
  const std::optional<std::string> text = folder.read(file);
  return text ? parse_number(*text, lo, hi) : std::nullopt;
}

Saved text_write_number(SaveFolder& folder, std::string_view file, double value) {
  if (!std::isfinite(value)) return {Saved::kFailed};
  // The added newline does not disturb reading, since parse_number trims it.
  return folder.write(file, format_number(value) + "\n");
}

}  // namespace pel
