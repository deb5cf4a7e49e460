#include "expressions/Dates.h"

#include <algorithm>
#include <string_view>

#include "expressions/ISO8601.h"
#include "expressions/Lexer.h"
#include "expressions/Variant.h"
#include "foundation/clock.h"

namespace {

enum class Kind {
  now,
  today,
  sod,
  eod,
  tomorrow,
  yesterday,
  dayName,
  monthName,
  later,
  someday,
  eoy,
  soy,
  eoq,
  soq,
  socm,
  som,
  eom,
  socw,
  eow,
  sow,
  soww,
  eoww,
  ordinal,
  easterHoliday,
  midsommar,
  midsommarafton
};

struct Word {
  std::string_view name;  // empty for the rows matched by their own rule
  Kind kind;
  int days;  // Easter holidays: offset from Easter Sunday
};

// The order decides abbreviations: with a minimum of 2, "so" is sod and "soc" is socm.
constexpr Word kWords[] = {
    {"now", Kind::now, 0},
    {"today", Kind::today, 0},
    {"sod", Kind::sod, 0},
    {"eod", Kind::eod, 0},
    {"tomorrow", Kind::tomorrow, 0},
    {"yesterday", Kind::yesterday, 0},
    {"", Kind::dayName, 0},
    {"", Kind::monthName, 0},
    {"later", Kind::later, 0},
    {"someday", Kind::someday, 0},
    {"eoy", Kind::eoy, 0},
    {"soy", Kind::soy, 0},
    {"eoq", Kind::eoq, 0},
    {"soq", Kind::soq, 0},
    {"socm", Kind::socm, 0},
    {"som", Kind::som, 0},
    {"eom", Kind::eom, 0},
    {"eocm", Kind::eom, 0},
    {"socw", Kind::socw, 0},
    {"eow", Kind::eow, 0},
    {"eocw", Kind::eow, 0},
    {"sow", Kind::sow, 0},
    {"soww", Kind::soww, 0},
    {"eoww", Kind::eoww, 0},
    {"", Kind::ordinal, 0},
    {"easter", Kind::easterHoliday, 0},
    {"eastermonday", Kind::easterHoliday, 1},
    {"ascension", Kind::easterHoliday, 39},
    {"pentecost", Kind::easterHoliday, 49},
    {"goodfriday", Kind::easterHoliday, -2},
    {"midsommar", Kind::midsommar, 0},
    {"midsommarafton", Kind::midsommarafton, 0},
};

// First letters of every date word, day and month names included; any other first character
// is refused before the table is walked, since this source is asked for every unknown name.
constexpr std::string_view kFirstLetters = "adefgjlmnopstwy";
// The longest day or month name ("wednesday", "september").
constexpr std::size_t kLongestCalendarName = 9;

constexpr std::size_t longestName() {
  std::size_t longest = kLongestCalendarName;
  for (const auto& word : kWords) longest = std::max(longest, word.name.size());
  return longest;
}
constexpr std::size_t kLongestName = longestName();

constexpr bool firstLettersCovered() {
  for (const auto& word : kWords)
    if (!word.name.empty() && kFirstLetters.find(word.name[0]) == std::string_view::npos)
      return false;
  return true;
}
static_assert(firstLettersCovered(), "a date word starts with a letter missing from the filter");

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool mayBeDateWord(const std::string& name) {
  if (name.empty() || name.size() > kLongestName) return false;
  return isDigit(name[0]) || kFirstLetters.find(lower(name[0])) != std::string_view::npos;
}

// The abbreviation rule of closeEnough, on a table word held as a view so that walking the
// table allocates nothing.
bool closeEnoughTo(std::string_view word, const std::string& name, std::size_t minimum) {
  if (name.size() > word.size()) return false;
  if (name.size() < word.size() && name.size() < minimum) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (lower(name[i]) != word[i]) return false;
  return true;
}

// True for a word shaped like an ordinal (1st, 22nd, 0th ...), with its number; throws when
// the number or its suffix is impossible.
bool ordinalShape(const std::string& name, int& number) {
  if (name.size() != 3 && name.size() != 4) return false;
  const std::size_t digits = name.size() - 2;
  number = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (!isDigit(name[i])) return false;
    number = number * 10 + (name[i] - '0');
  }
  const std::string_view suffix(name.data() + digits, 2);
  if (suffix != "st" && suffix != "nd" && suffix != "rd" && suffix != "th") return false;

  if (number > 31) throw std::string("Error: no month has more than 31 days.");

  const int last = number % 10;
  const bool teen = number % 100 >= 11 && number % 100 <= 13;
  std::string_view expected = "th";
  if (!teen && last == 1) expected = "st";
  if (!teen && last == 2) expected = "nd";
  if (!teen && last == 3) expected = "rd";
  if (suffix != expected)
    throw std::string("Error: number and ordinal don't match (e.g., '1st', not '1nd').");
  return true;
}

struct Match {
  const Word* word{nullptr};
  int index{0};  // weekday 0-6, month 1-12 or the ordinal's number
};

Match findWord(const std::string& name) {
  const std::size_t minimum = Lexer::minimumMatchLength == 0 ? 3 : Lexer::minimumMatchLength;
  for (const auto& word : kWords) {
    Match match{&word, 0};
    switch (word.kind) {
      case Kind::dayName:
        match.index = ISO8601d::dayOfWeek(name);
        if (match.index != -1) return match;
        break;
      case Kind::monthName:
        match.index = ISO8601d::monthOfYear(name);
        if (match.index != -1) return match;
        break;
      case Kind::ordinal:
        if (ordinalShape(name, match.index)) return match;
        break;
      case Kind::someday:
        if (closeEnoughTo(word.name, name, std::max<std::size_t>(minimum, 4))) return match;
        break;
      default:
        if (closeEnoughTo(word.name, name, minimum)) return match;
        break;
    }
  }
  return {};
}

// Local midnight of a calendar date; out-of-range months and days roll over, and whole days
// are counted on the calendar, so a daylight-saving change never shifts a result off midnight.
time_t localDate(int year, int month, int day) {
  struct tm t {};
  t.tm_year = year;
  t.tm_mon = month;
  t.tm_mday = day;
  t.tm_isdst = -1;
  return mktime(&t);
}

time_t midnight(const struct tm& today, int days) {
  return localDate(today.tm_year, today.tm_mon, today.tm_mday + days);
}

// Next year's holiday once this year's midnight has passed.
time_t nextHoliday(const struct tm& today, time_t current, void (*holiday)(struct tm*), int days) {
  struct tm t {};
  t.tm_year = today.tm_year;
  holiday(&t);
  struct tm probe = t;
  if (mktime(&probe) < current) {
    t = {};
    t.tm_year = today.tm_year + 1;
    holiday(&t);
  }
  t.tm_mday += days;
  return mktime(&t);
}

time_t resolve(const Match& match) {
  const time_t current = now();
  struct tm today {};
  localtime_r(&current, &today);
  const int year = today.tm_year;
  const int month = today.tm_mon;
  const int weekday = today.tm_wday;

  switch (match.word->kind) {
    case Kind::now:
      return current;
    case Kind::today:
      return midnight(today, 0);
    case Kind::sod:
    case Kind::tomorrow:
      return midnight(today, 1);
    case Kind::eod:
      return midnight(today, 1) - 1;
    case Kind::yesterday:
      return midnight(today, -1);
    case Kind::dayName: {
      const int ahead = (match.index - weekday + 7) % 7;
      return midnight(today, ahead == 0 ? 7 : ahead);
    }
    case Kind::monthName: {
      const int wanted = match.index - 1;
      return localDate(wanted > month ? year : year + 1, wanted, 1);
    }
    case Kind::later:
    case Kind::someday:
      return localDate(138, 0, 18);
    case Kind::eoy:
      return localDate(year + 1, 0, 1) - 1;
    case Kind::soy:
      return localDate(year + 1, 0, 1);
    case Kind::eoq:
      return localDate(year, month + 3 - month % 3, 1) - 1;
    case Kind::soq:
      return localDate(year, month + 3 - month % 3, 1);
    case Kind::socm:
      return localDate(year, month, 1);
    case Kind::som:
      return localDate(year, month + 1, 1);
    case Kind::eom:
      return localDate(year, month + 1, 1) - 1;
    case Kind::socw:
      return midnight(today, -weekday);
    case Kind::eow:
      return midnight(today, 7 - weekday) - 1;
    case Kind::sow:
      return midnight(today, 7 - weekday);
    case Kind::soww:
      return midnight(today, (8 - weekday) % 7);
    case Kind::eoww: {
      int ahead = 5 - weekday;
      if (ahead < 0) ahead += 7;
      return midnight(today, ahead + 1) - 1;
    }
    case Kind::ordinal: {
      const int day = match.index;
      if (today.tm_mday < day && day <= ISO8601d::daysInMonth(month + 1, year + 1900))
        return localDate(year, month, day);
      // Deliberately unchecked: a day past the next month's end rolls on into the month after.
      return localDate(year, month + 1, day);
    }
    case Kind::easterHoliday:
      return nextHoliday(today, current, easter, match.word->days);
    case Kind::midsommar:
      return nextHoliday(today, current, ::midsommar, 0);
    case Kind::midsommarafton:
      return nextHoliday(today, current, ::midsommarafton, 0);
  }
  return current;
}

// The weekday (0 = Sunday) of a day of June in t's year.
int juneWeekday(const struct tm* t, int day) {
  struct tm probe {};
  probe.tm_year = t->tm_year;
  probe.tm_mon = 5;
  probe.tm_mday = day;
  probe.tm_isdst = -1;
  mktime(&probe);
  return probe.tm_wday;
}

void setMidnight(struct tm* t, int month, int day) {
  t->tm_mon = month;
  t->tm_mday = day;
  t->tm_hour = 0;
  t->tm_min = 0;
  t->tm_sec = 0;
  t->tm_isdst = -1;
}

}  // namespace

bool namedDates(const std::string& name, Variant& value) {
  if (!mayBeDateWord(name)) return false;
  const Match match = findWord(name);
  if (match.word == nullptr) return false;
  value = Variant(static_cast<long>(resolve(match)), Variant::type_date);
  value.source(name);
  return true;
}

void easter(struct tm* t) {
  const int Y = t->tm_year + 1900;
  const int a = Y % 19;
  const int b = Y / 100;
  const int c = Y % 100;
  const int d = b / 4;
  const int e = b % 4;
  const int f = (b + 8) / 25;
  const int g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4;
  const int k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int p = h + l - 7 * m + 114;
  setMidnight(t, p / 31 - 1, p % 31 + 1);
}

void midsommar(struct tm* t) { setMidnight(t, 5, 20 + 6 - juneWeekday(t, 20)); }

// The Friday from 19 to 25 June: when 19 June is a Saturday that is six days on, not the day
// before.
void midsommarafton(struct tm* t) { setMidnight(t, 5, 19 + (12 - juneWeekday(t, 19)) % 7); }

std::size_t namedDatesLongestWord() { return kLongestName; }
