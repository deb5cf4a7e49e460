/*
 * Pins down how ISO8601p reads, converts and prints durations, using tables of texts and second
 * counts. Parsing is driven through a caller-owned position that a successful parse moves to the
 * first unread character, so most rows check the value and the stopping point together. Printing
 * is checked in the ISO form, the decimal form and the short vague form. The last test compares
 * the vague form with an independent stdio rendering over a wide sweep of periods.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "expressions/ISO8601.h"

namespace {

struct Parsed {
  const char* text;
  time_t seconds;
  // Position expected after the parse. 0 marks a text that must be refused, because a successful
  // parse consumes at least one character; seconds is not checked for such a row.
  std::string::size_type end;
};

TEST(ISO8601pTest, ParsesDurations) {
  // The sums use fixed lengths: a year is 365 days and a month 30, so P1Y is 31536000 and 3m is 90
  // days, while 3min is 180 seconds. Fractions of a second are cut toward zero, so 1.9s gives 1
  // and -1.9s gives -1. The end may fall before trailing text: P1Dxyz stops at 3.
  const std::vector<Parsed> cases = {
      {"weekly", 604800, 6},
      {"quarterly", 7862400, 9},
      {"fortnight", 1209600, 9},
      {"sennight", 0, 0},
      {"daily", 86400, 5},
      {"weekdays", 86400, 8},
      {"biannual", 63072000, 8},
      {"semiannual", 15811200, 10},
      {"bimonthly", 5270400, 9},
      {"mo", 2592000, 2},
      {"weekly)", 604800, 6},
      {"weekly+1", 604800, 6},
      {"weekly and more", 604800, 6},
      {"3days", 259200, 5},
      {"3d", 259200, 2},
      {"3 days", 259200, 6},
      {"3day", 259200, 4},
      {"1.5h", 5400, 4},
      {"2q", 15724800, 2},
      {"10000d", 864000000, 6},
      {"10001days", 864086400, 9},
      {"-2d", -172800, 3},
      {"+2d", 172800, 3},
      {"3m", 7776000, 2},
      {"3min", 180, 4},
      {"3mins", 180, 5},
      {"0.5d", 43200, 4},
      {"2.3h", 8280, 4},
      {"3.d", 259200, 3},
      {"2sennight", 2419200, 9},
      {"1.9s", 1, 4},
      {"-1.9s", -1, 5},
      {"P1Y", 31536000, 3},
      {"P1M", 2592000, 3},
      {"PT1H30M", 5400, 7},
      {"P1DT2H", 93600, 6},
      {"P1Y2M3DT4H5M6S", 31536000 + 5184000 + 259200 + 14400 + 300 + 6, 14},
      {"PT90S", 90, 5},
      {"P1DT", 86400, 4},
      {"P1Dxyz", 86400, 3},
      {"P68Y", 68 * 31536000, 4},
      {"2147483647s", 2147483647, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ISO8601p duration;
    std::string::size_type position = 0;
    const bool parsed = duration.parse(c.text, position);
    if (c.end == 0) {
      EXPECT_FALSE(parsed);
      continue;
    }
    // ASSERT leaves the test here, so a failed parse is not followed by checks on a value and
    // position that mean nothing.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(static_cast<time_t>(duration), c.seconds);
    EXPECT_EQ(position, c.end);
  }
}

TEST(ISO8601pTest, RefusesWhatIsNoDuration) {
  // The groups are units without a number, words running on into more letters, numbers without a
  // unit, ISO forms that are empty or total zero, and values out of range. 2147483647 seconds is
  // the limit: P100Y would be 3153600000, and P1YT2147483647S has parts that fit but a sum that
  // does not.
  for (const char* text :
       {"days",
        "d",
        "weeks",
        "y",
        "s",
        "weeklyx",
        "dailyish",
        "10001d",
        "2e3days",
        "2E3days",
        "1e",
        "P1W",
        "P",
        "PT0S",
        "P0D",
        "",
        "3",
        "3 ",
        "3x",
        "3 x",
        ".5d",
        "--3d",
        "3-d",
        "Weekly",
        "P99999999999D",
        "PT99999999999S",
        "P100Y",
        "P1YT2147483647S",
        "100000000years",
        "99999999999s",
        "2147483648s",
        "-2147483649s",
        "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
        "999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
        "999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
        "9999999999999999999999999999999999999999999999999999999999y"}) {
    SCOPED_TRACE(text);
    ISO8601p duration;
    std::string::size_type position = 0;
    EXPECT_FALSE(duration.parse(text, position));
  }
}

TEST(ISO8601pTest, ParsesFromAPositionInsideALongerText) {
  const std::string line = "recur:weekly due:3days";
  ISO8601p duration;
  // Index 6 is just past "recur:". The six letters of "weekly" bring the position to 12, the space
  // that ends the word.
  std::string::size_type position = 6;
  ASSERT_TRUE(duration.parse(line, position));
  EXPECT_EQ(position, 12u);
  EXPECT_EQ(static_cast<time_t>(duration), 604800);
  // Parsing again with the same object must replace the first value, not add to it. Index 17 is
  // the 3 after "due:".
  position = 17;
  ASSERT_TRUE(duration.parse(line, position));
  EXPECT_EQ(position, line.size());
  EXPECT_EQ(static_cast<time_t>(duration), 259200);
  // Starting at the end of the text is a plain refusal.
  position = line.size();
  EXPECT_FALSE(duration.parse(line, position));
}

TEST(ISO8601pTest, TextConstructor) {
  // Bare digits count as seconds only above 60, so "61" gives 61 but "60" and "30" give 0. Text
  // that cannot be read, or is out of range, also leaves 0, so a caller cannot tell it from a real
  // zero by the value.
  const std::vector<std::pair<const char*, time_t>> cases = {
      {"61", 61},         {"0", 0},           {"30", 0},
      {"60", 0},          {"0061", 61},       {"2147483647", 2147483647},
      {"99999999999", 0}, {"weekly", 604800}, {"1 hour", 3600},
      {"P1D", 86400},     {"nonsense", 0},    {"", 0},
      {"P100Y", 0},
  };
  for (const auto& [text, seconds] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(static_cast<time_t>(ISO8601p(text)), seconds);
  }
}

TEST(ISO8601pTest, FormatsAsIso) {
  // Days are the largest unit printed, so a whole year comes out as P365D. Each part carries the
  // sign of the period: -90000 is -86400 - 3600, hence P-1DT-1H.
  const std::vector<std::pair<time_t, const char*>> cases = {
      {0, "PT0S"},         {1, "PT1S"},          {125, "PT2M5S"},       {5400, "PT1H30M"},
      {86401, "P1DT1S"},   {93600, "P1DT2H"},    {604800, "P7D"},       {31536000, "P365D"},
      {34560000, "P400D"}, {-90000, "P-1DT-1H"}, {90061, "P1DT1H1M1S"},
  };
  for (const auto& [seconds, expected] : cases) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(ISO8601p(seconds).format(), expected);
  }
}

TEST(ISO8601pTest, FormatsVaguely) {
  // The pairs straddle the points where the unit changes: weeks start at 13 days (1123200), months
  // at 84 days (7257600) and years at 365 days. Amounts are cut, not rounded, except for years,
  // which show one decimal. Zero and negative periods give an empty text.
  const std::vector<std::pair<time_t, const char*>> cases = {
      {1, "1s"},          {59, "59s"},        {60, "1min"},     {3599, "59min"},
      {3600, "1h"},       {86399, "23h"},     {86400, "1d"},    {1123199, "12d"},
      {1123200, "1w"},    {7257599, "11w"},   {7257600, "2mo"}, {31535999, "12mo"},
      {31536000, "1.0y"}, {47304000, "1.5y"}, {0, ""},          {-5, ""},
  };
  for (const auto& [seconds, expected] : cases) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(ISO8601p(seconds).formatVague(), expected);
  }
}

TEST(ISO8601pTest, ConversionsComparisonsAndDump) {
  const ISO8601p week(604800);
  const ISO8601p day(86400);
  EXPECT_TRUE(day < week);
  EXPECT_TRUE(week > day);
  EXPECT_FALSE(week < week);
  EXPECT_EQ(static_cast<std::string>(week), "604800");
  EXPECT_EQ(static_cast<std::string>(ISO8601p(-5)), "-5");

  ISO8601p copy;
  copy = week;
  EXPECT_EQ(static_cast<time_t>(copy), 604800);
  copy.clear();
  EXPECT_EQ(static_cast<time_t>(copy), 0);
  // A cleared duration holds 0 and does not validate.
  EXPECT_FALSE(copy.validate());

  ISO8601p designated;
  std::string::size_type position = 0;
  ASSERT_TRUE(designated.parse("P1DT2H", position));
  // The dump lists the parsed parts, then the total, then the text. 1 day and 2 hours make 86400 +
  // 7200 = 93600.
  EXPECT_EQ(designated.dump(), "ISO8601p y0 mo0 d1 h2 mi0 s0 =93600  P1DT2H");
  EXPECT_TRUE(designated.validate());
  EXPECT_EQ(designated.resolve(), 93600);
  // With nothing parsed the dump ends in two spaces, not in the PT0S that format gives for 0.
  EXPECT_EQ(ISO8601p().dump(), "ISO8601p y0 mo0 d0 h0 mi0 s0 =0  ");
}

}  // namespace

namespace {

// The stdio form the vague text was first printed with: the direct conversion must match it
// byte for byte.
std::string vagueByStdio(time_t period) {
  // Single precision is part of the reference: computing in double could round differently near
  // the edges and report false mismatches.
  const float days = static_cast<float>(period) / 86400;
  char buffer[64];
  // The tests run from the largest unit down, so each branch relies on the ones above it having
  // failed.
  if (period >= 31536000)
    std::snprintf(buffer, sizeof buffer, "%.1fy", days / 365);
  else if (period >= 7257600)
    std::snprintf(buffer, sizeof buffer, "%1dmo", static_cast<int>(days / 30));
  else if (period >= 1123200)
    std::snprintf(buffer, sizeof buffer, "%dw", static_cast<int>(days / 7));
  else if (period >= 86400)
    std::snprintf(buffer, sizeof buffer, "%dd", static_cast<int>(days));
  else if (period >= 3600)
    std::snprintf(buffer, sizeof buffer, "%dh", static_cast<int>(period / 3600));
  else if (period >= 60)
    std::snprintf(buffer, sizeof buffer, "%dmin", static_cast<int>(period / 60));
  else if (period >= 1)
    std::snprintf(buffer, sizeof buffer, "%ds", static_cast<int>(period));
  else
    buffer[0] = '\0';
  return buffer;
}

}  // namespace

TEST(ISO8601pTest, VagueTextMatchesTheStdioForm) {
  std::vector<time_t> periods = {std::numeric_limits<time_t>::min(), -1, 0, 1, 59, 60, 61, 3599,
                                 3600, 86399, 86400, 1123199, 1123200, 7257599, 7257600, 31535999,
                                 31536000, 2147483647, 4102444800,
                                 // Half a tenth of a year: the rounding of "%.1f" at its edge.
                                 31536000 + 1576800, 31536000 * 5 / 4, 31536000 * 2 + 4730400};
  // Every second of the first two days, then a sweep over a hundred years and beyond.
  for (time_t p = 0; p <= 2 * 86400; ++p) periods.push_back(p);
  // 200 years is 6307200000 seconds, more than a 32-bit int holds, hence the LL. 7919 is prime, so
  // the samples do not keep landing on the same second of a minute or hour.
  for (time_t p = 86400; p < 200LL * 31536000; p += 7919) periods.push_back(p);
  // The step is a twentieth of a year, 1576800 seconds, so the sweep meets each halfway point
  // between two printed tenths, with one second on either side.
  for (time_t p = 31536000; p < 200LL * 31536000; p += 31536000 / 20) {
    periods.push_back(p - 1);
    periods.push_back(p);
    periods.push_back(p + 1);
  }
  for (const time_t period : periods) {
    SCOPED_TRACE(period);
    // ASSERT stops at the first mismatch; with hundreds of thousands of periods, EXPECT could
    // flood the log.
    ASSERT_EQ(ISO8601p(period).formatVague(), vagueByStdio(period));
  }
}
