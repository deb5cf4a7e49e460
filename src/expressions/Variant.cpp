/*
 * Holds one value that is a boolean, integer, real, string, date or duration, and converts it
 * between these kinds. Each kind has its own field, and _type tells which one counts: cast fills
 * the target's field and then moves the tag, while the string operator and asSeconds, asReal and
 * asInteger compute a converted result and leave the object unchanged. Both routes share the
 * static helpers, so they clamp and format alike. Dates are seconds since the epoch and durations
 * plain seconds, which lets the two pass into each other as bare numbers. dateFormat is shared by
 * all objects and must be set before text is cast to a date.
 */
#include "expressions/Variant.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "expressions/ISO8601.h"
#include "expressions/Lexer.h"
#include "foundation/clock.h"
#include "foundation/text.h"

// Passed to the date parser by textToDate. It also decides what unreadable text does there: with
// an empty format the result is 0, otherwise an error is thrown.
std::string Variant::dateFormat;
bool Variant::searchCaseSensitive = true;
bool Variant::searchUsingRegex = true;

namespace {

constexpr char kQuotes[] = "'\"";

// A year is a flat 365 days, so durationToText writes 366 days as "P1Y1D".
constexpr time_t kSecondsPerYear = 31536000;
constexpr time_t kSecondsPerDay = 86400;

// 2^31 and 2^63 are exact doubles; a truncated real at or beyond them does not fit.
constexpr double kIntegerLimit = 2147483648.0;
constexpr double kSecondsLimit = 9223372036854775808.0;

}  // namespace

Variant::Variant() = default;
Variant::Variant(const Variant& other) = default;
Variant::Variant(Variant&& other) noexcept = default;
Variant::Variant(bool value) : _type(type_boolean), _bool(value) {}
Variant::Variant(int value) : _type(type_integer), _integer(value) {}
Variant::Variant(double value) : _type(type_real), _real(value) {}
Variant::Variant(const std::string& value) : _type(type_string), _string(value) {}
// Without this overload a string literal would pick the bool constructor, because pointer to bool
// is a built-in conversion and outranks one through std::string. The pointer must not be null.
Variant::Variant(const char* value) : _type(type_string), _string(value) {}
Variant::Variant(std::string_view value) : _type(type_string), _string(value) {}

// Seconds alone don't tell a moment from a length of time, so the caller names the kind. Any kind
// but date or duration throws a std::string.
Variant::Variant(long seconds, enum type kind) {
  if (kind == type_date) {
    _type = type_date;
    _date = seconds;
  } else if (kind == type_duration) {
    _type = type_duration;
    _duration = seconds;
  } else {
    throw std::string("Cannot instantiate this type with a time_t value.");
  }
}

Variant& Variant::operator=(const Variant& other) = default;
Variant& Variant::operator=(Variant&& other) noexcept = default;

void Variant::source(const std::string& name) { _source = name; }
const std::string& Variant::source() const { return _source; }

enum Variant::type Variant::type() const { return _type; }
// The getters return their field as it stands, without conversion or a look at _type. Check type()
// or call cast first; otherwise the field may hold a leftover from an earlier kind.
bool Variant::get_bool() const { return _bool; }
int Variant::get_integer() const { return _integer; }
double Variant::get_real() const { return _real; }
const std::string& Variant::get_string() const { return _string; }
time_t Variant::get_date() const { return _date; }
time_t Variant::get_duration() const { return _duration; }

bool Variant::trivial() const {
  switch (_type) {
    case type_integer:
      return _integer == 0;
    case type_real:
      return _real == 0.0;
    case type_string:
      return _string.empty();
    case type_date:
      return _date == 0;
    case type_duration:
      return _duration == 0;
    // A boolean is never trivial, not even false.
    case type_boolean:
      break;
  }
  return false;
}

// Converts in place. The field of the old kind keeps its value, so an integer 5 cast to string
// holds "5" and still has 5 in _integer. Casting to the present kind does nothing, which means a
// quoted string cast to string keeps its quotes.
void Variant::cast(enum type kind) {
  if (kind == _type) return;

  switch (_type) {
    case type_boolean:
      switch (kind) {
        case type_integer:
          _integer = _bool ? 1 : 0;
          break;
        case type_real:
          _real = _bool ? 1.0 : 0.0;
          break;
        case type_string:
          _string = _bool ? "true" : "false";
          break;
        case type_date:
          _date = _bool ? 1 : 0;
          break;
        case type_duration:
          _duration = _bool ? 1 : 0;
          break;
        case type_boolean:
          break;
      }
      break;

    case type_integer:
      switch (kind) {
        case type_boolean:
          _bool = _integer != 0;
          break;
        case type_real:
          _real = _integer;
          break;
        case type_string:
          _string = std::to_string(_integer);
          break;
        case type_date:
          _date = _integer;
          break;
        case type_duration:
          _duration = _integer;
          break;
        case type_integer:
          break;
      }
      break;

    case type_real:
      switch (kind) {
        case type_boolean:
          _bool = _real != 0.0;
          break;
        case type_integer:
          _integer = realToInteger(_real);
          break;
        case type_string:
          _string = realToText(_real);
          break;
        case type_date:
          _date = realToSeconds(_real);
          break;
        case type_duration:
          _duration = realToSeconds(_real);
          break;
        case type_real:
          break;
      }
      break;

    case type_string:
      // Quotes go first, since the parsers below would stop at them: "'12'" must become "12" to
      // read as 12. This changes _string itself, and the change stays even if the date conversion
      // then throws.
      Lexer::dequote(_string, kQuotes);
      switch (kind) {
        case type_boolean:
          _bool = textToBoolean(_string);
          break;
        case type_integer:
          _integer = textToInteger(_string);
          break;
        case type_real:
          _real = textToReal(_string);
          break;
        case type_date:
          // The type stays string when the date parser refuses the text.
          _date = 0;
          _date = textToDate(_string);
          break;
        case type_duration:
          _duration = textToDuration(_string);
          break;
        case type_string:
          break;
      }
      break;

    case type_date:
      switch (kind) {
        case type_boolean:
          _bool = _date != 0;
          break;
        case type_integer:
          _integer = secondsToInteger(_date);
          break;
        case type_real:
          _real = static_cast<double>(_date);
          break;
        case type_string:
          _string = dateToText(_date);
          break;
        case type_duration:
          _duration = _date;
          break;
        case type_date:
          break;
      }
      break;

    case type_duration:
      switch (kind) {
        case type_boolean:
          _bool = _duration != 0;
          break;
        case type_integer:
          _integer = secondsToInteger(_duration);
          break;
        case type_real:
          _real = static_cast<double>(_duration);
          break;
        case type_string:
          _string = durationToText(_duration);
          break;
        case type_date:
          // The seconds are taken as counted from the epoch, so a duration of 3600 becomes 01:00
          // UTC on 1 January 1970. The text "PT1H" cast to a date goes through textToDate instead
          // and means an hour from now.
          _date = _duration;
          break;
        case type_duration:
          break;
      }
      break;
  }

  // Set last, so that a throwing conversion leaves the old kind in force.
  _type = kind;
}

// Yields the same text as a cast to string, but a string comes back with any quotes it has.
Variant::operator std::string() const {
  switch (_type) {
    case type_boolean:
      return _bool ? "true" : "false";
    case type_integer:
      return std::to_string(_integer);
    case type_real:
      return realToText(_real);
    case type_string:
      return _string;
    case type_date:
      return dateToText(_date);
    case type_duration:
      return durationToText(_duration);
  }
  return "";
}

// Strips one matching pair of quotes without copying. The result points into the caller's
// characters and must not outlive them. Mismatched quotes stay, and a lone quote gives an empty
// view.
std::string_view Variant::unquoted(std::string_view text) {
  if (text.empty() || (text.front() != '\'' && text.front() != '"') || text.back() != text.front())
    return text;
  if (text.size() == 1) return text.substr(0, 0);
  return text.substr(1, text.size() - 2);
}

// Compares text, not numbers: "0" and "0.0" are false, but "0.00" is true.
bool Variant::textToBoolean(std::string_view text) {
  return !(text.empty() || text == "0" || text == "0.0");
}

// Reads the leading number and ignores what follows, so "12abc" gives 12 and "abc" gives 0. Only a
// lower-case "0x" at the very start selects base 16; base 10 is fixed otherwise, so "010" is 10
// and not octal. Values beyond int are clamped to its limits.
int Variant::textToInteger(const std::string& text) {
  const bool hex = text.compare(0, 2, "0x") == 0;
  const long value = std::strtol(text.c_str(), nullptr, hex ? 16 : 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double Variant::textToReal(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

time_t Variant::textToDate(const std::string& text) {
  ISO8601d date;
  std::string::size_type position = 0;
  if (date.parse(text, position, dateFormat) && position == text.length()) return date.toEpoch();

  // A duration alone stands for that long after now.
  ISO8601p period;
  // The date attempt may have moved the position, so the duration is read from the start again.
  position = 0;
  if (period.parse(text, position) && position == text.length()) {
    time_t when = 0;
    // A sum that doesn't fit goes to the limit on the side the period points to.
    if (__builtin_add_overflow(now(), static_cast<time_t>(period), &when))
      return static_cast<time_t>(period) < 0 ? std::numeric_limits<time_t>::min()
                                             : std::numeric_limits<time_t>::max();
    return when;
  }

  // The parse above already read as much of the text as is a date: a text that is only partly
  // a date ("2027-01-15 banana") is refused rather than taken for its first part.
  if (!dateFormat.empty())
    throw format("'{1}' is not a valid date in the '{2}' format.", text, dateFormat);
  return 0;
}

// The whole text must be a duration. Unreadable text gives 0, which callers can't tell from a real
// zero duration.
time_t Variant::textToDuration(const std::string& text) {
  ISO8601p period;
  std::string::size_type position = 0;
  if (period.parse(text, position) && position == text.length()) return static_cast<time_t>(period);
  return 0;
}

int Variant::realToInteger(double value) {
  if (std::isnan(value)) return 0;
  const double whole = std::trunc(value);
  if (whole >= kIntegerLimit) return INT_MAX;
  if (whole < -kIntegerLimit) return INT_MIN;
  return static_cast<int>(whole);
}

time_t Variant::realToSeconds(double value) {
  if (std::isnan(value)) return 0;
  const double whole = std::trunc(value);
  // The largest 64-bit time_t has no exact double and would round up to 2^63, hence a test against
  // that power with >= rather than against max().
  if (whole >= kSecondsLimit) return std::numeric_limits<time_t>::max();
  if (whole < -kSecondsLimit) return std::numeric_limits<time_t>::min();
  return static_cast<time_t>(whole);
}

int Variant::secondsToInteger(time_t seconds) {
  if (seconds > INT_MAX) return INT_MAX;
  if (seconds < INT_MIN) return INT_MIN;
  return static_cast<int>(seconds);
}

// Keeps six significant digits: 0.5 gives "0.5", while 1234567 gives "1.23457e+06".
std::string Variant::realToText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%g", value);
  return buffer;
}

// Writes local time without a zone suffix, so the text depends on the process's time zone.
std::string Variant::dateToText(time_t date) {
  struct tm t {};
  // Beyond the calendar the platform can break down, the seconds are the only honest text.
  if (localtime_r(&date, &t) == nullptr) return std::to_string(date);
  char buffer[64];
  // The year is widened before 1900 is added, as the sum could overflow int for far-off dates.
  std::snprintf(buffer, sizeof(buffer), "%lld-%02d-%02dT%02d:%02d:%02d",
                static_cast<long long>(t.tm_year) + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  return buffer;
}

// Splits the seconds from years downwards and skips zero parts: 31626061 gives "P1Y1DT1H1M1S".
// Zero is handled first because it would otherwise leave a bare "P".
std::string Variant::durationToText(time_t seconds) {
  if (seconds == 0) return "PT0S";

  // Division by positive constants cannot overflow, even for the smallest time_t.
  const time_t years = seconds / kSecondsPerYear;
  time_t rest = seconds % kSecondsPerYear;
  const time_t days = rest / kSecondsPerDay;
  rest %= kSecondsPerDay;
  const time_t hours = rest / 3600;
  rest %= 3600;
  const time_t minutes = rest / 60;
  const time_t secs = rest % 60;

  std::string text = "P";
  if (years) text += std::to_string(years) + "Y";
  if (days) text += std::to_string(days) + "D";
  // The "T" appears only when a time part follows, so 86400 gives "P1D".
  if (hours || minutes || secs) {
    text += "T";
    if (hours) text += std::to_string(hours) + "H";
    if (minutes) text += std::to_string(minutes) + "M";
    if (secs) text += std::to_string(secs) + "S";
  }
  return text;
}

// Strings give 0 here and in asReal and asInteger, even if they hold a number; text has to go
// through cast to be parsed.
time_t Variant::asSeconds() const {
  switch (_type) {
    case type_boolean:
      return _bool ? 1 : 0;
    case type_integer:
      return _integer;
    case type_real:
      return realToSeconds(_real);
    case type_date:
      return _date;
    case type_duration:
      return _duration;
    case type_string:
      break;
  }
  return 0;
}

double Variant::asReal() const {
  switch (_type) {
    case type_boolean:
      return _bool ? 1.0 : 0.0;
    case type_integer:
      return _integer;
    case type_real:
      return _real;
    case type_date:
      // A double is exact for whole numbers only up to 2^53; larger second counts are rounded.
      return static_cast<double>(_date);
    case type_duration:
      return static_cast<double>(_duration);
    case type_string:
      break;
  }
  return 0.0;
}

// Reals lose their fraction towards zero, so -2.7 gives -2, and values too large for int stop at
// its limits.
int Variant::asInteger() const {
  switch (_type) {
    case type_boolean:
      return _bool ? 1 : 0;
    case type_integer:
      return _integer;
    case type_real:
      return realToInteger(_real);
    case type_date:
      return secondsToInteger(_date);
    case type_duration:
      return secondsToInteger(_duration);
    case type_string:
      break;
  }
  return 0;
}
