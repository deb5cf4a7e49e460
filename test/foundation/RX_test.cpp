/*
 * Checks a regular-expression wrapper through its three ways of matching: a plain yes or no, a
 * list of the matched texts, and two lists of start and end offsets. The tables run under
 * SCOPED_TRACE, so a failure names its pattern and text. Other tests compare the message of a bad
 * pattern with the C library's own, and copy and assign objects to see that each keeps a working
 * expression.
 */
#include "foundation/RX.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Thrown.h"

namespace {

std::string compileError(const std::string& pattern) {
  return thrown([&] { RX rx(pattern, true); });
}

}  // namespace

TEST(RX, MatchesAnywhereWithCaseChoice) {
  struct Case {
    const char* pattern;
    bool sensitive;
    const char* text;
    bool expected;
  };
  // A newline splits the text into lines: ^ matches right after it, so "^b" finds the b in "a\nb",
  // while neither . nor [^x] may consume it.
  const Case cases[] = {
      {"b+", true, "abbbc", true},     {"B", true, "abc", false},  {"B", false, "abc", true},
      {"^abc$", true, "abc", true},    {"^b", true, "a\nb", true}, {"a.b", true, "a\nb", false},
      {"a[^x]b", true, "a\nb", false}, {"", true, "", true},       {"x", true, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
    EXPECT_EQ(RX(c.pattern, c.sensitive).match(c.text), c.expected);
  }
}

TEST(RX, SearchStopsAtNul) {
  RX rx("c", true);
  // The explicit length keeps the NUL inside the string; the c at offset 3 lies behind it and is
  // not found.
  EXPECT_FALSE(rx.match(std::string("ab\0c", 4)));
}

TEST(RX, BadPatternThrowsCompilerMessage) {
  regex_t probe;
  const int code = regcomp(&probe, "[", REG_EXTENDED | REG_NEWLINE);
  ASSERT_NE(code, 0);
  char expected[256];
  regerror(code, &probe, expected, sizeof(expected));

  EXPECT_EQ(compileError("["), expected);
  EXPECT_FALSE(std::string(expected).empty());
}

TEST(RX, CopiesAndAssignmentsOwnTheirExpression) {
  // Each object must free only what it compiled itself; the sanitizer catches a double free.
  RX good("a+", true);
  RX copy(good);
  EXPECT_TRUE(copy.match("baa"));
  EXPECT_TRUE(good.match("baa"));

  RX assigned;
  assigned = good;
  EXPECT_TRUE(assigned.match("a"));
  // Going through a reference assigns the object to itself, which must not free the expression
  // before it has been taken over.
  const RX& same = assigned;
  assigned = same;
  EXPECT_TRUE(assigned.match("a"));

  // Reassignment releases the old expression and takes the new pattern.
  assigned = RX("z", false);
  EXPECT_TRUE(assigned.match("Z"));
  EXPECT_FALSE(assigned.match("a"));

  std::vector<RX> many(3, good);
  many.push_back(copy);
  for (const auto& rx : many) EXPECT_TRUE(rx.match("a"));
}

TEST(RX, DefaultIsEmptyCaseInsensitivePattern) {
  RX rx;
  EXPECT_TRUE(rx.match("anything"));
  std::vector<int> start, end;
  // The listing form finds nothing in an empty text, although the yes-or-no form accepts an empty
  // pattern there.
  EXPECT_FALSE(rx.match(start, end, ""));
}

TEST(RX, ListsSuccessiveMatchesAsTexts) {
  struct Case {
    const char* pattern;
    const char* text;
    std::vector<std::string> expected;
  };
  // Each search resumes behind the last match as if at a line start, so "^a" matches three times
  // in "aaa".
  const Case cases[] = {
      {"[0-9]+", "a1b22c333", {"1", "22", "333"}},
      {"^a", "aaa", {"a", "a", "a"}},
      {"(ab)+", "xababy ab", {"abab", "ab"}},
      {"q", "abc", {}},
      {"x*", "ab", {"", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
    std::vector<std::string> matches;
    EXPECT_EQ(RX(c.pattern, true).match(matches, c.text), !c.expected.empty());
    EXPECT_EQ(matches, c.expected);
  }
}

TEST(RX, ListsSuccessiveMatchOffsets) {
  struct Case {
    const char* pattern;
    const char* text;
    std::vector<int> start;
    std::vector<int> end;
  };
  const Case cases[] = {
      {"o", "foo boo", {1, 2, 5, 6}, {2, 3, 6, 7}},
      {"x*", "ab", {0, 1}, {0, 1}},
      {"^b", "a\nb", {2}, {3}},
      {"O+", "fOo", {1}, {3}},
      {"z", "abc", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
    std::vector<int> start, end;
    EXPECT_EQ(RX(c.pattern, false).match(start, end, c.text), !c.start.empty());
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
}

TEST(RX, AppendsWithoutClearing) {
  RX rx("b", true);
  std::vector<std::string> matches{"kept"};
  // "xyz" holds no b, yet the result is true because the list already had an entry.
  EXPECT_TRUE(rx.match(matches, "xyz"));
  EXPECT_EQ(matches, (std::vector<std::string>{"kept"}));

  std::vector<int> start{9}, end{9};
  EXPECT_TRUE(rx.match(start, end, "ab"));
  EXPECT_EQ(start, (std::vector<int>{9, 1}));
  EXPECT_EQ(end, (std::vector<int>{9, 2}));
}
