/*
 * Checks the text helpers: filling placeholders, laying out numbers, splitting and joining,
 * searching, measuring, wrapping and showing control characters. Several of them are held against
 * a slower reference: a stream or snprintf for numbers, and the decoding functions further down
 * for word widths and line cutting. Widths are mostly terminal columns, in which a wide character
 * takes two, a combining mark none and an ASCII control character other than NUL counts -1. The
 * blank-line test changes the shared context and resets it before each row and at the end, so that
 * its settings do not reach other tests.
 */
#include "foundation/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/utf8.h"
#include "support/TestEnv.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kEsc = "\x1b";

// A value without a placeholder is dropped, and a placeholder without a value stays in the text,
// as {3} does when two values are given.
TEST(text, FormatFillsPlaceholdersInArgumentOrder) {
  EXPECT_EQ(format("Created task {1}.", 12), "Created task 12.");
  EXPECT_EQ(format("{1}{1}", "ab"), "abab");
  EXPECT_EQ(format("{2} {1}", "a", "b"), "b a");
  EXPECT_EQ(format("{1} {3}", "a", "b"), "a {3}");
  EXPECT_EQ(format("no placeholder", 7), "no placeholder");
  EXPECT_EQ(format("{1}-{2}-{3}-{4}", 1, 2, 3, 4), "1-2-3-4");
  EXPECT_EQ(format("{1}{2}{3}{4}", std::string("a"), "b", std::string("c"), "d"), "abcd");
  EXPECT_EQ(format("{1} {2}", 3UL, std::string("x")), "3 x");
  EXPECT_EQ(format("{1} {2}", -4, std::string("y")), "-4 y");
}

// Values go in one after the other. For "{1} and {2}" with "x{2}" and "y", the first step gives
// "x{2} and {2}" and the second puts y in both places. Within one step the scan goes on behind the
// inserted value, so a value equal to its own placeholder ends the step.
TEST(text, FormatNeverReexpandsAValueButLaterStepsSeeEarlierValues) {
  // A value holding its own placeholder must not loop.
  EXPECT_EQ(format("{1}", "{1}"), "{1}");
  EXPECT_EQ(format("{1}{1}", "{1}"), "{1}{1}");
  // The second step scans the first step's value too.
  EXPECT_EQ(format("{1} and {2}", "x{2}", "y"), "xy and y");
}

TEST(text, FormatFromAGivenPlaceholderNumber) {
  // The leading number is the placeholder that the first value fills: from 2 on, b goes to {2} and
  // c to {3}, and {1} is left alone.
  EXPECT_EQ(format(2, "{1} {2} {3}", "b", "c"), "{1} b c");
  EXPECT_EQ(format(3, "{3}{3}", 5), "55");
  EXPECT_EQ(format(1, "{1}{2}{3}{4}", 1, 2, 3, 4), "1234");
}

TEST(text, FormatOfOneValue) {
  EXPECT_EQ(format(-5L), "-5");
  EXPECT_EQ(format(0), "0");
  // The smallest int has no positive counterpart in its type, so a conversion that simply negated
  // it would overflow.
  EXPECT_EQ(format(INT_MIN), "-2147483648");
  EXPECT_EQ(format(ULONG_MAX), "18446744073709551615");
  EXPECT_EQ(format(4294967295U), "4294967295");
  const char withNul[] = "ab\0cd";
  // Through a pointer the length of the array is lost, so the text ends at the NUL.
  EXPECT_EQ(format(static_cast<const char*>(withNul)), "ab");
  EXPECT_EQ(format("{1}!", static_cast<const char*>(withNul)), "ab!");
  // A single string is a value, not a template, so its placeholder stays.
  EXPECT_EQ(format(std::string("as is {1}")), "as is {1}");
}

TEST(text, FormatOfADoubleHasSixDecimals) {
  struct Case {
    double value;
    const char* expected;
  };
  // The decimals are fixed and no exponent is used, so 1e20 is written out with all its digits.
  const Case cases[] = {
      {1.5, "1.500000"},
      {0, "0.000000"},
      {-2, "-2.000000"},
      {0.1, "0.100000"},
      {1e20, "100000000000000000000.000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(format(c.value), c.expected);
  }
}

TEST(text, FormatWithWidthAndPrecision) {
  struct Case {
    double value;
    int width;
    int precision;
    const char* expected;
  };
  // A value between 0 and 1 is first rounded to width - 2 decimals, or to a whole number when the
  // width is 2 or less. At width 4 that means hundredths: 0.004 becomes 0, 0.006 becomes 0.01 and
  // 0.999 becomes 1. Precision then counts significant digits, as with "%g", and blanks fill up on
  // the left. Width is only a minimum: 1234.5 with three digits gives the eight characters of
  // 1.23e+03 in a field of six.
  const Case cases[] = {
      {0.5, 4, 2, " 0.5"},        {0.004, 4, 2, "   0"},
      {0.006, 4, 2, "0.01"},      {0.999, 4, 2, "   1"},
      {3, 4, 2, "   3"},          {-0.5, 5, 2, " -0.5"},
      {1234.5, 6, 3, "1.23e+03"}, {0.00001, 12, 3, "       1e-05"},
      {12.5, 6, 4, "  12.5"},     {0, 3, 2, "  0"},
      {0.4, 2, 2, " 0"},          {0.6, 1, 2, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " w" + std::to_string(c.width));
    EXPECT_EQ(format(c.value, c.width, c.precision), c.expected);
    EXPECT_EQ(format(static_cast<float>(c.value), c.width, c.precision), c.expected);
  }
}

// The text is what a stream with that width and precision writes, for every kind of number.
TEST(text, FormatWritesWhatAStreamWrites) {
  auto stream = [](double value, int width, int precision) {
    std::ostringstream out;
    out << std::setw(width) << std::setprecision(precision) << value;
    return out.str();
  };
  // Of these only 1e-7 lies between 0 and 1 and is left out below. The negative small number stays
  // in, and so does NaN, for which both comparisons are false.
  const double values[] = {0,
                           -0.0,
                           1,
                           -1,
                           12.345678,
                           1e-7,
                           1e300,
                           -2.5e-9,
                           123456789,
                           99.95,
                           5.05,
                           1e21,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (const double value : values)
    for (int width : {-1, 0, 1, 4, 12})
      for (int precision : {-1, 0, 1, 2, 6, 17}) {
        SCOPED_TRACE(std::to_string(value) + " w" + std::to_string(width) + " p" +
                     std::to_string(precision));
        // Numbers between 0 and 1 are rounded to the width first, so they are left out here.
        if (value > 0 && value < 1) continue;
        EXPECT_EQ(format(value, width, precision), stream(value, width, precision));
        EXPECT_EQ(format(static_cast<float>(value), width, precision),
                  stream(static_cast<float>(value), width, precision));
      }
}

TEST(text, FormatOfAFloatRoundsInSinglePrecision) {
  // 0.285 x 100 is just below 28.5 in double precision but 28.5 once narrowed to a float.
  EXPECT_EQ(format(0.285, 4, 2), "0.28");
  // Halves round away from zero, so 28.5 becomes 29 and the text 0.29, where the double's 28.49...
  // became 28.
  EXPECT_EQ(format(0.285f, 4, 2), "0.29");
}

// A float's figure is what the C library's "%*.*g" writes (rounding the exact value, ties to
// even) for every value, width and precision a figure takes, and for the many it does not.
TEST(text, FormatOfAFloatWritesWhatTheGeneralConversionWrites) {
  // Rounds a value between 0 and 1 as format does and leaves the rest to the C library.
  auto general = [](float value, int width, int precision) {
    if (value > 0 && value < 1) {
      const double factor = width > 2 ? std::pow(10.0, width - 2) : 1.0;
      // The product must be narrowed to a float before it is rounded. Kept in double, 0.285f x 100
      // would stay just below 28.5 and give 0.28 instead of 0.29.
      const auto product = static_cast<float>(value * factor);
      value = static_cast<float>(std::round(product) / factor);
    }
    char digits[512];
    const int length =
        std::snprintf(digits, sizeof digits, "%*.*g", width, precision, static_cast<double>(value));
    return std::string(digits, static_cast<std::size_t>(length));
  };
  // Picked for ties, changes of notation and the ends of the float range. 2.5 with one digit is a
  // tie and goes to the even 2. 999.5 with three digits is a tie that goes up to 1000, whose
  // exponent 3 is no longer below the precision, so it prints as 1e+03.
  std::vector<float> values = {0.125f,
                               0.375f,
                               2.5f,
                               0.0625f,
                               1.5f,
                               99.95f,
                               9.995f,
                               999.5f,
                               0.0001f,
                               0.00009999f,
                               1e-5f,
                               123456.7f,
                               8e12f,
                               -0.0f,
                               0.0f,
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::infinity()};
  // Three sweeps through zero: thousandths from -40 to 40, sevenths, which have no exact binary
  // form, and steps of 0.0125 from -500 to 500.
  for (int k = -40000; k <= 40000; ++k) {
    values.push_back(static_cast<float>(k) / 1000.0f);
    values.push_back(static_cast<float>(k) / 7.0f);
    values.push_back(static_cast<float>(k) * 0.0125f);
  }
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937 random(15);
  // Taken as the bits of a float, this range runs from 2^-33 to 2^49, so no infinity or NaN comes
  // up. Odd rounds set the top bit, which makes the value negative.
  std::uniform_int_distribution<std::uint32_t> bits(0x2F000000u, 0x58000000u);
  for (int i = 0; i < 100000; ++i) {
    std::uint32_t pattern = bits(random) | (i % 2 ? 0x80000000u : 0u);
    float value = 0;
    // Copying the bytes reads the pattern as a float without breaking the aliasing rules, as a
    // pointer cast would.
    std::memcpy(&value, &pattern, sizeof value);
    values.push_back(value);
  }
  for (const float value : values)
    for (const auto& [width, precision] :
         std::vector<std::pair<int, int>>{{5, 3}, {4, 2}, {4, 4}, {6, 1}, {3, 9}, {0, 6}, {8, 0}}) {
      const std::string expected = general(value, width, precision);
      // There are over two million comparisons, so the test stops at the first difference. The
      // value is printed in hexadecimal form, which shows the float exactly.
      if (format(value, width, precision) != expected) {
        ADD_FAILURE() << std::hexfloat << value << " w" << width << " p" << precision << ": "
                      << format(value, width, precision) << " != " << expected;
        return;
      }
    }
}

TEST(text, FormatHex) {
  EXPECT_EQ(formatHex(255), "ff");
  EXPECT_EQ(formatHex(0), "0");
  // A negative number is shown as its 32-bit two's complement pattern.
  EXPECT_EQ(formatHex(-1), "ffffffff");
  EXPECT_EQ(formatHex(0x1A2B), "1a2b");
}

TEST(text, ReplacePositionalChangesTheTextInPlace) {
  std::string text = "{1}+{1}={2}";
  // The scan continues behind each inserted text. The two {1} in the replacement are therefore not
  // replaced in turn, which would never end.
  std::string& result = replace_positional(text, "{1}", "{1}{1}");
  EXPECT_EQ(&result, &text);
  EXPECT_EQ(text, "{1}{1}+{1}{1}={2}");
  replace_positional(text, "{9}", "x");
  EXPECT_EQ(text, "{1}{1}+{1}{1}={2}");
}

TEST(text, JoinReplacesTheOutput) {
  std::string out = "old";
  join(out, ", ", std::vector<std::string>{});
  EXPECT_EQ(out, "");
  join(out, ", ", std::vector<std::string>{"one"});
  EXPECT_EQ(out, "one");
  // An empty element still has its separators on both sides, which puts four colons in a row.
  join(out, "::", std::vector<std::string>{"a", "", "b"});
  EXPECT_EQ(out, "a::::b");
  join(out, ",", std::vector<int>{1, -2, 30});
  EXPECT_EQ(out, "1,-2,30");
  join(out, "\n", std::vector<int>{INT_MIN, 0, INT_MAX});
  EXPECT_EQ(out, "-2147483648\n0\n2147483647");
  join(out, ",", std::vector<int>{});
  EXPECT_EQ(out, "");
}

TEST(text, SplitByCharacterKeepsEmptyPieces) {
  struct Case {
    const char* input;
    Lines expected;
  };
  // Splitting gives one piece more than there are delimiters, so a lone comma gives two empty
  // pieces. The empty text is the exception and gives none.
  const Case cases[] = {
      {"", {}},        {"abc", {"abc"}},  {"a,b,", {"a", "b", ""}},
      {",", {"", ""}}, {",a", {"", "a"}}, {"a,,b", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // The old entry must go: split replaces the contents of the container, here and for the set
    // below.
    Lines out{"stale"};
    split(out, c.input, ',');
    EXPECT_EQ(out, c.expected);
  }
}

TEST(text, SplitIntoASetCollapsesDuplicates) {
  std::set<std::string> out{"stale"};
  // The five pieces are b, a, b and two empty ones; the set keeps three.
  split(out, "b,a,b,,", ',');
  EXPECT_EQ(out, (std::set<std::string>{"", "a", "b"}));
  split(out, "", ',');
  EXPECT_TRUE(out.empty());
}

TEST(text, SplitByTextDoesNotOverlap) {
  struct Case {
    const char* input;
    const char* delimiter;
    Lines expected;
  };
  // In "a:::b" the first two colons are the delimiter and the search resumes behind them, so the
  // third stays with b.
  const Case cases[] = {
      {"a::b", "::", {"a", "b"}},
      {"a:::b", "::", {"a", ":b"}},
      {"::", "::", {"", ""}},
      {"line1\nline2\n", "\n", {"line1", "line2", ""}},
      {"", "::", {}},
      {"abc", "::", {"abc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Lines out;
    split(out, c.input, std::string(c.delimiter));
    EXPECT_EQ(out, c.expected);
  }
}

TEST(text, Trim) {
  EXPECT_EQ(trim(" \t x \t ", " \t"), "x");
  EXPECT_EQ(trim("   ", " "), "");
  EXPECT_EQ(trim("", " "), "");
  EXPECT_EQ(trim(" a b ", " "), "a b");
  EXPECT_EQ(trimLeft("  x  ", " "), "x  ");
  EXPECT_EQ(trimRight("  x  ", " "), "  x");
  EXPECT_EQ(trimLeft("\t\t", "\t"), "");
  EXPECT_EQ(trimRight("\t\t", "\t"), "");
  // The second argument is a set of characters, not a text: x, y and x go from the left and y from
  // the right, in whatever order they stand.
  EXPECT_EQ(trim("xyxay", "xy"), "a");
}

TEST(text, UnquoteText) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // Quotes go only as a matching pair around the whole text, and only the outer pair: 'a'b' keeps
  // its inner quote. A single quote character is not a pair and stays.
  const Case cases[] = {
      {"'abc'", "abc"}, {"\"abc\"", "abc"}, {"\"abc'", "\"abc'"}, {"\"\"", ""},
      {"\"", "\""},     {"'a'b'", "a'b"},   {"abc", "abc"},       {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(unquoteText(c.input), c.expected);
  }
}

TEST(text, CaseChangesTouchAsciiOnly) {
  // The two bytes of the accented letter must come through unchanged. The literals are split
  // because B, C and a are hexadecimal digits, which the escape before them would otherwise take
  // in.
  EXPECT_EQ(lowerCase("\xC3\x84"
                      "BC"),
            "\xC3\x84"
            "bc");
  EXPECT_EQ(lowerCase("MiXeD 123"), "mixed 123");
  EXPECT_EQ(ucFirst("\xC3\xA9"
                    "a"),
            "\xC3\xA9"
            "a");
  EXPECT_EQ(ucFirst("abc"), "Abc");
  EXPECT_EQ(ucFirst(""), "");
}

TEST(text, Compare) {
  EXPECT_TRUE(compare("Abc", "aBC", false));
  EXPECT_FALSE(compare("Abc", "aBC", true));
  EXPECT_TRUE(compare("abc", "abc", true));
  EXPECT_FALSE(compare("abc", "abcd", false));
  // The length counts too: a comparison that stopped at the NUL would call these two equal.
  EXPECT_FALSE(compare("ab", std::string("ab\0x", 4), true));
}

TEST(text, Find) {
  const auto npos = std::string::npos;
  EXPECT_EQ(find("Hello", "LL", false), 2U);
  EXPECT_EQ(find("Hello", "LL", true), npos);
  EXPECT_EQ(find("Hello", "ll", true), 2U);
  EXPECT_EQ(find("Hi", "Hello", false), npos);
  EXPECT_EQ(find("Hello", "", false), 0U);
  EXPECT_EQ(find("Hello", "", true), 0U);
  // The l at 2 is followed by another l, so the search has to try again from 3.
  EXPECT_EQ(find("Hello", "lO", false), 3U);
}

TEST(text, FindFromAPosition) {
  const auto npos = std::string::npos;
  // Offsets count from the start of the whole text, not from the starting position. An empty
  // pattern differs by case choice: without case it gives 0 whatever the start, with case it gives
  // the start itself, or npos once that lies past the end.
  EXPECT_EQ(find("Hello", "", 3, false), 0U);
  EXPECT_EQ(find("Hello", "", 3, true), 3U);
  EXPECT_EQ(find("Hello", "", 6, true), npos);
  EXPECT_EQ(find("abcABC", "abc", 1, false), 3U);
  EXPECT_EQ(find("abcABC", "abc", 1, true), npos);
  EXPECT_EQ(find("abcABC", "abc", 6, false), npos);
  EXPECT_EQ(find("abcABC", "c", 5, false), 5U);
  EXPECT_EQ(find("abc", "bcd", 1, false), npos);
}

TEST(text, LongestWordAndLine) {
  EXPECT_EQ(longestWord("ab cde f"), 3);
  // Two wide characters: six bytes, but four columns.
  EXPECT_EQ(longestWord("\xE6\xBC\xA2\xE5\xAD\x97 a"), 4);
  EXPECT_EQ(longestWord("abc\tdef g"), 5);  // a tab counts -1
  EXPECT_EQ(longestWord("ab\ncdef"), 5);    // the newline belongs to the run and counts -1
  EXPECT_EQ(longestWord(""), 0);
  EXPECT_EQ(longestWord("   "), 0);
  EXPECT_EQ(longestLine("ab cd\nefg"), 5);
  EXPECT_EQ(longestLine("a\n\xE6\xBC\xA2\xE5\xAD\x97\xE5\xAD\x97\n"), 6);
  EXPECT_EQ(longestLine(""), 0);
}

// A run is measured whole, so control characters at its end lower its width too.
TEST(text, LongestRunEndingInControlCharacters) {
  EXPECT_EQ(longestWord("abc\t"), 2);
  EXPECT_EQ(longestWord("abcd\t\t x"), 2);
  EXPECT_EQ(longestWord("abc\t de"), 2);
  // The run measures -2, but the longest starts at 0, so the result never falls below that.
  EXPECT_EQ(longestWord("\t\t"), 0);
  EXPECT_EQ(longestLine("abc\t\nx"), 2);
  EXPECT_EQ(longestLine("abc\r"), 2);
  // The one-pass measure of table cells agrees.
  for (const std::string text : {"abc\t", "abcd\t\t x", "abc\t de", "\t\t", "abc\t\nx", "abc\r"}) {
    SCOPED_TRACE(text);
    // Starting from -1, which no measure here returns, shows that both results are really written,
    // even when they are 0.
    int word = -1;
    int line = -1;
    strippedLongestWordAndLine(text, word, line);
    EXPECT_EQ(word, longestWord(text));
    EXPECT_EQ(line, longestLine(text));
  }
}

// The one-pass measure must agree with measuring the text after stripping its escapes: each
// case gives the stripped text too, measured the long way round as a check on the figures.
TEST(text, StrippedLongestWordAndLine) {
  const std::string red = kEsc + "[31m";
  const std::string reset = kEsc + "[0m";
  struct Case {
    std::string text;
    std::string stripped;
    int word;
    int line;
  } cases[] = {
      {"", "", 0, 0},
      {"ab cde f", "ab cde f", 3, 8},
      {"ab\ncdef", "ab\ncdef", 5, 4},  // the newline belongs to the word and counts -1
      {"abc\tdef g", "abc\tdef g", 5, 7},
      {"a\177bc", "a\177bc", 2, 2},
      {std::string("a\0b c", 5), std::string("a\0b c", 5), 2, 4},
      {red + "red" + reset + " word", "red word", 4, 8},
      {red + "ab" + reset + "\ncd e", "ab\ncd e", 3, 4},
      {red, "", 0, 0},
      {"ab" + kEsc + "[31", "ab", 2, 2},  // an escape left open runs to the end
      {"caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97", "caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97", 4, 9},
      {"x" + kEsc + "[\xc3\xa9m y", "x y", 1, 3},
      {red + "\xe6\xbc\xa2" + reset + "\n\xe6\xbc\xa2 a", "\xe6\xbc\xa2\n\xe6\xbc\xa2 a", 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(longestWord(c.stripped), c.word);
    EXPECT_EQ(longestLine(c.stripped), c.line);
    int word = -1;
    int line = -1;
    strippedLongestWordAndLine(c.text, word, line);
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(line, c.line);
  }
}

TEST(text, PrintableWidth) {
  // Only texts made up of the characters from blank to ~ get a width, their byte count. Any other
  // byte gives -1, even in "caf\xc3\xa9", which would fill four columns.
  const std::pair<std::string, int> cases[] = {
      {"", 0},      {"abc", 3},          {" ~ ", 3},
      {"a\tb", -1}, {"a\n", -1},         {"\x7f", -1},
      {kEsc, -1},   {"caf\xc3\xa9", -1}, {std::string("a\0", 2), -1},
  };
  for (const auto& [text, width] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(printableWidth(text), width);
  }
}

TEST(text, Nontrivial) {
  EXPECT_FALSE(nontrivial(""));
  EXPECT_FALSE(nontrivial("  \t\n"));
  EXPECT_FALSE(nontrivial("\xC2\xA0\xE3\x80\x80"));  // no-break space, ideographic space
  EXPECT_TRUE(nontrivial(" x "));
  EXPECT_TRUE(nontrivial("\xC3\xA9"));
}

TEST(text, Commify) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // Commas go into the whole part of a number, every three digits from its right end: 1234567
  // becomes 1,234,567. Digits behind the decimal point stay as they are, as do numbers of up to
  // three digits and text already grouped.
  const Case cases[] = {
      {"1234567", "1,234,567"},
      {"-1234.5678", "-1,234.5678"},
      {"12345 KiB", "12,345 KiB"},
      {"1000000.25", "1,000,000.25"},
      {"No 1234 here", "No 1,234 here"},
      {"1,234", "1,234"},
      {"12a345", "12a345"},
      {"1.2.3456", "1.2.3456"},
      {"abc", "abc"},
      {"", ""},
      {"123", "123"},
      {"1234", "1,234"},
      {"994 B", "994 B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(commify(c.input), c.expected);
  }
}

TEST(text, CloseEnough) {
  struct Case {
    const char* reference;
    const char* attempt;
    unsigned int minimum;
    bool expected;
  };
  // The attempt must be the beginning of the reference, in any case, and at least minimum
  // characters long. A full match passes even when it is shorter than that, as "MON" does with a
  // minimum of 9. An attempt longer than the reference fails, and an empty one passes when the
  // minimum is 0.
  const Case cases[] = {
      {"monday", "MON", 3, true}, {"monday", "mo", 3, false},  {"monday", "mondays", 3, false},
      {"mon", "MON", 9, true},    {"monday", "mun", 3, false}, {"monday", "", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reference) + "/" + c.attempt);
    EXPECT_EQ(closeEnough(c.reference, c.attempt, c.minimum), c.expected);
  }
}

TEST(text, StrReplace) {
  std::string text = "a:b:c";
  EXPECT_EQ(str_replace(text, ":", "::"), "a::b::c");
  EXPECT_EQ(text, "a::b::c");

  // A constant text cannot be changed in place, so here the result comes back as a new string and
  // the source keeps its placeholders.
  const std::string fixed = "&open;x&close;&open;";
  EXPECT_EQ(str_replace(fixed, "&open;", "["), "[x&close;[");
  EXPECT_EQ(fixed, "&open;x&close;&open;");
  EXPECT_EQ(str_replace(fixed, "none", "x"), fixed);
  EXPECT_EQ(str_replace(std::string("aaa"), "a", "aa"), "aaaaaa");
}

TEST(text, OptionalBlankLineFollowsVerbosity) {
  struct Case {
    const char* verbose;
    const char* expected;
  };
  const Case cases[] = {
      {"blank,header,footnote,label,new-id,new-uuid,affected,edit,special,project,sync,unwait,"
       "recur",
       "\n"},
      {"blank,footnote", "\n"},
      {"yes", "\n"},
      {"nothing", ""},
      {"footnote,label", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verbose);
    // Each row starts from a fresh context, so the setting of the row before cannot decide the
    // result.
    resetContext();
    context.config.set("verbose", c.verbose);
    EXPECT_EQ(optionalBlankLine(), c.expected);
  }
  resetContext();
}

// Layout.

TEST(text, Justify) {
  // Escape sequences take no columns: this text is two wide, so padding to 4 adds two blanks
  // despite its many more bytes.
  const std::string bold = kEsc + "[1mab" + kEsc + "[0m";
  EXPECT_EQ(leftJustify("abc", 5), "abc  ");
  EXPECT_EQ(leftJustify("abcdef", 3), "abcdef");
  EXPECT_EQ(leftJustify(bold, 4), bold + "  ");
  EXPECT_EQ(leftJustify("\xE6\xBC\xA2\xE5\xAD\x97", 5), "\xE6\xBC\xA2\xE5\xAD\x97 ");
  EXPECT_EQ(leftJustify("", 0), "");
  // A tab-only text measures as a huge unsigned width and is left alone.
  EXPECT_EQ(leftJustify("\t", 3), "\t");
  EXPECT_EQ(rightJustify("ab", 4), "  ab");
  EXPECT_EQ(rightJustify("abcde", 4), "abcde");
  EXPECT_EQ(rightJustify(bold, 3), " " + bold);
  EXPECT_EQ(rightJustify("\t", 3), "\t");
  // A negative width must not turn into a huge amount of padding; the text is returned as it is.
  EXPECT_EQ(leftJustify("abc", -1), "abc");
  EXPECT_EQ(rightJustify("abc", -1), "abc");
}

TEST(text, JustifyNumbers) {
  EXPECT_EQ(rightJustify(42, 5), "   42");
  EXPECT_EQ(rightJustify(-42, 5), "  -42");
  EXPECT_EQ(rightJustify(12345, 3), "12345");
  EXPECT_EQ(rightJustifyZero(7, 3), "007");
  EXPECT_EQ(rightJustifyZero(12345, 3), "12345");
  // The zeros fill up the finished text, sign included, so they come before the minus.
  EXPECT_EQ(rightJustifyZero(-5, 4), "00-5");
  EXPECT_EQ(rightJustifyZero(0, 0), "0");
  EXPECT_EQ(leftJustify(7, 3), "7  ");
  EXPECT_EQ(leftJustify(-7, 3), "-7 ");
  EXPECT_EQ(leftJustify(1234, 3), "1234");
}

TEST(text, WrapText) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    bool hyphenate;
    Lines expected;
  };
  // A hyphen needs a column: at width 5 "abcdefgh" gives "abcd-", and without hyphens "abcde". A
  // cut at a blank drops that one blank only, so in "abc  def" the second blank starts the next
  // line and is used up by a cut of its own, leaving an empty line. In a run of blanks the cut
  // waits for the next word: "ab    cd" at width 3 gives "ab" with three blanks, longer than the
  // width. A final newline adds no empty line.
  const Case cases[] = {
      {"words", "the quick brown fox", 10, true, {"the quick", "brown fox"}},
      {"hyphenated", "abcdefgh", 5, true, {"abcd-", "efgh"}},
      {"cut", "abcdefgh", 5, false, {"abcde", "fgh"}},
      {"blank at break", "abc def", 3, true, {"abc", "def"}},
      {"empty", "", 5, true, {}},
      {"final newline", "a\n", 5, true, {"a"}},
      {"newlines", "a\n\nb", 5, true, {"a", "", "b"}},
      {"fits", "  a  b  ", 20, true, {"  a  b  "}},
      {"two blanks", "abc  def", 3, true, {"abc", "", "def"}},
      {"run of blanks", "ab    cd", 3, true, {"ab   ", "cd"}},
      {"break blank", "ab cdef", 5, true, {"ab", "cdef"}},
      {"long word after blank", "ab cdefghij", 5, true, {"ab", "cdef-", "ghij"}},
      {"wide",
       "\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2",
       4,
       false,
       {"\xE6\xBC\xA2\xE5\xAD\x97", "\xE6\xBC\xA2"}},
      {"combining",
       "e\xCC\x81"
       "e\xCC\x81"
       "e",
       2,
       false,
       {"e\xCC\x81"
        "e\xCC\x81",
        "e"}},
      // Control characters count -1 among plain ASCII, a two-byte letter one column.
      {"tab among ASCII", "ab\tcd ef", 4, true, {"ab\tcd", "ef"}},
      {"delete and accent", "x\x7fy\xC3\xA9z w", 3, true, {"x\x7fy\xC3\xA9z", "w"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines lines;
    wrapText(lines, c.text, c.width, c.hyphenate);
    EXPECT_EQ(lines, c.expected);
  }
}

TEST(text, WrapTextAppendsToTheList) {
  Lines lines{"kept"};
  wrapText(lines, "a b", 1, true);
  EXPECT_EQ(lines, (Lines{"kept", "a", "b"}));
}

TEST(text, WrapTextAlwaysAdvances) {
  // Widths too small for any breaking rule to make progress must still end, one character
  // per line at least.
  struct Case {
    const char* name;
    std::string text;
    int width;
    bool hyphenate;
    Lines expected;
  };
  // The hyphen takes the place of the last character that fitted. With a single character on the
  // line there is none to give up, so it is cut without a hyphen. A NUL ends the text: nothing
  // behind it comes out as a further line.
  const Case cases[] = {
      {"width 1 hyphenated", "abc", 1, true, {"a", "b", "c"}},
      {"width 1", "abc", 1, false, {"a", "b", "c"}},
      {"width 0", "ab", 0, true, {"a", "b"}},
      {"wide below 2", "\xE6\xBC\xA2\xE5\xAD\x97", 1, true, {"\xE6\xBC\xA2", "\xE5\xAD\x97"}},
      {"wide below 4 hyphenated",
       "\xE6\xBC\xA2\xE5\xAD\x97",
       3,
       true,
       {"\xE6\xBC\xA2", "\xE5\xAD\x97"}},
      {"nul ends the text", std::string("ab\0cd", 5), 10, true, {"ab"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lines lines;
    wrapText(lines, c.text, c.width, c.hyphenate);
    EXPECT_EQ(lines, c.expected);
  }
}

TEST(text, ExtractLineMovesTheOffset) {
  std::string line = "untouched";
  unsigned int offset = 0;
  // The e would be the sixth column, so the line is cut at the blank at 3 and the next one starts
  // at 4. The second call stops at the newline at 7 and resumes at 8.
  ASSERT_TRUE(extractLine(line, "abc def\nx", 5, true, offset));
  EXPECT_EQ(line, "abc");
  EXPECT_EQ(offset, 4U);
  ASSERT_TRUE(extractLine(line, "abc def\nx", 5, true, offset));
  EXPECT_EQ(line, "def");
  EXPECT_EQ(offset, 8U);
  ASSERT_TRUE(extractLine(line, "abc def\nx", 5, true, offset));
  EXPECT_EQ(line, "x");
  EXPECT_EQ(offset, 9U);
  // With the offset at the end of the text, the call reports false and leaves line and offset
  // alone.
  EXPECT_FALSE(extractLine(line, "abc def\nx", 5, true, offset));
  EXPECT_EQ(line, "x");
  EXPECT_EQ(offset, 9U);
}

TEST(text, WrapTextOfALongTextKeepsEveryCharacter) {
  std::string text = "start";
  for (int i = 0; i < 2000; ++i) text += " word" + std::to_string(i % 97);
  Lines lines;
  wrapText(lines, text, 17, true);
  std::string rejoined;
  // Words are parted by single blanks and none is longer than the width, so each cut drops exactly
  // one blank and no hyphen appears. Joining with blanks must therefore give the text back.
  join(rejoined, " ", lines);
  EXPECT_EQ(rejoined, text);
  for (const auto& line : lines) EXPECT_LE(line.size(), 17U);
}

TEST(text, StrippedLength) {
  EXPECT_EQ(strippedLength(kEsc + "[1mbold" + kEsc + "[0m"), 4);
  // This length counts bytes, not columns: the accented letter has two.
  EXPECT_EQ(strippedLength("\xC3\xA9"), 2);
  EXPECT_EQ(strippedLength(""), 0);
  EXPECT_EQ(strippedLength(kEsc + "[1"), 0);  // an unclosed sequence runs to the end
}

TEST(text, ObfuscateText) {
  const std::string red = kEsc + "[31m";
  const std::string off = kEsc + "[0m";
  // Each character becomes one x, whatever its width or byte count, so two wide characters give
  // "xx". Blanks stay and so do colour sequences, but tab, newline and NUL are covered too.
  EXPECT_EQ(obfuscateText("Buy milk"), "xxx xxxx");
  EXPECT_EQ(obfuscateText(red + "Buy milk" + off), red + "xxx xxxx" + off);
  EXPECT_EQ(obfuscateText("\xE6\xBC\xA2\xE5\xAD\x97"), "xx");
  EXPECT_EQ(obfuscateText("a\tb\nc"), "xxxxx");
  EXPECT_EQ(obfuscateText(std::string("a\0b", 3)), "xxx");
}

}  // namespace

namespace {

// The scan tests eight bytes at a time: a control in any position of a long text is found.
TEST(text, ControlsAreFoundAtEveryPositionOfALongText) {
  const std::string plain(40, 'a');
  EXPECT_FALSE(hasControls(plain));
  // Bytes above 0x7F in ordinary characters, and the printable characters just below DEL, must not
  // be taken for controls.
  EXPECT_FALSE(hasControls(plain + "\xc3\xa9\xe6\xbc\xa2 ~}|"));
  for (const std::string control : {"\x01", "\x1b[2J", "\x7f", "\xc2\x9b", "\t"}) {
    // The control is inserted, not written over a letter, and the last round puts it at the very
    // end.
    for (std::size_t at = 0; at <= plain.size(); ++at) {
      SCOPED_TRACE(at);
      const std::string text = plain.substr(0, at) + control + plain.substr(at);
      EXPECT_TRUE(hasControls(text));
    }
  }
  // A C1 lead byte that begins an ordinary character is no control.
  EXPECT_FALSE(hasControls(plain + "\xc2\xa0" + plain));
}

TEST(text, ControlsAreShownAsReplacementCharacters) {
  struct Case {
    std::string text;
    bool colours;
    std::string shown;
  };
  // U+FFFD in UTF-8, which stands in for each control character.
  const std::string r = "\xef\xbf\xbd";
  // Only the control character itself is replaced, so the rest of its sequence stays readable, as
  // in "[2J". With colours allowed, a complete colour sequence passes, while other sequences and
  // one without its final m do not. A newline is kept but a tab is not. A C1 control takes two
  // bytes and becomes one mark; its lead byte alone at the end of the text is left as it is.
  const std::vector<Case> cases = {
      {"plain \xc3\xa9 text\nnext line", false, "plain \xc3\xa9 text\nnext line"},
      {"\x1b]0;title\x07", false, r + "]0;title" + r},
      {"\x1b[2J", false, r + "[2J"},
      {"\x1b[31mred\x1b[0m", false, r + "[31mred" + r + "[0m"},
      {"\x1b[31mred\x1b[0m", true, "\x1b[31mred\x1b[0m"},
      {"\x1b[2J", true, r + "[2J"},
      {"\x1b[31", true, r + "[31"},
      {"tab\there\x7f", false, "tab" + r + "here" + r},
      {"csi \xc2\x9b"
       "2J, nbsp \xc2\xa0",
       false, "csi " + r + "2J, nbsp \xc2\xa0"},
      {"cut \xc2", false, "cut \xc2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The test and the conversion must agree: controls are reported exactly when the shown text
    // differs.
    EXPECT_EQ(hasControls(c.text, c.colours), c.shown != c.text);
    EXPECT_EQ(visibleControls(c.text, c.colours), c.shown);
  }
}

}  // namespace

namespace {

// The decoding forms of the word measure (a run counted whole) and the line wrapper, as they
// were before printable ASCII got its own path: the fast forms must agree with them.
int longestRunByDecoding(const std::string& input, unsigned int separator) {
  int longest = 0;
  int run = 0;
  std::size_t offset = 0;
  while (offset < input.size()) {
    const std::size_t before = offset;
    const unsigned int c = utf8_next_char(input, offset);
    // If the decoder does not move, one byte is stepped over, or the loop would never end.
    if (offset == before) ++offset;
    if (c == separator) {
      if (run > longest) longest = run;
      run = 0;
      continue;
    }
    run += mk_wcwidth(static_cast<wchar_t>(c));
  }
  // The last run has no separator behind it, so it is compared here.
  return run > longest ? run : longest;
}

// Cuts one line, walking character by character until a newline, the end or the first character
// that no longer fits, and then choosing the place to cut. Returns false, with line and offset
// untouched, once offset has reached the end.
bool extractLineByDecoding(std::string& line, const std::string& text, int width, bool hyphenate,
                           unsigned int& offset) {
  const std::size_t size = text.size();
  if (offset >= size) return false;
  const std::size_t start = offset;
  std::size_t previous = start;
  std::size_t current = start;
  // Zero means that no blank has been seen, so a blank at the very start of the text never serves
  // as a place to cut.
  std::size_t breakBlank = 0;
  int used = 0;
  // The line ends before end and the next call starts at resume; whatever lies between the two is
  // dropped.
  auto take = [&](std::size_t end, std::size_t resume, bool hyphen) {
    line.assign(text, start, end - start);
    if (hyphen) line += '-';
    offset = static_cast<unsigned int>(resume);
    return true;
  };
  while (true) {
    std::size_t next = current;
    const unsigned int c = utf8_next_char(text, next);
    // The walk ends here at the end of the text and at a NUL within it. Resuming at size drops
    // everything behind such a NUL.
    if (c == 0) return take(current, size, false);
    if (c == '\n') return take(current, next, false);
    if (c == ' ') breakBlank = current;
    used += mk_wcwidth(static_cast<wchar_t>(c));
    if (used > width) {
      const bool currentBlank = text[current] == ' ';
      const bool previousBlank = text[previous] == ' ';
      // The blank itself is the character too many: the line is full without it, and it is
      // dropped.
      if (currentBlank && !previousBlank) return take(current, current + 1, false);
      if (previousBlank && !currentBlank && breakBlank) return take(previous, current, false);
      if (!previousBlank && !currentBlank) {
        // Both neighbours are letters, so the cut would split a word; go back to the last blank
        // and drop that.
        if (breakBlank) return take(breakBlank, breakBlank + 1, false);
        // The first character alone is wider than the line. It is taken all the same, since an
        // empty line that resumed at start would repeat for ever.
        if (current == start) return take(next, next, false);
        // Gives up the last character that fitted to make room for the hyphen. For "abcdefgh" at
        // width 5, f overflows with previous at 4, so the line is "abcd-" and the next starts at
        // e.
        if (hyphenate && previous > start) return take(previous, previous, true);
        return take(current, current, false);
      }
    }
    // Between two blanks no rule above applies, so the walk goes on past the width until a word, a
    // newline or the end.
    previous = current;
    current = next;
  }
}

}  // namespace

TEST(TextFastPaths, WordsLinesAndWrappingMatchTheDecodingForms) {
  const std::vector<std::string> texts = {
      "",
      " ",
      "buy milk",
      "  review the report and call Bob about the garden door  ",
      "\u00e9t\u00e9 \u00e9t\u00e9 a/b trip Bob draft",
      "averyveryverylongwordthatcannotfit here",
      "two\nlines\n\nand a blank\n",
      "tab\tand\x01control\x7f bytes",
      "wide \u4e2d\u6587\u5b57 characters \u4e2d\u6587 and e\u0301 combining",
      std::string("embedded\0nul byte", 17),
      "\xff\xfe broken \xc3 utf-8",
      "\033[31mred\033[0m text with a colour inside",
      "~tilde~ and {braces} [brackets] | pipes",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(longestWord(text), longestRunByDecoding(text, ' '));
    EXPECT_EQ(longestLine(text), longestRunByDecoding(text, '\n'));
    int word = -1;
    int whole = -1;
    longestWordAndWidth(text, word, whole);
    EXPECT_EQ(word, longestWord(text));
    EXPECT_EQ(whole, static_cast<int>(utf8_width(text)));
    for (int width = 0; width <= 30; ++width)
      for (const bool hyphenate : {false, true}) {
        SCOPED_TRACE(width);
        unsigned int offset = 0;
        unsigned int expectedOffset = 0;
        std::string line;
        std::string expectedLine;
        // Bounds the loop, so that a cut that stops advancing cannot hang the test; none of these
        // texts has 200 characters.
        for (int guard = 0; guard < 200; ++guard) {
          const bool more = extractLine(line, text, width, hyphenate, offset);
          const bool expectedMore =
              extractLineByDecoding(expectedLine, text, width, hyphenate, expectedOffset);
          ASSERT_EQ(more, expectedMore);
          // Both forms must end in the same round, so leaving on one of them is enough.
          if (!more) break;
          ASSERT_EQ(line, expectedLine);
          ASSERT_EQ(offset, expectedOffset);
        }
      }
  }
}

// Reports wrap the kept text of a cell by positions rather than through extractLine's copies:
// the lines, their hyphens and their widths must be the ones extractLine and utf8_text_width
// give, for every plain line at every width.
TEST(TextFastPaths, PlainLinesWrapAsExtractLineCutsThem) {
  const std::vector<std::string> texts = {
      "x",
      " ",
      "  ",
      "buy milk",
      " leading blank",
      "trailing blank ",
      "two  blanks   and three",
      "  review the report and call Bob about the garden door  ",
      "\u00e9t\u00e9 \u00e9t\u00e9 a/b trip Bob draft",
      "averyveryverylongwordthatcannotfit here",
      "wide \u4e2d\u6587\u5b57 characters \u4e2d\u6587 and e\u0301 combining",
      "\u4e2d\u6587\u5b57\u4e2d\u6587\u5b57",
      "\u0301 starts with a combining mark",
      "a-b-c hyphens- already -there",
      "~tilde~ and {braces} [brackets] | pipes",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    // Plain lines have a width of 0 or more; none of these texts holds a newline or a control
    // character.
    ASSERT_GE(plainLineWidth(text), 0);
    for (int width = 0; width <= 30; ++width)
      for (const bool hyphenate : {false, true}) {
        SCOPED_TRACE(width);
        SCOPED_TRACE(hyphenate);
        std::vector<std::string> expected;
        wrapText(expected, text, width, hyphenate);
        std::vector<WrapPiece> pieces;
        wrapPlainLine(text, width, hyphenate, pieces);
        ASSERT_EQ(pieces.size(), expected.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
          const WrapPiece& piece = pieces[i];
          // A piece holds positions in the text, with end just past its last byte. The hyphen is
          // not in the text, so it is only a flag and is added here.
          const std::string line =
              text.substr(piece.begin, piece.end - piece.begin) + (piece.hyphen ? "-" : "");
          ASSERT_EQ(line, expected[i]) << "line " << i;
          // The width is that of the line as printed, so a hyphen counts as one column.
          ASSERT_EQ(piece.width, static_cast<int>(utf8_text_width(line))) << "line " << i;
        }
      }
  }
}

TEST(text, ForEachPieceVisitsEveryCommaSeparatedPiece) {
  const struct {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a,bc", {"a", "bc"}},
      {",a,,", {"", "a", "", ""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> pieces;
    // The pieces are views into the text, so they are copied into strings of their own.
    forEachPiece(c.text, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}
