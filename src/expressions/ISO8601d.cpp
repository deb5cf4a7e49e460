#include <algorithm>
#include <climits>
#include <cstdint>

#include "expressions/Dates.h"
#include "expressions/ISO8601.h"
#include "expressions/Variant.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "foundation/utf8.h"

std::string ISO8601d::weekstart = "sunday";
int ISO8601d::minimumMatchLength = 3;
bool ISO8601d::isoEnabled = true;

namespace {

bool isDigitByte(int c) { return c >= '0' && c <= '9'; }

// The whitespace that ends a date: space, tab, CR, LF, FF (bytes, never UTF-8 sequences).
bool isSpaceByte(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Epoch texts are 32-bit values; the earliest one taken as a date is 1980-01-01T00:00:00Z.
constexpr int64_t kEpochMinimum = 315532800;
constexpr int64_t kEpochMaximum = INT32_MAX;

using Step = bool (ISO8601d::*)(DateCursor&);

// One-or-two-digit field: a leading 0 gives way to the digit after it, and a first digit that
// can be the field's tens digit takes a second digit.
bool getOneOrTwo(DateCursor& n, int lowTens, int highTens, int& field) {
  int value = 0;
  if (!n.getDigit(value)) return false;
  if (value == 0 && isDigitByte(n.peek())) n.getDigit(value);
  int units = 0;
  if (value >= lowTens && value <= highTens && n.getDigit(units)) value = value * 10 + units;
  field = value;
  return true;
}

// Three characters looked up as a name ("a" and "b").
int lookupThree(DateCursor& n, int (*lookup)(const std::string&)) {
  const std::string& text = n.text();
  const auto at = n.cursor();
  if (text.size() - at < 3) return -1;
  const int found = lookup(text.substr(at, 3));
  if (found != -1) n.skipN(3);
  return found;
}

// The text up to the format's next character (or the end) looked up as a name ("A" and "B").
// Returns 0 when nothing is left to read: the letter is then passed over.
int lookupUntil(DateCursor& n, const std::string& dateFormat, std::string::size_type letter,
                int (*lookup)(const std::string&)) {
  if (n.depleted()) return 0;
  const std::string& text = n.text();
  const auto at = n.cursor();
  // No day or month name is longer than nine letters, so the search for the delimiter stops
  // there instead of running through the rest of the text at every attempt.
  constexpr std::string::size_type kLongestName = 9;
  const auto limit = std::min(text.size(), at + kLongestName + 1);
  auto end = limit;
  if (letter + 1 < dateFormat.size()) {
    const auto found = std::find(text.begin() + at, text.begin() + limit, dateFormat[letter + 1]);
    end = static_cast<std::string::size_type>(found - text.begin());
  }
  if (end - at > kLongestName) return -1;
  const int found = lookup(text.substr(at, end - at));
  if (found != -1) n.moveTo(end);
  return found;
}

}  // namespace

DateCursor::DateCursor(const std::string& text, std::string::size_type position)
    : _text(text), _position(position) {}

int DateCursor::peek(std::string::size_type ahead) const {
  const auto at = _position + ahead;
  return at < _text.size() ? static_cast<unsigned char>(_text[at]) : 0;
}

bool DateCursor::depleted() const { return _position >= _text.size(); }

std::string::size_type DateCursor::cursor() const { return _position; }

void DateCursor::moveTo(std::string::size_type position) { _position = position; }

const std::string& DateCursor::text() const { return _text; }

bool DateCursor::skip(char c) {
  if (_position < _text.size() && _text[_position] == c) {
    ++_position;
    return true;
  }
  return false;
}

bool DateCursor::skipN(std::string::size_type count) {
  if (_position > _text.size() || _text.size() - _position < count) return false;
  _position += count;
  return true;
}

bool DateCursor::getDigit(int& value) {
  if (!isDigitByte(peek())) return false;
  value = _text[_position++] - '0';
  return true;
}

bool DateCursor::getDigits(int count, int& value) {
  int result = 0;
  for (int i = 0; i < count; ++i) {
    const int c = peek(i);
    if (!isDigitByte(c)) return false;
    result = result * 10 + (c - '0');
  }
  _position += count;
  value = result;
  return true;
}

bool DateCursor::getUnsignedInt(int& value) {
  auto at = _position;
  int64_t result = 0;
  while (at < _text.size() && isDigitByte(static_cast<unsigned char>(_text[at]))) {
    result = result * 10 + (_text[at] - '0');
    // Refused rather than wrapped: a wrapped count would be a wrong value, silently.
    if (result > INT_MAX) return false;
    ++at;
  }
  if (at == _position) return false;
  _position = at;
  value = static_cast<int>(result);
  return true;
}

bool DateCursor::getLiteral(const char* literal, std::string::size_type length) {
  if (_position > _text.size() || _text.compare(_position, length, literal, length) != 0)
    return false;
  _position += length;
  return true;
}

ISO8601d::ISO8601d() : _date(now()) {}

ISO8601d::ISO8601d(time_t epoch) : _date(epoch) {}

ISO8601d::ISO8601d(int month, int day, int year) : ISO8601d(month, day, year, 0, 0, 0) {}

ISO8601d::ISO8601d(int month, int day, int year, int hour, int minute, int second) {
  struct tm t {};
  t.tm_isdst = -1;
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  _date = mktime(&t);
}

ISO8601d::ISO8601d(const std::string& input, const std::string& dateFormat) {
  std::string::size_type start = 0;
  if (!parse(input, start, dateFormat))
    throw ::format("'{1}' is not a valid date in the '{2}' format.", input, dateFormat);
}

ISO8601d::~ISO8601d() = default;

bool ISO8601d::parse(const std::string& input, std::string::size_type& position,
                     const std::string& dateFormat) {
  if (position >= input.size()) return false;
  DateCursor n(input, position);

  // Each attempt starts from clean fields, so a failed step leaves nothing for the next one.
  auto attempt = [&](Step step) {
    clearFields();
    if ((this->*step)(n) && n.cursor() > position) return true;
    n.moveTo(position);
    return false;
  };

  clearFields();
  bool matched = parse_formatted(n, dateFormat) && n.cursor() > position;
  if (!matched) n.moveTo(position);
  matched =
      matched || attempt(&ISO8601d::parse_date_time) || attempt(&ISO8601d::parse_date_time_ext);
  if (!matched && isoEnabled) {
    matched = attempt(&ISO8601d::parse_date_ext) || attempt(&ISO8601d::parse_time_utc_ext) ||
              attempt(&ISO8601d::parse_time_off_ext) || attempt(&ISO8601d::parse_time_ext);
  }
  if (matched) {
    if (!validate()) return false;
    position = n.cursor();
    resolve();
    return true;
  }

  if (attempt(&ISO8601d::parse_epoch) || attempt(&ISO8601d::parse_named)) {
    position = n.cursor();
    return true;
  }
  return false;
}

bool ISO8601d::valid(const std::string& input, const std::string& dateFormat) {
  try {
    ISO8601d date(input, dateFormat);
    return true;
  } catch (const std::string&) {
    return false;
  }
}

void ISO8601d::clear() {
  clearFields();
  _date = 0;
}

void ISO8601d::clearFields() {
  _year = _month = _week = _weekday = _julian = _day = _seconds = _offset = 0;
  _utc = false;
}

bool ISO8601d::parse_formatted(DateCursor& n, const std::string& dateFormat) {
  if (dateFormat.empty()) return false;

  int month = -1, day = -1, year = -1, hour = -1, minute = -1, second = -1, week = -1;
  for (std::string::size_type i = 0; i < dateFormat.size(); ++i) {
    const char letter = dateFormat[i];
    bool ok = true;
    switch (letter) {
      case 'm':
        ok = getOneOrTwo(n, 1, 1, month);
        break;
      case 'M':
        ok = n.getDigits(2, month);
        break;
      case 'd':
        ok = getOneOrTwo(n, 1, 3, day);
        break;
      case 'D':
        ok = n.getDigits(2, day);
        break;
      case 'y':
        ok = n.getDigits(2, year);
        if (ok) year += 2000;
        break;
      case 'Y':
        ok = n.getDigits(4, year);
        break;
      case 'h':
        ok = getOneOrTwo(n, 1, 2, hour);
        break;
      case 'H':
        ok = n.getDigits(2, hour);
        break;
      case 'n':
        ok = getOneOrTwo(n, 0, 5, minute);
        break;
      case 'N':
        ok = n.getDigits(2, minute);
        break;
      case 's':
        ok = getOneOrTwo(n, 0, 5, second);
        break;
      case 'S':
        ok = n.getDigits(2, second);
        break;
      case 'v':
        ok = getOneOrTwo(n, 0, 5, week);
        break;
      case 'V':
        ok = n.getDigits(2, week);
        break;
      case 'a':
        ok = lookupThree(n, &ISO8601d::dayOfWeek) != -1;
        break;
      case 'A':
        ok = lookupUntil(n, dateFormat, i, &ISO8601d::dayOfWeek) != -1;
        break;
      case 'b': {
        const int found = lookupThree(n, &ISO8601d::monthOfYear);
        ok = found != -1;
        if (ok) month = found;
        break;
      }
      case 'B': {
        const bool more = !n.depleted();
        const int found = lookupUntil(n, dateFormat, i, &ISO8601d::monthOfYear);
        ok = found != -1;
        if (ok && more) month = found;
        break;
      }
      default:
        ok = n.skip(letter);
        break;
    }
    if (!ok) return false;
  }
  if (!n.depleted() && !isSpaceByte(n.peek())) return false;

  // Missing fields come from now, each only while every larger field was missing too.
  if (year == -1) {
    const time_t current = now();
    struct tm t {};
    localtime_r(&current, &t);
    year = t.tm_year + 1900;
    if (month == -1) {
      month = t.tm_mon + 1;
      if (day == -1) {
        day = t.tm_mday;
        if (hour == -1) {
          hour = t.tm_hour;
          if (minute == -1) {
            minute = t.tm_min;
            if (second == -1) second = t.tm_sec;
          }
        }
      }
    }
  }

  _year = year;
  _month = month == -1 ? 1 : month;
  _day = day == -1 ? 1 : day;
  _seconds = (hour == -1 ? 0 : hour) * 3600 + (minute == -1 ? 0 : minute) * 60 +
             (second == -1 ? 0 : second);
  return true;
}

bool ISO8601d::parse_date_time(DateCursor& n) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (n.getDigits(4, year) && n.getDigits(2, month) && month && n.getDigits(2, day) && day &&
      n.skip('T') && n.getDigits(2, hour) && n.getDigits(2, minute) && minute < 60 &&
      n.getDigits(2, second) && second < 60) {
    if (n.skip('Z')) _utc = true;
    _year = year;
    _month = month;
    _day = day;
    _seconds = hour * 3600 + minute * 60 + second;
    return true;
  }
  return false;
}

bool ISO8601d::parse_date_time_ext(DateCursor& n) {
  if (parse_date_ext(n) && n.skip('T') && parse_time_ext(n)) {
    if (n.skip('Z'))
      _utc = true;
    else
      parse_off_ext(n);
    if (!isDigitByte(n.peek())) return true;
  }
  return false;
}

bool ISO8601d::parse_date_ext(DateCursor& n) {
  int year = 0;
  if (!n.getDigits(4, year) || !n.skip('-')) return false;

  // The alternatives share the cursor: what one consumed before failing stays consumed.
  if (n.skip('W') && n.getDigits(2, _week) && _week) {
    if (n.peek() == '-' && isDigitByte(n.peek(1))) {
      n.skip('-');
      n.getDigit(_weekday);
    }
    _year = year;
    return !isDigitByte(n.peek());
  }
  if (n.getDigits(3, _julian) && _julian) {
    _year = year;
    return !isDigitByte(n.peek());
  }
  int month = 0, day = 0;
  if (n.getDigits(2, month) && month && n.skip('-') && n.getDigits(2, day) && day &&
      !isDigitByte(n.peek())) {
    _year = year;
    _month = month;
    _day = day;
    return true;
  }
  return false;
}

bool ISO8601d::parse_time_utc_ext(DateCursor& n) {
  if (parse_time_ext(n) && n.skip('Z') && !isDigitByte(n.peek())) {
    _utc = true;
    return true;
  }
  return false;
}

bool ISO8601d::parse_time_off_ext(DateCursor& n) {
  return parse_time_ext(n) && parse_off_ext(n) && !isDigitByte(n.peek());
}

bool ISO8601d::parse_time_ext(DateCursor& n) {
  int hour = 0, minute = 0, second = 0;
  if (!(n.getDigits(2, hour) && hour <= 24 && n.skip(':') && n.getDigits(2, minute) && minute < 60))
    return false;
  if (n.peek() == ':' && isDigitByte(n.peek(1)) && isDigitByte(n.peek(2))) {
    n.skip(':');
    n.getDigits(2, second);
    if (second > 59) return false;
  }
  if (isDigitByte(n.peek())) return false;
  _seconds = hour * 3600 + minute * 60 + second;
  return true;
}

bool ISO8601d::parse_off_ext(DateCursor& n) {
  const auto start = n.cursor();
  const int sign = n.peek() == '+' ? 1 : n.peek() == '-' ? -1 : 0;
  int hours = 0, minutes = 0;
  if (sign && n.skipN(1) && n.getDigits(2, hours) && hours <= 12 && !isDigitByte(n.peek())) {
    bool ok = true;
    if (n.peek() == ':' && isDigitByte(n.peek(1)) && isDigitByte(n.peek(2))) {
      n.skip(':');
      n.getDigits(2, minutes);
      ok = minutes <= 59;
    }
    if (ok && !isDigitByte(n.peek())) {
      _offset = sign * (hours * 3600 + minutes * 60);
      // A zero offset is UTC; without this it would read as local time.
      if (_offset == 0) _utc = true;
      return true;
    }
  }
  n.moveTo(start);
  return false;
}

bool ISO8601d::parse_epoch(DateCursor& n) {
  const std::string& text = n.text();
  auto at = n.cursor();
  int64_t value = 0;
  for (; at < text.size(); ++at) {
    const int c = static_cast<unsigned char>(text[at]);
    if (!isDigitByte(c)) return false;
    value = value * 10 + (c - '0');
    // Longer texts are refused, not wrapped into some other date.
    if (value > kEpochMaximum) return false;
  }
  if (value < kEpochMinimum) return false;
  _date = static_cast<time_t>(value);
  n.moveTo(at);
  return true;
}

bool ISO8601d::parse_named(DateCursor& n) {
  const std::string& text = n.text();
  const auto start = n.cursor();
  // The scan stops past the longest date word: the lexer tries every position of a long
  // command line, and reading each time to the next blank would make that quadratic.
  const auto limit = std::min(text.size(), start + namedDatesLongestWord() + 1);
  auto end = start;
  while (end < limit && !isSpaceByte(static_cast<unsigned char>(text[end]))) ++end;
  if (end == start ||
      (end == limit && limit < text.size() && !isSpaceByte(static_cast<unsigned char>(text[end]))))
    return false;

  Variant value;
  if (!namedDates(text.substr(start, end - start), value)) return false;
  _date = value.get_date();
  n.moveTo(end);
  return true;
}

bool ISO8601d::validate() {
  if (_year && (_year < 1900 || _year > 2200)) return false;
  if (_month > 12 || _week > 53 || _weekday > 6) return false;
  if (_julian < 0 || _julian > daysInYear(_year)) return false;
  if (_day) {
    if (_day < 0 || _month <= 0 || _day > daysInMonth(_month, _year)) return false;
  }
  if (_seconds < 0 || _seconds > 86400) return false;
  if (_offset < -86400 || _offset > 86400) return false;
  return true;
}

namespace {

// Now as the wall clock of the text's zone: UTC shifted by the offset, UTC, or local time.
struct tm wallClock(int offset, bool utc) {
  const time_t current = now();
  struct tm clock {};
  if (offset) {
    const time_t shifted = current + offset;
    gmtime_r(&shifted, &clock);
  } else if (utc) {
    gmtime_r(&current, &clock);
  } else {
    localtime_r(&current, &clock);
  }
  return clock;
}

}  // namespace

time_t ISO8601d::resolve() {
  int year = _year, month = _month, day = _day, julian = _julian, seconds = _seconds;
  const bool utc = _utc || _offset != 0;

  // Only a text without a year reads the clock: the conversion is the dearest step of a parse.
  const struct tm reference = _year ? tm{} : wallClock(_offset, _utc);

  // A time alone that has passed today means tomorrow.
  if (!_year && !_month && !_week && !_weekday && !_day) {
    const int elapsed = reference.tm_hour * 3600 + reference.tm_min * 60 + reference.tm_sec;
    if (elapsed > seconds) seconds += 86400;
  }

  bool ordinal = julian != 0;
  if (_week) {
    // Week 1 is the Sunday-to-Saturday week that holds 4 January.
    julian = _weekday + 7 * _week - dayOfWeek(year, 1, 4) - 3;
    ordinal = true;
  } else if (!year) {
    year = reference.tm_year + 1900;
    month = reference.tm_mon + 1;
    day = reference.tm_mday;
  } else if (month) {
    if (!day) day = 1;
  } else {
    month = 1;
    day = 1;
  }

  struct tm t {};
  t.tm_isdst = -1;
  t.tm_year = year - 1900;
  t.tm_mon = ordinal ? 0 : month - 1;
  t.tm_mday = ordinal ? julian : day;

  seconds -= _offset;
  if (seconds > 86400) {
    t.tm_mday += seconds / 86400;
    seconds %= 86400;
  }
  t.tm_hour = seconds / 3600;
  t.tm_min = seconds % 3600 / 60;
  t.tm_sec = seconds % 60;

  _date = utc ? timegm(&t) : mktime(&t);
  return _date;
}

namespace {

constexpr const char* kDays[] = {"sunday",   "monday", "tuesday", "wednesday",
                                 "thursday", "friday", "saturday"};
constexpr const char* kMonths[] = {"january",   "february", "march",    "april",
                                   "may",       "june",     "july",     "august",
                                   "september", "october",  "november", "december"};
constexpr int kDaysPerMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
static_assert(sizeof(kDays) / sizeof(kDays[0]) == 7, "Sunday is day 0, Saturday day 6");
static_assert(sizeof(kMonths) / sizeof(kMonths[0]) == 12, "January is month 1");
static_assert(sizeof(kDaysPerMonth) / sizeof(kDaysPerMonth[0]) == 12, "January first");

const char kWeekstartError[] =
    "The 'weekstart' configuration variable may only contain 'Sunday' or 'Monday'.";

struct tm localParts(time_t when) {
  struct tm t {};
  localtime_r(&when, &t);
  return t;
}

// Week number of a broken-down local time, for a week starting on Sunday (0) or Monday (1).
int weekNumber(const struct tm& t, int weekStart) {
  if (weekStart != 0 && weekStart != 1) throw std::string(kWeekstartError);
  char buffer[8];
  strftime(buffer, sizeof buffer, weekStart == 0 ? "%U" : "%V", &t);
  const int week = (buffer[0] - '0') * 10 + (buffer[1] - '0');
  return weekStart == 0 ? week + 1 : week;
}

// The week start named by the setting, 0 or 1; anything else throws.
int configuredWeekStart() {
  const int start = ISO8601d::dayOfWeek(ISO8601d::weekstart);
  if (start != 0 && start != 1) throw std::string(kWeekstartError);
  return start;
}

// Decimal digits as printf's "%0<width>d" writes them; width counts the sign.
void appendNumber(std::string& out, long value, int width) {
  char digits[24];
  int count = 0;
  const bool negative = value < 0;
  unsigned long rest = negative ? 0UL - static_cast<unsigned long>(value) : value;
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest);
  if (negative) out += '-';
  for (int i = count + (negative ? 1 : 0); i < width; ++i) out += '0';
  while (count) out += digits[--count];
}

time_t localMidnight(const struct tm& day) {
  struct tm t {};
  t.tm_isdst = -1;
  t.tm_year = day.tm_year;
  t.tm_mon = day.tm_mon;
  t.tm_mday = day.tm_mday;
  return mktime(&t);
}

}  // namespace

ISO8601d::operator time_t() const { return _date; }

time_t ISO8601d::toEpoch() const { return _date; }

std::string ISO8601d::toEpochString() const { return std::to_string(_date); }

namespace {

// Writes the value as exactly `width` digits (it fits).
void putDigits(char* at, long value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

void ISO8601d::appendISO(std::string& out) const {
  // Years 0 to 9999 by calendar arithmetic: exports and hooks write a date per attribute, and
  // the C library's conversion takes a lock and looks at the time zone each time.
  constexpr time_t kYear0 = -62167219200;      // 0000-01-01T00:00:00Z
  constexpr time_t kYear10000 = 253402300800;  // 10000-01-01T00:00:00Z
  if (_date >= kYear0 && _date < kYear10000) {
    const long long days = (_date >= 0 ? _date : _date - 86399) / 86400;
    const long long seconds = _date - days * 86400;
    // Days since 1970-01-01 to a civil date, counting in 400-year eras from 0000-03-01.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    char text[16];
    putDigits(text, static_cast<long>(year), 4);
    putDigits(text + 4, static_cast<long>(month), 2);
    putDigits(text + 6, static_cast<long>(day), 2);
    text[8] = 'T';
    putDigits(text + 9, static_cast<long>(seconds / 3600), 2);
    putDigits(text + 11, static_cast<long>(seconds / 60 % 60), 2);
    putDigits(text + 13, static_cast<long>(seconds % 60), 2);
    text[15] = 'Z';
    out.append(text, sizeof text);
    return;
  }

  struct tm t {};
  gmtime_r(&_date, &t);
  appendNumber(out, t.tm_year + 1900L, 4);
  appendNumber(out, t.tm_mon + 1, 2);
  appendNumber(out, t.tm_mday, 2);
  out += 'T';
  appendNumber(out, t.tm_hour, 2);
  appendNumber(out, t.tm_min, 2);
  appendNumber(out, t.tm_sec, 2);
  out += 'Z';
}

std::string ISO8601d::toISO() const {
  std::string out;
  out.reserve(16);
  appendISO(out);
  return out;
}

double ISO8601d::toJulian() const { return _date / 86400.0 + 2440587.5; }

void ISO8601d::toMDY(int& month, int& day, int& year) const {
  const struct tm t = localParts(_date);
  month = t.tm_mon + 1;
  day = t.tm_mday;
  year = t.tm_year + 1900;
}

std::string ISO8601d::toString(const std::string& dateFormat) const {
  // One conversion per call: this runs for every date cell of a report.
  const struct tm t = localParts(_date);
  std::string out;
  out.reserve(dateFormat.size() * 3);
  for (const char letter : dateFormat) {
    switch (letter) {
      case 'm':
        appendNumber(out, t.tm_mon + 1, 0);
        break;
      case 'M':
        appendNumber(out, t.tm_mon + 1, 2);
        break;
      case 'd':
        appendNumber(out, t.tm_mday, 0);
        break;
      case 'D':
        appendNumber(out, t.tm_mday, 2);
        break;
      case 'y':
        appendNumber(out, (t.tm_year + 1900L) % 100, 2);
        break;
      case 'Y':
        appendNumber(out, t.tm_year + 1900L, 0);
        break;
      case 'a':
        out += dayName(t.tm_wday).substr(0, 3);
        break;
      case 'A':
        out += dayName(t.tm_wday);
        break;
      case 'b':
        out += monthName(t.tm_mon + 1).substr(0, 3);
        break;
      case 'B':
        out += monthName(t.tm_mon + 1);
        break;
      case 'h':
        appendNumber(out, t.tm_hour, 0);
        break;
      case 'H':
        appendNumber(out, t.tm_hour, 2);
        break;
      case 'n':
        appendNumber(out, t.tm_min, 0);
        break;
      case 'N':
        appendNumber(out, t.tm_min, 2);
        break;
      case 's':
        appendNumber(out, t.tm_sec, 0);
        break;
      case 'S':
        appendNumber(out, t.tm_sec, 2);
        break;
      case 'j':
        appendNumber(out, t.tm_yday + 1, 0);
        break;
      case 'J':
        appendNumber(out, t.tm_yday + 1, 3);
        break;
      case 'v':
        appendNumber(out, weekNumber(t, configuredWeekStart()), 0);
        break;
      case 'V':
        appendNumber(out, weekNumber(t, configuredWeekStart()), 2);
        break;
      default:
        out += letter;
        break;
    }
  }
  return out;
}

int ISO8601d::length(const std::string& dateFormat) {
  int total = 0;
  std::string others;
  for (const char letter : dateFormat) {
    switch (letter) {
      case 'Y':
        total += 4;
        break;
      case 'A':
      case 'B':
        total += 10;
        break;
      case 'J':
      case 'a':
      case 'b':
      case 'j':
        total += 3;
        break;
      case 'D':
      case 'H':
      case 'M':
      case 'N':
      case 'S':
      case 'V':
      case 'd':
      case 'h':
      case 'm':
      case 'n':
      case 's':
      case 'v':
      case 'y':
        total += 2;
        break;
      // A NUL takes no column, and would end the width count of what follows it.
      case '\0':
        break;
      default:
        others += letter;
        break;
    }
  }
  return total + static_cast<int>(utf8_width(others));
}

std::string ISO8601d::dump() const {
  return ::format("ISO8601d y{1} m{2} w{3} wd{4} j{5} d{6} s{7} off{8} utc{9} ={10}  {11}", _year,
                  _month, _week, _weekday, _julian, _day, _seconds, _offset, _utc ? 1 : 0, _date,
                  _date ? toISO() : "");
}

int ISO8601d::month() const { return localParts(_date).tm_mon + 1; }

int ISO8601d::day() const { return localParts(_date).tm_mday; }

int ISO8601d::year() const { return localParts(_date).tm_year + 1900; }

int ISO8601d::hour() const { return localParts(_date).tm_hour; }

int ISO8601d::minute() const { return localParts(_date).tm_min; }

int ISO8601d::second() const { return localParts(_date).tm_sec; }

int ISO8601d::dayOfWeek() const { return localParts(_date).tm_wday; }

int ISO8601d::dayOfYear() const { return localParts(_date).tm_yday + 1; }

int ISO8601d::week() const { return weekNumber(localParts(_date), configuredWeekStart()); }

int ISO8601d::weekOfYear(int weekStart) const { return weekNumber(localParts(_date), weekStart); }

ISO8601d ISO8601d::startOfDay() const { return ISO8601d(localMidnight(localParts(_date))); }

ISO8601d ISO8601d::startOfWeek() const {
  struct tm t = localParts(_date);
  t.tm_mday -= t.tm_wday;
  return ISO8601d(localMidnight(t));
}

ISO8601d ISO8601d::startOfMonth() const {
  struct tm t = localParts(_date);
  t.tm_mday = 1;
  return ISO8601d(localMidnight(t));
}

ISO8601d ISO8601d::startOfYear() const {
  struct tm t = localParts(_date);
  t.tm_mon = 0;
  t.tm_mday = 1;
  return ISO8601d(localMidnight(t));
}

bool ISO8601d::valid(int month, int day, int year, int hour, int minute, int second) {
  return valid(month, day, year) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
         second >= 0 && second <= 59;
}

bool ISO8601d::valid(int month, int day, int year) {
  return month >= 1 && month <= 12 && year >= 0 && day >= 1 && day <= daysInMonth(month, year);
}

bool ISO8601d::valid(int dayOfYear, int year) {
  return year >= 0 && dayOfYear >= 1 && dayOfYear <= daysInYear(year);
}

bool ISO8601d::leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int ISO8601d::daysInMonth(int month, int year) {
  return month == 2 && leapYear(year) ? 29 : kDaysPerMonth[month - 1];
}

int ISO8601d::daysInYear(int year) { return leapYear(year) ? 366 : 365; }

std::string ISO8601d::monthName(int month) { return ucFirst(kMonths[month - 1]); }

void ISO8601d::dayName(int dow, std::string& name) { name = ucFirst(kDays[dow]); }

std::string ISO8601d::dayName(int dow) { return ucFirst(kDays[dow]); }

int ISO8601d::dayOfWeek(const std::string& name) {
  if (minimumMatchLength == 0) minimumMatchLength = 3;
  for (int i = 0; i < 7; ++i)
    if (closeEnough(kDays[i], name, static_cast<unsigned int>(minimumMatchLength))) return i;
  return -1;
}

int ISO8601d::monthOfYear(const std::string& name) {
  if (minimumMatchLength == 0) minimumMatchLength = 3;
  for (int i = 0; i < 12; ++i)
    if (closeEnough(kMonths[i], name, static_cast<unsigned int>(minimumMatchLength))) return i + 1;
  return -1;
}

int ISO8601d::dayOfWeek(int year, int month, int day) {
  const int a = (14 - month) / 12;
  const int y = year - a;
  const int m = month + 12 * a - 2;
  return (day + (13 * m - 1) / 5 + y + y / 4 - y / 100 + y / 400) % 7;
}

bool ISO8601d::operator==(const ISO8601d& other) const { return _date == other._date; }

bool ISO8601d::operator!=(const ISO8601d& other) const { return _date != other._date; }

bool ISO8601d::operator<(const ISO8601d& other) const { return _date < other._date; }

bool ISO8601d::operator>(const ISO8601d& other) const { return _date > other._date; }

bool ISO8601d::operator<=(const ISO8601d& other) const { return _date <= other._date; }

bool ISO8601d::operator>=(const ISO8601d& other) const { return _date >= other._date; }

bool ISO8601d::sameHour(const ISO8601d& other) const {
  const struct tm a = localParts(_date), b = localParts(other._date);
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
         a.tm_hour == b.tm_hour;
}

bool ISO8601d::sameDay(const ISO8601d& other) const {
  const struct tm a = localParts(_date), b = localParts(other._date);
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

bool ISO8601d::sameWeek(const ISO8601d& other) const {
  return year() == other.year() && week() == other.week();
}

bool ISO8601d::sameMonth(const ISO8601d& other) const {
  const struct tm a = localParts(_date), b = localParts(other._date);
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon;
}

bool ISO8601d::sameYear(const ISO8601d& other) const { return year() == other.year(); }

ISO8601d ISO8601d::operator+(time_t delta) const { return ISO8601d(_date + delta); }

ISO8601d ISO8601d::operator+(int delta) const { return ISO8601d(_date + delta); }

ISO8601d ISO8601d::operator-(int delta) const { return ISO8601d(_date - delta); }

ISO8601d& ISO8601d::operator+=(int delta) {
  _date += delta;
  return *this;
}

ISO8601d& ISO8601d::operator-=(int delta) {
  _date -= delta;
  return *this;
}

time_t ISO8601d::operator-(const ISO8601d& other) const { return _date - other._date; }

namespace {

// The same local time of day on the calendar day that holds midnight + shift; the long shift
// forward (25 hours and a second) clears a daylight-saving day of 23 hours.
time_t shiftDay(time_t date, time_t shift) {
  const struct tm own = localParts(date);
  const time_t probe = localMidnight(own) + shift;
  struct tm target = localParts(probe);
  target.tm_hour = own.tm_hour;
  target.tm_min = own.tm_min;
  target.tm_sec = own.tm_sec;
  target.tm_isdst = -1;
  return mktime(&target);
}

}  // namespace

ISO8601d& ISO8601d::operator++() {
  _date = shiftDay(_date, 90001);
  return *this;
}

ISO8601d ISO8601d::operator++(int) {
  const ISO8601d before = *this;
  ++*this;
  return before;
}

ISO8601d& ISO8601d::operator--() {
  _date = shiftDay(_date, -1);
  return *this;
}

ISO8601d ISO8601d::operator--(int) {
  const ISO8601d before = *this;
  --*this;
  return before;
}
