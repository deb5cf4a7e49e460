/*
 * Checks how the lexer cuts text into typed tokens. A fixture pins the clock and the static
 * settings before each test and puts them back afterwards, so a test body may change a setting
 * freely. Most texts go through expectTokens, which renders the whole token stream as one string
 * with lex and compares it with the expected one. Other tests call a single recogniser or matcher,
 * then call token() on the same lexer to learn where the cursor stands.
 */
#include "expressions/Lexer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/clock.h"
#include "support/Thrown.h"

namespace {

using Type = Lexer::Type;

// 2023-11-14T22:13:20Z.
constexpr time_t kNow = 1700000000;

// Pins the clock and gives the lexer's process-wide settings known values, restoring them
// afterwards so that no test sees another's.
class LexerTest : public ::testing::Test {
 protected:
  // The old values are copied before the overwriting below; TearDown can restore them only because
  // of that order. It runs even when an ASSERT ends the test body early.
  void SetUp() override {
    _dateFormat = Lexer::dateFormat;
    _minimum = Lexer::minimumMatchLength;
    _attributes = Lexer::attributes;
    setNowForTesting(kNow);
    Lexer::dateFormat = "Y-M-D";
    // With 3, "ann" is long enough to stand for "annotations" and "an" is not; the DOM tables rely
    // on this.
    Lexer::minimumMatchLength = 3;
    // The types matter as well as the names: a date attribute takes a part, as in "due.year",
    // whereas "project.year" is no reference because project is a string.
    Lexer::attributes = {{"description", "string"}, {"due", "date"},       {"entry", "date"},
                         {"id", "numeric"},         {"project", "string"}, {"status", "string"},
                         {"uuid", "string"}};
  }

  void TearDown() override {
    Lexer::dateFormat = _dateFormat;
    Lexer::minimumMatchLength = _minimum;
    Lexer::attributes = _attributes;
    clearNowForTesting();
  }

 private:
  // These hold the settings found before the test and have meaning only between SetUp and
  // TearDown.
  std::string _dateFormat;
  std::string::size_type _minimum{0};
  std::map<std::string, std::string> _attributes;
};

// Every token of the text as "[token]type", joined by spaces: one readable line per text.
std::string lex(const std::string& text) {
  Lexer lexer(text);
  std::string token;
  Type type;
  std::string out;
  // The loop ends at the first false from token(), which a NUL byte also causes, so nothing after
  // such a byte appears in the output. type is read only after a successful call has set it.
  while (lexer.token(token, type)) {
    if (!out.empty()) out += ' ';
    out += "[" + token + "]" + Lexer::typeName(type);
  }
  return out;
}

// The text is a std::string and not a char pointer, so that a row can carry a NUL byte inside it.
struct LexCase {
  std::string text;
  std::string expected;
};

void expectTokens(const std::vector<LexCase>& cases) {
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    // An EXPECT lets the remaining rows run after a mismatch, and the trace above names the text
    // that failed.
    EXPECT_EQ(lex(t.text), t.expected);
  }
}

}  // namespace

TEST_F(LexerTest, nothingButWhitespaceYieldsNoToken) {
  for (const std::string text : {"", " ", " \t\n\r\f\v "}) {
    SCOPED_TRACE(text);
    Lexer lexer(text);
    // A marker value: a call that finds no token must leave the caller's string alone.
    std::string token = "unchanged";
    Type type = Type::word;
    EXPECT_FALSE(lexer.token(token, type));
    EXPECT_EQ(token, "unchanged");
    // The failed call has still consumed the whitespace, so the lexer is at its end and not in
    // front of the blanks.
    EXPECT_TRUE(lexer.isEOS());
  }
}

// Rows that look alike differ in one deciding detail. Among plain digits, "12" is a number,
// "12345678" a UUID and "1700000000" a date. A path needs four parts, so "/a/b/c" falls apart into
// operators and identifiers. A sign opens a tag at the start, after a space or after "(", but in
// "a+home" it is an operator.
TEST_F(LexerTest, eachTypeWithItsEdgeCases) {
  // Some literals are split, as in "a\xC2\xA0" "b", because a hex escape takes every hex digit
  // after it: unsplit, the b would become part of the escape.
  expectTokens({
      {"  12  ", "[12]number"},
      {"'two words'", "['two words']string"},
      {R"("say \"hi\"")", R"(["say "hi""]string)"},
      {"'open", "['open]word"},
      {"2024-01-15", "[2024-01-15]date"},
      {"today", "[today]date"},
      {"12:30", "[12:30]date"},
      {"1700000000", "[1700000000]date"},
      {"3days", "[3days]duration"},
      {"weekly", "[weekly]duration"},
      {"P1D", "[P1D]duration"},
      {"-3d", "[-]op [3d]duration"},
      {"https://example.com/a?b=1 x", "[https://example.com/a?b=1]url [x]identifier"},
      {"HTTP://x.org", "[HTTP://x.org]url"},
      {"a360fc44-315c-4366-b70c-ea7e7520b749", "[a360fc44-315c-4366-b70c-ea7e7520b749]uuid"},
      {"a360fc44 x", "[a360fc44]uuid [x]identifier"},
      {"12345678", "[12345678]uuid"},
      {"abcdef01g", "[abcdef01g]identifier"},
      {"1,3", "[1,3]set"},
      {"1-3", "[1-3]set"},
      {"1-3,7", "[1-3,7]set"},
      {"(1,3)", "[(]op [1,3]set [)]op"},
      {"1", "[1]number"},
      {"5-", "[5]number [-]op"},
      {"1,2,", "[1,2,]word"},
      {"0x1F", "[0x1F]hex"},
      {"0x", "[0x]word"},
      {"3.5", "[3.5]number"},
      {"1e10", "[1e10]number"},
      {"2.5E-3", "[2.5E-3]number"},
      {"12abc", "[12abc]word"},
      {"-5", "[-]op [5]number"},
      {"--", "[--]separator"},
      {"---", "[--]separator [-]op"},
      {"+home", "[+home]tag"},
      {"a -home", "[a]identifier [-home]tag"},
      {"(+home)", "[(]op [+home]tag [)]op"},
      {"a+home", "[a]identifier [+]op [home]identifier"},
      {"+5", "[+]op [5]number"},
      {"/a/b/c/d", "[/a/b/c/d]path"},
      {"/a/b/c/d/", "[/a/b/c/d/]path"},
      {"/a/b/c", "[/]op [a]identifier [/]op [b]identifier [/]op [c]identifier"},
      {"/from/to/", "[/from/to/]substitution"},
      {"/from/to/g", "[/from/to/g]substitution"},
      {"/x/", "[/x/]pattern"},
      {"/x/y", "[/]op [x]identifier [/]op [y]identifier"},
      {"a and b", "[a]identifier [and]op [b]identifier"},
      {"or", "[or]op"},
      {"xor(", "[xor]op [(]op"},
      {"andy", "[andy]identifier"},
      {"a!==b", "[a]identifier [!==]op [b]identifier"},
      {"a!=b", "[a]identifier [!=]op [b]identifier"},
      {"_hastag_ _notag_ _neg_ _pos_", "[_hastag_]op [_notag_]op [_neg_]op [_pos_]op"},
      {"a<=b", "[a]identifier [<=]op [b]identifier"},
      {"name.with,punct'", "[name.with,punct']identifier"},
      {"caf\xC3\xA9", "[caf\xC3\xA9]identifier"},
      {"a\xC2\xA0"
       "b",
       "[a\xC2\xA0"
       "b]identifier"},
      {"\xE3\x80\x80"
       "a",
       "[\xE3\x80\x80"
       "a]identifier"},
      {",x", "[,x]word"},
  });
}

TEST_F(LexerTest, aNulByteEndsTheTokens) {
  // The explicit lengths are needed, since a std::string built from a bare literal stops at the
  // first NUL. In the third row the closing quote lies beyond the NUL, so the string counts as
  // unclosed and "'a" comes out as a word.
  expectTokens({
      {std::string("ab\0cd", 5), "[ab]identifier"},
      {std::string("x \0 y", 5), "[x]identifier"},
      {std::string("'a\0b'", 5), "['a]word"},
      {std::string("/a/b/c/d\0/e", 11), "[/a/b/c/d]path"},
  });
}

// Each text is also accepted by the recogniser named, which comes later in the order; the
// loop must give the earlier recogniser's type.
TEST_F(LexerTest, recognisersAreTriedInTheirOrder) {
  using Recogniser = bool (Lexer::*)(std::string&, Type&);
  struct Case {
    std::string text;
    // The declared pointer type also selects the member isDOM that fills in a token, and not the
    // static one that takes a whole text.
    Recogniser later;
    Type expected;
  };
  const std::vector<Case> cases{
      {"'a b'", &Lexer::isWord, Type::string},
      {"today", &Lexer::isIdentifier, Type::date},
      {"12:30", &Lexer::isWord, Type::date},
      {"weekly", &Lexer::isIdentifier, Type::duration},
      {"http://example.com", &Lexer::isPair, Type::url},
      {"due:today", &Lexer::isDOM, Type::pair},
      {"12345678", &Lexer::isNumber, Type::uuid},
      {"1,3", &Lexer::isWord, Type::set},
      {"due", &Lexer::isIdentifier, Type::dom},
      {"0x1F", &Lexer::isWord, Type::hex},
      {"--", &Lexer::isOperator, Type::separator},
      {"+home", &Lexer::isOperator, Type::tag},
      {"/a/b/c/d", &Lexer::isOperator, Type::path},
      {"/a/b/", &Lexer::isOperator, Type::substitution},
      {"/a/", &Lexer::isOperator, Type::pattern},
      {"and", &Lexer::isIdentifier, Type::op},
      {"abc", &Lexer::isWord, Type::identifier},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    std::string token;
    Type type;
    Lexer alone(t.text);
    // A lexer of its own, because a successful recogniser moves the cursor. This proves the row is
    // a real contest: isNumber accepts "12345678", yet the loop below must answer uuid.
    EXPECT_TRUE((alone.*t.later)(token, type));
    Lexer loop(t.text);
    // Must stop here on failure, as token and type could still hold what the lone recogniser
    // wrote.
    ASSERT_TRUE(loop.token(token, type));
    EXPECT_EQ(Lexer::typeName(type), Lexer::typeName(t.expected));
    // The earlier recogniser must also take the complete text, not just a leading piece of it.
    EXPECT_EQ(token, t.text);
  }
}

// A recogniser that fails part-way must leave token, type and cursor as they were.
TEST_F(LexerTest, aFailingRecogniserChangesNothing) {
  using Attempt = std::function<bool(Lexer&, std::string&, Type&)>;
  // Wraps a plain recogniser in the common Attempt signature. isString and isUUID take a further
  // argument, so their rows write out a lambda instead.
  auto call = [](bool (Lexer::*recogniser)(std::string&, Type&)) -> Attempt {
    return [recogniser](Lexer& l, std::string& token, Type& type) {
      return (l.*recogniser)(token, type);
    };
  };
  struct Case {
    std::string name;
    Attempt attempt;
    std::string text;
  };
  // Many rows fail late, after a good beginning: "2024-13-45" has the shape of a date but no such
  // month, "1,2," breaks off after a comma, and "12.5e+3x" is a full number until the x.
  const std::vector<Case> cases{
      {"isString", [](Lexer& l, std::string& s, Type& t) { return l.isString(s, t, "'\""); },
       "'never closed"},
      {"isUUID", [](Lexer& l, std::string& s, Type& t) { return l.isUUID(s, t, true); },
       "abcdef01g"},
      {"isDate", call(&Lexer::isDate), "2024-13-45"},
      {"isDuration", call(&Lexer::isDuration), "-3d"},
      {"isURL", call(&Lexer::isURL), "http:/x.org/"},
      {"isPair", call(&Lexer::isPair), "name.modifier"},
      {"isSet", call(&Lexer::isSet), "1,2,"},
      {"isSet", call(&Lexer::isSet), "1,2x3"},
      {"isDOM", call(&Lexer::isDOM), "annotations.1.foo"},
      {"isDOM", call(&Lexer::isDOM), "12.foo"},
      {"isDOM", call(&Lexer::isDOM), "due.foo"},
      {"isDOM", call(&Lexer::isDOM), "tags."},
      {"isHexNumber", call(&Lexer::isHexNumber), "0xg"},
      {"isNumber", call(&Lexer::isNumber), "12.5e+3x"},
      {"isTag", call(&Lexer::isTag), "+5"},
      {"isPath", call(&Lexer::isPath), "/a/b/c"},
      {"isSubstitution", call(&Lexer::isSubstitution), "/a/b/c"},
      {"isPattern", call(&Lexer::isPattern), "/a/b"},
      {"isOperator", call(&Lexer::isOperator), "abc"},
      {"isIdentifier", call(&Lexer::isIdentifier), "9abc"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name + " on " + t.text);
    Lexer lexer(t.text);
    // A recogniser that wrote its output before the match was certain would overwrite this marker.
    std::string token = "sentinel";
    Type type = Type::hex;
    EXPECT_FALSE(t.attempt(lexer, token, type));
    EXPECT_EQ(token, "sentinel");
    EXPECT_EQ(type, Type::hex);
    // The cursor did not move: the loop still reads the text from its start.
    Lexer fresh(t.text);
    // The expected token comes from an untouched lexer on the same text. After isDuration fails on
    // "-3d", for example, the next token must still be "-"; a cursor left behind the sign would
    // give "3d".
    std::string expected;
    Type expectedType;
    ASSERT_TRUE(fresh.token(expected, expectedType));
    ASSERT_TRUE(lexer.token(token, type));
    EXPECT_EQ(token, expected);
  }
}

TEST_F(LexerTest, aBadOrdinalFromTheDateParserPassesOut) {
  Lexer lexer("due 32nd");
  std::string token;
  Type type;
  // The first token, "due", must come out normally, so that the exception below can only belong to
  // "32nd".
  ASSERT_TRUE(lexer.token(token, type));
  // The date parser's error has to leave token() as an exception; it must not be treated as "not a
  // date" and passed on to later recognisers.
  EXPECT_EQ(thrown([&] { lexer.token(token, type); }), "Error: no month has more than 31 days.");
}

TEST_F(LexerTest, theUsersDateFormatIsRecognised) {
  // Changing the static setting is enough, with no lexer to rebuild, and TearDown undoes it. A
  // date must also end its token: with a trailing x the whole text becomes a word.
  Lexer::dateFormat = "D.M.Y";
  expectTokens({
      {"15.01.2024", "[15.01.2024]date"},
      {"15.01.2024x", "[15.01.2024x]word"},
  });
}

// A pair may have an empty value, as in "name:". A quoted value ends at the next matching quote,
// so a doubled quote is no escape: "desc:'it''s'" leaves 's' as a separate string. An unclosed
// quote takes the rest of the text, spaces included, and a backslash keeps a space inside an
// unquoted value.
TEST_F(LexerTest, pairs) {
  expectTokens({
      {"due:tomorrow", "[due:tomorrow]pair"},
      {"project.not:Home", "[project.not:Home]pair"},
      {"name::value", "[name::value]pair"},
      {"name:=value", "[name:=value]pair"},
      {"name=value", "[name=value]pair"},
      {"name:", "[name:]pair"},
      {"name: x", "[name:]pair [x]identifier"},
      {"due:12:30", "[due:12:30]pair"},
      {R"(desc:"two words" x)", R"([desc:"two words"]pair [x]identifier)"},
      {"desc:'it''s'", "[desc:'it']pair ['s']string"},
      {R"(desc:"open ended)", R"([desc:"open ended]pair)"},
      {R"(a:b\ c d)", R"([a:b\ c]pair [d]identifier)"},
      {"(project:Home)", "[(]op [project:Home]pair [)]op"},
      {"x==y", "[x==y]pair"},
  });
}

// An attribute name need not end its token, so "idea" gives "id" and then "ea". A dot after it is
// different: if no valid part follows, the reference is refused altogether and "due.foo" stays one
// identifier.
TEST_F(LexerTest, domReferences) {
  expectTokens({
      {"rc.dateformat", "[rc.dateformat]dom"},
      {"rc.report.next.columns", "[rc.report.next.columns]dom"},
      {"rc.a+1", "[rc.a]dom [+]op [1]number"},
      {"context.width", "[context.width]dom"},
      {"context.widths", "[context.widths]identifier"},
      {"system.os", "[system.os]dom"},
      {"system.version)", "[system.version]dom [)]op"},
      {"tags.home", "[tags.home]dom"},
      {"3.tags.home", "[3.tags.home]dom"},
      {"due", "[due]dom"},
      {"due<today", "[due]dom [<]op [today]date"},
      {"12.project", "[12.project]dom"},
      {"a360fc44.project", "[a360fc44.project]dom"},
      {"a360fc44-315c-4366-b70c-ea7e7520b749.due.year",
       "[a360fc44-315c-4366-b70c-ea7e7520b749.due.year]dom"},
      {"due.year", "[due.year]dom"},
      {"4.entry.weekday", "[4.entry.weekday]dom"},
      {"entry.week", "[entry.week]dom"},
      {"due.foo", "[due.foo]identifier"},
      {"project.year", "[project.year]identifier"},
      {"idea", "[id]dom [ea]identifier"},
      {"annotations.1.entry", "[annotations.1.entry]dom"},
      {"annotations.1.description", "[annotations.1.description]dom"},
      {"annotations.1.entry.month", "[annotations.1.entry.month]dom"},
      {"ann.2.entry", "[ann.2.entry]dom"},
      {"an.1.description", "[an.1.description]identifier"},
      {"annotations.1.foo", "[annotations.1.foo]identifier"},
      {"12.foo", "[12.foo]word"},
  });
}

TEST_F(LexerTest, annotationAbbreviationFollowsTheMinimumLength) {
  // One lower than the fixture's value, so "an" now just reaches the minimum and "a" still falls
  // short.
  Lexer::minimumMatchLength = 2;
  expectTokens({
      {"an.1.description", "[an.1.description]dom"},
      {"a.1.description", "[a.1.description]identifier"},
  });
}

TEST_F(LexerTest, withoutAttributesOnlyFixedReferencesAreDom) {
  // References starting with rc, and tags behind an ID, do not depend on the attribute table; a
  // bare "due" does.
  Lexer::attributes.clear();
  expectTokens({
      {"due", "[due]identifier"},
      {"rc.x", "[rc.x]dom"},
      {"1.tags.a", "[1.tags.a]dom"},
  });
}

TEST_F(LexerTest, anEmptyAttributeNameNeitherStallsNorHidesOthers) {
  // The empty key sorts first in the map and matches at any position without consuming anything.
  // Accepting it would return an empty token and leave the cursor in place, so a token loop would
  // never end; stopping the search at it would hide "due" and "id".
  Lexer::attributes[""] = "string";
  expectTokens({
      {"x+", "[x]identifier [+]op"},
      {"12.+", "[12.]number [+]op"},
      {"due.year", "[due.year]dom"},
      {"idea", "[id]dom [ea]identifier"},
  });
}

TEST_F(LexerTest, aMultiByteLiteralMatchesOnlyWholeCharacters) {
  // The last character is the two bytes C3 A9. The second text stops after C3 and the third ends
  // in C3 A8, so both share the first byte with the name and must still not match.
  Lexer::attributes = {{"caf\xC3\xA9", "string"}};
  expectTokens({
      {"caf\xC3\xA9", "[caf\xC3\xA9]dom"},
      {"caf\xC3", "[caf\xC3]identifier"},
      {"caf\xC3\xA8", "[caf\xC3\xA8]identifier"},
  });
}

TEST_F(LexerTest, isDOMOnAWholeText) {
  struct Case {
    std::string text;
    bool expected;
  };
  // True requires a single reference with nothing but blanks around it. The last row must give
  // false without throwing, so the answer has to be settled before "32nd" reaches the date parser.
  const std::vector<Case> cases{
      {"due", true},         {"rc.dateformat", true}, {"12.project", true},
      {" due ", true},       {"due and more", false}, {"due.", false},
      {"project:x", false},  {"12", false},           {"", false},
      {"due x 32nd", false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(Lexer::isDOM(t.text), t.expected);
  }
}

TEST_F(LexerTest, literalMatching) {
  struct Case {
    std::string text;
    std::string literal;
    bool abbreviation;
    bool tokenEnd;
    // Counts only when abbreviation is set, and then even for a complete literal: "ab" against
    // "ab" fails with a minimum of 3, but matches when abbreviation is off.
    std::string::size_type minimum;
    bool expected;
    std::string next;  // the next token after the attempt
  };
  const std::vector<Case> cases{
      {"due", "due", false, true, 3, true, ""},
      {"due+1", "due", false, true, 3, true, "+"},
      {"dues", "due", false, true, 3, false, "dues"},
      {"dues", "due", false, false, 3, true, "s"},
      {"du", "due", false, false, 3, false, "du"},
      {"ann.x", "annotations", true, false, 3, true, ".x"},
      {"an.x", "annotations", true, false, 3, false, "an.x"},
      {"an.x", "annotations", true, false, 2, true, ".x"},
      {"annotationsx", "annotations", true, true, 3, false, "annotationsx"},
      {"ab", "ab", true, false, 3, false, "ab"},
      {"ab", "ab", false, false, 3, true, ""},
  };
  // Without attributes the next token is never cut short by a DOM match.
  Lexer::attributes.clear();
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text + " / " + t.literal);
    Lexer::minimumMatchLength = t.minimum;
    Lexer lexer(t.text);
    EXPECT_EQ(lexer.isLiteral(t.literal, t.abbreviation, t.tokenEnd), t.expected);
    std::string token;
    Type type;
    // An empty next means the literal consumed the whole text, so there is no token left to
    // compare.
    if (t.next.empty()) {
      EXPECT_TRUE(lexer.isEOS());
    } else {
      ASSERT_TRUE(lexer.token(token, type));
      EXPECT_EQ(token, t.next);
    }
  }
}

TEST_F(LexerTest, isOneOfTakesTheFirstMatchInOrder) {
  const std::vector<std::string> parts{"week", "weekday"};
  std::string token;
  Type type;

  Lexer ended("weekday");
  // "week" comes first but is followed by "d", so it fails the token-end condition and "weekday"
  // matches.
  EXPECT_TRUE(ended.isOneOf(parts, false, true));
  EXPECT_TRUE(ended.isEOS());

  Lexer open("weekday");
  // Without that condition the earlier entry wins although a longer one would fit, leaving "day"
  // unread.
  EXPECT_TRUE(open.isOneOf(parts, false, false));
  ASSERT_TRUE(open.token(token, type));
  EXPECT_EQ(token, "day");

  Lexer none("month");
  EXPECT_FALSE(none.isOneOf(parts, false, false));

  // Map keys are visited in key order: "ab" before "abc".
  const std::map<std::string, std::string> keys{{"abc", ""}, {"ab", ""}};
  Lexer mapped("abc");
  EXPECT_TRUE(mapped.isOneOf(keys, false, false));
  ASSERT_TRUE(mapped.token(token, type));
  EXPECT_EQ(token, "c");
}

TEST_F(LexerTest, splitGivesTheTokenTexts) {
  // Only the texts are returned, without types. The sign stays with "+b" because the two form a
  // tag, and a quoted string keeps its quotes.
  EXPECT_EQ(Lexer::split("a +b (c)"), (std::vector<std::string>{"a", "+b", "(", "c", ")"}));
  EXPECT_EQ(Lexer::split("due:today 'x y'"), (std::vector<std::string>{"due:today", "'x y'"}));
  EXPECT_TRUE(Lexer::split("  ").empty());
}

TEST_F(LexerTest, isUUIDWithoutTokenEndTakesTheLeadingPart) {
  Lexer lexer("abcdef01g");
  std::string token;
  Type type;
  // With false the character after the eight hex digits does not matter; with true, the same text
  // is refused in the table of failing recognisers.
  ASSERT_TRUE(lexer.isUUID(token, type, false));
  EXPECT_EQ(token, "abcdef01");
  EXPECT_EQ(type, Type::uuid);
  // The cursor stands directly behind the part taken, so the loop carries on with the "g".
  ASSERT_TRUE(lexer.token(token, type));
  EXPECT_EQ(token, "g");
}
