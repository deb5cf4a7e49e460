// Feeds the bytes to the date parser (with the default user format, without one, and with the
// bytes themselves as the format), to the duration parser, and to the date formatter. Checks the
// contract the lexer relies on: success consumes at least one byte and stays inside the text,
// failure leaves the position where it was. Date names may throw their texts; nothing else may.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "expressions/ISO8601.h"
#include "foundation/clock.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void parseDate(const std::string& text, std::string::size_type start, const std::string& format) {
  ISO8601d date(0);
  std::string::size_type position = start;
  try {
    if (date.parse(text, position, format)) {
      check(position > start && position <= text.size());
      date.toString("Y-M-D H:N:S");
    } else {
      check(position == start);
    }
  } catch (const std::string&) {
  }
}

void parseDuration(const std::string& text, std::string::size_type start) {
  ISO8601p duration;
  std::string::size_type position = start;
  if (duration.parse(text, position)) {
    check(position > start && position <= text.size());
    // Every parsed duration fits 32 bits.
    const time_t seconds = duration;
    check(seconds >= INT32_MIN && seconds <= INT32_MAX);
    duration.format();
    duration.formatVague();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool pinned = (setNowForTesting(1433946600), true);
  (void)pinned;

  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string::size_type start = size ? data[0] % size : 0;
  for (const std::string::size_type from : {std::string::size_type{0}, start}) {
    parseDate(text, from, "Y-M-D");
    parseDate(text, from, "");
    parseDuration(text, from);
  }
  parseDate(text, 0, text);
  const ISO8601p fromText(text);
  (void)fromText;

  // The bytes as a format: every letter and every other byte must render and measure.
  ISO8601d date(static_cast<time_t>(size) * 987654321);
  date.toString(text);
  check(ISO8601d::length(text) >= 0);
  return 0;
}
