/*
 * Builds one JSON line at a time in line_ and hands it to a file, to memory or to both. The calls
 * must run begin, then any fields, then end, since begin clears the line and only end delivers it.
 * A failed write sets failed_, which stays set and decides what close reports.
 */
#include "runtime/trace.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "runtime/storage/decimal.h"

namespace pel {

Trace::~Trace() {
  close();
}

bool Trace::close() {
  if (!file_) return !failed_;
  // Clearing file_ first makes a second close, such as the destructor's, just repeat the stored
  // result.
  std::FILE* f = std::exchange(file_, nullptr);
  if (std::fflush(f) != 0 || std::ferror(f)) failed_ = true;
  if (owns_ && std::fclose(f) != 0) failed_ = true;
  return !failed_;
}

bool Trace::open(const std::string& path) {
  if (path == "-") {
    file_ = stdout;
    owns_ = false;
    return true;
  }
  file_ = std::fopen(path.c_str(), "w");
  owns_ = file_ != nullptr;
  return file_ != nullptr;
}

void Trace::open_memory() {
  memory_ = true;
}

Trace& Trace::begin(long frame, std::string_view ev) {
  line_.clear();
  line_ += "{\"f\":";
  line_ += std::to_string(frame);
  return str("ev", ev);
}

// The comma always comes first, which works because begin has already written "f". Keys are not
// escaped, so they must not need it.
void Trace::key(std::string_view k) {
  line_ += ",\"";
  line_ += k;
  line_ += "\":";
}

Trace& Trace::str(std::string_view k, std::string_view value) {
  key(k);
  line_ += '"';
  for (char c : value) {
    if (c == '"' || c == '\\') {
      line_ += '\\';
      line_ += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      line_ += buf;
    } else {
      line_ += c;
    }
  }
  line_ += '"';
  return *this;
}

Trace& Trace::num(std::string_view k, double value) {
  key(k);
  // JSON has no infinity or NaN.
  if (!std::isfinite(value)) {
    line_ += "null";
    return *this;
  }
  // Shortest form that reads back exactly: stable across runs and readable.
  line_ += shortest_decimal(value);
  return *this;
}

void Trace::end() {
  line_ += "}\n";
  if (memory_) buffer_ += line_;
  if (file_ && std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) failed_ = true;
}

}  // namespace pel
