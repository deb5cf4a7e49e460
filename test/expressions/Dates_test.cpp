/*
 * Checks namedDates, which turns words such as "tomorrow", "eom" or "15th" into a date Variant,
 * and the functions that place Easter and midsummer in a year. Tests pin the clock at a local
 * time, resolve words and compare the results with calendar fields, so one table can serve several
 * time zones. A zone must be chosen before the clock is pinned, because the pinned time is
 * computed in the zone then in force. Minimum match lengths, week start and clock are shared state
 * that the fixture puts back after each test.
 */
#include "expressions/Dates.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "expressions/ISO8601.h"
#include "expressions/Lexer.h"
#include "expressions/Variant.h"
#include "foundation/clock.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"

namespace {

// Local wall-clock time to epoch seconds in the current zone.
time_t local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // Lets mktime work out whether daylight saving applies on that date; a fixed 0 or 1 would shift
  // some results by an hour.
  t.tm_isdst = -1;
  return mktime(&t);
}

// Gives local time as text, so a failed comparison shows readable dates instead of epoch seconds.
std::string show(time_t when) {
  struct tm t {};
  localtime_r(&when, &t);
  char buffer[32];
  strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &t);
  return buffer;
}

// Years are written in full and months count from 1; local converts them to the offsets that
// struct tm uses.
struct Expected {
  const char* name;
  int year, month, day, hour, minute, second;
};

class DatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _lexerMinimum = Lexer::minimumMatchLength;
    _dateMinimum = ISO8601d::minimumMatchLength;
    _weekstart = ISO8601d::weekstart;
    // Tests run with 3 unless they choose another minimum themselves.
    setMinimum(3);
  }
  void TearDown() override {
    Lexer::minimumMatchLength = _lexerMinimum;
    ISO8601d::minimumMatchLength = _dateMinimum;
    ISO8601d::weekstart = _weekstart;
    clearNowForTesting();
  }

  // The lexer and the date parser each keep their own minimum; setting both together prevents a
  // test from running with two different limits.
  static void setMinimum(int minimum) {
    Lexer::minimumMatchLength = minimum;
    ISO8601d::minimumMatchLength = minimum;
  }

  // Wednesday 10 June 2015 14:30 local.
  static void pinWednesday() { setNowForTesting(local(2015, 6, 10, 14, 30)); }

  // Also checks that the value is a date and that its source is the word exactly as given, so
  // every table row covers these two rules.
  static time_t resolve(const std::string& name) {
    Variant value;
    EXPECT_TRUE(namedDates(name, value)) << name;
    EXPECT_EQ(value.type(), Variant::type_date) << name;
    EXPECT_EQ(value.source(), name);
    return value.get_date();
  }

  static void expectAll(const std::vector<Expected>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(show(resolve(c.name)),
                show(local(c.year, c.month, c.day, c.hour, c.minute, c.second)));
    }
  }

 private:
  std::string::size_type _lexerMinimum{0};
  int _dateMinimum{0};
  std::string _weekstart;
};

// Words for a day, month or ordinal look past the present one: "wednesday" is a week ahead, "june"
// is next year and "10th" is 10 July. "sod" and "sow" mean the start of the next day or week,
// whereas "socw" and "socm" go back to the start of the current one. June has no 31st, so July's
// is taken, and "0th" is the day before 1 July.
const std::vector<Expected> kWednesday = {
    {"today", 2015, 6, 10, 0, 0, 0},      {"sod", 2015, 6, 11, 0, 0, 0},
    {"tomorrow", 2015, 6, 11, 0, 0, 0},   {"eod", 2015, 6, 10, 23, 59, 59},
    {"yesterday", 2015, 6, 9, 0, 0, 0},   {"wednesday", 2015, 6, 17, 0, 0, 0},
    {"friday", 2015, 6, 12, 0, 0, 0},     {"sunday", 2015, 6, 14, 0, 0, 0},
    {"tuesday", 2015, 6, 16, 0, 0, 0},    {"june", 2016, 6, 1, 0, 0, 0},
    {"july", 2015, 7, 1, 0, 0, 0},        {"may", 2016, 5, 1, 0, 0, 0},
    {"december", 2015, 12, 1, 0, 0, 0},   {"january", 2016, 1, 1, 0, 0, 0},
    {"later", 2038, 1, 18, 0, 0, 0},      {"someday", 2038, 1, 18, 0, 0, 0},
    {"eoy", 2015, 12, 31, 23, 59, 59},    {"soy", 2016, 1, 1, 0, 0, 0},
    {"eoq", 2015, 6, 30, 23, 59, 59},     {"soq", 2015, 7, 1, 0, 0, 0},
    {"socm", 2015, 6, 1, 0, 0, 0},        {"som", 2015, 7, 1, 0, 0, 0},
    {"eom", 2015, 6, 30, 23, 59, 59},     {"eocm", 2015, 6, 30, 23, 59, 59},
    {"socw", 2015, 6, 7, 0, 0, 0},        {"eow", 2015, 6, 13, 23, 59, 59},
    {"eocw", 2015, 6, 13, 23, 59, 59},    {"sow", 2015, 6, 14, 0, 0, 0},
    {"soww", 2015, 6, 15, 0, 0, 0},       {"eoww", 2015, 6, 12, 23, 59, 59},
    {"15th", 2015, 6, 15, 0, 0, 0},       {"10th", 2015, 7, 10, 0, 0, 0},
    {"31st", 2015, 7, 31, 0, 0, 0},       {"1st", 2015, 7, 1, 0, 0, 0},
    {"0th", 2015, 6, 30, 0, 0, 0},        {"easter", 2016, 3, 27, 0, 0, 0},
    {"goodfriday", 2016, 3, 25, 0, 0, 0}, {"eastermonday", 2016, 3, 28, 0, 0, 0},
    {"ascension", 2016, 5, 5, 0, 0, 0},   {"pentecost", 2016, 5, 15, 0, 0, 0},
    {"midsommar", 2015, 6, 20, 0, 0, 0},  {"midsommarafton", 2015, 6, 19, 0, 0, 0},
};

TEST_F(DatesTest, EveryWordOnAWednesdayInBothZones) {
  for (const char* zone : {"UTC", kDaylightZone}) {
    SCOPED_TRACE(zone);
    // Must come before pinWednesday, so that 14:30 is computed in this zone.
    ZoneScope guard(zone);
    pinWednesday();
    expectAll(kWednesday);
  }
}

TEST_F(DatesTest, NowIsTheCurrentSecond) {
  // This is 14:30:45 UTC; the odd 45 seconds show that "now" isn't cut to the minute.
  setNowForTesting(1433946645);
  EXPECT_EQ(resolve("now"), 1433946645);
}

TEST_F(DatesTest, WeeksRunSundayToSaturdayWhateverTheWeekStart) {
  for (const char* weekstart : {"sunday", "monday"}) {
    SCOPED_TRACE(weekstart);
    // Both settings must give the same results, so the tables below are not split by week start.
    ISO8601d::weekstart = weekstart;
    // On a Sunday the current week begins today, while "sow" and "sunday" jump seven days ahead to
    // the 21st. The working week is the one starting tomorrow.
    setNowForTesting(local(2015, 6, 14, 9));  // Sunday
    expectAll({{"socw", 2015, 6, 14, 0, 0, 0},
               {"eow", 2015, 6, 20, 23, 59, 59},
               {"sow", 2015, 6, 21, 0, 0, 0},
               {"soww", 2015, 6, 15, 0, 0, 0},
               {"eoww", 2015, 6, 19, 23, 59, 59},
               {"sunday", 2015, 6, 21, 0, 0, 0}});
    // On a Monday "soww" is today's own midnight, already past, and doesn't move on to the 22nd.
    setNowForTesting(local(2015, 6, 15, 9));  // Monday
    expectAll({{"socw", 2015, 6, 14, 0, 0, 0},
               {"eow", 2015, 6, 20, 23, 59, 59},
               {"sow", 2015, 6, 21, 0, 0, 0},
               {"soww", 2015, 6, 15, 0, 0, 0},
               {"eoww", 2015, 6, 19, 23, 59, 59}});
    // Friday still belongs to the working week, so "eoww" ends today while "soww" is already next
    // Monday.
    setNowForTesting(local(2015, 6, 12, 9));  // Friday
    expectAll({{"eoww", 2015, 6, 12, 23, 59, 59}, {"soww", 2015, 6, 15, 0, 0, 0}});
    // From Saturday on, "eoww" moves to the following Friday, but "eow" is still the end of today.
    setNowForTesting(local(2015, 6, 13, 9));  // Saturday
    expectAll({{"socw", 2015, 6, 7, 0, 0, 0},
               {"eow", 2015, 6, 13, 23, 59, 59},
               {"sow", 2015, 6, 14, 0, 0, 0},
               {"soww", 2015, 6, 15, 0, 0, 0},
               {"eoww", 2015, 6, 19, 23, 59, 59},
               {"saturday", 2015, 6, 20, 0, 0, 0}});
  }
}

// Days are counted on the calendar: across a daylight-saving change a result stays at
// midnight (or at 23:59:59) instead of drifting by the hour the change adds or removes.
TEST_F(DatesTest, DaylightSavingChangesKeepMidnight) {
  ZoneScope guard(kDaylightZone);
  setNowForTesting(local(2015, 3, 7, 12));  // Saturday before the spring change
  expectAll({{"tomorrow", 2015, 3, 8, 0, 0, 0},
             {"soww", 2015, 3, 9, 0, 0, 0},
             {"monday", 2015, 3, 9, 0, 0, 0},
             {"eoww", 2015, 3, 13, 23, 59, 59},
             {"eow", 2015, 3, 7, 23, 59, 59}});
  // From this midnight to the next Sunday's is an hour short of seven full days; adding 7 * 86400
  // seconds would land at 01:00 on the 15th.
  setNowForTesting(local(2015, 3, 8, 10));  // the 23-hour Sunday
  expectAll({{"today", 2015, 3, 8, 0, 0, 0},
             {"eod", 2015, 3, 8, 23, 59, 59},
             {"sow", 2015, 3, 15, 0, 0, 0},
             {"eow", 2015, 3, 14, 23, 59, 59}});
  // Taking 86400 seconds from Monday's midnight would give 23:00 on Saturday, since Sunday had 23
  // hours.
  setNowForTesting(local(2015, 3, 9, 10));  // Monday after it
  expectAll({{"yesterday", 2015, 3, 8, 0, 0, 0}, {"socw", 2015, 3, 8, 0, 0, 0}});
  setNowForTesting(local(2015, 10, 31, 12));  // Saturday before the autumn change
  expectAll({{"sow", 2015, 11, 1, 0, 0, 0},
             {"soww", 2015, 11, 2, 0, 0, 0},
             {"eoww", 2015, 11, 6, 23, 59, 59},
             {"15th", 2015, 11, 15, 0, 0, 0}});
  // Sunday had 25 hours, so going back 86400 seconds would stop at 01:00 instead of midnight.
  setNowForTesting(local(2015, 11, 2, 10));  // Monday after it
  expectAll({{"yesterday", 2015, 11, 1, 0, 0, 0}, {"socw", 2015, 11, 1, 0, 0, 0}});
}

TEST_F(DatesTest, MonthsAndQuartersRollIntoTheNextYear) {
  setNowForTesting(local(2015, 12, 15, 8));
  expectAll({{"eoq", 2015, 12, 31, 23, 59, 59},
             {"soq", 2016, 1, 1, 0, 0, 0},
             {"som", 2016, 1, 1, 0, 0, 0},
             {"eom", 2015, 12, 31, 23, 59, 59},
             {"5th", 2016, 1, 5, 0, 0, 0},
             {"december", 2016, 12, 1, 0, 0, 0}});
  // On the very first moment of a year "socm" is that same moment, and "yesterday" falls in the
  // year before.
  setNowForTesting(local(2015, 1, 1, 0));
  expectAll({{"eoq", 2015, 3, 31, 23, 59, 59},
             {"soq", 2015, 4, 1, 0, 0, 0},
             {"socm", 2015, 1, 1, 0, 0, 0},
             {"yesterday", 2014, 12, 31, 0, 0, 0},
             {"eoy", 2015, 12, 31, 23, 59, 59}});
  // The last second of a quarter still belongs to it; "eoq" doesn't skip to June.
  setNowForTesting(local(2015, 3, 31, 23, 59, 59));
  expectAll({{"eoq", 2015, 3, 31, 23, 59, 59}, {"soq", 2015, 4, 1, 0, 0, 0}});
  // February has 29 days in 2016, so the month's end can't come from a fixed length.
  setNowForTesting(local(2016, 2, 10));
  expectAll({{"eom", 2016, 2, 29, 23, 59, 59}, {"som", 2016, 3, 1, 0, 0, 0}});
}

TEST_F(DatesTest, OrdinalsPickThisMonthOrTheNext) {
  pinWednesday();
  // The teens take "th" although they end in 1, 2 or 3. A leading zero is accepted, so "02nd" is
  // the 2nd, which has passed in June and moves to July.
  expectAll({{"11th", 2015, 6, 11, 0, 0, 0},
             {"12th", 2015, 6, 12, 0, 0, 0},
             {"13th", 2015, 6, 13, 0, 0, 0},
             {"21st", 2015, 6, 21, 0, 0, 0},
             {"22nd", 2015, 6, 22, 0, 0, 0},
             {"23rd", 2015, 6, 23, 0, 0, 0},
             {"30th", 2015, 6, 30, 0, 0, 0},
             {"02nd", 2015, 7, 2, 0, 0, 0}});

  // Past the next month's end the day rolls on: 31 January asks for 31 February.
  setNowForTesting(local(2015, 1, 31, 12));
  // The 31st is today, so the next month is used. February 2015 has 28 days, and day 31 comes out
  // three days later, on 3 March.
  expectAll({{"31st", 2015, 3, 3, 0, 0, 0}});
  // A day this month lacks is taken from the next one.
  setNowForTesting(local(2015, 2, 10, 12));
  // The 28th still lies ahead in February and stays there.
  expectAll({{"30th", 2015, 3, 30, 0, 0, 0}, {"28th", 2015, 2, 28, 0, 0, 0}});
}

TEST_F(DatesTest, MalformedOrdinalsThrow) {
  pinWednesday();
  const std::string mismatch = "Error: number and ordinal don't match (e.g., '1st', not '1nd').";
  const std::string tooMany = "Error: no month has more than 31 days.";
  // Zero and the teens pair only with "th", so "0st" and "11st" are mismatches. "32th" is also
  // wrongly paired, since 32 takes "nd", yet it reports the day limit: the range is checked before
  // the ending.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"11st", mismatch}, {"1th", mismatch}, {"2th", mismatch},  {"22th", mismatch},
      {"3nd", mismatch},  {"0st", mismatch}, {"12nd", mismatch}, {"13rd", mismatch},
      {"32nd", tooMany},  {"99th", tooMany}, {"32th", tooMany},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    Variant value;
    EXPECT_EQ(thrown([&] { namedDates(name, value); }), message);
  }
}

TEST_F(DatesTest, AbbreviationsFollowTableOrder) {
  pinWednesday();
  setMinimum(2);
  // When a prefix fits several words, the earlier table entry wins: "to" is today and not
  // tomorrow, "ma" is March and not May. A longer prefix reaches the later word, as "tom" does.
  // "som" is a word of its own, and only "some" leads to someday.
  expectAll({{"no", 2015, 6, 10, 14, 30, 0},
             {"to", 2015, 6, 10, 0, 0, 0},
             {"so", 2015, 6, 11, 0, 0, 0},
             {"eo", 2015, 6, 10, 23, 59, 59},
             {"mo", 2015, 6, 15, 0, 0, 0},
             {"ma", 2016, 3, 1, 0, 0, 0},
             {"soc", 2015, 6, 1, 0, 0, 0},
             {"som", 2015, 7, 1, 0, 0, 0},
             {"some", 2038, 1, 18, 0, 0, 0},
             {"tom", 2015, 6, 11, 0, 0, 0},
             {"easterm", 2016, 3, 28, 0, 0, 0},
             {"mids", 2015, 6, 20, 0, 0, 0},
             {"midsommara", 2015, 6, 19, 0, 0, 0}});

  // A minimum of 0 counts as 3 for the date words.
  setMinimum(0);
  Variant value;
  // Two letters are too few now, while "tod" with three is accepted.
  EXPECT_FALSE(namedDates("to", value));
  expectAll({{"tod", 2015, 6, 10, 0, 0, 0}});

  // someday asks for more than the minimum when the minimum is small, and no less than it.
  setMinimum(5);
  // "some" has four letters, below the minimum of 5, and is refused. "eoww" has four as well but
  // is a complete word, which the minimum doesn't restrict.
  EXPECT_FALSE(namedDates("some", value));
  expectAll({{"somed", 2038, 1, 18, 0, 0, 0}, {"eoww", 2015, 6, 12, 23, 59, 59}});
}

// The comparison of the source with the given word happens in resolve, so "EOM" must come back in
// capitals.
TEST_F(DatesTest, CaseIsIgnoredAndTheSourceKeepsTheWordAsTyped) {
  pinWednesday();
  expectAll({{"EOM", 2015, 6, 30, 23, 59, 59},
             {"Today", 2015, 6, 10, 0, 0, 0},
             {"FRIDAY", 2015, 6, 12, 0, 0, 0},
             {"Easter", 2016, 3, 27, 0, 0, 0}});
}

TEST_F(DatesTest, UnknownNamesLeaveTheValueUntouched) {
  pinWednesday();
  setMinimum(2);
  // "1ST" is refused although the date words ignore case, so ordinal endings count in lower case
  // only. Words with letters added, such as "todays", don't match either.
  for (const char* name :
       {"", "x", "t", "project", "nowhere", "todays", "bogus", "1ST", "1stx", "123rd", "st", "1",
        "+", "midsommaraftonx", "eastermondays", "mondays", "januaryx", "q1", "é"}) {
    SCOPED_TRACE(name);
    // Type, text and source are all given known contents, so that any write by a failed lookup
    // shows.
    Variant value("keep");
    value.source("origin");
    EXPECT_FALSE(namedDates(name, value));
    EXPECT_EQ(value.type(), Variant::type_string);
    EXPECT_EQ(value.get_string(), "keep");
    EXPECT_EQ(value.source(), "origin");
  }
}

TEST_F(DatesTest, EasterHolidaysMoveToNextYearOnceEasterSundayHasBegun) {
  for (const char* zone : {"UTC", kDaylightZone}) {
    SCOPED_TRACE(zone);
    ZoneScope guard(zone);
    setNowForTesting(local(2016, 3, 1, 12));
    expectAll({{"easter", 2016, 3, 27, 0, 0, 0}, {"pentecost", 2016, 5, 15, 0, 0, 0}});
    // At exactly midnight the current year still holds, even for Good Friday two days back; one
    // second later both words move to 2017.
    setNowForTesting(local(2016, 3, 27, 0, 0, 0));
    expectAll({{"easter", 2016, 3, 27, 0, 0, 0}, {"goodfriday", 2016, 3, 25, 0, 0, 0}});
    setNowForTesting(local(2016, 3, 27, 0, 0, 1));
    expectAll({{"easter", 2017, 4, 16, 0, 0, 0}, {"goodfriday", 2017, 4, 14, 0, 0, 0}});
    // Between Easter and Pentecost the year is still chosen on Easter Sunday.
    setNowForTesting(local(2016, 4, 10, 12));
    // Pentecost 2016, on 15 May, is still ahead, yet 2017 is answered. Ascension lies 39 days
    // after Easter and Pentecost 49, counted here from 16 April 2017.
    expectAll({{"pentecost", 2017, 6, 4, 0, 0, 0}, {"ascension", 2017, 5, 25, 0, 0, 0}});
  }
}

TEST_F(DatesTest, MidsummerMovesToNextYearAfterItsMidnight) {
  setNowForTesting(local(2015, 6, 20, 0, 0, 0));
  // Each word is compared with its own midnight: the day's is exactly now and still counts, while
  // the eve's was a day ago and moves to 2016.
  expectAll({{"midsommar", 2015, 6, 20, 0, 0, 0}, {"midsommarafton", 2016, 6, 24, 0, 0, 0}});
  setNowForTesting(local(2015, 6, 20, 12));
  expectAll({{"midsommar", 2016, 6, 25, 0, 0, 0}, {"midsommarafton", 2016, 6, 24, 0, 0, 0}});
  setNowForTesting(local(2016, 1, 5, 12));
  expectAll({{"midsommar", 2016, 6, 25, 0, 0, 0}, {"midsommarafton", 2016, 6, 24, 0, 0, 0}});
}

struct Holiday {
  int year;
  int month, day;
};

// Fills the struct with a late date and time before the call, so that any field the function fails
// to set shows up. It should take only the year from its argument.
void expectHoliday(void (*holiday)(struct tm*), const std::vector<Holiday>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    struct tm t {};
    t.tm_year = c.year - 1900;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 13;
    t.tm_min = 14;
    t.tm_sec = 15;
    holiday(&t);
    EXPECT_EQ(t.tm_year, c.year - 1900);
    EXPECT_EQ(t.tm_mon + 1, c.month);
    EXPECT_EQ(t.tm_mday, c.day);
    EXPECT_EQ(t.tm_hour, 0);
    EXPECT_EQ(t.tm_min, 0);
    EXPECT_EQ(t.tm_sec, 0);
    // Left undecided so that a later mktime picks daylight saving for the new date, not for the
    // old one.
    EXPECT_EQ(t.tm_isdst, -1);
  }
}

TEST(DatesHoliday, EasterSunday) {
  // 22 March and 25 April, seen in 2285 and 2038, are the earliest and latest dates Easter can
  // have in the Gregorian calendar.
  expectHoliday(easter, {{2015, 4, 5},
                         {2016, 3, 27},
                         {2017, 4, 16},
                         {2018, 4, 1},
                         {2019, 4, 21},
                         {2000, 4, 23},
                         {1961, 4, 2},
                         {2285, 3, 22},
                         {2038, 4, 25}});
}

TEST(DatesHoliday, MidsummerDayAndEve) {
  // Midsummer Day is the Saturday from 20 to 26 June. In 2020 it falls on the 20th, the earliest
  // possible.
  expectHoliday(midsommar, {{2015, 6, 20}, {2016, 6, 25}, {2017, 6, 24}, {2020, 6, 20}});
  expectHoliday(midsommarafton, {{2015, 6, 19}, {2016, 6, 24}, {2017, 6, 23}, {2020, 6, 19}});
  // 19 June is a Saturday in these years: the eve is the Friday after it, never 18 June.
  expectHoliday(midsommarafton, {{2027, 6, 25}, {2032, 6, 25}, {2038, 6, 25}});
  // The day remains one after the eve in these years: 26 June follows the 25th.
  expectHoliday(midsommar, {{2027, 6, 26}, {2032, 6, 26}});
}

}  // namespace
