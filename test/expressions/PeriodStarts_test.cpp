#include "expressions/PeriodStarts.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "expressions/ISO8601.h"
#include "support/TestEnv.h"

namespace {

constexpr time_t kDay = 86400;

// Every moment of a few days, ten minutes apart, from midnight UTC of the given day.
void addDays(std::vector<time_t>& moments, time_t first, int days) {
  for (time_t when = first; when < first + days * kDay; when += 600) moments.push_back(when);
}

// Each start must be what the uncached conversion gives, whatever order the moments come in:
// a cached midnight must never stand for a day it does not start.
void expectSameStarts(const std::vector<time_t>& moments) {
  PeriodStarts starts;
  for (const time_t when : moments) {
    SCOPED_TRACE(when);
    const ISO8601d date(when);
    ASSERT_EQ(starts.day(when), date.startOfDay().toEpoch());
    ASSERT_EQ(starts.week(when), date.startOfWeek().toEpoch());
    ASSERT_EQ(starts.month(when), date.startOfMonth().toEpoch());
    ASSERT_EQ(starts.year(when), date.startOfYear().toEpoch());
    ASSERT_EQ(starts.of('D', when), starts.day(when));
    ASSERT_EQ(starts.of('W', when), starts.week(when));
    ASSERT_EQ(starts.of('M', when), starts.month(when));
  }
}

}  // namespace

TEST(PeriodStarts, MatchTheUncachedStartsAcrossZoneChanges) {
  struct Case {
    const char* zone;
    std::vector<time_t> days;  // each opens three days around a change of the zone's offset
  };
  const Case cases[] = {
      // Forward at 02:00 on 8 March 2015, back on 1 November.
      {kDaylightZone, {1425686400, 1446249600}},
      // Forward at midnight on 4 November 2018: that day has no 00:00. Back at midnight on
      // 18 February 2018: the last hour of the 17th comes twice.
      {"America/Sao_Paulo", {1541203200, 1518739200}},
      // Back from 01:00 to 00:00 on 1 November 2015: the first hour of the day comes twice.
      {"America/Havana", {1425686400, 1446249600}},
      // 30 December 2011 never happened.
      {"Pacific/Apia", {1325030400}},
      // Half-hour changes.
      {"Australia/Lord_Howe", {1443830400, 1428105600}},
      {"UTC", {1425686400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    ZoneScope zone(c.zone);
    std::vector<time_t> moments;
    for (const time_t day : c.days) addDays(moments, day, 3);
    // A sweep over two years at an odd step reaches every hour of the day and both year ends.
    for (time_t when = 1420070400; when < 1420070400 + 730 * kDay; when += 4 * 3600 + 7 * 60)
      moments.push_back(when);
    // Backwards too, so that cached days are met again out of order.
    const std::vector<time_t> forward = moments;
    moments.insert(moments.end(), forward.rbegin(), forward.rend());
    expectSameStarts(moments);
  }
}

// The dates come from arithmetic on the zone's offset wherever it holds for a whole UTC day:
// it must agree with the library over two centuries, before 1970 too, around 29 February and
// around the end of February in 1900 and 2100, which have none.
TEST(PeriodStarts, MatchTheUncachedStartsOverTwoCenturies) {
  for (const char* zone : {"UTC", kDaylightZone, "Europe/London", "Australia/Lord_Howe"}) {
    SCOPED_TRACE(zone);
    ZoneScope guard(zone);
    std::vector<time_t> moments;
    for (time_t when = -2208988800; when < 4102444800; when += 9 * kDay + 3 * 3600 + 17 * 60)
      moments.push_back(when);
    for (const time_t day :
         {time_t{951782400}, time_t{-2077747200}, 4107542400 - 2 * kDay, -2203891200 - kDay})
      for (time_t when = day - kDay; when < day + 3 * kDay; when += 1800) moments.push_back(when);
    expectSameStarts(moments);
  }
}
