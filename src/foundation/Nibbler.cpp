#include "foundation/Nibbler.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Shared by every default-constructed parser, so that no reader ever meets a null text.
const std::shared_ptr<const std::string>& emptyText() {
  static const auto empty = std::make_shared<const std::string>();
  return empty;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Days from 1970-01-01 to the given proleptic Gregorian date; months outside 1-12 roll over
// into neighbouring years, days outside a month into neighbouring months.
long long daysFromCivil(long long year, long long month, long long day) {
  year += (month - 1) / 12;
  month = (month - 1) % 12 + 1;
  if (month <= 0) {
    month += 12;
    --year;
  }
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yoe = year - era * 400;
  const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

Nibbler::Nibbler() : input(emptyText()), length(0), position(0), saved(0) {}

Nibbler::Nibbler(std::string text)
    : input(std::make_shared<const std::string>(std::move(text))),
      length(input->size()),
      position(0),
      saved(0) {}

Nibbler::Nibbler(const Nibbler& other)
    : input(other.input), length(other.length), position(other.position), saved(0) {}

// The saved position is deliberately kept: callers restore from a backup copy by assignment
// and still expect a position saved before the backup to survive.
Nibbler& Nibbler::operator=(const Nibbler& other) {
  input = other.input;
  length = other.length;
  position = other.position;
  return *this;
}

Nibbler::~Nibbler() = default;

bool Nibbler::getUntil(char c, std::string& out) {
  if (position >= length) return false;
  const char* start = input->data() + position;
  const void* found = std::memchr(start, c, length - position);
  const std::string::size_type end =
      found ? static_cast<const char*>(found) - input->data() : length;
  out.assign(*input, position, end - position);
  position = end;
  return true;
}

bool Nibbler::getUntil(const std::string& stop, std::string& out) {
  if (position >= length) return false;
  std::string::size_type end = input->find(stop, position);
  if (end == std::string::npos) end = length;
  out.assign(*input, position, end - position);
  position = end;
  return true;
}

bool Nibbler::getUntilOneOf(const std::string& chars, std::string& out) {
  if (position >= length) return false;
  std::string::size_type end = input->find_first_of(chars, position);
  if (end == std::string::npos) end = length;
  out.assign(*input, position, end - position);
  position = end;
  return true;
}

bool Nibbler::getUntilWS(std::string& out) {
  if (position >= length) return false;
  std::string::size_type end = position;
  while (end < length && !isWhite((*input)[end])) ++end;
  out.assign(*input, position, end - position);
  position = end;
  return true;
}

bool Nibbler::getUntilEOL(std::string& out) { return getUntil('\n', out); }

bool Nibbler::getUntilEOS(std::string& out) {
  if (position >= length) return false;
  out.assign(*input, position, length - position);
  position = length;
  return true;
}

bool Nibbler::getN(int n, std::string& out) {
  if (n < 0 || static_cast<std::string::size_type>(n) > length - position) return false;
  out.assign(*input, position, n);
  position += n;
  return true;
}

// The closing quote is found by searching for each q and counting the backslashes right
// before it: an even count means the quote is not escaped. Every byte is looked at a bounded
// number of times, and out is filled with one assignment.
bool Nibbler::getQuoted(char q, std::string& out, bool keepQuotes) {
  out.clear();
  if (position >= length || (*input)[position] != q) return false;
  const char* text = input->data();
  std::string::size_type from = position + 1;
  while (from < length) {
    const void* found = std::memchr(text + from, q, length - from);
    if (!found) break;
    const std::string::size_type quote = static_cast<const char*>(found) - text;
    std::string::size_type backslashes = 0;
    while (quote - backslashes > position + 1 && text[quote - backslashes - 1] == '\\')
      ++backslashes;
    if (backslashes % 2 == 0) {
      if (keepQuotes)
        out.assign(text + position, quote + 1 - position);
      else
        out.assign(text + position + 1, quote - position - 1);
      position = quote + 1;
      return true;
    }
    from = quote + 1;
  }

  // Unterminated: out holds what a byte-by-byte copy would have, which leaves out a trailing
  // backslash still waiting for its partner.
  std::string::size_type end = length;
  std::string::size_type backslashes = 0;
  while (end - backslashes > position + 1 && text[end - backslashes - 1] == '\\') ++backslashes;
  if (backslashes % 2 == 1) --end;
  if (keepQuotes)
    out.assign(text + position, end - position);
  else
    out.assign(text + position + 1, end - position - 1);
  return false;
}

bool Nibbler::getDigit(int& value) {
  if (position < length && isDigit((*input)[position])) {
    value = (*input)[position++] - '0';
    return true;
  }
  return false;
}

namespace {

// Reads exactly count digits at offset; false when fewer remain or one is not a digit.
bool readDigits(const std::string& text, std::string::size_type offset,
                std::string::size_type length, int count, int& value) {
  if (length - offset < static_cast<std::string::size_type>(count)) return false;
  int result = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[offset + i];
    if (!isDigit(c)) return false;
    result = result * 10 + (c - '0');
  }
  value = result;
  return true;
}

// Reads the longest run of digits at offset into an unsigned magnitude, refusing a run whose
// value exceeds limit. Returns the end of the run, or offset when there is no digit or the
// run is too large (too_large tells the two apart).
std::string::size_type readRun(const std::string& text, std::string::size_type offset,
                               std::string::size_type length, unsigned long long limit,
                               unsigned long long& magnitude, bool& too_large) {
  magnitude = 0;
  too_large = false;
  std::string::size_type end = offset;
  while (end < length && isDigit(text[end])) {
    const unsigned digit = text[end] - '0';
    if (magnitude > (limit - digit) / 10) too_large = true;
    if (!too_large) magnitude = magnitude * 10 + digit;
    ++end;
  }
  return too_large ? offset : end;
}

}  // namespace

bool Nibbler::getDigit2(int& value) {
  if (!readDigits(*input, position, length, 2, value)) return false;
  position += 2;
  return true;
}

bool Nibbler::getDigit3(int& value) {
  if (!readDigits(*input, position, length, 3, value)) return false;
  position += 3;
  return true;
}

bool Nibbler::getDigit4(int& value) {
  if (!readDigits(*input, position, length, 4, value)) return false;
  position += 4;
  return true;
}

bool Nibbler::getDigit6(int& value) {
  if (!readDigits(*input, position, length, 6, value)) return false;
  position += 6;
  return true;
}

// A run too long for an int is refused rather than wrapped: date and duration readers rely
// on this to reject over-long fields.
bool Nibbler::getUnsignedInt(int& value) {
  unsigned long long magnitude;
  bool too_large;
  const auto end = readRun(*input, position, length, INT_MAX, magnitude, too_large);
  if (end == position) return false;
  value = static_cast<int>(magnitude);
  position = end;
  return true;
}

bool Nibbler::getInt(int& value) {
  if (position >= length) return false;
  std::string::size_type start = position;
  bool negative = false;
  if ((*input)[start] == '-' || (*input)[start] == '+') {
    negative = (*input)[start] == '-';
    ++start;
  }
  const unsigned long long limit = negative ? 1ULL + INT_MAX : INT_MAX;
  unsigned long long magnitude;
  bool too_large;
  const auto end = readRun(*input, start, length, limit, magnitude, too_large);
  if (too_large) return false;
  if (end == position) return false;  // neither sign nor digit
  value =
      negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
  position = end;
  return true;
}

namespace {

// The end of the number that starts at offset, or offset when none stands there.
std::string::size_type scanNumber(const std::string& text, std::string::size_type offset,
                                  std::string::size_type length) {
  std::string::size_type i = offset;
  if (i < length && (text[i] == '-' || text[i] == '+')) ++i;
  const std::string::size_type digits = i;
  while (i < length && isDigit(text[i])) ++i;
  if (i == digits) return offset;
  if (i < length && text[i] == '.') {
    ++i;
    while (i < length && isDigit(text[i])) ++i;
  }
  if (i < length && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
    const std::string::size_type exponent = i;
    while (i < length && isDigit(text[i])) ++i;
    if (i == exponent) return offset;  // an incomplete exponent spoils the whole number
  }
  return i;
}

}  // namespace

bool Nibbler::getNumber(std::string& out) {
  if (position >= length) return false;
  const auto end = scanNumber(*input, position, length);
  if (end == position) return false;
  out.assign(*input, position, end - position);
  position = end;
  return true;
}

// Converted from a copy of just the number: strtod on the shared text could read further
// than the number itself ("0x1" as hexadecimal). Short numbers fit the small-string buffer.
bool Nibbler::getNumber(double& value) {
  if (position >= length) return false;
  const auto end = scanNumber(*input, position, length);
  if (end == position) return false;
  const std::string text(*input, position, end - position);
  value = std::strtod(text.c_str(), nullptr);
  position = end;
  return true;
}

bool Nibbler::getLiteral(const std::string& literal) {
  if (position >= length || literal.size() > length - position) return false;
  if (input->compare(position, literal.size(), literal) != 0) return false;
  position += literal.size();
  return true;
}

bool Nibbler::getOneOf(const std::vector<std::string>& options, std::string& out) {
  for (const auto& option : options) {
    if (getLiteral(option)) {
      out = option;
      return true;
    }
  }
  return false;
}

namespace {

constexpr char kUUIDPattern[] = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
constexpr std::string::size_type kUUIDLength = sizeof(kUUIDPattern) - 1;
static_assert(kUUIDLength == 36, "a UUID is 36 bytes");

// The number of bytes at offset that fit the UUID pattern, at most 36.
std::string::size_type matchUUID(const std::string& text, std::string::size_type offset,
                                 std::string::size_type length) {
  std::string::size_type matched = 0;
  while (matched < kUUIDLength && offset + matched < length) {
    const char c = text[offset + matched];
    if (kUUIDPattern[matched] == 'x' ? !isHexDigit(c) : c != '-') break;
    ++matched;
  }
  return matched;
}

}  // namespace

bool Nibbler::getPartialUUID(std::string& out) {
  if (position >= length) return false;
  const auto matched = matchUUID(*input, position, length);
  if (matched < 8) return false;
  if (position + matched < length && isHexDigit((*input)[position + matched])) return false;
  out.assign(*input, position, matched);
  position += matched;
  return true;
}

bool Nibbler::getUUID(std::string& out) {
  if (position >= length || matchUUID(*input, position, length) != kUUIDLength) return false;
  out.assign(*input, position, kUUIDLength);
  position += kUUIDLength;
  return true;
}

bool Nibbler::getDateISO(time_t& when) {
  if (position >= length || length - position < 16) return false;
  const std::string& text = *input;
  int year, month, day, hour, minute, second;
  if (!readDigits(text, position, length, 4, year) ||
      !readDigits(text, position + 4, length, 2, month) ||
      !readDigits(text, position + 6, length, 2, day) || text[position + 8] != 'T' ||
      !readDigits(text, position + 9, length, 2, hour) ||
      !readDigits(text, position + 11, length, 2, minute) ||
      !readDigits(text, position + 13, length, 2, second) || text[position + 15] != 'Z')
    return false;
  // Computed here rather than with timegm, which is not standard; out-of-range fields roll
  // over into the next field as a UTC conversion would.
  const long long days = daysFromCivil(year, month, day);
  when = static_cast<time_t>(days * 86400LL + hour * 3600LL + minute * 60LL + second);
  position += 16;
  return true;
}

bool Nibbler::skip(char c) {
  if (position < length && (*input)[position] == c) {
    ++position;
    return true;
  }
  return false;
}

bool Nibbler::skipN(int n) {
  if (position >= length || n < 0 || static_cast<std::string::size_type>(n) > length - position)
    return false;
  position += n;
  return true;
}

bool Nibbler::skipAll(char c) {
  const auto start = position;
  while (position < length && (*input)[position] == c) ++position;
  return position != start;
}

bool Nibbler::skipAllOneOf(const std::string& chars) {
  const auto start = position;
  while (position < length && chars.find((*input)[position]) != std::string::npos) ++position;
  return position != start;
}

bool Nibbler::skipWS() {
  const auto start = position;
  while (position < length && isWhite((*input)[position])) ++position;
  return position != start;
}

bool Nibbler::backN(int n) {
  if (n < 0 || position < static_cast<std::string::size_type>(n)) return false;
  position -= n;
  return true;
}

int Nibbler::next() const {
  if (position >= length) return 0;
  return static_cast<unsigned char>((*input)[position]);
}

std::string Nibbler::next(int n) const {
  if (position >= length || n < 0 || static_cast<std::string::size_type>(n) > length - position)
    return "";
  return input->substr(position, n);
}

std::string::size_type Nibbler::cursor() const { return position; }

void Nibbler::save() { saved = position; }

void Nibbler::restore() { position = saved; }

std::string Nibbler::str() const { return *input; }

bool Nibbler::depleted() const { return position >= length; }

std::string Nibbler::dump() const {
  std::string rest = position < length ? input->substr(position) : "";
  return "Nibbler \xe2\x80\xb9" + rest + "\xe2\x80\xba";
}
