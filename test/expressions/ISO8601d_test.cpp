/*
 * Checks ISO8601d through tables of texts, formats and expected results: parsing, formatting, week
 * numbers, name lookups, calendar arithmetic and comparisons. The fixture first fixes the current
 * time and the static settings, so results that depend on now or on the week start are repeatable.
 * Expected instants come from the C library through local() and utc(), which keeps them
 * independent of the class under test. Parsing tables run through expectAccepted(), which checks
 * both the date and how much text was consumed. A derived fixture repeats selected checks in a
 * zone with daylight saving, where a local day can last 23 or 25 hours.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "expressions/ISO8601.h"
#include "expressions/Lexer.h"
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
  // -1 lets mktime work out whether daylight saving applies on that date; a fixed 0 or 1 would
  // shift results by an hour for part of the year in a zone that has it.
  t.tm_isdst = -1;
  return mktime(&t);
}

// The same fields read as UTC: timegm ignores the current zone, so this gives the expected value
// for texts that carry Z or an offset.
time_t utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return timegm(&t);
}

// Local wall-clock text, so that a failed comparison prints readable dates instead of epoch
// numbers. ISO8601d objects can be passed too, through their conversion to time_t.
std::string show(time_t when) {
  struct tm t {};
  localtime_r(&when, &t);
  char buffer[32];
  strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &t);
  return buffer;
}

// Pins now to Wednesday 10 June 2015 14:30 local and restores the process-wide settings.
class ISO8601dTest : public ::testing::Test {
 protected:
  // The settings are static and outlive a test, so the values found are saved before being
  // overwritten. Tests may then change them freely, because TearDown puts them back.
  void SetUp() override {
    _weekstart = ISO8601d::weekstart;
    _minimum = ISO8601d::minimumMatchLength;
    _iso = ISO8601d::isoEnabled;
    _lexerMinimum = Lexer::minimumMatchLength;
    ISO8601d::weekstart = "sunday";
    ISO8601d::minimumMatchLength = 3;
    ISO8601d::isoEnabled = true;
    Lexer::minimumMatchLength = 3;
    // local() depends on the zone in force at this moment, so a fixture that changes the zone must
    // do so before calling this SetUp.
    setNowForTesting(local(2015, 6, 10, 14, 30));
  }
  void TearDown() override {
    ISO8601d::weekstart = _weekstart;
    ISO8601d::minimumMatchLength = _minimum;
    ISO8601d::isoEnabled = _iso;
    Lexer::minimumMatchLength = _lexerMinimum;
    clearNowForTesting();
  }

  // Parses from position 0; returns whether it parsed, with the date and end position.
  static bool parse(const std::string& text, const std::string& format, time_t& date,
                    std::string::size_type& end) {
    ISO8601d parsed(0);
    end = 0;
    const bool ok = parsed.parse(text, end, format);
    // Filled in even when parsing failed, so callers look at the returned flag before using the
    // date.
    date = parsed.toEpoch();
    return ok;
  }

 private:
  std::string _weekstart;
  int _minimum{0};
  bool _iso{true};
  std::string::size_type _lexerMinimum{0};
};

// The same, in a zone with daylight saving (spring forward 8 March 2015, fall back 1 November).
class ISO8601dDaylightTest : public ISO8601dTest {
 protected:
  void SetUp() override {
    // The zone comes first because the base SetUp computes the pinned time with local(). Installed
    // later, the zone would leave now at a different wall-clock time than 14:30.
    _zone = std::make_unique<ZoneScope>(kDaylightZone);
    ISO8601dTest::SetUp();
  }
  void TearDown() override {
    // Reverse order of SetUp: the base fixture finishes while the zone is still in place, and only
    // then is the zone released.
    ISO8601dTest::TearDown();
    _zone.reset();
  }

 private:
  std::unique_ptr<ZoneScope> _zone;
};

// One text that must parse. The end is the position just after the consumed part, which may be
// short of the text's length: "2015-06-01 and more words" ends at 10.
struct Accepted {
  const char* text;
  const char* format;
  time_t expected;
  std::string::size_type end;
};

void expectAccepted(const std::vector<Accepted>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.format);
    ISO8601d date(0);
    std::string::size_type end = 0;
    // A failed ASSERT returns from this helper only, so the remaining rows are skipped while the
    // calling test carries on. The trace names the row that failed.
    ASSERT_TRUE(date.parse(c.text, end, c.format));
    EXPECT_EQ(show(date.toEpoch()), show(c.expected));
    EXPECT_EQ(end, c.end);
  }
}

// Lower-case number letters take one digit or two, so "1/5/2015" and "01/05/2015" both fit m/d/Y
// and differ only in their end, 8 against 10. Fields smaller than the given ones fall to their
// lowest value: "June 2015" is 1 June. A time matched by the user's format stays on today, unlike
// the ISO time alone.
TEST_F(ISO8601dTest, ParsesUserFormats) {
  expectAccepted({
      {"2015-06-01", "Y-M-D", local(2015, 6, 1), 10},
      {"2015-06-01 and more words", "Y-M-D", local(2015, 6, 1), 10},
      {"1/5/2015", "m/d/Y", local(2015, 1, 5), 8},
      {"01/05/2015", "m/d/Y", local(2015, 1, 5), 10},
      {"12/31/2015", "m/d/Y", local(2015, 12, 31), 10},
      {"15-06-01", "y-M-D", local(2015, 6, 1), 8},
      {"Jun 3 2015", "b d Y", local(2015, 6, 3), 10},
      {"jun 30 2015", "b d Y", local(2015, 6, 30), 11},
      {"Monday 2015-06-01", "A Y-M-D", local(2015, 6, 1), 17},
      {"Mon 2015-06-01", "a Y-M-D", local(2015, 6, 1), 14},
      {"June 2015", "B Y", local(2015, 6, 1), 9},
      {"2015-06-01 9:5", "Y-M-D h:n", local(2015, 6, 1, 9, 5), 14},
      {"2015-06-01 23:59:58", "Y-M-D H:N:S", local(2015, 6, 1, 23, 59, 58), 19},
      // A time alone is today, even when it has passed.
      {"09:00", "H:N", local(2015, 6, 10, 9, 0), 5},
      // Only the year given: the rest of the date defaults to 1 January.
      {"2016", "Y", local(2016, 1, 1), 4},
      // Only fields larger than every given one come from now: the minutes stay 0.
      {"18", "H", local(2015, 6, 10, 18, 0), 2},
  });
}

// With an empty format only the built-in forms can match. An ordinal date counts days: 2015-123 is
// 3 May, as April ends on day 120. A week without a weekday gives its Sunday, and a weekday counts
// on from there: W01 is 4 January, W05 four weeks later is 1 February, and W05-3 is 4 February.
// Offsets are subtracted to reach UTC, so 10:00+02:00 is 08:00 and 10:00-05:30 is 15:30.
TEST_F(ISO8601dTest, ParsesIsoForms) {
  expectAccepted({
      {"2015-06-01x", "Y-M-D", local(2015, 6, 1), 10},
      {"2015-06-01", "", local(2015, 6, 1), 10},
      {"20150601T103000Z", "", utc(2015, 6, 1, 10, 30), 16},
      {"20150601T103000", "", local(2015, 6, 1, 10, 30), 15},
      {"2015-06-01T10:00:00Z", "", utc(2015, 6, 1, 10), 20},
      {"2015-06-01T10:00", "", local(2015, 6, 1, 10), 16},
      {"2015-06-01T10:00:00+02:00", "", utc(2015, 6, 1, 8), 25},
      {"2015-06-01T10:00:00-05:30", "", utc(2015, 6, 1, 15, 30), 25},
      {"2015-06-01T10:00:00+02", "", utc(2015, 6, 1, 8), 22},
      // An offset beyond 12 hours is no offset: the date-time stops before it.
      {"2015-06-01T10:00:00+13:00", "", local(2015, 6, 1, 10), 19},
      // The failed date-time leaves no time of day behind for the date alone.
      {"2015-06-01T10:00Z5", "", local(2015, 6, 1), 10},
      {"2015-123", "", local(2015, 5, 3), 8},
      {"2016-366", "", local(2016, 12, 31), 8},
      {"2015-W01", "", local(2015, 1, 4), 8},
      {"2016-W01", "", local(2016, 1, 3), 8},
      {"2015-W05-3", "", local(2015, 2, 4), 10},
      {"2016-02-29", "", local(2016, 2, 29), 10},
      {"315532800", "", utc(1980, 1, 1), 9},
      {"2147483647", "", utc(2038, 1, 19, 3, 14, 7), 10},
      {"tomorrow", "", local(2015, 6, 11), 8},
      {"tomorrow is fine", "", local(2015, 6, 11), 8},
  });
}

// The comparison with the pinned 14:30:00 is strict: that very second is still today, while
// 14:29:59 becomes tomorrow. "09:00" with Y-M-D does not fit the format, falls through to the ISO
// time and so moves too. 24:00 means the midnight that ends today. The rows with Z or an offset
// expect the surrounding zone to be UTC, making now 14:30Z.
TEST_F(ISO8601dTest, TimeAloneMovesToTomorrowOnceItHasPassed) {
  expectAccepted({
      {"09:00", "", local(2015, 6, 11, 9), 5},
      {"09:00", "Y-M-D", local(2015, 6, 11, 9), 5},
      {"14:30:00", "", local(2015, 6, 10, 14, 30), 8},
      {"14:30:01", "", local(2015, 6, 10, 14, 30, 1), 8},
      {"14:29:59", "", local(2015, 6, 11, 14, 29, 59), 8},
      {"24:00", "", local(2015, 6, 11), 5},
      {"23:00Z", "", utc(2015, 6, 10, 23), 6},
      {"10:00Z", "", utc(2015, 6, 11, 10), 6},
      // At 16:30 in the +02:00 zone, 10:00 there has passed: 08:00 UTC tomorrow.
      {"10:00+02:00", "", utc(2015, 6, 11, 8), 11},
      {"18:00+02:00", "", utc(2015, 6, 10, 16), 11},
  });
}

// Many rows sit just past an accepted limit: 24:30 beside 24:00, and 315532799 and 2147483648
// beside the lowest and highest epoch numbers that parse. "20150601" has no separators, so it can
// only count as epoch seconds, and 20,150,601 is below that lowest value. The longest digit string
// exceeds 64 bits and must not wrap round into the accepted range.
TEST_F(ISO8601dTest, RefusesWhatIsNoDate) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"13/05/2015", "m/d/Y"}, {"2015-02-29", "Y-M-D"}, {"2015-04-31", ""},
      {"2015-13-01", ""},      {"1899-12-31", ""},      {"2201-01-01", ""},
      {"2016-W01-7", ""},      {"2015-W54", ""},        {"2015-367", ""},
      {"2015-000", ""},        {"2015-06", ""},         {"24:30", ""},
      {"10:60", ""},           {"315532799", ""},       {"20150601", ""},
      {"2147483648", ""},      {"99999999999", ""},     {"99999999999999999999999999", ""},
      {"hello", "Y-M-D"},      {"", "Y-M-D"},           {"Xyz 3 2015", "b d Y"},
  };
  for (const auto& [text, format] : cases) {
    SCOPED_TRACE(std::string(text) + " / " + format);
    ISO8601d date(0);
    std::string::size_type position = 0;
    EXPECT_FALSE(date.parse(text, position, format));
    // A failed parse leaves the position where it was, so a caller can try another reading of the
    // same text.
    EXPECT_EQ(position, 0u);
    EXPECT_FALSE(ISO8601d::valid(text, format));
  }
}

// The position is both input and output: "due:" takes 0 to 3, so the date starts at 4 and ends at
// 14, and "tomorrow" starts at 20.
TEST_F(ISO8601dTest, ParsesFromAPositionInsideALongerText) {
  const std::string line = "due:2015-06-01 wait:tomorrow";
  ISO8601d date(0);
  std::string::size_type position = 4;
  ASSERT_TRUE(date.parse(line, position, "Y-M-D"));
  EXPECT_EQ(position, 14u);
  EXPECT_EQ(show(date), show(local(2015, 6, 1)));

  // The same object is parsed into again, so nothing of the first date may survive into the
  // second.
  position = 20;
  ASSERT_TRUE(date.parse(line, position, "Y-M-D"));
  EXPECT_EQ(position, line.size());
  EXPECT_EQ(show(date), show(local(2015, 6, 11)));

  // Epoch seconds must run to the end of the text.
  position = 0;
  EXPECT_FALSE(date.parse("315532800 x", position, ""));
  // Starting at the very end of the text is a plain refusal, with no read past the end and no
  // move.
  position = line.size();
  EXPECT_FALSE(date.parse(line, position, "Y-M-D"));
  EXPECT_EQ(position, line.size());
}

// With the setting off, a date alone, a time alone and an ordinal date are refused under an empty
// format. The user's own format still works, and so do full date-times, both compact and with
// separators.
TEST_F(ISO8601dTest, IsoSettingSwitchesOffOnlyTheExtendedForms) {
  ISO8601d::isoEnabled = false;
  time_t date = 0;
  std::string::size_type end = 0;
  EXPECT_FALSE(parse("2015-06-01", "", date, end));
  EXPECT_FALSE(parse("09:00", "", date, end));
  EXPECT_FALSE(parse("2015-123", "", date, end));
  ASSERT_TRUE(parse("2015-06-01", "Y-M-D", date, end));
  EXPECT_EQ(date, local(2015, 6, 1));
  ASSERT_TRUE(parse("20150601T103000Z", "", date, end));
  EXPECT_EQ(date, utc(2015, 6, 1, 10, 30));
  ASSERT_TRUE(parse("2015-06-01T10:00:00Z", "", date, end));
  EXPECT_EQ(date, utc(2015, 6, 1, 10));
}

TEST_F(ISO8601dTest, NameLettersNeedTheMinimumAbbreviation) {
  // "Jun" and "Mon" have three letters and now fall short, while "June" has exactly four and still
  // passes.
  ISO8601d::minimumMatchLength = 4;
  EXPECT_FALSE(ISO8601d::valid("Jun 3 2015", "b d Y"));
  EXPECT_FALSE(ISO8601d::valid("Mon 2015-06-01", "a Y-M-D"));
  EXPECT_TRUE(ISO8601d::valid("June 2015", "B Y"));
}

TEST_F(ISO8601dTest, ParsingConstructorThrowsOrIgnoresTheRest) {
  EXPECT_EQ(ISO8601d("2015-06-01", "Y-M-D").toEpoch(), local(2015, 6, 1));
  // The constructor has no position to report, so the trailing "x" is dropped without an error.
  EXPECT_EQ(ISO8601d("2015-06-01x", "Y-M-D").toEpoch(), local(2015, 6, 1));
  EXPECT_TRUE(ISO8601d::valid("2015-06-01", ""));
  EXPECT_EQ(thrown([&] { ISO8601d("hello", "Y-M-D"); }),
            "'hello' is not a valid date in the 'Y-M-D' format.");
}

// A malformed ordinal such as "32nd" makes parse throw instead of returning false, and the
// constructor lets that message through in place of its own. valid() turns the same failure into
// false.
TEST_F(ISO8601dTest, DateNameFailuresPassThrough) {
  ISO8601d date(0);
  std::string::size_type position = 0;
  EXPECT_EQ(thrown([&] { date.parse("32nd", position, "Y-M-D"); }),
            "Error: no month has more than 31 days.");
  EXPECT_EQ(thrown([&] { ISO8601d("1nd", ""); }),
            "Error: number and ordinal don't match (e.g., '1st', not '1nd').");
  EXPECT_FALSE(ISO8601d::valid("32nd", ""));
}

TEST_F(ISO8601dTest, FormatsWithTheDateLetters) {
  // This constructor takes month, day, year, then the time.
  const ISO8601d date(6, 1, 2015, 9, 5, 3);
  // Capitals pad with zeros where lower case does not. Day 152 is 1 June because the five months
  // before it hold 151 days. Week 23 follows from a Sunday start: week 2 begins on 4 January, day
  // 4, and day 152 lies 21 full weeks after it. Characters that are no date letter are copied
  // through, including the multi-byte é.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Y-M-D H:N:S", "2015-06-01 09:05:03"},
      {"m/d/Y", "6/1/2015"},
      {"h:n:s", "9:5:3"},
      {"y", "15"},
      {"a", "Mon"},
      {"A", "Monday"},
      {"b", "Jun"},
      {"B", "June"},
      {"J", "152"},
      {"j", "152"},
      {"V v", "23 23"},
      {"", ""},
      {"x Y-M-D é", "x 2015-06-01 é"},
  };
  for (const auto& [format, expected] : cases) {
    SCOPED_TRACE(format);
    EXPECT_EQ(date.toString(format), expected);
  }
  // A small day of the year shows the padding that 152 hides: J is three digits wide, j is not
  // padded.
  EXPECT_EQ(ISO8601d(1, 5, 2015).toString("J j"), "005 5");
  EXPECT_EQ(ISO8601d(9, 30, 2015).toString("B A"), "September Wednesday");
  EXPECT_EQ(ISO8601d(1, 5, 2009).toString("y"), "09");
}

TEST_F(ISO8601dTest, FormattedDatesParseBackWithTheSameFormat) {
  // The one-digit minute and second exercise padded and unpadded forms. Each format below names a
  // full date and time, since any field left out would be lost on the way back.
  const ISO8601d date(11, 23, 2015, 17, 8, 9);
  for (const char* format : {"Y-M-D H:N:S", "m/d/Y h:n:s", "y-M-D H:N:S", "D b Y H:N:S",
                             "A, B d Y H:N:S", "Y-M-DTH:N:S"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(ISO8601d(date.toString(format), format).toEpoch(), date.toEpoch());
  }
}

// Number letters count at full width even when they print fewer digits: m/d/Y is 2+1+2+1+4 = 10,
// and "a b j J" is four threes plus three spaces, 15. Width is counted in characters, not bytes,
// so é is 1, and a tab adds nothing.
TEST_F(ISO8601dTest, LengthIsTheWidestText) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"Y-M-D", 10},   {"m/d/Y", 10}, {"A", 10}, {"Y-M-D H:N", 16}, {"B", 10},
      {"a b j J", 15}, {"", 0},       {"é", 1},  {"x\t-", 2},       {"V v y", 8},
  };
  for (const auto& [format, expected] : cases) {
    SCOPED_TRACE(format);
    EXPECT_EQ(ISO8601d::length(format), expected);
  }
}

// With a Sunday start, week 1 is whatever part of a week 1 January falls in, so Sunday 4 January
// 2015 opens week 2. With a Monday start the ISO rule holds, and days near New Year can belong to
// the neighbouring year: 31 December 2014 is in week 1 and 1 January 2016 in week 53. The setting
// itself takes any case and abbreviations.
TEST_F(ISO8601dTest, WeekNumbersFollowTheWeekStart) {
  struct Case {
    const char* weekstart;
    int month, day, year, expected;
  };
  const std::vector<Case> cases = {
      {"sunday", 1, 1, 2015, 1}, {"sunday", 1, 4, 2015, 2},  {"Sunday", 1, 3, 2015, 1},
      {"Monday", 1, 1, 2015, 1}, {"Monday", 1, 4, 2015, 1},  {"Monday", 12, 31, 2014, 1},
      {"mon", 1, 5, 2015, 2},    {"MONDAY", 1, 1, 2016, 53}, {"sun", 12, 31, 2016, 53},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.weekstart) + " " + std::to_string(c.month) + "/" +
                 std::to_string(c.day) + "/" + std::to_string(c.year));
    ISO8601d::weekstart = c.weekstart;
    const ISO8601d date(c.month, c.day, c.year);
    EXPECT_EQ(date.week(), c.expected);
    EXPECT_EQ(date.toString("v"), std::to_string(c.expected));
  }
  const ISO8601d thursday(1, 1, 2015);
  EXPECT_EQ(thursday.weekOfYear(0), 1);
  EXPECT_EQ(thursday.weekOfYear(1), 1);
  // Relies on the loop's last row having left weekstart at "sun"; a Monday start would give "01"
  // here.
  EXPECT_EQ(ISO8601d(1, 4, 2015).toString("V"), "02");
}

// The setting is examined when a week is needed, not when it is assigned, so formatting without V
// or v keeps working under a bad value.
TEST_F(ISO8601dTest, UnknownWeekStartThrows) {
  const std::string message =
      "The 'weekstart' configuration variable may only contain 'Sunday' or 'Monday'.";
  const ISO8601d date(6, 1, 2015);
  ISO8601d::weekstart = "tuesday";
  for (const char* format : {"V", "v"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(thrown([&] { date.toString(format); }), message);
  }
  EXPECT_EQ(date.toString("Y-M-D"), "2015-06-01");
  // Even comparing a date with itself throws, so the setting is checked before any shortcut for
  // equal dates.
  EXPECT_EQ(thrown([&] { date.sameWeek(date); }), message);
  // The setting is valid again, so the next throw can only come from the argument 2.
  ISO8601d::weekstart = "sunday";
  EXPECT_EQ(thrown([&] { date.weekOfYear(2); }), message);
}

// A result of -1 means no match. Where an abbreviation fits several names, the earliest month
// wins: "ju" is June and "ma" is March. Text longer than the name, such as "mayday", does not
// match. A minimum of 0 behaves as 3, which is why "su" fails there and "sep" succeeds.
TEST_F(ISO8601dTest, NameLookupsTakeAbbreviations) {
  struct Case {
    const char* name;
    int minimum, day, month;
  };
  const std::vector<Case> cases = {
      {"mon", 3, 1, -1},     {"Mon", 3, 1, -1},      {"mond", 3, 1, -1}, {"mo", 2, 1, -1},
      {"mo", 3, -1, -1},     {"SATURDAY", 3, 6, -1}, {"ju", 2, -1, 6},   {"ma", 2, -1, 3},
      {"mayday", 3, -1, -1}, {"may", 3, -1, 5},      {"m", 2, -1, -1},   {"dec", 3, -1, 12},
      {"", 3, -1, -1},       {"sep", 0, -1, 9},      {"su", 0, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " min " + std::to_string(c.minimum));
    ISO8601d::minimumMatchLength = c.minimum;
    EXPECT_EQ(ISO8601d::dayOfWeek(c.name), c.day);
    EXPECT_EQ(ISO8601d::monthOfYear(c.name), c.month);
  }
  // A lookup replaces a minimum of 0 with 3 in the static setting itself, so the change is visible
  // afterwards.
  ISO8601d::minimumMatchLength = 0;
  ISO8601d::dayOfWeek("mon");
  EXPECT_EQ(ISO8601d::minimumMatchLength, 3);
}

TEST_F(ISO8601dTest, CalendarFields) {
  const ISO8601d date(6, 1, 2015, 9, 5, 3);
  EXPECT_EQ(date.month(), 6);
  EXPECT_EQ(date.day(), 1);
  EXPECT_EQ(date.year(), 2015);
  EXPECT_EQ(date.hour(), 9);
  EXPECT_EQ(date.minute(), 5);
  EXPECT_EQ(date.second(), 3);
  EXPECT_EQ(date.dayOfWeek(), 1);
  EXPECT_EQ(date.dayOfYear(), 152);
  int month = 0, day = 0, year = 0;
  date.toMDY(month, day, year);
  EXPECT_EQ(month, 6);
  EXPECT_EQ(day, 1);
  EXPECT_EQ(year, 2015);

  EXPECT_EQ(ISO8601d(0).toISO(), "19700101T000000Z");
  EXPECT_EQ(ISO8601d(utc(2015, 6, 1, 9, 5, 3)).toISO(), "20150601T090503Z");
  EXPECT_EQ(ISO8601d(1433149503).toEpochString(), "1433149503");
  // Julian days begin at noon, so midnight at the epoch ends in .5 and 43200 seconds later, half a
  // day, the number is whole.
  EXPECT_DOUBLE_EQ(ISO8601d(0).toJulian(), 2440587.5);
  EXPECT_DOUBLE_EQ(ISO8601d(43200).toJulian(), 2440588.0);
  EXPECT_EQ(static_cast<time_t>(ISO8601d(12345)), 12345);
}

// The calendar arithmetic agrees with the C library across eras, leap days and the edges of the
// years it covers, and dates beyond them still convert.
TEST_F(ISO8601dTest, IsoTextAgreesWithTheLibraryConversion) {
  auto library = [](time_t epoch) {
    struct tm t {};
    gmtime_r(&epoch, &t);
    char text[64];
    // The long constant widens the year sum to match %ld. Years below zero keep their sign within
    // the four places, so -1 prints as -001.
    std::snprintf(text, sizeof text, "%04ld%02d%02dT%02d%02d%02dZ", t.tm_year + 1900L, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return std::string(text);
  };
  // Hand-picked edges come in neighbouring pairs, such as the last second of one day and the first
  // of the next, or the seconds either side of year 10000.
  std::vector<time_t> epochs = {
      0,           -1,           86399,        86400,        951782400,    951868799,
      4107542400,  -62167219200, -62135596800, 253402300799, 253402300800, -62167219201,
      -2208988800, 1709164800};
  // A fixed seed and wrapping unsigned arithmetic give the same sequence on every run, so a
  // failure can be repeated.
  unsigned long long state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // 315569520000 is 10000 Gregorian years of 365.2425 days in seconds, so the samples cover
    // years 0 to 9999. The cast to signed comes before the subtraction, which would otherwise wrap
    // for early dates.
    epochs.push_back(static_cast<time_t>(state % 315569520000ULL) - 62167219200LL);
  }
  for (const time_t epoch : epochs) {
    SCOPED_TRACE(epoch);
    EXPECT_EQ(ISO8601d(epoch).toISO(), library(epoch));
    // The leading "x" shows that appendISO adds to the string and does not replace it.
    std::string appended = "x";
    ISO8601d(epoch).appendISO(appended);
    EXPECT_EQ(appended, "x" + library(epoch));
  }
}

TEST_F(ISO8601dTest, StartsOfPeriods) {
  const ISO8601d wednesday(6, 10, 2015, 14, 30, 0);
  EXPECT_EQ(show(wednesday.startOfDay()), "2015-06-10 00:00:00");
  EXPECT_EQ(show(wednesday.startOfWeek()), "2015-06-07 00:00:00");
  EXPECT_EQ(show(wednesday.startOfMonth()), "2015-06-01 00:00:00");
  EXPECT_EQ(show(wednesday.startOfYear()), "2015-01-01 00:00:00");
  EXPECT_EQ(show(ISO8601d(6, 7, 2015, 23, 0, 0).startOfWeek()), "2015-06-07 00:00:00");
  ISO8601d::weekstart = "monday";
  // startOfWeek goes back to Sunday even with a Monday setting: Saturday 2 January 2016 gives
  // Sunday 27 December. sameWeek, by contrast, follows the setting.
  EXPECT_EQ(show(ISO8601d(1, 2, 2016).startOfWeek()), "2015-12-27 00:00:00");
}

// Century years are leap only when divisible by 400, hence 29 days for February 2000 and 28 for
// 1900. The static dayOfWeek takes year, month, day, whereas valid() and the constructor start
// with the month. The two-argument valid() takes a day of the year and a year.
TEST_F(ISO8601dTest, StaticCalendar) {
  EXPECT_EQ(ISO8601d::daysInMonth(2, 2000), 29);
  EXPECT_EQ(ISO8601d::daysInMonth(2, 2016), 29);
  EXPECT_EQ(ISO8601d::daysInMonth(2, 1900), 28);
  EXPECT_EQ(ISO8601d::daysInMonth(2, 2015), 28);
  EXPECT_EQ(ISO8601d::daysInMonth(12, 2015), 31);
  EXPECT_EQ(ISO8601d::daysInYear(2016), 366);
  EXPECT_EQ(ISO8601d::daysInYear(2100), 365);
  EXPECT_EQ(ISO8601d::monthName(1), "January");
  EXPECT_EQ(ISO8601d::monthName(12), "December");
  EXPECT_EQ(ISO8601d::dayName(0), "Sunday");
  std::string name;
  ISO8601d::dayName(6, name);
  EXPECT_EQ(name, "Saturday");

  struct Case {
    int year, month, day, weekday;
  };
  for (const auto& c : std::vector<Case>{
           {2015, 6, 10, 3}, {2000, 1, 1, 6}, {2016, 2, 29, 1}, {1900, 3, 1, 4}, {2015, 1, 4, 0}}) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                 std::to_string(c.day));
    EXPECT_EQ(ISO8601d::dayOfWeek(c.year, c.month, c.day), c.weekday);
    EXPECT_EQ(ISO8601d(c.month, c.day, c.year).dayOfWeek(), c.weekday);
  }

  EXPECT_TRUE(ISO8601d::valid(2, 29, 2016));
  EXPECT_FALSE(ISO8601d::valid(2, 29, 2015));
  EXPECT_FALSE(ISO8601d::valid(13, 1, 2015));
  EXPECT_FALSE(ISO8601d::valid(0, 1, 2015));
  EXPECT_FALSE(ISO8601d::valid(1, 0, 2015));
  EXPECT_FALSE(ISO8601d::valid(1, 1, -1));
  EXPECT_TRUE(ISO8601d::valid(1, 1, 2015, 23, 59, 59));
  // Hour 24 is invalid as a field, although the parser accepts the text "24:00".
  EXPECT_FALSE(ISO8601d::valid(1, 1, 2015, 24, 0, 0));
  EXPECT_FALSE(ISO8601d::valid(1, 1, 2015, 0, 60, 0));
  EXPECT_FALSE(ISO8601d::valid(1, 1, 2015, 0, 0, 60));
  EXPECT_TRUE(ISO8601d::valid(366, 2016));
  EXPECT_FALSE(ISO8601d::valid(366, 2015));
  EXPECT_FALSE(ISO8601d::valid(0, 2015));
}

TEST_F(ISO8601dTest, ComparisonsAndSamePeriods) {
  const ISO8601d a(6, 10, 2015, 14, 30, 0);
  const ISO8601d b(6, 10, 2015, 23, 59, 59);
  const ISO8601d c(6, 11, 2015, 0, 0, 0);
  EXPECT_TRUE(a < b && b < c && a <= a && c > b && c >= c && a == a && a != b);
  EXPECT_FALSE(a > b || b < a || a != a);
  EXPECT_TRUE(a.sameDay(b));
  EXPECT_FALSE(b.sameDay(c));
  EXPECT_TRUE(a.sameHour(ISO8601d(6, 10, 2015, 14, 59, 59)));
  EXPECT_FALSE(a.sameHour(ISO8601d(6, 10, 2015, 15, 0, 0)));
  EXPECT_TRUE(a.sameMonth(c));
  EXPECT_FALSE(a.sameMonth(ISO8601d(6, 10, 2016)));
  EXPECT_TRUE(a.sameYear(ISO8601d(1, 1, 2015)));
  // With a Sunday start the week of 10 June runs from 7 to 13 June; with Monday it runs from 8 to
  // 14, so 14 June changes sides once the setting does.
  EXPECT_TRUE(a.sameWeek(ISO8601d(6, 13, 2015)));
  EXPECT_FALSE(a.sameWeek(ISO8601d(6, 14, 2015)));
  ISO8601d::weekstart = "monday";
  EXPECT_TRUE(a.sameWeek(ISO8601d(6, 14, 2015)));
  EXPECT_FALSE(a.sameWeek(ISO8601d(6, 15, 2015)));
}

TEST_F(ISO8601dTest, Arithmetic) {
  ISO8601d date(1000);
  EXPECT_EQ((date + 86400).toEpoch(), 87400);
  // The amount needs more than 32 bits, so this shows that addition does not narrow it.
  EXPECT_EQ((date + static_cast<time_t>(5000000000)).toEpoch(), 5000001000);
  EXPECT_EQ((date - 1000).toEpoch(), 0);
  date += 10;
  EXPECT_EQ(date.toEpoch(), 1010);
  date -= 20;
  EXPECT_EQ(date.toEpoch(), 990);
  EXPECT_EQ(ISO8601d(500) - ISO8601d(800), -300);

  ISO8601d day(6, 30, 2015, 10, 30, 0);
  // Increment and decrement move by a calendar day and keep the time of day, here across a month
  // end. The postfix forms return the value from before the move.
  ++day;
  EXPECT_EQ(show(day), "2015-07-01 10:30:00");
  const ISO8601d before = day--;
  EXPECT_EQ(show(before), "2015-07-01 10:30:00");
  EXPECT_EQ(show(day), "2015-06-30 10:30:00");
  --day;
  day++;
  EXPECT_EQ(show(day), "2015-06-30 10:30:00");
}

TEST_F(ISO8601dTest, DumpShowsEveryField) {
  ISO8601d date(0);
  std::string::size_type position = 0;
  ASSERT_TRUE(date.parse("2015-W05-3", position, ""));
  // The fields hold what the text gave, year, week and weekday, while month and day stay 0; the
  // resolved instant follows the equals sign. The expected number is midnight UTC on 4 February,
  // so local time must be UTC here.
  EXPECT_EQ(date.dump(),
            "ISO8601d y2015 m0 w5 wd3 j0 d0 s0 off0 utc0 =1423008000  20150204T000000Z");
  date.clear();
  EXPECT_EQ(date.dump(), "ISO8601d y0 m0 w0 wd0 j0 d0 s0 off0 utc0 =0  ");
}

TEST_F(ISO8601dTest, DefaultIsNow) { EXPECT_EQ(ISO8601d().toEpoch(), local(2015, 6, 10, 14, 30)); }

TEST_F(ISO8601dDaylightTest, LocalDaysAcrossTheSpringChange) {
  const ISO8601d saturday(3, 7, 2015, 10, 30, 0);
  const ISO8601d sunday(3, 8, 2015, 10, 30, 0);
  // 8 March is 23 hours long, and 23 times 3600 is 82800.
  EXPECT_EQ(ISO8601d(3, 9, 2015) - ISO8601d(3, 8, 2015), 82800);
  EXPECT_EQ(sunday - saturday, 82800);

  ISO8601d moving = saturday;
  // Adding a flat 86400 seconds would land on 11:30, an hour late, so the step has to go through
  // the calendar.
  ++moving;
  EXPECT_EQ(moving, sunday);
  ++moving;
  EXPECT_EQ(show(moving), "2015-03-09 10:30:00");
  --moving;
  --moving;
  EXPECT_EQ(moving, saturday);

  // 1 November lasts 25 hours: 86400 seconds after 00:30 it is still that day, at 23:30.
  ISO8601d autumn(11, 1, 2015, 0, 30, 0);
  ++autumn;
  EXPECT_EQ(show(autumn), "2015-11-02 00:30:00");
  // 24 hours have passed since midnight by 23:00 that day, so subtracting the clock reading alone
  // would stop at 01:00.
  EXPECT_EQ(show(ISO8601d(11, 1, 2015, 23, 0, 0).startOfDay()), "2015-11-01 00:00:00");
}

TEST_F(ISO8601dDaylightTest, ParsesLocalAndUtcTexts) {
  expectAccepted({
      {"2015-03-08", "Y-M-D", local(2015, 3, 8), 10},
      {"2015-03-08 12:00", "Y-M-D H:N", local(2015, 3, 8, 12), 16},
      {"2015-06-01T10:00:00Z", "", utc(2015, 6, 1, 10), 20},
      {"2015-01-01T10:00:00-05:00", "", utc(2015, 1, 1, 15), 25},
      // An explicit zero offset is UTC, not local time.
      {"2015-06-01T10:00:00+00:00", "", utc(2015, 6, 1, 10), 25},
      {"2015-06-01T10:00:00-00:00", "", utc(2015, 6, 1, 10), 25},
      {"20150601T103000", "", local(2015, 6, 1, 10, 30), 15},
  });
  // Confirms that the zone's daylight rules are really in force: noon on the day of the change is
  // already four hours behind UTC.
  EXPECT_EQ(local(2015, 3, 8, 12), utc(2015, 3, 8, 16));
  EXPECT_EQ(ISO8601d(6, 1, 2015, 9, 5, 3).toString("Y-M-D H:N:S"), "2015-06-01 09:05:03");
  EXPECT_EQ(ISO8601d(6, 1, 2015, 9, 5, 3).toISO(), "20150601T130503Z");
}

}  // namespace
