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

  bool operator==(const Field& other) const {
    return name == other.name && value == other.value && close == other.close &&
           escaped == other.escaped && entities == other.entities;
  }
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

/// True when the scan below stops at exactly the bytes a name may not hold.
constexpr bool namesScanAsRefused() {
  for (int c = 0; c < 256; ++c)
    if (stopsAt<false, ':', '"', ' ', '[', ']'>(static_cast<unsigned char>(c)) !=
        kNameBytes.refused[c])
      return false;
  return true;
}
static_assert(namesScanAsRefused(), "the name scan stops where kNameBytes refuses");

/// True when the writer would write the name: not empty, no refused byte.
inline bool writableName(std::string_view name) {
  const char* const end = name.data() + name.size();
  return !name.empty() &&
         firstControlHighOrStop<false, ':', '"', ' ', '[', ']'>(name.data(), end) == end;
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
/// or when a field cannot be read whole. With `WrittenNames`, also false at a name the writer
/// would refuse: each name's end and its check are one scan, to the first byte a name may not
/// hold, which must be its colon. Always inlined: through walkWrittenLine the compiler
/// otherwise kept the walk apart from its visitor, more work per field of every line the
/// addition scan reads.
template <bool WrittenNames = false, typename ValueEnd = ReadValueEnd, typename Visit>
__attribute__((always_inline)) inline bool walkFields(std::string_view line, std::size_t begin,
                                                      std::size_t end, Visit visit,
                                                      ValueEnd valueEndOf = ValueEnd()) {
  const char* data = line.data();
  std::size_t i = begin;
  while (i < end) {
    const char* stop;
    if constexpr (WrittenNames)
      stop = firstControlHighOrStop<false, ':', '"', ' ', '[', ']'>(data + i, data + end);
    else
      stop = firstOf<':'>(data + i, data + end);
    if (stop == data + end || *stop != ':') return false;
    const std::size_t colon = static_cast<std::size_t>(stop - data);
    if (WrittenNames && colon == i) return false;
    const std::size_t open = colon + 1;
    if (open >= end || data[open] != '"') return false;
    Field field;
    const std::size_t close = valueEndOf(line, open + 1, end, field.escaped, field.entities);
    if (close == std::string_view::npos || close >= end) return false;
    field.name = std::string_view(data + i, colon - i);
    field.value = std::string_view(data + open + 1, close - open - 1);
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

/// walkLine over a line whose names the writer would write; false, as well, at a name the
/// writer would refuse.
template <typename ValueEnd = ReadValueEnd, typename Visit>
inline bool walkWrittenLine(std::string_view line, Visit visit, ValueEnd valueEndOf = ValueEnd()) {
  std::size_t begin = 0;
  std::size_t end = 0;
  return body(line, begin, end) && walkFields<true>(line, begin, end, visit, valueEndOf);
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

/// True when the name is `wanted`: the length first, which settles almost every pair, then
/// the bytes, as many as `wanted` holds, so that a known name compares without a call.
inline bool sameName(std::string_view name, std::string_view wanted) {
  return name.size() == wanted.size() &&
         std::memcmp(name.data(), wanted.data(), wanted.size()) == 0;
}

/// The fields under the `N` names as lastFields finds them, read instead from the line's end,
/// where the writer puts status and uuid, and only as far back as the names are found. A value
/// ends at the quote before the next name, and opens at the quote before it, which follows the
/// name's colon; a name runs back to the quote before it, past one blank. Where the load reads
/// the line (every name one the writer would write, so the quote before a name ends a value),
/// that is the walk's reading; a line the load refuses may be read otherwise, and is refused
/// when a load reads the file. False, having read nothing, where the quote before a value's
/// end is not the opening one (an escaped quote) or the line is not bracketed.
template <std::size_t N>
inline bool storedFieldsFromEnd(std::string_view line, const std::string_view (&names)[N],
                                Field (&found)[N]) {
  std::size_t length = line.size();
  if (length && line[length - 1] == '\n') --length;
  if (length && line[length - 1] == '\r') --length;
  if (length < 3 || line[0] != '[' || line[length - 1] != ']') return false;
  const char* const floor = line.data() + 1;
  const char* close = line.data() + length - 2;
  if (*close == ' ' && close > floor) --close;
  if (*close != '"') return false;
  for (Field& field : found) field = Field();
  std::size_t missing = N;
  for (;;) {
    // The quote before a value's end opens it; the one before its name ends the field before.
    bool marked = false;
    const char* const open = lastOfMarking<'"', '\\', '&'>(floor, close, marked);
    if (open == nullptr || open == floor || open[-1] != ':') return false;
    const char* const colon = open - 1;
    const char* const ended = lastOf<'"'>(floor, colon);
    const char* const start = ended == nullptr ? floor : ended + (ended[1] == ' ' ? 2 : 1);
    const std::string_view name(start, static_cast<std::size_t>(colon - start));
    const std::string_view readAs = legacyAttributeName(name);
    for (std::size_t k = 0; k < N; ++k) {
      if (!sameName(readAs, names[k]) || !found[k].name.empty()) continue;
      Field& field = found[k];
      field.name = name;
      field.value = std::string_view(open + 1, static_cast<std::size_t>(close - open - 1));
      field.close = static_cast<std::size_t>(close - line.data());
      if (marked) {
        field.escaped = std::memchr(open + 1, '\\', field.value.size()) != nullptr;
        field.entities = std::memchr(open + 1, '&', field.value.size()) != nullptr;
      }
      --missing;
    }
    if (missing == 0 || ended == nullptr) return true;
    close = ended;
  }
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
