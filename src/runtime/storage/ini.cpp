/*
 * Reads INI text into sections of key and value pairs, and changes such text in two ways.
 * IniDocument holds the parsed pairs and writes them out afresh, without comments, while
 * ini_text_set copies the original lines through and changes one key. The two have to recognise
 * headers, comments and keys alike, or an edit would land where the parser reads something else.
 */
#include "runtime/storage/ini.h"

#include <algorithm>

namespace pel {

namespace {

// The result is a view into s, so it lives only as long as the text behind it; a string of blanks
// gives an empty view.
std::string_view trim(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\v\f";
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The section a line opens, or nothing when it opens none.
std::optional<std::string_view> section_of(std::string_view line) {
  // The size test also keeps front() and back() off an empty line. "[]" opens section "".
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
    return trim(line.substr(1, line.size() - 2));
  return std::nullopt;
}

// The key of a key=value line, empty for anything else.
std::string_view key_of(std::string_view line) {
  if (line.empty() || line.front() == ';' || line.front() == '#') return {};
  const size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view{} : trim(line.substr(0, eq));
}

}  // namespace

std::string ini_text_set(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value) {
  const std::string entry = std::string(key) + " = " + std::string(value);
  std::string out;
  out.reserve(text.size() + entry.size() + section.size() + 8);
  // Lines before the first header belong to section "", so a search for that section starts inside
  // it.
  bool in_section = section.empty(), replaced = false;
  size_t insert_at = std::string::npos;  // in `out`: just after the section's last key line
  // If section "" has no keys yet, the entry goes to the very front, ahead of any header that
  // would claim it.
  if (in_section) insert_at = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    const size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view raw = text.substr(0, end);
    const bool has_nl = nl != std::string_view::npos;
    text.remove_prefix(has_nl ? end + 1 : end);
    const std::string_view line = trim(raw);
    // trim drops the CR from line, so it is remembered here to give a replaced line its CR LF
    // ending back.
    const std::string_view cr = !raw.empty() && raw.back() == '\r' ? "\r" : "";
    if (auto opened = section_of(line)) {
      in_section = *opened == section;
      out.append(raw);
      if (has_nl) out += '\n';
      // A section without keys takes the new one right below its header.
      if (in_section) insert_at = out.size();
      continue;
    }
    // The loop goes on after a match: the reader keeps the last of repeated keys, so a later line
    // left alone would override the new value.
    if (in_section && key_of(line) == key) {
      out.append(entry).append(cr);
      replaced = true;
    } else {
      out.append(raw);
    }
    if (has_nl) out += '\n';
    // Blank lines and comments don't move the spot, so adding y to "[a]\nx=1\n\n[b]\n" puts it
    // right under x, not after the gap before [b].
    if (in_section && !key_of(line).empty()) insert_at = out.size();
  }
  if (replaced) return out;
  if (insert_at != std::string::npos) {
    // The section's last key may be the file's last line, without its line break.
    std::string add = entry + "\n";
    if (insert_at > 0 && out[insert_at - 1] != '\n') add = "\n" + entry;
    out.insert(insert_at, add);
    return out;
  }
  // The first line ends an unfinished last line, the second adds a blank one: "[a]\nx=1" goes on
  // as "\n\n[b]\n". Section "" never gets here, as its insert_at is set from the start.
  if (!out.empty() && out.back() != '\n') out += '\n';
  if (!out.empty()) out += '\n';
  out.append("[").append(section).append("]\n").append(entry).append("\n");
  return out;
}

IniDocument IniDocument::parse(std::string_view text) {
  IniDocument doc;
  std::string current;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = trim(text.substr(0, end));  // trim also drops CR of CR LF
    // The last line may have no '\n'; end is then text.size(), and removing one more would overrun
    // the view.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      current = trim(line.substr(1, line.size() - 2));
      // Creates the section even if no key follows, so a lone header still counts as parsed
      // content.
      doc.section(current);
      continue;
    }
    const size_t eq = line.find('=');
    const std::string_view key = eq == std::string_view::npos ? "" : trim(line.substr(0, eq));
    if (key.empty()) {
      ++doc.unreadable_lines_;
      continue;
    }
    // Only the first '=' splits: "a = b=c" gives a the value "b=c". eq is valid here, since a line
    // without '=' has an empty key and was skipped above.
    doc.set(current, key, trim(line.substr(eq + 1)));
  }
  return doc;
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const {
  for (const Section& s : sections_) {
    if (s.name != section) continue;
    for (const auto& [k, v] : s.entries) {
      if (k == key) return v;
    }
  }
  return std::nullopt;
}

std::vector<std::string> IniDocument::section_names() const {
  std::vector<std::string> out;
  for (const Section& s : sections_) out.push_back(s.name);
  return out;
}

std::vector<std::pair<std::string, std::string>> IniDocument::entries(
    std::string_view section) const {
  for (const Section& s : sections_)
    if (s.name == section) return s.entries;
  return {};
}

void IniDocument::set(std::string_view section_name, std::string_view key, std::string_view value) {
  Section& s = section(section_name);
  for (auto& [k, v] : s.entries) {
    if (k == key) {
      v = value;
      return;
    }
  }
  s.entries.emplace_back(key, value);
}

std::string IniDocument::serialize() const {
  std::string out;
  for (const Section& s : sections_) {
    // Tests the text, not the position, so a section "" without keys leaves no blank line at the
    // top.
    if (!out.empty()) out += '\n';
    if (!s.name.empty()) out.append("[").append(s.name).append("]\n");
    for (const auto& [k, v] : s.entries) out.append(k).append("=").append(v).append("\n");
  }
  return out;
}

// Finds the section or creates it, which keeps names unique. The reference holds only until
// another section is inserted, as that can move the vector's elements.
IniDocument::Section& IniDocument::section(std::string_view name) {
  for (Section& s : sections_) {
    if (s.name == name) return s;
  }
  // Section "" has no header line, so it must stay first to keep its keys apart.
  const auto at = name.empty() ? sections_.begin() : sections_.end();
  return *sections_.insert(at, Section{std::string(name), {}});
}

}  // namespace pel
