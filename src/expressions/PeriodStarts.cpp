#include "expressions/PeriodStarts.h"

namespace {

struct tm localParts(time_t when) {
  struct tm t {};
  localtime_r(&when, &t);
  return t;
}

}  // namespace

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
  const struct tm t = localParts(when);
  return midnight(t.tm_year, t.tm_mon, t.tm_mday);
}

time_t PeriodStarts::week(time_t when) {
  const struct tm t = localParts(when);
  return midnight(t.tm_year, t.tm_mon, t.tm_mday - t.tm_wday);
}

time_t PeriodStarts::month(time_t when) {
  const struct tm t = localParts(when);
  return midnight(t.tm_year, t.tm_mon, 1);
}

time_t PeriodStarts::year(time_t when) {
  const struct tm t = localParts(when);
  return midnight(t.tm_year, 0, 1);
}

time_t PeriodStarts::of(char period, time_t when) {
  if (period == 'D') return day(when);
  if (period == 'W') return week(when);
  return month(when);
}
