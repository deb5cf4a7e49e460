/*
 * Checks the static helpers of Lexer, which are called without a lexer object, from single
 * characters up to whole expressions. Character classifiers come first, then boundaries and
 * operators, then the word readers, and last the functions that split pairs, substitutions and
 * patterns. Most tests walk a table and trace the failing row. Where a function writes through
 * reference arguments, the test seeds them with marker values first, so that a row shows whether a
 * refusal left them alone, cleared them or filled them in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/Lexer.h"

namespace {

// A byte of a multi-byte UTF-8 character as the recognisers pass it: a negative value.
constexpr int kLeadByte = static_cast<signed char>('\xC3');

struct CharCase {
  // An int rather than a char, so that a row can hold a code point such as 0x3000 or a negative
  // byte such as kLeadByte.
  int c;
  bool expected;
};

// Takes the classifier as a plain function pointer, which works because the Lexer classifiers are
// static and share the signature bool(int).
void expectClass(bool (*classify)(int), const std::vector<CharCase>& cases) {
  for (const auto& t : cases) {
    SCOPED_TRACE(t.c);
    EXPECT_EQ(classify(t.c), t.expected);
  }
}

}  // namespace

TEST(LexerStatic, typeNameCoversEveryTypeAndUnknown) {
  // The position in this list is the numeric value of the Lexer::Type, so inserting or reordering
  // an enumerator means changing the list in step.
  const std::vector<std::string> names{
      "uuid", "number",    "hex",        "string", "url",          "pair",
      "set",  "separator", "tag",        "path",   "substitution", "pattern",
      "op",   "dom",       "identifier", "word",   "date",         "duration"};
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Lexer::typeName(static_cast<Lexer::Type>(i)), names[i]);
  }
  // 18 is one past the last name and -1 one before the first; both must give "unknown" rather than
  // index outside the names.
  EXPECT_EQ(Lexer::typeName(static_cast<Lexer::Type>(18)), "unknown");
  EXPECT_EQ(Lexer::typeName(static_cast<Lexer::Type>(-1)), "unknown");
}

TEST(LexerStatic, typeToStringWrapsTheNameInItsColour) {
  struct Case {
    Lexer::Type type;
    std::string expected;
  };
  // Each text is the colour sequences, the type name and the reset \033[0m, so colour does not
  // leak into what is printed next. A value outside the enum still gets a colour, white on red,
  // around "unknown".
  const std::vector<Case> cases{
      {Lexer::Type::uuid, "\033[38;5;7m\033[48;5;10muuid\033[0m"},
      {Lexer::Type::separator, "\033[38;5;7m\033[48;5;4mseparator\033[0m"},
      {Lexer::Type::set, "\033[38;5;15m\033[48;5;208mset\033[0m"},
      {Lexer::Type::tag, "\033[37;45mtag\033[0m"},
      {Lexer::Type::substitution, "\033[37;102msubstitution\033[0m"},
      {Lexer::Type::pattern, "\033[37;42mpattern\033[0m"},
      {Lexer::Type::op, "\033[38;5;7m\033[48;5;203mop\033[0m"},
      {Lexer::Type::identifier, "\033[38;5;15m\033[48;5;244midentifier\033[0m"},
      {Lexer::Type::word, "\033[38;5;15m\033[48;5;236mword\033[0m"},
      {Lexer::Type::duration, "\033[38;5;15m\033[48;5;34mduration\033[0m"},
      {static_cast<Lexer::Type>(42), "\033[37;41munknown\033[0m"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.expected);
    EXPECT_EQ(Lexer::typeToString(t.type), t.expected);
  }
}

// These are shared by the whole process. A test that changes one and does not restore it can make
// this one fail, depending on the order in which they run.
TEST(LexerStatic, processWideSettingsStartAtTheirBuiltInValues) {
  EXPECT_EQ(Lexer::dateFormat, "");
  EXPECT_EQ(Lexer::minimumMatchLength, 3u);
  EXPECT_TRUE(Lexer::attributes.empty());
  // 36 is the length of a written UUID: 32 hex digits and 4 hyphens.
  EXPECT_EQ(std::string(Lexer::uuid_pattern).size(), 36u);
}

TEST(LexerStatic, isWhitespace) {
  // Unicode spaces count as well as the ASCII ones. The false rows sit right beside true ones:
  // 0x200D is whitespace but 0x200E is not, and 0x2060 is but 0x2061 is not. A negative byte must
  // simply be refused.
  expectClass(
      Lexer::isWhitespace,
      {{' ', true},    {'\t', true},   {'\n', true},    {'\v', true},    {'\f', true},
       {'\r', true},   {0x85, true},   {0xA0, true},    {0x1680, true},  {0x180E, true},
       {0x2000, true}, {0x200D, true}, {0x2028, true},  {0x2029, true},  {0x202F, true},
       {0x205F, true}, {0x2060, true}, {0x3000, true},  {0, false},      {8, false},
       {14, false},    {'a', false},   {0x200E, false}, {0x2061, false}, {kLeadByte, false}});
}

TEST(LexerStatic, asciiClasses) {
  // The false ASCII rows are the direct neighbours of the ranges: @ and [ around A to Z, the
  // backquote and { around a to z. Accented letters are not alphabetic here, whether given as the
  // code point 0xE9 or as a lead byte.
  expectClass(Lexer::isAlpha, {{'A', true},
                               {'Z', true},
                               {'a', true},
                               {'z', true},
                               {'@', false},
                               {'[', false},
                               {'`', false},
                               {'{', false},
                               {0xE9, false},
                               {kLeadByte, false}});
  // The slash and the colon are the characters just before 0 and just after 9.
  expectClass(Lexer::isDigit,
              {{'0', true}, {'9', true}, {'/', false}, {':', false}, {kLeadByte, false}});
  expectClass(Lexer::isHexDigit, {{'0', true},
                                  {'9', true},
                                  {'a', true},
                                  {'f', true},
                                  {'A', true},
                                  {'F', true},
                                  {'g', false},
                                  {'G', false},
                                  {'x', false}});
}

TEST(LexerStatic, isPunctuation) {
  // The marks @, #, $ and _ are left out although they are ASCII symbols; isIdentifierStart
  // accepts these same four. Characters outside ASCII, such as the quotation mark 0x2018, do not
  // count either.
  expectClass(Lexer::isPunctuation, {{'.', true},
                                     {',', true},
                                     {':', true},
                                     {'!', true},
                                     {'~', true},
                                     {'(', true},
                                     {'"', true},
                                     {' ', false},
                                     {'@', false},
                                     {'#', false},
                                     {'$', false},
                                     {'_', false},
                                     {'5', false},
                                     {'q', false},
                                     {'\t', false},
                                     {127, false},
                                     {kLeadByte, false},
                                     {0x2018, false}});
}

TEST(LexerStatic, isSingleCharOperator) {
  for (char c : std::string("+-*/()<=>^!%~")) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(Lexer::isSingleCharOperator(c));
  }
  // & and | are operators only when doubled, so alone they must be refused here;
  // isDoubleCharOperator accepts && and ||.
  for (char c : std::string("&|.,:a1 _@#$[]{}")) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(Lexer::isSingleCharOperator(c));
  }
}

TEST(LexerStatic, isIdentifierStart) {
  // Acceptance is broad: even the control character 1, a lead byte and 0x4E00 may start an
  // identifier. What is refused is the terminating 0, whitespace including 0xA0, digits, operators
  // and ordinary punctuation.
  expectClass(Lexer::isIdentifierStart, {{'a', true},
                                         {'Z', true},
                                         {'@', true},
                                         {'#', true},
                                         {'$', true},
                                         {'_', true},
                                         {kLeadByte, true},
                                         {1, true},
                                         {0x4E00, true},
                                         {0, false},
                                         {' ', false},
                                         {0xA0, false},
                                         {'7', false},
                                         {'+', false},
                                         {'(', false},
                                         {'.', false},
                                         {':', false},
                                         {'"', false}});
}

TEST(LexerStatic, isIdentifierNext) {
  // Looser than the start rule: digits, dots, commas and quotes may continue an identifier, so a.b
  // stays in one piece. The colon and = still end it, which leaves the name of a pair such as a:b
  // on its own.
  expectClass(Lexer::isIdentifierNext, {{'a', true},
                                        {'7', true},
                                        {'.', true},
                                        {',', true},
                                        {'"', true},
                                        {'\'', true},
                                        {'_', true},
                                        {kLeadByte, true},
                                        {0, false},
                                        {' ', false},
                                        {'\n', false},
                                        {0x3000, false},
                                        {':', false},
                                        {'=', false},
                                        {'-', false},
                                        {')', false}});
}

TEST(LexerStatic, boundaries) {
  struct Case {
    // The two adjacent characters; a right side of 0 stands for the end of the text.
    int left, right;
    bool boundary, hard;
  };
  // A boundary lies where the class changes, as from letter to digit, and not within a run such as
  // two letters or two blanks. It is hard at the end of the text and next to a parenthesis, even
  // between two equal ones. The underscore is not in the class of letters, so _ followed by a is a
  // boundary.
  const std::vector<Case> cases{
      {'a', 0, true, true},          {'a', '1', true, false},  {'1', 'a', true, false},
      {'a', ' ', true, false},       {' ', 'a', true, false},  {'a', '.', true, false},
      {'.', 'a', true, false},       {'a', 'b', false, false}, {'1', '2', false, false},
      {' ', '\t', false, false},     {'_', 'a', true, false},  {'@', '#', false, false},
      {'a', '(', true, true},        {')', 'a', true, true},   {'(', '(', true, true},
      {kLeadByte, 'a', true, false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::to_string(t.left) + " " + std::to_string(t.right));
    EXPECT_EQ(Lexer::isBoundary(t.left, t.right), t.boundary);
    EXPECT_EQ(Lexer::isHardBoundary(t.left, t.right), t.hard);
  }
}

TEST(LexerStatic, multiCharOperators) {
  struct Case {
    std::string text;  // the characters after the operator's own are its look-ahead
    bool expected;
  };
  // Symbol operators ignore the look-ahead, so != followed by x still counts. The word "or" needs
  // a boundary after it: "or(" and "or1" pass, since a letter meets another class, but "ore" does
  // not.
  const std::vector<Case> doubles{
      {"== ", true}, {"!=x", true},  {"<=", true},  {">=", true},  {"||", true},
      {"&&", true},  {"!~", true},   {"or ", true}, {"or", true},  {"or(", true},
      {"or1", true}, {"ore", false}, {"=<", false}, {"=!", false}, {"|&", false},
  };
  for (const auto& t : doubles) {
    SCOPED_TRACE(t.text);
    // The zeros give short texts a look-ahead to read. For "or" the third character is then 0,
    // which acts as the end of the text.
    const std::string s = t.text + std::string(3, '\0');
    EXPECT_EQ(Lexer::isDoubleCharOperator(s[0], s[1], s[2]), t.expected);
  }
  // "and" and "xor" need a boundary after them, so "andy" and "xory" fail, while !== does not look
  // at what follows. Matching is case-sensitive, and only the start counts: "nand" is seen as
  // "nan".
  const std::vector<Case> triples{
      {"and ", true},  {"and", true},  {"and(", true},  {"and.", true}, {"andy", false},
      {"xor", true},   {"xor ", true}, {"xory", false}, {"!==", true},  {"!==x", true},
      {"nand", false}, {"or ", false}, {"AND ", false},
  };
  for (const auto& t : triples) {
    SCOPED_TRACE(t.text);
    // One more character than for the doubles is passed, as the look-ahead is now the fourth.
    const std::string s = t.text + std::string(4, '\0');
    EXPECT_EQ(Lexer::isTripleCharOperator(s[0], s[1], s[2], s[3]), t.expected);
  }
}

TEST(LexerStatic, hexToInt) {
  EXPECT_EQ(Lexer::hexToInt('0'), 0);
  EXPECT_EQ(Lexer::hexToInt('9'), 9);
  EXPECT_EQ(Lexer::hexToInt('a'), 10);
  EXPECT_EQ(Lexer::hexToInt('F'), 15);
  // The overloads take one, two or four digits, most significant first, and upper and lower case
  // may be mixed: f and F give 15 * 16 + 15 = 255.
  EXPECT_EQ(Lexer::hexToInt('f', 'F'), 255);
  EXPECT_EQ(Lexer::hexToInt('1', '0'), 16);
  EXPECT_EQ(Lexer::hexToInt('0', '0', 'e', '9'), 0xE9);
  EXPECT_EQ(Lexer::hexToInt('F', 'f', 'f', 'F'), 0xFFFF);
  EXPECT_EQ(Lexer::hexToInt('1', '2', '3', '4'), 0x1234);
}

TEST(LexerStatic, isAllDigitsAndWasQuoted) {
  struct Case {
    std::string text;
    bool allDigits, quoted;
  };
  // An empty text is not all digits, and a sign or a point disqualifies a number. wasQuoted judges
  // by content, not by quote marks: a space, tab, parenthesis, <, >, & or ~ makes it true, but a
  // newline does not.
  const std::vector<Case> cases{
      {"", false, false},          {"0", true, false},    {"0123456789", true, false},
      {"12a", false, false},       {"-1", false, false},  {"1.5", false, false},
      {"a b", false, true},        {"a\tb", false, true}, {"(x", false, true},
      {"x)", false, true},         {"a<b", false, true},  {"a>b", false, true},
      {"a&b", false, true},        {"~x", false, true},   {"a\nb", false, false},
      {"due:today", false, false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(Lexer::isAllDigits(t.text), t.allDigits);
    EXPECT_EQ(Lexer::wasQuoted(t.text), t.quoted);
  }
}

TEST(LexerStatic, dequote) {
  struct Case {
    std::string text, quotes, expected;
  };
  // Quotes come off only when the first and last characters are the same and belong to the given
  // set, and only one pair is removed, so 'a'b' becomes a'b. A lone quote is both first and last
  // and leaves an empty text.
  const std::vector<Case> cases{
      {"'abc'", "'\"", "abc"}, {"\"abc\"", "'\"", "abc"}, {"'abc\"", "'\"", "'abc\""},
      {"\"", "'\"", ""},       {"''", "'\"", ""},         {"abc", "'\"", "abc"},
      {"", "'\"", ""},         {"'a'b'", "'\"", "a'b"},   {"/x/", "/", "x"},
      {"'x'", "/", "'x'"},     {"a", "'\"", "a"},         {"'abc", "'\"", "'abc"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    // dequote changes its argument in place, so it works on a copy and the row stays intact.
    std::string text = t.text;
    Lexer::dequote(text, t.quotes);
    EXPECT_EQ(text, t.expected);
  }
}

TEST(LexerStatic, commonLength) {
  struct Case {
    std::string left;
    std::string::size_type leftPosition;
    std::string right;
    std::string::size_type rightPosition, expected;
  };
  // The result is the position reached in the left text, not the number of bytes matched: "xxabc"
  // from 2 against "abd" shares two bytes and gives 2 + 2 = 4. A start past the end comes back
  // unchanged, as 5 does for "abc". A zero byte inside a string is compared like any other.
  const std::vector<Case> cases{
      {"abc", 0, "abd", 0, 2},
      {"abc", 0, "abc", 0, 3},
      {"abc", 0, "abcdef", 0, 3},
      {"abcdef", 0, "abc", 0, 3},
      {"", 0, "abc", 0, 0},
      {"xyz", 0, "abc", 0, 0},
      {"\xC3\xA9x", 0, "\xC3\xA9y", 0, 2},  // é then a difference
      {"\xC3\xA9", 0, "\xC3\xAA", 0, 2},    // only the first byte of a character is compared
      {"xxabc", 2, "abd", 0, 4},
      {"pro", 0, "xproject", 1, 3},
      {"abc", 5, "abc", 0, 5},
      {std::string("a\0b", 3), 0, std::string("a\0b", 3), 0, 3},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.left + " / " + t.right);
    EXPECT_EQ(Lexer::commonLength(t.left, t.leftPosition, t.right, t.rightPosition), t.expected);
    // The overload without positions must agree with starting at 0 on both sides.
    if (t.leftPosition == 0 && t.rightPosition == 0) {
      EXPECT_EQ(Lexer::commonLength(t.left, t.right), t.expected);
    }
  }
}

TEST(LexerStatic, readQuotedWord) {
  struct Case {
    std::string text;
    std::string::size_type start;
    bool expected;
    std::string word;
    std::string::size_type cursor;
  };
  const std::vector<Case> cases{
      {"'two words' rest", 0, true, "'two words'", 11},
      {"\"x\"", 0, true, "\"x\"", 3},
      {"''", 0, true, "''", 2},
      {"a 'b' c", 2, true, "'b'", 5},
      {"'it\\'s'", 0, true, "'it's'", 7},
      {"\"say \\\"hi\\\"\"", 0, true, "\"say \"hi\"\"", 12},
      {"'a\"b'", 0, true, "'a\"b'", 5},
      {"'caf\\u00e9'", 0, true, "'caf\xC3\xA9'", 11},
      {"'cafU+00E9'", 0, true, "'caf\xC3\xA9'", 11},
      {"'\\u20AC'", 0, true, "'\xE2\x82\xAC'", 8},
      {"'\\u00g9'", 0, true, "'u00g9'", 8},  // not four hex digits: a plain escape of u
      {"'\\u00'", 0, true, "'u00'", 6},      // fewer than six bytes remain
      {"'a\\nb'", 0, true, "'a\nb'", 6},
      {"'\\b\\f\\r\\v\\t'", 0, true, "'\b\f\r\v\t'", 12},
      {"'a\\\\b'", 0, true, "'a\\b'", 6},
      {"'a\\qb'", 0, true, "'aqb'", 6},
      {"'\xC3\xA9t\xC3\xA9'", 0, true, "'\xC3\xA9t\xC3\xA9'", 7},
      {"'abc", 0, false, "'abc", 4},
      {"'", 0, false, "'", 1},
      {"'abc\\'", 0, true, "'abc'", 6},   // an escaped quote at the end counts as closed
      {"'abc\\", 0, false, "'abc\\", 5},  // a trailing backslash stands for itself
      {std::string("'a\0b'", 5), 0, false, "'a", 2},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    std::string::size_type cursor = t.start;
    // The old content shows that the reader replaces the word instead of appending to it.
    std::string word = "previous";
    EXPECT_EQ(Lexer::readWord(t.text, "'\"", cursor, word), t.expected);
    EXPECT_EQ(word, t.word);
    EXPECT_EQ(cursor, t.cursor);
  }
}

TEST(LexerStatic, readQuotedWordNeedsAQuoteAtTheCursor) {
  struct Case {
    std::string text;
    std::string::size_type start;
  };
  // Refusal here differs from an unclosed word: with no quote at the cursor, neither output
  // changes. The start of 9 lies beyond the text of three bytes and must be refused like the start
  // at its end.
  const std::vector<Case> cases{{"abc", 0}, {"'abc'", 1}, {"", 0}, {"'x'", 3}, {"'x'", 9}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text + " @" + std::to_string(t.start));
    std::string::size_type cursor = t.start;
    std::string word = "untouched";
    EXPECT_FALSE(Lexer::readWord(t.text, "'\"", cursor, word));
    EXPECT_EQ(word, "untouched");
    EXPECT_EQ(cursor, t.start);
  }
}

TEST(LexerStatic, readQuotedWordWithOtherQuoteCharacters) {
  std::string::size_type cursor = 0;
  std::string word;
  // The set of quote characters is the caller's choice. The escaped slash does not close the word,
  // so the cursor stops at 6, after the second bare slash, and the c is left unread.
  EXPECT_TRUE(Lexer::readWord("/a\\/b/c", "/", cursor, word));
  EXPECT_EQ(word, "/a/b/");
  EXPECT_EQ(cursor, 6u);

  // The first call left the cursor at 6, so it is set back before the next text. An apostrophe is
  // not in the set "/" and is not taken as an opening quote.
  cursor = 0;
  EXPECT_FALSE(Lexer::readWord("'x'", "/", cursor, word));
  EXPECT_EQ(cursor, 0u);
}

TEST(LexerStatic, readUnquotedWord) {
  struct Case {
    std::string text;
    std::string::size_type start;
    bool expected;
    std::string word;
    std::string::size_type cursor;
  };
  // A word ends at ASCII whitespace, at a parenthesis or at a zero byte, but a parenthesis at the
  // cursor is a word by itself. Quotes have no special meaning in this overload, and an escaped
  // space stays in the word. Leading whitespace is not skipped: " x" is refused with the cursor
  // still at 0. The literal with \xA0 is split because the following b would otherwise be read as
  // part of the hex escape.
  const std::vector<Case> cases{
      {"abc def", 0, true, "abc", 3},
      {"abc def", 4, true, "def", 7},
      {"a\\ b", 0, true, "a b", 4},
      {"(abc", 0, true, "(", 1},
      {"abc)", 0, true, "abc", 3},
      {"x(y", 0, true, "x", 1},
      {")", 0, true, ")", 1},
      {"a\tb", 0, true, "a", 1},
      {"a\nb", 0, true, "a", 1},
      {"'quoted'", 0, true, "'quoted'", 8},
      {"caf\\u00e9!", 0, true, "caf\xC3\xA9!", 10},
      {"U+00E9x", 0, true, "\xC3\xA9x", 7},
      {"a\\tb", 0, true, "a\tb", 4},
      {"a:b=c,d", 0, true, "a:b=c,d", 7},
      {"\xC3\xA9t\xC3\xA9 x", 0, true, "\xC3\xA9t\xC3\xA9", 5},
      {"a\xC2\xA0"
       "b",
       0, true,
       "a\xC2\xA0"
       "b",
       4},  // only ASCII whitespace ends a word
      {"ab\\", 0, true, "ab\\", 3},
      {"", 0, false, "", 0},
      {" x", 0, false, "", 0},
      {"abc", 3, false, "", 3},
      {std::string("a\0b", 3), 0, true, "a", 1},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text + " @" + std::to_string(t.start));
    std::string::size_type cursor = t.start;
    std::string word = "previous";
    EXPECT_EQ(Lexer::readWord(t.text, cursor, word), t.expected);
    // On refusal the word comes back empty, unlike in the quoted overload, which leaves it
    // untouched when no quote is found.
    EXPECT_EQ(word, t.word);
    EXPECT_EQ(cursor, t.cursor);
  }
}

TEST(LexerStatic, decomposePair) {
  struct Case {
    std::string text;
    bool expected;
    std::string name, modifier, separator, value;
  };
  // The leftmost separator splits the pair. "::" and ":=" are taken whole, but in "name=:value"
  // the = comes first and the colon goes to the value. Before the separator, the first dot ends
  // the name and later dots stay in the modifier, so a.b.c:x gives a and b.c; dots after it belong
  // to the value. Quotes around the value are kept. An empty name returns false, although the
  // outputs have been filled in.
  const std::vector<Case> cases{
      {"due.before:today", true, "due", "before", ":", "today"},
      {"a=b:c", true, "a", "", "=", "b:c"},
      {"name::value", true, "name", "", "::", "value"},
      {"name:=value", true, "name", "", ":=", "value"},
      {"name=:value", true, "name", "", "=", ":value"},
      {"a.b.c:x", true, "a", "b.c", ":", "x"},
      {"name:", true, "name", "", ":", ""},
      {"desc:\"two words\"", true, "desc", "", ":", "\"two words\""},
      {"rc.data.location=/tmp/x", true, "rc", "data.location", "=", "/tmp/x"},
      {"a:b.c", true, "a", "", ":", "b.c"},
      {":value", false, "", "", ":", "value"},
      {".mod:value", false, "", "mod", ":", "value"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    std::string name = "n", modifier = "m", separator = "s", value = "v";
    EXPECT_EQ(Lexer::decomposePair(t.text, name, modifier, separator, value), t.expected);
    EXPECT_EQ(name, t.name);
    EXPECT_EQ(modifier, t.modifier);
    EXPECT_EQ(separator, t.separator);
    EXPECT_EQ(value, t.value);
  }
}

TEST(LexerStatic, decomposePairWithoutSeparatorLeavesOutputsAlone) {
  for (const std::string text : {"", "plain", "a.b"}) {
    SCOPED_TRACE(text);
    std::string name = "n", modifier = "m", separator = "s", value = "v";
    EXPECT_FALSE(Lexer::decomposePair(text, name, modifier, separator, value));
    // Joining the four markers checks all the outputs in one comparison. Without a separator they
    // stay as they were, unlike with an empty name, so false alone does not tell whether they were
    // written.
    EXPECT_EQ(name + modifier + separator + value, "nmsv");
  }
}

TEST(LexerStatic, decomposeSubstitution) {
  struct Case {
    std::string text;
    bool expected;
    std::string from, to, flags;
  };
  // The text must start with a slash and hold exactly three unescaped ones; what follows the third
  // is the flags. "/a/b" has too few and "/a/b/c/" too many. Either side may be empty, and escapes
  // are resolved, so a\/b yields a/b. A refusal leaves the outputs at F, T and G.
  const std::vector<Case> cases{
      {"/a/b/g", true, "a", "b", "g"},
      {"/a/b/", true, "a", "b", ""},
      {"/old text/new text/", true, "old text", "new text", ""},
      {"/a//", true, "a", "", ""},
      {"//b/", true, "", "b", ""},
      {"/a\\/b/c/", true, "a/b", "c", ""},
      {"/\\u00e9/e/", true, "\xC3\xA9", "e", ""},
      {"/a/b/c/", false, "F", "T", "G"},
      {"/a/b", false, "F", "T", "G"},
      {"/a", false, "F", "T", "G"},
      {"a/b/c/", false, "F", "T", "G"},
      {"", false, "F", "T", "G"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    std::string from = "F", to = "T", flags = "G";
    EXPECT_EQ(Lexer::decomposeSubstitution(t.text, from, to, flags), t.expected);
    EXPECT_EQ(from, t.from);
    EXPECT_EQ(to, t.to);
    EXPECT_EQ(flags, t.flags);
  }
}

TEST(LexerStatic, decomposePattern) {
  struct Case {
    std::string text;
    bool expected;
    std::string pattern, flags;
  };
  // Two unescaped slashes are required, with the flags after the second; a third one, as in
  // "/abc/d/", is a refusal that leaves the outputs alone. Unlike in a substitution, escapes are
  // not resolved: the escaped slash does not close the pattern, but its backslash stays in the
  // result. An empty pattern is accepted.
  const std::vector<Case> cases{
      {"/abc/", true, "abc", ""},
      {"/abc/i", true, "abc", "i"},
      {"//", true, "", ""},
      {"/a\\.b/", true, "a\\.b", ""},  // escapes are kept as written
      {"/a\\/b/", true, "a\\/b", ""},
      {"/\\u00e9/", true, "\\u00e9", ""},
      {"/abc/d/", false, "P", "F"},
      {"/abc", false, "P", "F"},
      {"abc/", false, "P", "F"},
      {"", false, "P", "F"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    std::string pattern = "P", flags = "F";
    EXPECT_EQ(Lexer::decomposePattern(t.text, pattern, flags), t.expected);
    EXPECT_EQ(pattern, t.pattern);
    EXPECT_EQ(flags, t.flags);
  }
}
