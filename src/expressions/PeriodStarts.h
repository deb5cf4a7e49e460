// Local period starts for many moments at once: the charts place every task's dates in days,
// weeks, months or years. The zone conversion back from a local midnight is the costly half
// (the C library checks the zone file on every call), so it runs once per period here; the
// breakdown of a moment into its local date runs once per day of the zone's steady offset.
#pragma once

#include <cstdint>
#include <ctime>
#include <unordered_map>

/// Starts of the local periods holding moments, equal to ISO8601d's startOfDay, startOfWeek,
/// startOfMonth and startOfYear. Where a zone skips or repeats a local midnight, the library's
/// reading of it may vary from call to call; here it is taken once, so a period has one start.
/// The time zone must not change while an object is in use.
class PeriodStarts {
 public:
  /// Local midnight of the day holding the moment.
  time_t day(time_t when);
  /// Local midnight of the Sunday that starts the week holding the moment.
  time_t week(time_t when);
  /// Local midnight of the first of the month holding the moment.
  time_t month(time_t when);
  /// Local midnight of the first of January of the year holding the moment.
  time_t year(time_t when);
  /// The start for a chart's period kind: 'D', 'W', else the month.
  time_t of(char period, time_t when);

 private:
  /// A local date as struct tm counts it: years since 1900, months from 0, Sunday 0.
  struct Date {
    int year;
    int month;
    int day;
    int weekday;
  };

  /// The local date of a moment.
  Date localDate(time_t when);
  /// The local midnight of a broken-down date whose day may lie outside its month (the week's
  /// Sunday may be in the month before), converted once per distinct date.
  time_t midnight(int year, int month, int day);

  std::unordered_map<int64_t, time_t> _midnights;
  /// Per UTC day: the zone's offset when it holds all day, else a value no offset takes.
  std::unordered_map<int64_t, long> _offsets;
};
