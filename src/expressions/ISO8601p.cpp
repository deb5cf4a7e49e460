#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "expressions/ISO8601.h"
#include "expressions/Lexer.h"

bool ISO8601p::isoEnabled = true;

namespace {

struct Unit {
  std::string_view word;
  int seconds;
  bool standalone;
};

constexpr int kDay = 86400;

// Match order: the first row whose word stands at the cursor wins, so within each family the
// longer words come first. A month is 30 days and a year 365.
constexpr Unit kDurations[] = {
    {"annual", 365 * kDay, true},
    {"biannual", 730 * kDay, true},
    {"bimonthly", 61 * kDay, true},
    {"biweekly", 14 * kDay, true},
    {"biyearly", 730 * kDay, true},
    {"daily", kDay, true},
    {"days", kDay, false},
    {"day", kDay, true},
    {"d", kDay, false},
    {"fortnight", 14 * kDay, true},
    {"hours", 3600, false},
    {"hour", 3600, true},
    {"hrs", 3600, false},
    {"hr", 3600, true},
    {"h", 3600, false},
    {"minutes", 60, false},
    {"minute", 60, true},
    {"mins", 60, false},
    {"min", 60, true},
    {"monthly", 30 * kDay, true},
    {"months", 30 * kDay, false},
    {"month", 30 * kDay, true},
    {"mnths", 30 * kDay, false},
    {"mths", 30 * kDay, false},
    {"mth", 30 * kDay, true},
    {"mos", 30 * kDay, false},
    {"mo", 30 * kDay, true},
    {"m", 30 * kDay, false},
    {"quarterly", 91 * kDay, true},
    {"quarters", 91 * kDay, false},
    {"quarter", 91 * kDay, true},
    {"qrtrs", 91 * kDay, false},
    {"qrtr", 91 * kDay, true},
    {"qtrs", 91 * kDay, false},
    {"qtr", 91 * kDay, true},
    {"q", 91 * kDay, false},
    {"semiannual", 183 * kDay, true},
    {"sennight", 14 * kDay, false},
    {"seconds", 1, false},
    {"second", 1, true},
    {"secs", 1, false},
    {"sec", 1, true},
    {"s", 1, false},
    {"weekdays", kDay, true},
    {"weekly", 7 * kDay, true},
    {"weeks", 7 * kDay, false},
    {"week", 7 * kDay, true},
    {"wks", 7 * kDay, false},
    {"wk", 7 * kDay, true},
    {"w", 7 * kDay, false},
    {"yearly", 365 * kDay, true},
    {"years", 365 * kDay, false},
    {"year", 365 * kDay, true},
    {"yrs", 365 * kDay, false},
    {"yr", 365 * kDay, true},
    {"y", 365 * kDay, false},
};
static_assert(sizeof(kDurations) / sizeof(kDurations[0]) == 56, "the unit table has 56 rows");
static_assert(kDurations[7].word == "day" && kDurations[8].word == "d",
              "the ten-thousand-day limit applies to the bare d");

bool isSpaceByte(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool isDigitByte(int c) { return c >= '0' && c <= '9'; }

// The first unit word that stands at the offset, or none.
const Unit* unitAt(const std::string& text, std::string::size_type at) {
  // Every unit word begins with a lower-case letter; numbers and the P form skip the table.
  if (at >= text.size() || text[at] < 'a' || text[at] > 'z') return nullptr;
  const std::string_view rest = std::string_view(text).substr(at);
  for (const Unit& unit : kDurations)
    if (rest.compare(0, unit.word.size(), unit.word) == 0) return &unit;
  return nullptr;
}

// A duration ends at the end, at whitespace or at a single-character operator.
bool endsToken(const std::string& text, std::string::size_type at) {
  if (at >= text.size()) return true;
  const int c = static_cast<unsigned char>(text[at]);
  return isSpaceByte(c) || Lexer::isSingleCharOperator(c);
}

// An optional sign, digits and an optional fraction; the end offset, or npos when no number
// stands there. An exponent, complete or not, refuses the number.
std::string::size_type numberEnd(const std::string& text, std::string::size_type at) {
  auto end = at;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  const auto digits = end;
  while (end < text.size() && isDigitByte(static_cast<unsigned char>(text[end]))) ++end;
  if (end == digits) return std::string::npos;
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && isDigitByte(static_cast<unsigned char>(text[end]))) ++end;
  }
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) return std::string::npos;
  return end;
}

// One P-form component: digits directly followed by the letter, or nothing consumed.
void designatedPart(DateCursor& n, char letter, int& field) {
  const auto start = n.cursor();
  int value = 0;
  if (n.getUnsignedInt(value) && n.skip(letter))
    field = value;
  else
    n.moveTo(start);
}

}  // namespace

ISO8601p::ISO8601p() = default;

ISO8601p::ISO8601p(time_t seconds) : _period(seconds) {}

ISO8601p::ISO8601p(const std::string& input) {
  if (Lexer::isAllDigits(input)) {
    int64_t value = 0;
    bool fits = true;
    for (const char c : input) {
      value = value * 10 + (c - '0');
      if (value > INT32_MAX) {
        fits = false;
        break;
      }
    }
    if (fits && (value == 0 || value > 60)) {
      _period = static_cast<time_t>(value);
      return;
    }
  }
  std::string::size_type position = 0;
  if (!parse(input, position)) clear();
}

ISO8601p::~ISO8601p() = default;

ISO8601p::operator time_t() const { return _period; }

ISO8601p::operator std::string() const { return std::to_string(_period); }

bool ISO8601p::parse(const std::string& input, std::string::size_type& position) {
  if (position >= input.size()) return false;
  clear();

  DateCursor n(input, position);
  if (parse_designated(n)) {
    position = n.cursor();
    return true;
  }

  if (const Unit* unit = unitAt(input, position)) {
    const auto end = position + unit->word.size();
    if (!endsToken(input, end) || !unit->standalone) return false;
    _period = unit->seconds;
    position = end;
    return true;
  }

  const auto number = numberEnd(input, position);
  if (number == std::string::npos) return false;
  auto at = number;
  while (at < input.size() && isSpaceByte(static_cast<unsigned char>(input[at]))) ++at;
  const Unit* unit = unitAt(input, at);
  if (!unit) return false;
  const auto end = at + unit->word.size();
  if (!endsToken(input, end)) return false;

  const double value = std::strtod(input.substr(position, number - position).c_str(), nullptr);
  if (unit->word == "d" && std::trunc(value) > 10000) return false;
  // Durations are 32-bit seconds; a longer one is refused, not wrapped.
  const double seconds = value * unit->seconds;
  if (!(seconds > static_cast<double>(INT32_MIN) - 1.0 &&
        seconds < static_cast<double>(INT32_MAX) + 1.0))
    return false;
  _period = static_cast<time_t>(static_cast<int32_t>(seconds));
  position = end;
  return true;
}

bool ISO8601p::parse_designated(DateCursor& n) {
  const auto start = n.cursor();
  if (n.skip('P')) {
    designatedPart(n, 'Y', _year);
    designatedPart(n, 'M', _month);
    designatedPart(n, 'D', _day);
    if (n.skip('T')) {
      designatedPart(n, 'H', _hours);
      designatedPart(n, 'M', _minutes);
      designatedPart(n, 'S', _seconds);
    }
    // Durations are 32-bit seconds; P100Y and the like are refused, not wrapped.
    if (validate() && resolve() <= INT32_MAX) return true;
  }
  clear();
  n.moveTo(start);
  return false;
}

bool ISO8601p::validate() { return _year || _month || _day || _hours || _minutes || _seconds; }

time_t ISO8601p::resolve() {
  // 64-bit sums: every component is at most INT_MAX, so none of these can overflow.
  _period = static_cast<time_t>(_year) * 31536000 + static_cast<time_t>(_month) * 2592000 +
            static_cast<time_t>(_day) * 86400 + static_cast<time_t>(_hours) * 3600 +
            static_cast<time_t>(_minutes) * 60 + _seconds;
  return _period;
}

std::string ISO8601p::format() const {
  if (_period == 0) return "PT0S";
  const time_t days = _period / 86400;
  const time_t hours = _period / 3600 - days * 24;
  const time_t minutes = _period / 60 - _period / 3600 * 60;
  const time_t seconds = _period % 60;

  std::string out = "P";
  if (days) out += std::to_string(days) + "D";
  if (hours || minutes || seconds) {
    out += 'T';
    if (hours) out += std::to_string(hours) + "H";
    if (minutes) out += std::to_string(minutes) + "M";
    if (seconds) out += std::to_string(seconds) + "S";
  }
  return out;
}

std::string ISO8601p::formatVague() const {
  // Direct conversions rather than stdio: reports print one per age cell. The arithmetic is
  // the same single-precision one the text has always come from.
  const float days = static_cast<float>(_period) / 86400;
  char buffer[64];
  char* const end = buffer + sizeof buffer;
  const char* unit = "";
  std::to_chars_result written{buffer, std::errc()};
  if (_period >= 31536000) {
    written =
        std::to_chars(buffer, end, static_cast<double>(days / 365), std::chars_format::fixed, 1);
    unit = "y";
  } else if (_period >= 7257600) {
    written = std::to_chars(buffer, end, static_cast<int>(days / 30));
    unit = "mo";
  } else if (_period >= 1123200) {
    written = std::to_chars(buffer, end, static_cast<int>(days / 7));
    unit = "w";
  } else if (_period >= 86400) {
    written = std::to_chars(buffer, end, static_cast<int>(days));
    unit = "d";
  } else if (_period >= 3600) {
    written = std::to_chars(buffer, end, static_cast<int>(_period / 3600));
    unit = "h";
  } else if (_period >= 60) {
    written = std::to_chars(buffer, end, static_cast<int>(_period / 60));
    unit = "min";
  } else if (_period >= 1) {
    written = std::to_chars(buffer, end, static_cast<int>(_period));
    unit = "s";
  }
  std::string out(buffer, written.ptr);
  out += unit;
  return out;
}

bool ISO8601p::operator<(const ISO8601p& other) const { return _period < other._period; }

bool ISO8601p::operator>(const ISO8601p& other) const { return _period > other._period; }

void ISO8601p::clear() {
  _year = _month = _day = _hours = _minutes = _seconds = 0;
  _period = 0;
}

std::string ISO8601p::dump() const {
  std::string out = "ISO8601p y" + std::to_string(_year) + " mo" + std::to_string(_month) + " d" +
                    std::to_string(_day) + " h" + std::to_string(_hours) + " mi" +
                    std::to_string(_minutes) + " s" + std::to_string(_seconds) + " =" +
                    std::to_string(_period) + "  ";
  if (_period) out += format();
  return out;
}
