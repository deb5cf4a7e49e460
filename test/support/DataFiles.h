// Helpers for tests of the data files: whole-file reads and writes, and data-file lines of
// numbered tasks whose uuids are predictable.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

/// The whole file, or the empty text when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

/// Creates or replaces the file with the text.
inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// The uuid of numbered test task n: "00000000-0000-4000-8000-" and n in 12 digits.
inline std::string uuidOf(int n) {
  std::string digits = std::to_string(n);
  return "00000000-0000-4000-8000-" + std::string(12 - digits.size(), '0') + digits;
}

/// The data-file line (no newline) of numbered task n with the status, in the order the line
/// form writes: `before` holds attributes that sort before "description", `after` those that
/// sort after "uuid" (such as wait), each written as it goes into the line.
inline std::string taskLine(int n, const std::string& status, const std::string& before = "",
                            const std::string& after = "") {
  return "[" + before + (before.empty() ? "" : " ") + "description:\"task " + std::to_string(n) +
         "\" entry:\"1700000000\" status:\"" + status + "\" uuid:\"" + uuidOf(n) + "\"" +
         (after.empty() ? "" : " ") + after + "]";
}
