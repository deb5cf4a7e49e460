/*
 * Checks the Variant value type of the expression evaluator: construction, casts, text form,
 * arithmetic, logic, comparison, pattern matching and tag tests. Most tests are tables of cases,
 * run through helpers that turn a result or a thrown string into text, so success and refusal are
 * compared in the same way. The operator matrices run one sample of each type against the others,
 * in both the plain and the in-place form. The fixture sets Variant's static settings, the task
 * ordering table and a pinned clock before a test and resets them afterwards, because results
 * depend on that shared state.
 */
#include "expressions/Variant.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/RX.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "support/Thrown.h"
#include "tasks/Task.h"

namespace {

// Nine hours and five minutes after kMarch7 (32700 seconds), so the two fall on the same day but
// are different instants. The partial comparison cases rely on this.
constexpr time_t kNow = 1425719100;     // 2015-03-07T09:05:00 UTC
constexpr time_t kMarch7 = 1425686400;  // 2015-03-07T00:00:00 UTC
constexpr time_t kDate = 1000000000;    // 2001-09-09T01:46:40 UTC
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The settings touched here are static and outlive a test, so a test may change them freely and
// leave the reset to TearDown.
class VariantTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Variant::dateFormat = "Y-M-D";
    Variant::searchCaseSensitive = true;
    Variant::searchUsingRegex = true;
    // Rank is the position in this list, so H ranks above M and M above L, which is not their
    // alphabetical order. Ordering uses this for values whose source is "priority".
    Task::customOrder["priority"] = {"", "L", "M", "H"};
    // Relative texts such as "3days" are resolved from the current time. Pinning the clock makes
    // their expected values constants.
    setNowForTesting(kNow);
  }
  void TearDown() override {
    Variant::dateFormat = "";
    Variant::searchCaseSensitive = true;
    Variant::searchUsingRegex = true;
    Task::customOrder.clear();
    clearNowForTesting();
  }
};

// The explicit type argument is what makes the seconds a date. A bare number would build an
// integer or a real instead.
Variant date(time_t seconds) { return Variant(static_cast<long>(seconds), Variant::type_date); }
Variant duration(time_t seconds) {
  return Variant(static_cast<long>(seconds), Variant::type_duration);
}
// Takes the value by copy and returns it with its source set. The source is the attribute name
// that some operators look at, such as "status" for equality, "priority" for ordering and
// "description" for matching.
Variant sourced(Variant value, const std::string& name) {
  value.source(name);
  return value;
}

// Indexes the table by the enumerator's value, so the names must stay in the order of the enum:
// boolean is 0 and duration is 5. A type added to the enum needs an entry here, or the read runs
// past the array.
const char* typeName(enum Variant::type kind) {
  static const char* const names[] = {"boolean", "integer", "real", "string", "date", "duration"};
  return names[kind];
}

// The type and the text form, or the thrown text.
std::string describe(const std::function<Variant()>& compute) {
  // Only std::string is caught, the type Variant throws for a refusal. An exception of another
  // type escapes and fails the test rather than passing for an expected text.
  try {
    const Variant result = compute();
    return std::string(typeName(result.type())) + " " + std::string(result);
  } catch (const std::string& error) {
    return error;
  }
}

// One sample of each type, in type order: the rows and columns of the operator matrices.
std::vector<Variant> samples() {
  // The position of a sample is its row and column in the matrices, so changing the order or a
  // value here invalidates their expected cells. The samples are also chosen to give distinct
  // results: 2.5 shows truncation when it meets whole seconds, and 3600 reads as PT1H.
  return {Variant(true), Variant(7), Variant(2.5), Variant("ab"), date(kDate), duration(3600)};
}

using Matrix = const char* [6][6];

// Checks every cell of an operator matrix in both forms; a refused in-place form must leave
// its left operand as it was.
void checkMatrix(const Matrix& expected,
                 const std::function<Variant(Variant, const Variant&)>& plain,
                 const std::function<void(Variant&, const Variant&)>& inPlace) {
  const std::vector<Variant> values = samples();
  // The row selects the left operand and the column the right one. Both orders of a pair are
  // therefore checked, which matters because subtraction, division and string joining are not
  // symmetric.
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 6; ++column) {
      SCOPED_TRACE(std::string(typeName(values[row].type())) + " with " +
                   typeName(values[column].type()));
      EXPECT_EQ(expected[row][column],
                describe([&] { return plain(values[row], values[column]); }));

      // A fresh left operand for each cell keeps an earlier in-place result from leaking into the
      // next one. The source is set so the check below can show that a successful operator keeps
      // it.
      Variant left = sourced(values[row], "origin");
      const std::string before = describe([&] { return left; });
      try {
        inPlace(left, values[column]);
        // Reached only when the operator did not throw. If the cell expects a refusal, the refusal
        // text cannot equal a type and value, so a missing throw still fails here.
        EXPECT_EQ(expected[row][column], describe([&] { return left; }));
        EXPECT_EQ("origin", left.source());
      } catch (const std::string& error) {
        EXPECT_EQ(expected[row][column], error);
        // A refusal must come before the left operand is modified. An operator that cast its left
        // side first and threw afterwards would show up here as a changed type or text.
        EXPECT_EQ(before, describe([&] { return left; }));
      }
    }
  }
}

}  // namespace

TEST_F(VariantTest, ConstructorsSetTheirTypeAndZeroTheRest) {
  // A default Variant is the boolean false. It still is not trivial, because trivial() does not
  // count booleans.
  const Variant none;
  EXPECT_EQ(Variant::type_boolean, none.type());
  EXPECT_FALSE(none.get_bool());
  EXPECT_FALSE(none.trivial());
  EXPECT_EQ("", none.source());

  const Variant text("abc");
  EXPECT_EQ(Variant::type_string, text.type());
  EXPECT_EQ("abc", text.get_string());
  EXPECT_EQ(0, text.get_integer());
  EXPECT_EQ(0, text.get_date());

  EXPECT_EQ(Variant::type_string, Variant(std::string("x")).type());
  EXPECT_EQ(Variant::type_integer, Variant(-3).type());
  EXPECT_EQ(-3, Variant(-3).get_integer());
  EXPECT_EQ(Variant::type_real, Variant(0.5).type());
  EXPECT_EQ(Variant::type_date, date(5).type());
  EXPECT_EQ(5, date(5).get_date());
  EXPECT_EQ(Variant::type_duration, duration(-5).type());
  EXPECT_EQ(-5, duration(-5).get_duration());
}

// A count of seconds makes sense only for dates and durations, so the other four types are refused
// with one common message.
TEST_F(VariantTest, SecondsConstructorRefusesOtherTypes) {
  for (auto kind :
       {Variant::type_boolean, Variant::type_integer, Variant::type_real, Variant::type_string}) {
    SCOPED_TRACE(typeName(kind));
    EXPECT_EQ("Cannot instantiate this type with a time_t value.",
              describe([&] { return Variant(1L, kind); }));
  }
}

TEST_F(VariantTest, CopiesKeepEveryMemberAndTheSource) {
  Variant text("2015-03-07");
  text.source("due");
  // The cast fills the date member but leaves the original text in the string member. The copy
  // therefore has to carry two filled members as well as the source.
  text.cast(Variant::type_date);

  const Variant copy(text);
  EXPECT_EQ(Variant::type_date, copy.type());
  EXPECT_EQ(kMarch7, copy.get_date());
  EXPECT_EQ("2015-03-07", copy.get_string());
  EXPECT_EQ("due", copy.source());

  Variant assigned;
  assigned = text;
  EXPECT_EQ("due", assigned.source());
  EXPECT_EQ("2015-03-07", assigned.get_string());

  // Going through a reference makes the next line a self-assignment. It must leave the date and
  // the source intact, which an assignment that cleared its target before copying would not.
  const Variant& self = assigned;
  assigned = self;
  EXPECT_EQ(kMarch7, assigned.get_date());
  EXPECT_EQ("due", assigned.source());
}

// Numbers, dates and durations are trivial at zero, including negative zero. A boolean is not
// trivial even when false, NaN is not zero, and a string holding one blank already counts as
// content.
TEST_F(VariantTest, Trivial) {
  const struct {
    Variant value;
    bool trivial;
  } cases[] = {
      {Variant(false), false}, {Variant(true), false}, {Variant(0), true},     {Variant(3), false},
      {Variant(0.0), true},    {Variant(-0.0), true},  {Variant(kNaN), false}, {Variant(""), true},
      {Variant(" "), false},   {date(0), true},        {date(1), false},       {duration(0), true},
      {duration(-1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe([&] { return c.value; }));
    EXPECT_EQ(c.trivial, c.value.trivial());
  }
}

// Casts between numbers and times go through whole seconds and truncate toward zero: -2.7 becomes
// -2, which as a date is two seconds before the epoch, 23:59:58. A string gives its leading
// number, so "2015-03-07" becomes 2015, but as a duration it is unreadable and gives PT0S. The
// date row shows P45Y76D because 1425686400 seconds are 16501 days, and 45 years of 365 days leave
// 76.
TEST_F(VariantTest, CastMatrix) {
  const std::vector<Variant> values = {Variant(true),         Variant(-7),   Variant(-2.7),
                                       Variant("2015-03-07"), date(kMarch7), duration(90061)};
  // Rows: the value above; columns: the target type.
  const char* expected[6][6] = {
      {"boolean true", "integer 1", "real 1", "string true", "date 1970-01-01T00:00:01",
       "duration PT1S"},
      {"boolean true", "integer -7", "real -7", "string -7", "date 1969-12-31T23:59:53",
       "duration PT-7S"},
      {"boolean true", "integer -2", "real -2.7", "string -2.7", "date 1969-12-31T23:59:58",
       "duration PT-2S"},
      {"boolean true", "integer 2015", "real 2015", "string 2015-03-07", "date 2015-03-07T00:00:00",
       "duration PT0S"},
      {"boolean true", "integer 1425686400", "real 1.42569e+09", "string 2015-03-07T00:00:00",
       "date 2015-03-07T00:00:00", "duration P45Y76D"},
      {"boolean true", "integer 90061", "real 90061", "string P1DT1H1M1S",
       "date 1970-01-02T01:01:01", "duration P1DT1H1M1S"},
  };
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 6; ++column) {
      // The column number is used directly as the target type, so the expected columns must follow
      // the order of the enum.
      const auto target = static_cast<enum Variant::type>(column);
      SCOPED_TRACE(std::string(typeName(values[row].type())) + " to " + typeName(target));
      EXPECT_EQ(expected[row][column], describe([&] {
                  // The cast changes the value in place, so each target starts from a new copy.
                  // Otherwise the columns would test chains of casts.
                  Variant value = values[row];
                  value.cast(target);
                  return value;
                }));
    }
  }
}

TEST_F(VariantTest, CastOfZeroValuesToBoolean) {
  for (const Variant& value : {Variant(0), Variant(0.0), Variant(-0.0), date(0), duration(0)}) {
    SCOPED_TRACE(describe([&] { return value; }));
    Variant copy = value;
    copy.cast(Variant::type_boolean);
    EXPECT_FALSE(copy.get_bool());
  }
}

// One pair of surrounding quotes is removed, then the text is compared with a few exact spellings
// of zero rather than parsed. That is why "0.0" is false while "0.00", "00" and even the word
// "false" are true.
TEST_F(VariantTest, CastOfStringToBoolean) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {
      {"", false},     {"0", false},   {"0.0", false}, {"'0'", false}, {"\"0.0\"", false},
      {"false", true}, {"0.00", true}, {"no", true},   {"00", true},   {"'", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Variant value(c.text);
    value.cast(Variant::type_boolean);
    EXPECT_EQ(Variant::type_boolean, value.type());
    EXPECT_EQ(c.expected, value.get_bool());
  }
}

// Integer and real casts parse the same text by different rules. For an integer, the lowercase
// prefix 0x selects hexadecimal, while "0X1F" stops after its first 0 and gives 0; the real cast
// reads both as 31. Likewise "1.5e3" is 1 as an integer and 1500 as a real. Trailing text is
// ignored, and integers that do not fit are clamped to INT_MAX or INT_MIN.
TEST_F(VariantTest, CastOfStringToNumbers) {
  const struct {
    const char* text;
    int integer;
    double real;
  } cases[] = {
      {"0x1F", 31, 31.0},  // strtod reads hexadecimal too
      {"0X1F", 0, 31.0},
      {"12abc", 12, 12.0},
      {"abc", 0, 0.0},
      {"-7", -7, -7.0},
      {"  +42", 42, 42.0},
      {"'15'", 15, 15.0},
      {"1.5e3", 1, 1500.0},
      {"99999999999", INT_MAX, 99999999999.0},
      {"-99999999999", INT_MIN, -99999999999.0},
      {"0xFFFFFFFFFF", INT_MAX, 1099511627775.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Variant integer(c.text);
    integer.cast(Variant::type_integer);
    EXPECT_EQ(c.integer, integer.get_integer());
    Variant real(c.text);
    real.cast(Variant::type_real);
    EXPECT_DOUBLE_EQ(c.real, real.get_real());
  }
}

// Unquoting for a cast also rewrites the string member, and it removes a single layer. In the
// second case the inner quotes remain, so the text starts with a quote instead of a digit and
// reads as 0.
TEST_F(VariantTest, CastRemovesOneQuotePairFromTheStringMember) {
  Variant value("'12'");
  value.cast(Variant::type_integer);
  EXPECT_EQ("12", value.get_string());

  Variant twice("\"'12'\"");
  twice.cast(Variant::type_integer);
  EXPECT_EQ(0, twice.get_integer());
  EXPECT_EQ("'12'", twice.get_string());
}

// Converting a double that is out of range to an integer type is undefined in C++, so the cast has
// to test the range first and clamp, with NaN giving 0. The last two rows sit just past the int
// limits but truncate back into them: 2147483647.9 becomes 2147483647.
TEST_F(VariantTest, CastOfOutOfRangeRealsIsClamped) {
  const struct {
    double real;
    int integer;
    time_t seconds;
  } cases[] = {
      {1e300, INT_MAX, std::numeric_limits<time_t>::max()},
      {-1e300, INT_MIN, std::numeric_limits<time_t>::min()},
      {INFINITY, INT_MAX, std::numeric_limits<time_t>::max()},
      {kNaN, 0, 0},
      {2147483647.9, INT_MAX, 2147483647},
      {-2147483648.9, INT_MIN, -2147483648},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.real);
    Variant integer(c.real);
    integer.cast(Variant::type_integer);
    EXPECT_EQ(c.integer, integer.get_integer());
    Variant when(c.real);
    when.cast(Variant::type_date);
    EXPECT_EQ(c.seconds, when.get_date());
    Variant length(c.real);
    length.cast(Variant::type_duration);
    EXPECT_EQ(c.seconds, length.get_duration());
  }
}

// Ten thousand million seconds fit a 64-bit time_t but not an int. Plain narrowing would wrap to
// an unrelated number, so the cast clamps at both ends.
TEST_F(VariantTest, CastOfLargeSecondsToIntegerIsClamped) {
  Variant later = date(10000000000);
  later.cast(Variant::type_integer);
  EXPECT_EQ(INT_MAX, later.get_integer());
  Variant earlier = duration(-10000000000);
  earlier.cast(Variant::type_integer);
  EXPECT_EQ(INT_MIN, earlier.get_integer());
}

// A text is accepted as a date in the configured format or as a duration, which is then added to
// the current time. With the pinned clock "3days" gives kNow plus 3 * 86400 = 259200 seconds.
TEST_F(VariantTest, CastOfStringToDate) {
  const struct {
    const char* text;
    time_t expected;
  } cases[] = {
      {"2015-03-07", kMarch7},
      {"'2015-03-07'", kMarch7},
      {"3days", kNow + 259200},
      {"P1D", kNow + 86400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Variant value(c.text);
    value.cast(Variant::type_date);
    EXPECT_EQ(Variant::type_date, value.type());
    EXPECT_EQ(c.expected, value.get_date());
  }
}

// A failed cast has to leave the value a string with its date still 0, since callers may go on
// using it after catching the message.
TEST_F(VariantTest, CastOfUnreadableStringToDateThrowsAndStaysString) {
  Variant value("hello");
  EXPECT_EQ("'hello' is not a valid date in the 'Y-M-D' format.", describe([&] {
              value.cast(Variant::type_date);
              return value;
            }));
  EXPECT_EQ(Variant::type_string, value.type());
  EXPECT_EQ(0, value.get_date());

  // The refusal depends on the format setting. After this change the same text casts without an
  // exception and yields date 0.
  Variant::dateFormat = "";
  Variant unformatted("hello");
  unformatted.cast(Variant::type_date);
  EXPECT_EQ(Variant::type_date, unformatted.type());
  EXPECT_EQ(0, unformatted.get_date());
}

// A text that only begins with a date is refused, not taken for its first part.
TEST_F(VariantTest, CastOfPartlyDateStringToDateThrows) {
  // Each text starts with something that reads as a date or duration and then goes on, so a parser
  // that stops at the first match without checking for the end would accept them.
  for (const char* text : {"2015-03-07 10:30", "2015-03-07 banana", "2015-03-07x", "3days later"}) {
    SCOPED_TRACE(text);
    Variant value(text);
    EXPECT_EQ(format("'{1}' is not a valid date in the 'Y-M-D' format.", text), describe([&] {
                value.cast(Variant::type_date);
                return value;
              }));
    EXPECT_EQ(Variant::type_string, value.type());
  }
}

// Unlike the cast to a date, an unreadable text does not throw here but gives a duration of 0.
// That includes "3days later", whose leading part alone would be readable.
TEST_F(VariantTest, CastOfStringToDuration) {
  const struct {
    const char* text;
    time_t expected;
  } cases[] = {
      {"3days", 259200}, {"'weekly'", 604800}, {"PT1H30M", 5400},
      {"hello", 0},      {"3days later", 0},   {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Variant value(c.text);
    value.cast(Variant::type_duration);
    EXPECT_EQ(Variant::type_duration, value.type());
    EXPECT_EQ(c.expected, value.get_duration());
  }
}

// A cast to the current type returns without unquoting. A caller therefore cannot use a cast to
// string to strip quotes from a string.
TEST_F(VariantTest, CastToTheSameTypeChangesNothing) {
  Variant text("'quoted'");
  text.cast(Variant::type_string);
  EXPECT_EQ("'quoted'", text.get_string());
}

// Reals print with six significant digits, so 0.1234567 becomes 0.123457. Durations use years of
// 365 days and no months: 30 days stay P30D. In a negative duration each printed part has its own
// sign, so -90000 seconds are P-1DT-1H. The smallest time_t has no positive counterpart, so its
// text cannot be produced by negating first. The L suffix in the hundred-year case keeps that
// product from overflowing an int.
TEST_F(VariantTest, TextForm) {
  const struct {
    Variant value;
    const char* text;
  } cases[] = {
      {Variant(true), "true"},
      {Variant(false), "false"},
      {Variant(-12), "-12"},
      {Variant(0.5), "0.5"},
      {Variant(3.0), "3"},
      {Variant(1250000.0), "1.25e+06"},
      {Variant(0.1234567), "0.123457"},
      {Variant("'kept'"), "'kept'"},
      {date(kNow), "2015-03-07T09:05:00"},
      {date(0), "1970-01-01T00:00:00"},
      {duration(0), "PT0S"},
      {duration(59), "PT59S"},
      {duration(60), "PT1M"},
      {duration(3600), "PT1H"},
      {duration(86400), "P1D"},
      {duration(90061), "P1DT1H1M1S"},
      {duration(30 * 86400), "P30D"},
      {duration(365 * 86400), "P1Y"},
      {duration(31536000 + 2 * 86400 + 3), "P1Y2DT3S"},
      {duration(-90000), "P-1DT-1H"},
      {duration(100 * 31536000L + 1), "P100YT1S"},
      {duration(std::numeric_limits<time_t>::min()), "P-292471208677Y-195DT-15H-30M-8S"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, std::string(c.value));
  }
}

// If either side is a string, the other is turned into text and the two are joined in operand
// order. With a date or duration, a number counts as seconds and loses its fraction, so 2.5 moves
// the date from 01:46:40 to 01:46:42. A duration plus a date is a date in both orders, while two
// dates are refused.
TEST_F(VariantTest, AdditionMatrix) {
  const Matrix expected = {
      {"Cannot add two Boolean values", "integer 8", "real 3.5", "string trueab",
       "date 2001-09-09T01:46:41", "duration PT1H1S"},
      {"integer 8", "integer 14", "real 9.5", "string 7ab", "date 2001-09-09T01:46:47",
       "duration PT1H7S"},
      {"real 3.5", "real 9.5", "real 5", "string 2.5ab", "date 2001-09-09T01:46:42",
       "duration PT1H2S"},
      {"string abtrue", "string ab7", "string ab2.5", "string abab", "string ab2001-09-09T01:46:40",
       "string abPT1H"},
      {"date 2001-09-09T01:46:41", "date 2001-09-09T01:46:47", "date 2001-09-09T01:46:42",
       "string 2001-09-09T01:46:40ab", "Cannot add two date values", "date 2001-09-09T02:46:40"},
      {"duration PT1H1S", "duration PT1H7S", "duration PT1H2S", "string PT1Hab",
       "date 2001-09-09T02:46:40", "duration PT2H"},
  };
  checkMatrix(
      expected, [](Variant l, const Variant& r) { return l + r; },
      [](Variant& l, const Variant& r) { l += r; });
}

// The result type depends on the side as well as the pair. Two dates give a duration, and a date
// less a duration stays a date. An integer less a date is a date, here 7 - 1000000000 seconds,
// which falls in 1938, whereas a real less a date or duration remains a real. A duration less a
// date is refused.
TEST_F(VariantTest, SubtractionMatrix) {
  const char* b = "Cannot subtract from a Boolean value";
  const char* s = "Cannot subtract strings";
  const Matrix expected = {
      {b, b, b, b, b, b},
      {"integer 6", "integer 0", "real 4.5", s, "date 1938-04-24T22:13:27", "duration PT-59M-53S"},
      {"real 1.5", "real -4.5", "real 0", s, "real -1e+09", "real -3597.5"},
      {s, s, s, s, s, s},
      {"date 2001-09-09T01:46:39", "date 2001-09-09T01:46:33", "date 2001-09-09T01:46:38", s,
       "duration PT0S", "date 2001-09-09T00:46:40"},
      {"duration PT59M59S", "duration PT59M53S", "duration PT59M58S", s, "Cannot subtract a date",
       "duration PT0S"},
  };
  checkMatrix(
      expected, [](Variant l, const Variant& r) { return l - r; },
      [](Variant& l, const Variant& r) { l -= r; });
}

// A string times an integer repeats the string, in either order, and a boolean counts as 1 or 0
// repeats. A duration scales by numbers and keeps its type: 3600 * 2.5 = 9000 seconds, or PT2H30M.
// A pair involving a date is refused, though the message differs when a string or duration is on
// the left.
TEST_F(VariantTest, MultiplicationMatrix) {
  const char* d = "Cannot multiply date values";
  const Matrix expected = {
      {"Cannot multiply Boolean values", "integer 7", "real 2.5", "string ab", d, "duration PT1H"},
      {"integer 7", "integer 49", "real 17.5", "string ababababababab", d, "duration PT7H"},
      {"real 2.5", "real 17.5", "real 6.25", "Cannot multiply real numbers by strings", d,
       "duration PT2H30M"},
      {"string ab", "string ababababababab", "Cannot multiply strings by real numbers",
       "Cannot multiply strings by strings", "Cannot multiply strings by dates",
       "Cannot multiply strings by durations"},
      {d, d, d, d, d, d},
      {"duration PT1H", "duration PT7H", "duration PT2H30M", "Cannot multiply durations by strings",
       "Cannot multiply durations by dates", "Cannot multiply durations by durations"},
  };
  checkMatrix(
      expected, [](Variant l, const Variant& r) { return l * r; },
      [](Variant& l, const Variant& r) { l *= r; });
}

// Integers divide to an integer, and a real on either side gives a real. A number divided by a
// duration is itself a duration, so 7 / 3600 truncates to PT0S. A duration divided by a number
// drops the fraction: 3600 / 7 is 514 seconds, or PT8M34S.
TEST_F(VariantTest, DivisionMatrix) {
  const char* b = "Cannot divide Boolean values";
  const char* s = "Cannot divide string values";
  const char* d = "Cannot divide date values";
  const Matrix expected = {
      {b, b, b, b, b, b},
      {"Cannot divide integers by Boolean values", "integer 1", "real 2.8",
       "Cannot divide integer by string", "Cannot divide integer by date values", "duration PT0S"},
      {"Cannot divide real by Boolean", "real 0.357143", "real 1",
       "Cannot divide real numbers by strings", "Cannot divide real numbers by dates",
       "duration PT0S"},
      {s, s, s, s, s, s},
      {d, d, d, d, d, d},
      {"Cannot divide duration by Boolean", "duration PT8M34S", "duration PT24M",
       "Cannot divide durations by strings", "Cannot divide durations by dates",
       "Cannot divide durations by durations"},
  };
  checkMatrix(
      expected, [](Variant l, const Variant& r) { return l / r; },
      [](Variant& l, const Variant& r) { l /= r; });
}

// Only integers and reals take part. A real on either side gives a floating-point remainder: 7 %
// 2.5 leaves 2 after two whole steps, and 2.5 % 7 is 2.5 because no whole step fits.
TEST_F(VariantTest, RemainderMatrix) {
  const char* b = "Cannot modulo Booleans";
  const char* s = "Cannot modulo string values";
  const char* d = "Cannot modulo date values";
  const char* p = "Cannot modulo duration values";
  const Matrix expected = {
      {b, b, b, b, b, b},
      {"Cannot modulo integer by Boolean", "integer 0", "real 2", "Cannot modulo integer by string",
       "Cannot modulo integer by date values", "Cannot modulo integer by duration values"},
      {"Cannot modulo real by Boolean", "real 2.5", "real 0",
       "Cannot modulo real numbers by strings", "Cannot modulo real numbers by dates",
       "Cannot modulo real by duration values"},
      {s, s, s, s, s, s},
      {d, d, d, d, d, d},
      {p, p, p, p, p, p},
  };
  checkMatrix(
      expected, [](Variant l, const Variant& r) { return l % r; },
      [](Variant& l, const Variant& r) { l %= r; });
}

// The base may be an integer or a real, but the exponent must have the integer type; a real
// exponent is refused. The C++ operator ^ binds less tightly than + and *, so a case that mixes
// them needs parentheses.
TEST_F(VariantTest, PowerMatrix) {
  const char* b = "Cannot exponentiate Booleans";
  const char* n = "Cannot exponentiate to a non-integer power";
  const char* s = "Cannot exponentiate strings";
  const char* d = "Cannot exponentiate dates";
  const char* p = "Cannot exponentiate durations";
  const Matrix expected = {
      {b, b, b, b, b, b},
      {b, "integer 823543", n, s, d, p},
      {b, "real 610.352", n, s, d, p},
      {s, s, s, s, s, s},
      {d, d, d, d, d, d},
      {p, p, p, p, p, p},
  };
  checkMatrix(
      expected, [](Variant l, const Variant& r) { return l ^ r; },
      [](Variant& l, const Variant& r) { l ^= r; });
}

// When strings are joined, the right operand loses its quotes and the left keeps them: "'a'" + "b"
// gives 'a'b. A repeat count of zero or less gives an empty string. Integer division and remainder
// truncate toward zero, so -7 / 2 is -3 with remainder -1. Dividing by zero is refused for reals
// too, including -0.0, while NaN passes through as a divisor.
TEST_F(VariantTest, ArithmeticCases) {
  // Each case is a function rather than a value, so an exception is raised inside describe().
  // Computing the operands while the table is built would throw before any case ran.
  const struct {
    std::function<Variant()> compute;
    const char* expected;
  } cases[] = {
      {[] { return Variant(1) + Variant(2); }, "integer 3"},
      {[] { return Variant("a") + Variant("'b'"); }, "string ab"},
      {[] { return Variant("'a'") + Variant("b"); }, "string 'a'b"},
      {[] { return Variant(1) + Variant("\"a\""); }, "string 1a"},
      {[] { return Variant(3) * Variant("'ab'"); }, "string ababab"},
      {[] { return Variant("ab") * Variant(1); }, "string ab"},
      {[] { return Variant("ab") * Variant(0); }, "string "},
      {[] { return Variant("ab") * Variant(-2); }, "string "},
      {[] { return Variant("ab") * Variant(false); }, "string "},
      {[] { return Variant(false) * Variant("ab"); }, "string "},
      {[] { return Variant(7) / Variant(2); }, "integer 3"},
      {[] { return Variant(-7) / Variant(2); }, "integer -3"},
      {[] { return Variant(-7) % Variant(2); }, "integer -1"},
      {[] { return Variant(-7.5) % Variant(2); }, "real -1.5"},
      {[] { return Variant(7) / Variant(0); }, "Cannot divide by zero"},
      {[] { return Variant(7) / Variant(0.0); }, "Cannot divide by zero"},
      {[] { return Variant(7) / Variant(-0.0); }, "Cannot divide by zero"},
      {[] { return Variant(7.0) / Variant(0); }, "Cannot divide by zero"},
      {[] { return Variant(7) / duration(0); }, "Cannot divide by zero"},
      {[] { return Variant(7.0) / duration(0); }, "Cannot divide by zero"},
      {[] { return duration(60) / Variant(0); }, "Cannot divide by zero"},
      {[] { return duration(60) / Variant(0.0); }, "Cannot divide by zero"},
      {[] { return Variant(7.0) / Variant(kNaN); }, "real nan"},
      {[] { return Variant(86400) / duration(3600); }, "duration PT24S"},
      {[] { return Variant(7) % Variant(0); }, "Cannot modulo zero"},
      {[] { return Variant(7) % Variant(0.0); }, "Cannot modulo zero"},
      {[] { return Variant(7.5) % Variant(0); }, "Cannot modulo zero"},
      {[] { return Variant(2) ^ Variant(10); }, "integer 1024"},
      {[] { return Variant(2) ^ Variant(-1); }, "integer 0"},
      {[] { return Variant(2.0) ^ Variant(-1); }, "real 0.5"},
      {[] { return Variant(2) ^ Variant(0.5); }, "Cannot exponentiate to a non-integer power"},
      {[] { return duration(86400) * Variant(1.5); }, "duration P1DT12H"},
      {[] { return Variant(-0.5) * duration(86400); }, "duration PT-12H"},
      {[] { return Variant(-1.5) + date(kDate); }, "date 2001-09-09T01:46:39"},
      {[] { return Variant(0) - duration(86400); }, "duration P-1D"},
      {[] { return Variant(0) - Variant(2.5); }, "real -2.5"},
      {[] { return Variant(0) - date(86400); }, "date 1969-12-31T00:00:00"},
      {[] { return Variant(0) - Variant("x"); }, "Cannot subtract strings"},
      {[] { return date(kDate) - date(kDate - 86400); }, "duration P1D"},
      {[] { return date(kDate) + duration(86400); }, "date 2001-09-10T01:46:40"},
  };
  // The trace names a case by its expected text, so cases that share a message, such as the
  // divisions by zero, are not told apart in a failure report.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.expected, describe(c.compute));
  }
}

// Joining uses the right operand without its quotes. That unquoting has to happen on a copy, or
// the caller's value would lose them.
TEST_F(VariantTest, RightOperandIsNeverChanged) {
  const Variant right("'b'");
  Variant left("a");
  left += right;
  left *= Variant(2);
  EXPECT_EQ("'b'", right.get_string());
  EXPECT_EQ(Variant::type_string, right.type());
}

// An integer result outside the int range is returned as a real instead of wrapping: 2 ^ 31 is
// 2147483648, one more than INT_MAX. A boolean operand counts as 1 and can cause the same switch.
// INT_MIN / -1 belongs here because its quotient has no int value, and 0 ^ -1 gives a real
// infinity.
TEST_F(VariantTest, IntegerOverflowBecomesReal) {
  const struct {
    std::function<Variant()> compute;
    double expected;
  } cases[] = {
      {[] { return Variant(INT_MAX) + Variant(1); }, 2147483648.0},
      {[] { return Variant(INT_MAX) + Variant(true); }, 2147483648.0},
      {[] { return Variant(true) + Variant(INT_MAX); }, 2147483648.0},
      {[] { return Variant(INT_MIN) - Variant(1); }, -2147483649.0},
      {[] { return Variant(0) - Variant(INT_MIN); }, 2147483648.0},
      {[] { return Variant(INT_MAX) * Variant(INT_MAX); }, 4611686014132420609.0},
      {[] { return Variant(INT_MIN) / Variant(-1); }, 2147483648.0},
      {[] { return Variant(2) ^ Variant(31); }, 2147483648.0},
      {[] { return Variant(10) ^ Variant(20); }, 1e20},
      {[] { return Variant(0) ^ Variant(-1); }, INFINITY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const Variant result = c.compute();
    EXPECT_EQ(Variant::type_real, result.type());
    EXPECT_DOUBLE_EQ(c.expected, result.get_real());
  }
}

// These results sit on the limit but still fit, so they must not turn into reals. INT_MIN % -1
// needs special handling: C++ leaves it undefined, because the matching quotient overflows,
// although the remainder is plainly 0.
TEST_F(VariantTest, IntegerResultsAtTheEdgesStayIntegers) {
  const struct {
    std::function<Variant()> compute;
    int expected;
  } cases[] = {
      {[] { return Variant(INT_MIN) % Variant(-1); }, 0},
      {[] { return Variant(-2) ^ Variant(31); }, INT_MIN},
      {[] { return Variant(INT_MAX - 1) + Variant(1); }, INT_MAX},
      {[] { return Variant(INT_MIN + 1) - Variant(1); }, INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const Variant result = c.compute();
    EXPECT_EQ(Variant::type_integer, result.type());
    EXPECT_EQ(c.expected, result.get_integer());
  }
}

// Dates and durations have no wider type to fall back on, so overflow throws rather than becoming
// a real. The same holds for a NaN or a huge real used as seconds or as a factor. The subtraction
// from -2 misses by one: -2 - max is one below the smallest time_t, whereas -1 - max would just
// fit.
TEST_F(VariantTest, TimeOverflowIsRefusedAndLeavesTheLeftAlone) {
  const time_t max = std::numeric_limits<time_t>::max();
  const time_t min = std::numeric_limits<time_t>::min();
  const char* add = "Cannot add beyond the range of dates and durations";
  const char* subtract = "Cannot subtract beyond the range of dates and durations";
  const char* multiply = "Cannot multiply beyond the range of durations";
  const char* divide = "Cannot divide beyond the range of durations";
  const struct {
    // These apply the in-place operators, because only those have a left operand that a failed
    // operation could leave half changed.
    Variant left;
    std::function<void(Variant&)> apply;
    const char* refusal;
  } cases[] = {
      {date(max), [](Variant& v) { v += duration(1); }, add},
      {duration(1), [max](Variant& v) { v += date(max); }, add},
      {Variant(1), [max](Variant& v) { v += duration(max); }, add},
      {date(0), [](Variant& v) { v += Variant(1e300); }, add},
      {duration(0), [](Variant& v) { v += Variant(kNaN); }, add},
      {date(5), [](Variant& v) { v -= Variant(-1e300); }, subtract},
      {date(min), [](Variant& v) { v -= Variant(1); }, subtract},
      {date(max), [min](Variant& v) { v -= date(min); }, subtract},
      {Variant(-2), [max](Variant& v) { v -= date(max); }, subtract},
      {duration(max), [](Variant& v) { v *= Variant(2); }, multiply},
      {Variant(2), [max](Variant& v) { v *= duration(max); }, multiply},
      {duration(2), [](Variant& v) { v *= Variant(1e300); }, multiply},
      {duration(2), [](Variant& v) { v *= Variant(kNaN); }, multiply},
      {Variant(1e300), [](Variant& v) { v *= duration(2); }, multiply},
      {duration(min), [](Variant& v) { v /= Variant(-1); }, divide},
      {duration(2), [](Variant& v) { v /= Variant(1e-300); }, divide},
      {Variant(1e300), [](Variant& v) { v /= duration(1); }, divide},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    Variant left = c.left;
    const std::string before = describe([&] { return left; });
    EXPECT_EQ(c.refusal, describe([&] {
                c.apply(left);
                return left;
              }));
    // Compares type and text with the state before the call, so a left operand that was already
    // cast to the result type when the range check failed would be noticed.
    EXPECT_EQ(before, describe([&] { return left; }));
  }
}

// The result is a real, even for a perfect square. Two layers of quotes are removed before the
// text is read, one more than cast() takes off, so the doubly quoted 9 gives 3.
TEST_F(VariantTest, SquareRoot) {
  const struct {
    Variant value;
    const char* expected;
  } cases[] = {
      {Variant(16), "real 4"},
      {Variant(2.25), "real 1.5"},
      {Variant("\"'9'\""), "real 3"},
      {Variant(-4), "Cannot take the square root of a negative number."},
      {duration(-1), "Cannot take the square root of a negative number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    Variant value = c.value;
    EXPECT_EQ(c.expected, describe([&] {
                value.sqrt();
                return value;
              }));
  }
  // Checked separately because the loop looks only at the message. A refused root must not have
  // turned the integer into a real.
  Variant negative(-4);
  EXPECT_EQ(thrown([&] { negative.sqrt(); }), "Cannot take the square root of a negative number.");
  EXPECT_EQ(Variant::type_integer, negative.type());
}

// Operands are judged by the same truth rule as a cast to boolean, so "no" and "'false'" are true
// and "0.0" is false. Here two layers of quotes come off: the doubly quoted 0 counts as false,
// whereas a single-layer rule would see a quoted, non-zero text.
TEST_F(VariantTest, LogicalOperators) {
  const struct {
    Variant left;
    Variant right;
    bool both;
    bool either;
    bool exactlyOne;
  } cases[] = {
      {Variant("0.0"), Variant(true), false, true, true},
      {Variant("no"), Variant(true), true, true, false},
      {Variant(0), Variant(5), false, true, true},
      {Variant("\"'0'\""), Variant(true), false, true, true},
      {Variant("'false'"), date(1), true, true, false},
      {duration(0), Variant(0.0), false, false, false},
      {Variant(""), Variant("x"), false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe([&] { return c.left; }) + " with " + describe([&] { return c.right; }));
    EXPECT_EQ(c.both, c.left && c.right);
    EXPECT_EQ(c.either, c.left || c.right);
    EXPECT_EQ(c.exactlyOne, c.left.operator_xor(c.right));
  }
  EXPECT_TRUE(!Variant("'0'"));
  EXPECT_FALSE(!Variant("0.00"));
  EXPECT_TRUE(!date(0));
}

namespace {

// The operator is held as its expression-language spelling, which differs from C++ for inequality.
// See compare() before adding cases.
struct Comparison {
  Variant left;
  const char* op;
  Variant right;
  bool expected;
};

// In the expression language "==" and "!==" are the exact pair, while "=" and "!=" are the partial
// pair. So "!=" maps to operator_nopartial, and the C++ operator != is reached through "!==".
bool compare(const Comparison& c) {
  const std::string op = c.op;
  if (op == "==") return c.left == c.right;
  if (op == "!==") return c.left != c.right;
  if (op == "=") return c.left.operator_partial(c.right);
  if (op == "!=") return c.left.operator_nopartial(c.right);
  if (op == "<") return c.left < c.right;
  if (op == "<=") return c.left <= c.right;
  if (op == ">") return c.left > c.right;
  if (op == ">=") return c.left >= c.right;
  // Marks the running test as failed, because a mistyped operator in a case that expects false
  // would otherwise pass.
  ADD_FAILURE() << "unknown operator " << op;
  return false;
}

void checkComparisons(const std::vector<Comparison>& cases) {
  for (const auto& c : cases) {
    // The left source is part of the trace because it can change the result: two cases may show
    // equal values and still differ by their source.
    SCOPED_TRACE(describe([&] { return c.left; }) + " (" + c.left.source() + ") " + c.op + " " +
                 describe([&] { return c.right; }));
    EXPECT_EQ(c.expected, compare(c));
  }
}

}  // namespace

// Against a string, the other side is compared as text, so 7 equals "'7'" but not "07", and true
// equals "true" but not "1". Between a real and a date or duration the fraction is dropped, so
// 86400.9 equals date 86400. A left value with source "status" ignores case, while "project" does
// not.
TEST_F(VariantTest, Equality) {
  // A date of 0 means no date and equals nothing here, not even another date of 0. A duration of 0
  // is an ordinary value, and because an unreadable text reads as a duration of 0, "hello" equals
  // it.
  checkComparisons({
      {Variant(true), "==", Variant(true), true},
      {Variant(true), "==", Variant(false), false},
      {Variant(true), "==", Variant(1), true},
      {Variant(false), "==", Variant(0), true},
      {Variant(true), "==", Variant(2), false},
      {Variant(true), "==", Variant(1.0), true},
      {Variant(true), "==", Variant("true"), true},
      {Variant(true), "==", Variant("1"), false},
      {Variant(true), "==", date(1), true},
      {Variant(true), "==", duration(1), true},
      {Variant(1), "==", Variant(true), true},
      {Variant(7), "==", Variant(7), true},
      {Variant(7), "==", Variant(7.0), true},
      {Variant(7), "==", Variant(7.5), false},
      {Variant(7), "==", Variant("'7'"), true},
      {Variant(7), "==", Variant("07"), false},
      {Variant(86400), "==", date(86400), true},
      {Variant(60), "==", duration(60), true},
      {Variant(1.0), "==", Variant(true), true},
      {Variant(2.0), "==", Variant(2), true},
      {Variant(kNaN), "==", Variant(kNaN), false},
      {Variant(0.1234567), "==", Variant("0.123457"), true},
      {Variant(86400.9), "==", date(86400), true},
      {Variant(60.5), "==", duration(60), true},
      {Variant("7"), "==", Variant(7), true},
      {Variant("true"), "==", Variant(true), true},
      {Variant("2.5"), "==", Variant(2.5), true},
      {sourced("pending", "status"), "==", Variant("Pending"), true},
      {sourced("Home", "project"), "==", Variant("home"), false},
      {Variant("'abc'"), "==", Variant("\"abc\""), true},
      {Variant("Home.Garden"), "==", Variant("Home"), false},
      {Variant(""), "==", date(kMarch7), false},
      {Variant("2015-03-07"), "==", date(kMarch7), true},
      {Variant("'2015-03-07'"), "==", date(kMarch7), true},
      {Variant("2015-03-07"), "==", date(0), false},
      {Variant("3days"), "==", duration(259200), true},
      {Variant("hello"), "==", duration(0), true},
      {date(kDate), "==", date(kDate), true},
      {date(kDate), "==", date(kDate + 1), false},
      {date(0), "==", date(0), false},
      {date(kDate), "==", Variant(0), false},
      {date(kDate), "==", Variant("''"), false},
      {date(86400), "==", Variant(86400), true},
      {date(1), "==", Variant(true), true},
      {date(kMarch7), "==", Variant("2015-03-07"), true},
      {date(kMarch7 + 1), "==", duration(kMarch7 + 1), true},
      {duration(3600), "==", Variant(3600), true},
      {duration(259200), "==", Variant("3days"), true},
      {duration(0), "==", Variant(0), true},
      {duration(kDate), "==", date(kDate), true},
  });
}

// Between strings the right side has to be a prefix of the left, so "Homework" matches "Home" but
// not the other way round. With source "status" the whole text must match, ignoring case. Dates
// match when they fall on the same day, which is why 09:05 and 17:00 are partially equal but not
// exactly equal. An integer on the left gets no prefix rule: "12" = 1 holds and 12 = "1" does not.
TEST_F(VariantTest, PartialEquality) {
  checkComparisons({
      {Variant("Home.Garden"), "=", Variant("Home"), true},
      {Variant("Homework"), "=", Variant("Home"), true},
      {Variant("Home"), "=", Variant("Home.Garden"), false},
      {Variant(""), "=", Variant(""), true},
      {Variant("Home"), "=", Variant(""), false},
      {Variant(""), "=", Variant("Home"), false},
      {Variant("home"), "=", Variant("Home"), false},
      {sourced("PENDING", "status"), "=", Variant("pending"), true},
      {sourced("pending", "status"), "=", Variant("pend"), false},
      {Variant("12"), "=", Variant(1), true},
      {Variant(12), "=", Variant("1"), false},
      {date(kNow), "=", date(kMarch7 + 17 * 3600), true},
      {date(kNow), "==", date(kMarch7 + 17 * 3600), false},
      {date(kNow), "=", date(kMarch7 + 86400), false},
      {date(kNow), "=", Variant("2015-03-07"), true},
      {date(0), "=", Variant("1970-01-01"), false},
      {date(kNow), "=", Variant(""), false},
      {date(0), "=", date(0), true},
      {date(kNow), "=", Variant(static_cast<int>(kMarch7)), true},
      {Variant(86400), "=", date(86400 + 3600), true},
      {Variant("2015-03-07"), "=", date(kMarch7 + 17 * 3600), true},
      {Variant(""), "=", date(kNow), false},
      {duration(60), "=", Variant("1min"), true},
  });
}

// The result, or the thrown text: a text that is no date throws on both sides alike.
std::string outcome(const std::function<bool()>& compute) {
  try {
    return compute() ? "true" : "false";
  } catch (const std::string& error) {
    return error;
  }
}

// Each negated operator must be the exact opposite of its counterpart for each pair, including NaN
// and unset dates, and must throw the same text where the other throws. Ordering operators are
// left out because they do not have this property: with an unset date both < and >= are false.
TEST_F(VariantTest, NegationsAreExact) {
  const std::vector<Variant> values = {Variant(true),  Variant(0),
                                       Variant(7.5),   Variant(kNaN),
                                       Variant(""),    Variant("2015-03-07"),
                                       date(kMarch7),  date(0),
                                       duration(3600), sourced("Pending", "status")};
  // The full cross product covers pairs of a value with itself and both operand orders, which
  // matters since the left operand's source and type steer the comparison.
  for (const auto& left : values) {
    for (const auto& right : values) {
      SCOPED_TRACE(describe([&] { return left; }) + " with " + describe([&] { return right; }));
      EXPECT_EQ(outcome([&] { return !(left == right); }), outcome([&] { return left != right; }));
      EXPECT_EQ(outcome([&] { return !left.operator_partial(right); }),
                outcome([&] { return left.operator_nopartial(right); }));
    }
  }
}

// An ordering test with an unset date on either side is false, whichever operator is used, so !(a
// < b) cannot replace a >= b. A zero duration behaves the same way. Against a string, numbers
// compare as text, so 10 < "9" holds because '1' sorts before '9'. Strings compare by unsigned
// bytes, which puts the two-byte é (first byte 0xC3) after z (0x7A).
TEST_F(VariantTest, Ordering) {
  // The rank table applies when the left operand has the source "priority". There H is above M,
  // yet an unsourced "M" is greater than "H" because plain text order is used. Values not in the
  // table rank above the listed ones and tie with each other: X against Y is neither less nor
  // greater, but both <= and >= hold.
  checkComparisons({
      {date(0), "<", date(kNow), false},
      {date(0), ">=", date(kNow), false},
      {date(0), "<=", date(0), false},
      {sourced("", "due"), "<", date(kNow), false},
      {sourced("", "due"), ">=", date(kNow), false},
      {date(kNow), ">", Variant(""), false},
      {date(kNow), "<=", Variant("''"), false},
      {date(kNow), "<", Variant(0), false},
      {date(kNow), ">", date(kMarch7), true},
      {date(kNow), "<", Variant("2015-03-08"), true},
      {date(kNow), ">=", Variant(1), true},
      {duration(3600), "<", Variant(7200), true},
      {duration(3600), "<", Variant("3days"), true},
      {duration(0), "<", Variant(5), false},
      {duration(3600), ">", Variant(0.0), false},
      {sourced("H", "priority"), ">", Variant("M"), true},
      {sourced("M", "priority"), ">", Variant("H"), false},
      {sourced("X", "priority"), ">", Variant("H"), true},
      {sourced("X", "priority"), "<", Variant("Y"), false},
      {sourced("X", "priority"), ">", Variant("Y"), false},
      {sourced("X", "priority"), "<=", Variant("Y"), true},
      {sourced("X", "priority"), ">=", Variant("Y"), true},
      {sourced("", "priority"), "<", Variant("L"), true},
      {sourced("'L'", "priority"), "<", Variant("M"), true},
      {Variant("M"), ">", sourced("H", "priority"), true},
      {Variant("apple"), "<", Variant("banana"), true},
      {Variant("apple"), ">", Variant("banana"), false},
      {Variant(""), "<", Variant("a"), false},
      {Variant("a"), ">", Variant(""), false},
      {Variant(""), "<=", Variant(""), true},
      {Variant("abc"), "<=", Variant("abc"), true},
      {Variant("abc"), "<", Variant("abc"), false},
      {Variant("ab"), "<", Variant("abc"), true},
      {Variant("\xc3\xa9"), ">", Variant("z"), true},
      {Variant(10), "<", Variant("9"), true},
      {Variant("10"), "<", Variant(9), true},
      {Variant(""), "<", Variant(1), true},
      {Variant(true), ">", Variant(false), true},
      {Variant(false), ">", Variant(true), false},
      {Variant(false), "<", Variant(true), true},
      {Variant(true), "<=", Variant(false), false},
      {Variant(false), ">=", Variant(true), false},
      {Variant(true), ">=", Variant(true), true},
      {Variant(true), "<", Variant(2), true},
      {Variant(1), "<", Variant(1.5), true},
      {Variant(1.5), ">", Variant(1), true},
      {Variant(2.5), ">", Variant(true), true},
      {Variant(kNaN), "<", Variant(1), false},
      {Variant(kNaN), ">=", Variant(1), false},
      {Variant(1), "<=", Variant(kNaN), false},
      {Variant(false), "<", date(kNow), true},
      {Variant(5), "<", duration(3600), true},
      {Variant(6.5), ">", date(5), true},
      {Variant(5.9), ">", date(5), false},
      {Variant("2015-03-07"), "<", date(kNow), true},
      {Variant("3days"), ">", duration(3600), true},
      {Variant("3days"), ">", duration(0), false},
  });
}

// A text that is no date cannot be answered with true or false, so the comparison throws whichever
// side it is on. The second case is quoted, yet the message shows a single pair of quotes, because
// the text is unquoted before it is parsed.
TEST_F(VariantTest, ComparingUnreadableTextWithADateThrows) {
  const std::string refusal = "'hello' is not a valid date in the 'Y-M-D' format.";
  const struct {
    Variant left;
    Variant right;
  } cases[] = {
      {Variant("hello"), date(kNow)},
      {date(kNow), Variant("'hello'")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe([&] { return c.left; }));
    for (const char* op : {"==", "=", "<", ">="}) {
      SCOPED_TRACE(op);
      // The result of compare() is dropped and the false in the braces only fills the expected
      // field. What matters is the thrown text.
      EXPECT_EQ(refusal, thrown([&] { compare({c.left, op, c.right, false}); }));
    }
  }
}

namespace {

Task taskWithAnnotation() {
  Task task;
  task.set("description", "Buy milk");
  // The key is the prefix annotation_ followed by a time in seconds. The annotation text shares no
  // word with the description, so a match on Bob can only have come from the annotation.
  task.set("annotation_1000000000", "Ask Bob");
  task.set("tags", "home,work");
  return task;
}

}  // namespace

// A value with source "description" is also searched for in the task's annotations, so "Bob" is
// found there but not through "project". Both sides are unquoted first, the pattern by up to two
// layers. Numbers and dates are matched through their text form.
TEST_F(VariantTest, Match) {
  const Task task = taskWithAnnotation();
  // MILK is tried case-sensitively, insensitively and sensitively again, so an answer or pattern
  // kept from one setting must not be used under the other. Without regex, a leading ^ or trailing
  // $ still ties the text to the start or end, but a dot is literal. For "abcabc" and "abc$" the
  // end itself has to be tested, since the first occurrence is at the start. The marks are also
  // found as ordinary characters, as in "a^b" with "^b".
  const struct {
    Variant left;
    const char* pattern;
    bool regex;
    bool sensitive;
    bool expected;
  } cases[] = {
      {sourced("Buy milk", "description"), "milk", true, true, true},
      {sourced("Buy milk", "description"), "^milk", true, true, false},
      {sourced("Buy milk", "description"), "m.lk$", true, true, true},
      {sourced("Buy milk", "description"), "MILK", true, true, false},
      {sourced("Buy milk", "description"), "MILK", true, false, true},
      {sourced("Buy milk", "description"), "MILK", true, true, false},
      {sourced("Buy milk", "description"), "bob", true, false, true},
      {sourced("Buy milk", "description"), "bob", true, true, false},
      {sourced("Buy milk", "description"), "^Ask", true, true, true},
      {sourced("Buy milk", "project"), "Bob", true, true, false},
      {sourced("Buy milk", "description"), "'milk'", true, true, true},
      {sourced("Buy milk", "description"), "\"'milk'\"", true, true, true},
      {sourced("'Buy milk'", "description"), "^Buy", true, true, true},
      {Variant(12345), "^123", true, true, true},
      {date(kNow), "^2015-03", true, true, true},
      {sourced("Buy milk", "description"), "^Buy", false, true, true},
      {sourced("Buy milk", "description"), "milk$", false, true, true},
      {sourced("Buy milk", "description"), "^milk", false, true, false},
      {sourced("Buy milk", "description"), "m.lk", false, true, false},
      {sourced("Buy milk", "description"), "^buy", false, false, true},
      {sourced("Buy milk", "description"), "MILK$", false, false, true},
      {sourced("Buy milk", "description"), "MILK", false, true, false},
      {sourced("Buy milk", "description"), "BOB", false, false, true},
      {sourced("Buy milk", "description"), "Bob", false, true, true},
      {sourced("Buy milk", "description"), "^Ask", false, true, false},
      {sourced("Buy milk", "project"), "Bob", false, true, false},
      {Variant("abcabc"), "abc$", false, true, true},
      {Variant("a^b"), "^b", false, true, true},
      {Variant("a$b"), "a$", false, true, true},
      {Variant("anything"), "", false, true, true},
      {Variant(""), "", false, false, true},
      {Variant("ab"), "abc", false, false, false},
      {date(kNow), "2015", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe([&] { return c.left; }) + " (" + c.left.source() + ") ~ " + c.pattern +
                 (c.regex ? " regex" : " plain") + (c.sensitive ? " sensitive" : " insensitive"));
    // Both flags are set for every row, so no case depends on the one before it. The values left
    // by the last row are reset in TearDown.
    Variant::searchUsingRegex = c.regex;
    Variant::searchCaseSensitive = c.sensitive;
    EXPECT_EQ(c.expected, c.left.operator_match(Variant(c.pattern), task));
    EXPECT_EQ(!c.expected, c.left.operator_nomatch(Variant(c.pattern), task));
  }
}

TEST_F(VariantTest, MatchWithABadPatternThrowsTheCompilerMessage) {
  // The expected message is taken from compiling the same bad pattern directly, because its
  // wording belongs to the regex library and differs between platforms.
  const std::string expected = thrown([] { RX bad("(", true); });
  // Stops the test when there is no message to compare with, since the loop below would then prove
  // nothing.
  ASSERT_FALSE(expected.empty());
  const Task task = taskWithAnnotation();
  // The second attempt shows that a failed compilation leaves nothing behind that would make a
  // later match with the same pattern behave differently.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_EQ(expected,
              describe([&] { return Variant(Variant("abc").operator_match(Variant("("), task)); }));
  }
}

// The left operand plays no part: the tag is looked up in the task, and lefts of several types
// must give the same answer. The whole tag has to match, so "hom" does not find "home". Quotes
// around the tag are dropped, and a number is looked up by its text.
TEST_F(VariantTest, TagOperators) {
  const Task task = taskWithAnnotation();
  const struct {
    Variant tag;
    bool expected;
  } cases[] = {
      {Variant("home"), true}, {Variant("'work'"), true}, {Variant("garden"), false},
      {Variant("hom"), false}, {Variant(7), false},
  };
  const std::vector<Variant> lefts = {Variant(), Variant("tags"), date(kNow), Variant(3)};
  for (const auto& c : cases) {
    for (const auto& left : lefts) {
      SCOPED_TRACE(describe([&] { return c.tag; }) + " with " + describe([&] { return left; }));
      EXPECT_EQ(c.expected, left.operator_hastag(c.tag, task));
      // The negated form must be the exact opposite here as well, also for an integer tag that the
      // task does not have.
      EXPECT_EQ(!c.expected, left.operator_notag(c.tag, task));
    }
  }
}
