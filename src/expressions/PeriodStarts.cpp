#include "expressions/PeriodStarts.h"

namespace {

constexpr int64_t kDay = 86400;
// No zone is a day away from UTC, so this marks a UTC day whose local dates need the library.
constexpr long kChanging = 2 * kDay;

int64_t floorDiv(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

// The calendar fields of a moment read as UTC, as struct tm holds them.
struct tm civil(int64_t seconds) {
  const int64_t days = floorDiv(seconds, kDay);
  const int64_t rest = seconds - days * kDay;
  // Days to a proleptic Gregorian date, counting eras of 400 years from 1 March 0000.
  const int64_t z = days + 719468;
  const int64_t era = floorDiv(z, 146097);
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shifted = (5 * dayOfYear + 2) / 153;
  const int64_t month = shifted < 10 ? shifted + 3 : shifted - 9;

  struct tm t {};
  t.tm_year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0) - 1900);
  t.tm_mon = static_cast<int>(month - 1);
  t.tm_mday = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  const int64_t weekday = (days + 4) % 7;  // 1 January 1970 was a Thursday
  t.tm_wday = static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
  t.tm_hour = static_cast<int>(rest / 3600);
  t.tm_min = static_cast<int>(rest / 60 % 60);
  t.tm_sec = static_cast<int>(rest % 60);
  return t;
}

// Whether the library's local time of a moment is simple arithmetic on its offset: not so in a
// zone that counts leap seconds.
bool isArithmetic(time_t when, const struct tm& local) {
  const struct tm t = civil(static_cast<int64_t>(when) + local.tm_gmtoff);
  return t.tm_year == local.tm_year && t.tm_mon == local.tm_mon && t.tm_mday == local.tm_mday &&
         t.tm_wday == local.tm_wday && t.tm_hour == local.tm_hour && t.tm_min == local.tm_min &&
         t.tm_sec == local.tm_sec;
}

}  // namespace

PeriodStarts::Date PeriodStarts::localDate(time_t when) {
  // A zone changes its offset at most once a day: one offset at both ends of a UTC day holds
  // through it.
  const int64_t utcDay = floorDiv(when, kDay);
  auto found = _offsets.find(utcDay);
  if (found == _offsets.end()) {
    const time_t first = static_cast<time_t>(utcDay * kDay);
    const time_t last = first + (kDay - 1);
    struct tm a {
    }, b{};
    localtime_r(&first, &a);
    localtime_r(&last, &b);
    const bool steady =
        a.tm_gmtoff == b.tm_gmtoff && isArithmetic(first, a) && isArithmetic(last, b);
    found = _offsets.emplace(utcDay, steady ? a.tm_gmtoff : kChanging).first;
  }

  struct tm t {};
  if (found->second != kChanging)
    t = civil(static_cast<int64_t>(when) + found->second);
  else
    localtime_r(&when, &t);
  return {t.tm_year, t.tm_mon, t.tm_mday, t.tm_wday};
}

time_t PeriodStarts::midnight(int year, int month, int day) {
  // A day of -6 to 31 fits in six bits once shifted; the key is the exact conversion's input.
  const int64_t key = (int64_t{year} * 12 + month) * 64 + (day + 16);
  const auto found = _midnights.find(key);
  if (found != _midnights.end()) return found->second;

  struct tm t {};
  t.tm_isdst = -1;
  t.tm_year = year;
  t.tm_mon = month;
  t.tm_mday = day;
  const time_t result = mktime(&t);
  _midnights.emplace(key, result);
  return result;
}

time_t PeriodStarts::day(time_t when) {
  const Date date = localDate(when);
  return midnight(date.year, date.month, date.day);
}

time_t PeriodStarts::week(time_t when) {
  const Date date = localDate(when);
  return midnight(date.year, date.month, date.day - date.weekday);
}

time_t PeriodStarts::month(time_t when) {
  const Date date = localDate(when);
  return midnight(date.year, date.month, 1);
}

time_t PeriodStarts::year(time_t when) {
  const Date date = localDate(when);
  return midnight(date.year, 0, 1);
}

time_t PeriodStarts::of(char period, time_t when) {
  if (period == 'D') return day(when);
  if (period == 'W') return week(when);
  return month(when);
}
