/*
 * Exercises a scanner that walks a text with a cursor: get calls copy out a piece and move past
 * it, skip calls only move, and next peeks. The tests pin the result, the output argument and the
 * cursor together, because callers try one reader after another from the same spot. That works
 * only if a failed read leaves the cursor where it was, which the failing cases check repeatedly.
 * The last tests cover the placeholder state, copying, and the saved position.
 */
#include "foundation/Nibbler.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

// getUntil stops in front of the delimiter, so a second call succeeds with an empty field and does
// not move. A loop over fields must skip the delimiter itself. The last field needs no delimiter,
// and only a depleted scanner fails, leaving the output untouched.
TEST(Nibbler, GetUntilWalksFieldsAndStopsAtTheEnd) {
  Nibbler n("abc:def");
  std::string out;
  ASSERT_TRUE(n.getUntil(':', out));
  EXPECT_EQ(out, "abc");
  EXPECT_EQ(n.cursor(), 3u);
  ASSERT_TRUE(n.getUntil(':', out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(n.cursor(), 3u);
  ASSERT_TRUE(n.skip(':'));
  ASSERT_TRUE(n.getUntil(':', out));
  EXPECT_EQ(out, "def");
  EXPECT_TRUE(n.depleted());
  out = "kept";
  EXPECT_FALSE(n.getUntil(':', out));
  EXPECT_EQ(out, "kept");
}

TEST(Nibbler, GetUntilVariants) {
  std::string out;
  Nibbler a("one two");
  ASSERT_TRUE(a.getUntilWS(out));
  EXPECT_EQ(out, "one");
  EXPECT_EQ(a.cursor(), 3u);

  Nibbler b("key=>value");
  ASSERT_TRUE(b.getUntil(std::string("=>"), out));
  EXPECT_EQ(out, "key");
  EXPECT_EQ(b.cursor(), 3u);

  // The earliest delimiter in the text wins, not the first one in the set.
  Nibbler c("ab;cd,ef");
  ASSERT_TRUE(c.getUntilOneOf(",;", out));
  EXPECT_EQ(out, "ab");

  Nibbler d("line\nnext");
  ASSERT_TRUE(d.getUntilEOL(out));
  EXPECT_EQ(out, "line");

  // Skipping five characters passes "rest ". Once the remainder is taken, a second call fails
  // where an empty string might be expected.
  Nibbler e("rest of it");
  e.skipN(5);
  ASSERT_TRUE(e.getUntilEOS(out));
  EXPECT_EQ(out, "of it");
  EXPECT_FALSE(e.getUntilEOS(out));
}

// The read is all or nothing: asking for six of five characters moves nothing, as the next read
// from "a" shows. Zero characters succeed even at the end and clear the output.
TEST(Nibbler, GetN) {
  Nibbler n("abcde");
  std::string out;
  EXPECT_FALSE(n.getN(6, out));
  ASSERT_TRUE(n.getN(2, out));
  EXPECT_EQ(out, "ab");
  ASSERT_TRUE(n.getN(3, out));
  EXPECT_EQ(out, "cde");
  ASSERT_TRUE(n.getN(0, out));
  EXPECT_EQ(out, "");
}

TEST(Nibbler, GetQuoted) {
  struct Case {
    std::string input;
    bool keep;
    bool result;
    std::string out;
    std::string::size_type cursor;
  };
  // Escapes are kept as written, and a quote closes only after an even run of backslashes: two
  // before it end the string, three escape it. An unclosed string fails with the cursor at 0 but
  // still hands back the text collected so far, less a lone final backslash.
  const std::vector<Case> cases = {
      {"\"a b\"x", false, true, "a b", 5},
      {"\"a b\"x", true, true, "\"a b\"", 5},
      {"\"a\\\"b\"", false, true, "a\\\"b", 6},
      {"\"a\\\\\"b", false, true, "a\\\\", 5},
      {"\"\"", false, true, "", 2},
      {"\"\\\\\\\"\"", false, true, "\\\\\\\"", 6},
      {"\"abc", false, false, "abc", 0},
      {"\"abc", true, false, "\"abc", 0},
      {"\"ab\\", false, false, "ab", 0},
      {"\"ab\\\\", false, false, "ab\\\\", 0},
      {"\"a\\\"", false, false, "a\\\"", 0},
      {"x\"a\"", false, false, "", 0},
      {"", false, false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Nibbler n(c.input);
    // The old content shows that the output is overwritten even on failure, unlike in the number
    // readers.
    std::string out = "old";
    EXPECT_EQ(n.getQuoted('"', out, c.keep), c.result);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(n.cursor(), c.cursor);
  }
}

// Only the quote character passed in matters. The token is seven characters with its quotes and
// backslash, hence the cursor.
TEST(Nibbler, GetQuotedOtherQuote) {
  Nibbler n("'it\\'s' rest");
  std::string out;
  ASSERT_TRUE(n.getQuoted('\'', out));
  EXPECT_EQ(out, "it\\'s");
  EXPECT_EQ(n.cursor(), 7u);
}

// These readers take an exact count of digits or nothing. Two digits of "123" leave the 3 for the
// next reader, too few digits change neither value nor cursor, and leading zeros stay decimal, so
// "0423" is 423.
TEST(Nibbler, FixedDigitReaders) {
  int v = -1;
  Nibbler a("7");
  EXPECT_FALSE(a.getDigit2(v));
  EXPECT_EQ(v, -1);
  EXPECT_EQ(a.cursor(), 0u);

  Nibbler b("123");
  ASSERT_TRUE(b.getDigit2(v));
  EXPECT_EQ(v, 12);
  EXPECT_EQ(b.next(), '3');

  Nibbler c("07");
  ASSERT_TRUE(c.getDigit2(v));
  EXPECT_EQ(v, 7);

  Nibbler d("0423x");
  EXPECT_FALSE(Nibbler("04x").getDigit3(v));
  ASSERT_TRUE(d.getDigit4(v));
  EXPECT_EQ(v, 423);

  Nibbler e("1234567");
  ASSERT_TRUE(e.getDigit6(v));
  EXPECT_EQ(v, 123456);
  ASSERT_TRUE(e.getDigit(v));
  EXPECT_EQ(v, 7);
  EXPECT_FALSE(e.getDigit(v));
}

TEST(Nibbler, GetInt) {
  struct Case {
    std::string input;
    bool result;
    int value;
    std::string::size_type cursor;
  };
  // The range check is on the value, not on the number of digits: 21 characters with leading zeros
  // still give 12, while one past either int limit fails and leaves 99 in place. A sign with no
  // digits counts as a read of 0 and consumes one character.
  const std::vector<Case> cases = {
      {"-12x", true, -12, 3},
      {"+12", true, 12, 3},
      {"42", true, 42, 2},
      {"-x", true, 0, 1},
      {"+", true, 0, 1},
      {"x", false, 99, 0},
      {"", false, 99, 0},
      {"2147483647", true, INT_MAX, 10},
      {"-2147483648", true, INT_MIN, 11},
      {"2147483648", false, 99, 0},
      {"-2147483649", false, 99, 0},
      {"99999999999", false, 99, 0},
      {"000000000000000000012", true, 12, 21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Nibbler n(c.input);
    int v = 99;
    EXPECT_EQ(n.getInt(v), c.result);
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(n.cursor(), c.cursor);
  }
}

TEST(Nibbler, GetUnsignedInt) {
  struct Case {
    std::string input;
    bool result;
    int value;
    std::string::size_type cursor;
  };
  // No sign is accepted, and the ceiling is INT_MAX because the result is an int. The longest case
  // is 2^64, which would wrap to 0 in an unchecked 64-bit sum.
  const std::vector<Case> cases = {
      {"123abc", true, 123, 3},
      {"0", true, 0, 1},
      {"-1", false, 99, 0},
      {"", false, 99, 0},
      {"2147483647", true, INT_MAX, 10},
      {"2147483648", false, 99, 0},
      {"99999999999", false, 99, 0},
      {"18446744073709551616", false, 99, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Nibbler n(c.input);
    int v = 99;
    EXPECT_EQ(n.getUnsignedInt(v), c.result);
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(n.cursor(), c.cursor);
  }
}

TEST(Nibbler, GetNumberText) {
  struct Case {
    std::string input;
    bool result;
    std::string out;
  };
  // Digits are required before the point but not after it. An exponent without digits rejects the
  // whole number; it does not fall back to "1". Hex is not read, so "0x1" yields just "0".
  const std::vector<Case> cases = {
      {"-3.5e+2,", true, "-3.5e+2"},
      {"12.x", true, "12."},
      {"1ex", false, ""},
      {"1e", false, ""},
      {"1e+", false, ""},
      {"+7", true, "+7"},
      {".5", false, ""},
      {"-", false, ""},
      {"1E5", true, "1E5"},
      {"0x1", true, "0"},
      {"12.5", true, "12.5"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Nibbler n(c.input);
    std::string out;
    EXPECT_EQ(n.getNumber(out), c.result);
    EXPECT_EQ(out, c.out);
    // The output starts empty and stays so on failure, so its length is the expected cursor in
    // both outcomes.
    EXPECT_EQ(n.cursor(), c.out.size());
  }
}

TEST(Nibbler, GetNumberDoubleHasDoublePrecision) {
  struct Case {
    std::string input;
    double value;
    std::string::size_type cursor;
  };
  // "0x10" must stop after the zero; a reader that passed the text straight to strtod would give
  // 16.
  const std::vector<Case> cases = {
      {"0.1", 0.1, 3}, {"16777217", 16777217.0, 8}, {"-2.5e-3]", -0.0025, 7}, {"0x10", 0.0, 1},
      {"1.", 1.0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Nibbler n(c.input);
    double v = -1;
    ASSERT_TRUE(n.getNumber(v));
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(n.cursor(), c.cursor);
  }
  Nibbler bad("1ex");
  double v = 5;
  EXPECT_FALSE(bad.getNumber(v));
  EXPECT_EQ(v, 5);
  EXPECT_EQ(bad.cursor(), 0u);
}

TEST(Nibbler, LiteralsAndOneOf) {
  Nibbler n("weeks");
  std::string out;
  // Candidates are tried in list order, not by length, so "week" wins and leaves the "s". A caller
  // that wants the longer word must list it first.
  ASSERT_TRUE(n.getOneOf({"week", "weeks"}, out));
  EXPECT_EQ(out, "week");
  EXPECT_EQ(n.cursor(), 4u);
  EXPECT_FALSE(n.getOneOf({"x", "y"}, out));
  EXPECT_FALSE(n.getLiteral("ss"));
  EXPECT_TRUE(n.getLiteral("s"));
  // An empty literal never matches, so a success always means that the cursor moved.
  EXPECT_FALSE(n.getLiteral(""));
  EXPECT_FALSE(n.getOneOf({"", "a"}, out));
}

TEST(Nibbler, GetPartialUUID) {
  const std::string full = "a360fc44-315c-4366-b70c-ea7e7520b749";
  struct Case {
    std::string input;
    bool result;
    std::string out;
  };
  // At least eight hex digits are needed, and a ninth character that is a hex digit is refused
  // where a hyphen belongs. The text may stop anywhere after those eight, even on a hyphen. After
  // a full 36 characters another hex digit spoils the match, but an "x" does not.
  const std::vector<Case> cases = {
      {"abcdef01", true, "abcdef01"},
      {"abcdef0", false, ""},
      {"abcdef012", false, ""},
      {"abcdef01-", true, "abcdef01-"},
      {"abcdef01-12", true, "abcdef01-12"},
      {"ABCDEF01 x", true, "ABCDEF01"},
      {full + "x", true, full},
      {full + "a", false, ""},
      {"abcdefg1", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Nibbler n(c.input);
    std::string out;
    EXPECT_EQ(n.getPartialUUID(out), c.result);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(n.cursor(), c.out.size());
  }
}

TEST(Nibbler, GetUUID) {
  std::string out;
  Nibbler n("a360fc44-315c-4366-b70c-ea7e7520b749,");
  ASSERT_TRUE(n.getUUID(out));
  EXPECT_EQ(out, "a360fc44-315c-4366-b70c-ea7e7520b749");
  EXPECT_EQ(n.next(), ',');
  // One digit short, then an underscore in place of the last hyphen: neither is accepted as a full
  // UUID.
  EXPECT_FALSE(Nibbler("a360fc44-315c-4366-b70c-ea7e7520b74").getUUID(out));
  EXPECT_FALSE(Nibbler("a360fc44-315c-4366-b70c_ea7e7520b749").getUUID(out));
}

TEST(Nibbler, GetDateISO) {
  struct Case {
    std::string input;
    bool result;
    time_t when;
  };
  // The trailing Z is required and the time is UTC: 12:34:56 adds 45296 seconds to midnight.
  // Digits are checked but calendar ranges are not. A failed read leaves -1 in place.
  const std::vector<Case> cases = {
      {"19700101T000000Z", true, 0},          {"20240229T123456Z", true, 1709210096},
      {"20231232T000000Z", true, 1704067200},  // day 32 rolls into the next month
      {"20231301T000000Z", true, 1704067200},  // month 13 rolls into the next year
      {"20240101T000000", false, -1},         {"2024010xT000000Z", false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Nibbler n(c.input);
    time_t when = -1;
    EXPECT_EQ(n.getDateISO(when), c.result);
    EXPECT_EQ(when, c.when);
    // Eight date digits, T, six time digits and Z make 16 characters.
    EXPECT_EQ(n.cursor(), c.result ? 16u : 0u);
  }
}

// A skip returns true only if it moved, so repeating one that took everything gives false. skipN
// and backN refuse a distance that does not fit; they do not stop at the edge.
TEST(Nibbler, Skips) {
  Nibbler n(" \t\r\n\fxxyyzab");
  EXPECT_TRUE(n.skipWS());
  EXPECT_FALSE(n.skipWS());
  EXPECT_EQ(n.cursor(), 5u);
  EXPECT_TRUE(n.skipAll('x'));
  EXPECT_FALSE(n.skipAll('x'));
  EXPECT_TRUE(n.skipAllOneOf("zy"));
  EXPECT_EQ(n.next(), 'a');
  EXPECT_FALSE(n.skipN(3));
  EXPECT_TRUE(n.skipN(2));
  EXPECT_FALSE(n.skipN(0));
  EXPECT_TRUE(n.backN(2));
  EXPECT_FALSE(n.backN(100));
  EXPECT_EQ(n.next(), 'a');
}

TEST(Nibbler, PeeksAndEnd) {
  Nibbler n("ab\xe9");
  EXPECT_EQ(n.next(3), "ab\xe9");
  // Asking for more than is left gives an empty string, not a shorter one.
  EXPECT_EQ(n.next(4), "");
  n.skipN(2);
  // The byte comes back as an unsigned value; as a signed char 0xE9 would be negative. At the end
  // next gives 0.
  EXPECT_EQ(n.next(), 0xE9);
  n.skipN(1);
  EXPECT_EQ(n.next(), 0);
  EXPECT_EQ(n.next(0), "");
  EXPECT_TRUE(n.depleted());
  EXPECT_EQ(n.str(), "ab\xe9");
}

// A default-constructed scanner behaves like one over an empty text, so it can be declared first
// and assigned later.
TEST(Nibbler, EmptyPlaceholderReadsNothing) {
  Nibbler n;
  std::string out;
  int v = 0;
  double d = 0;
  time_t when = 0;
  EXPECT_TRUE(n.depleted());
  EXPECT_EQ(n.next(), 0);
  EXPECT_FALSE(n.getUntil(':', out));
  EXPECT_FALSE(n.getDigit2(v));
  EXPECT_FALSE(n.getUnsignedInt(v));
  EXPECT_FALSE(n.getInt(v));
  EXPECT_FALSE(n.getNumber(d));
  EXPECT_FALSE(n.getDateISO(when));
  EXPECT_EQ(n.str(), "");
  n = Nibbler("x");
  EXPECT_EQ(n.next(), 'x');
}

TEST(Nibbler, CopiesShareTextAndAssignmentKeepsSaved) {
  Nibbler first("abcdef");
  first.skipN(1);
  first.save();
  first.skipN(1);
  Nibbler copy(first);
  EXPECT_EQ(copy.cursor(), 2u);
  copy.restore();  // a copy's saved position starts at 0
  EXPECT_EQ(copy.cursor(), 0u);

  // Copying and assignment carry the cursor but not the saved position. Here first has saved 1 and
  // goes on to 4; assigning the backup returns it to 2, and restore still finds its own 1.
  Nibbler backup(first);
  first.skipN(2);
  first = backup;
  EXPECT_EQ(first.cursor(), 2u);
  first.restore();
  EXPECT_EQ(first.cursor(), 1u);
}

// The scanner does not depend on the caller's string, which may change or go away afterwards.
TEST(Nibbler, TextIsCopiedAtConstruction) {
  std::string text = "abc";
  Nibbler n(text);
  text[0] = 'x';
  EXPECT_EQ(n.next(), 'a');
}

TEST(Nibbler, Dump) {
  Nibbler n("abc");
  n.skip('a');
  // Only the unread part is shown, between angle quotation marks. The literal is split because the
  // "bc" would otherwise be read as further digits of the hex escape.
  EXPECT_EQ(n.dump(),
            "Nibbler \xe2\x80\xb9"
            "bc\xe2\x80\xba");
}
