// The grammar of a data-file line, held once: the field walker that the parser reads a line
// with and every raw scan glances at one with, and the rules a stored line is held to (the
// bytes a name may not hold, a blank line, a stored date, the legacy names, which statuses
// are closed and which draw a working id). A fast path built on these cannot drift from the
// parse; a rule changes here, in one line.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/bytescan.h"
#include "tasks/legacy.h"

namespace lineFormat {

/// One field of a bracketed line as stored: its name, its raw (still encoded) value, where the
/// value's closing quote stands in the line, and whether the value holds a backslash
/// (`escaped`) or an ampersand (`entities`).
struct Field {
  std::string_view name;
  std::string_view value;
  std::size_t close{0};
  bool escaped{false};
  bool entities{false};

  /// True when the value reads as it stands: no escape or entity to decode.
  bool literal() const { return !escaped && !entities; }
};

/// The bytes a name may not hold: control bytes, ':', '"', ' ', '[' and ']'.
struct NameBytes {
  bool refused[256]{};
  constexpr NameBytes() {
    for (int c = 0; c < 0x20; ++c) refused[c] = true;
    for (const char c : {':', '"', ' ', '[', ']'}) refused[static_cast<unsigned char>(c)] = true;
  }
};
inline constexpr NameBytes kNameBytes;

/// True when the writer would write the name: not empty, no refused byte.
inline bool writableName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (kNameBytes.refused[static_cast<unsigned char>(c)]) return false;
  return true;
}

/// True when the stored name is an old one that reading renames.
inline bool legacyName(std::string_view name) { return legacyAttributeName(name) != name; }

/// True for a line that holds no task: nothing but blanks, tabs and carriage returns.
inline bool blank(std::string_view line) {
  for (const char c : line)
    if (c != ' ' && c != '\t' && c != '\r') return false;
  return true;
}

/// True for a stored date: epoch seconds, digits after an optional minus sign.
inline bool isEpoch(std::string_view value) {
  const std::size_t sign = !value.empty() && value[0] == '-' ? 1 : 0;
  return value.size() > sign && allDigits(value.substr(sign));
}

/// True for the statuses of a finished task, which garbage collection keeps in completed.data.
inline bool closedStatus(std::string_view status) {
  return status == "completed" || status == "deleted";
}

/// True for the statuses that draw a working id when a task is added.
inline bool drawsWorkingId(std::string_view status) {
  return status == "pending" || status == "recurring" || status == "waiting";
}

/// The position of the double quote that ends the value starting at `from` (before `end`), or
/// npos: the first one not escaped by a backslash before it, as the parser reads it. On the
/// way, whether the value holds a backslash or an ampersand.
inline std::size_t valueEnd(std::string_view line, std::size_t from, std::size_t end, bool& escaped,
                            bool& entities) {
  const char* data = line.data();
  const char* at = data + from;
  const char* const stop = data + end;
  escaped = false;
  entities = false;
  for (;;) {
    at = firstOf<'"', '\\', '&'>(at, stop);
    if (at == stop) return std::string_view::npos;
    if (*at == '"') return static_cast<std::size_t>(at - data);
    if (*at == '&') {
      entities = true;
      ++at;
      continue;
    }
    // A backslash escapes the byte after it, a quote or a backslash included.
    escaped = true;
    if (stop - at < 2) return std::string_view::npos;
    if (at[1] == '&') entities = true;
    at += 2;
  }
}

/// The value end the parser reads; the walker's default.
struct ReadValueEnd {
  std::size_t operator()(std::string_view line, std::size_t from, std::size_t end, bool& escaped,
                         bool& entities) const {
    return valueEnd(line, from, end, escaped, entities);
  }
};

/// Where the fields of a bracketed line stand: [begin, end) between "[" and the "]" that ends
/// it, a trailing "\n" and then "\r" ignored. False when the line is not one.
inline bool body(std::string_view line, std::size_t& begin, std::size_t& end) {
  std::size_t length = line.size();
  if (length && line[length - 1] == '\n') --length;
  // A data file converted to CRLF line ends keeps one carriage return before each newline.
  if (length && line[length - 1] == '\r') --length;
  if (length < 3 || line[0] != '[' || line.find(']') != length - 1) return false;
  begin = 1;
  end = length - 1;
  return true;
}

/// Walks the fields of [begin, end) of the line as the parser reads them: a name up to the
/// next colon, a value in double quotes ended as `ValueEnd` finds it, one optional blank
/// between fields. Calls `visit(field)` for each until it returns false. False when visit did,
/// or when a field cannot be read whole.
template <typename ValueEnd = ReadValueEnd, typename Visit>
inline bool walkFields(std::string_view line, std::size_t begin, std::size_t end, Visit visit,
                       ValueEnd valueEndOf = ValueEnd()) {
  const char* data = line.data();
  std::size_t i = begin;
  while (i < end) {
    const char* colon = static_cast<const char*>(std::memchr(data + i, ':', end - i));
    if (!colon) return false;
    const std::size_t nameEnd = static_cast<std::size_t>(colon - data);
    const std::size_t open = nameEnd + 1;
    if (open >= end || data[open] != '"') return false;
    Field field;
    const std::size_t close = valueEndOf(line, open + 1, end, field.escaped, field.entities);
    if (close == std::string_view::npos || close >= end) return false;
    field.name = line.substr(i, nameEnd - i);
    field.value = line.substr(open + 1, close - open - 1);
    field.close = close;
    if (!visit(static_cast<const Field&>(field))) return false;
    i = close + 1;
    if (i < end && data[i] == ' ') ++i;
  }
  return true;
}

/// As above, over the body of a bracketed line; false for a line that is not one.
template <typename Visit>
inline bool walkLine(std::string_view line, Visit visit) {
  std::size_t begin = 0;
  std::size_t end = 0;
  return body(line, begin, end) && walkFields(line, begin, end, visit);
}

/// The fields a parse of the bracketed line keeps under the `N` names (the last field of each,
/// a legacy name counting as the name it reads as), in `found` by the names' order; a name the
/// line lacks leaves its field with an empty name. False when the line is not bracketed or
/// cannot be read whole, which a parse would refuse.
template <std::size_t N>
inline bool lastFields(std::string_view line, const std::string_view (&names)[N],
                       Field (&found)[N]) {
  for (Field& field : found) field = Field();
  return walkLine(line, [&](const Field& field) {
    const std::string_view name = legacyAttributeName(field.name);
    for (std::size_t k = 0; k < N; ++k)
      if (name == names[k]) found[k] = field;
    return true;
  });
}

/// The raw value of the field a parse keeps under the name, as lastFields finds it; false when
/// the line has no such field or is not a line a parse reads.
inline bool lastValue(std::string_view line, std::string_view name, std::string_view& value) {
  const std::string_view names[1] = {name};
  Field found[1];
  if (!lastFields(line, names, found) || found[0].name.empty()) return false;
  value = found[0].value;
  return true;
}

}  // namespace lineFormat
