/*
 * Pins down the behaviour of the UTF-8 helpers with fixed inputs: decoding, encoding, column
 * widths, substrings, validation, repair and whitespace. The decoder takes a byte offset by
 * reference and moves it past what it read, so a caller walks a string by calling it repeatedly.
 * The column width of a decoded code point can be -1 for control characters, and the string width
 * functions differ in how they treat that value and escape sequences. The last test ties those
 * functions together by requiring them to agree on plain lines. The tests share only constant
 * strings, so they can run in any order.
 */
#include "foundation/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kEsc = "\x1b";
const std::string kKanji = "\xE6\xBC\xA2\xE5\xAD\x97";  // two wide characters
const std::string kAnob = "a\xC3\xB1ob";                // "a", n with tilde, "o", "b"

TEST(utf8, MkWcwidth) {
  struct Case {
    int codepoint;
    int expected;
  };
  // The rows sit in pairs on both sides of a range edge: 0x2FF is 1 but 0x300, a combining mark,
  // is 0. NUL rates 0 while other control characters rate -1. 0x1F600 is expected to be one
  // column, not two.
  const Case cases[] = {
      {0, 0},       {0x1B, -1},   {0x1F, -1},   {0x20, 1},    {0x7E, 1},     {0x7F, -1},
      {0x9F, -1},   {0xA0, 1},    {0xAD, 1},    {0x2FF, 1},   {0x300, 0},    {0x36F, 0},
      {0x370, 1},   {0x5BF, 0},   {0x1100, 2},  {0x115F, 2},  {0x1160, 0},   {0x11FF, 0},
      {0x1200, 1},  {0x200B, 0},  {0x2329, 2},  {0x232A, 2},  {0x2E80, 2},   {0x303F, 1},
      {0x3000, 2},  {0xA4CF, 2},  {0xA4D0, 1},  {0xAC00, 2},  {0xD7A3, 2},   {0xFEFF, 0},
      {0xFF01, 2},  {0xFFE6, 2},  {0x1F600, 1}, {0x20000, 2}, {0x2FFFD, 2},  {0x2FFFE, 1},
      {0x3FFFD, 2}, {0xE0001, 0}, {0xE01EF, 0}, {0xE01F0, 1}, {0x110000, 1}, {-5, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.codepoint));
    // The cast needs a wchar_t wider than 16 bits: with 16, 0x20000 would arrive as 0 and rate 0
    // instead of 2.
    EXPECT_EQ(mk_wcwidth(static_cast<wchar_t>(c.codepoint)), c.expected);
  }
}

TEST(utf8, NextCharDecodesAndAdvances) {
  std::string::size_type offset = 0;
  const std::string e = "\xC3\xA9";
  EXPECT_EQ(utf8_next_char(e, offset), 0xE9U);
  EXPECT_EQ(offset, 2U);
  // At the end of the text the decoder returns 0 and leaves the offset alone. A NUL inside the
  // text also returns 0 but advances by one, so only the offset tells the two apart.
  EXPECT_EQ(utf8_next_char(e, offset), 0U);
  EXPECT_EQ(offset, 2U);

  struct Case {
    std::string text;
    unsigned int expected;
    std::string::size_type advance;
  };
  // The NUL row passes an explicit length because building the string from the bare literal would
  // stop at the NUL and leave it empty.
  const Case cases[] = {
      {"A", 0x41, 1},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {std::string("\0x", 2), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    offset = 0;
    EXPECT_EQ(utf8_next_char(c.text, offset), c.expected);
    EXPECT_EQ(offset, c.advance);
  }
}

// A byte that cannot start a sequence is consumed alone and must decode to something of width -1.
// Passing the byte value through would not do for high bytes, since a code point such as 0xA0
// rates 1.
TEST(utf8, NextCharOfStrayBytesRatesAsControl) {
  for (const char* text : {"\x80", "\xBF", "\xF8", "\xFF"}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(text[0])));
    std::string::size_type offset = 0;
    const unsigned int c = utf8_next_char(text, offset);
    EXPECT_EQ(offset, 1U);
    EXPECT_EQ(mk_wcwidth(static_cast<wchar_t>(c)), -1);
  }
}

TEST(utf8, NextCharNeverPassesTheEnd) {
  // Sequences cut short by the end of the text.
  for (const char* text : {"\xC3", "\xE2\x82", "\xF0\x9F\x98", "a\xF0"}) {
    SCOPED_TRACE(text);
    const std::string input = text;
    std::string::size_type offset = 0;
    while (offset < input.size()) {
      const auto before = offset;
      utf8_next_char(input, offset);
      // Progress is asserted fatally because a decoder that left the offset in place would keep
      // this loop running forever.
      ASSERT_GT(offset, before);
      ASSERT_LE(offset, input.size());
    }
  }
}

// Zero and values above 0x10FFFF encode to an empty string. Surrogates are not filtered: 0xD800
// becomes ED A0 80, bytes for which utf8_valid_sequence returns 0.
TEST(utf8, Character) {
  EXPECT_EQ(utf8_character(0x41), "A");
  EXPECT_EQ(utf8_character(0xE9), "\xC3\xA9");
  EXPECT_EQ(utf8_character(0x7FF), "\xDF\xBF");
  EXPECT_EQ(utf8_character(0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(utf8_character(0xD800), "\xED\xA0\x80");
  EXPECT_EQ(utf8_character(0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8_character(0x10FFFF), "\xF4\x8F\xBF\xBF");
  EXPECT_EQ(utf8_character(0x110000), "");
  EXPECT_EQ(utf8_character(0), "");
}

TEST(utf8, CharacterRoundTripsThroughTheDecoder) {
  // The smallest and largest code point of each encoded length, one to four bytes. Zero is left
  // out because it encodes to nothing.
  for (unsigned int c : {0x1U, 0x7FU, 0x80U, 0x7FFU, 0x800U, 0xFFFFU, 0x10000U, 0x10FFFFU}) {
    SCOPED_TRACE(c);
    const std::string encoded = utf8_character(c);
    std::string::size_type offset = 0;
    EXPECT_EQ(utf8_next_char(encoded, offset), c);
    EXPECT_EQ(offset, encoded.size());
  }
}

TEST(utf8, Codepoint) {
  struct Case {
    const char* text;
    unsigned int expected;
  };
  // After an optional prefix at most four characters are read, so "20ACxyz" gives 0x20AC.
  // Characters that are not hex digits add nothing and do not end the parse: "zz41" gives 0x41.
  const Case
      cases[] =
          {
              {"U+00e9", 0xE9}, {"\\u00E9", 0xE9},   {"00E9", 0xE9},      {"U+0", 0},
              {"zz41", 0x41},   {"20ACxyz", 0x20AC}, {"U+20AC!", 0x20AC}, {"", 0},
              {"U+00", 0x0},  // too short for the prefix: its first four characters are read
          };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8_codepoint(c.text), c.expected);
  }
}

TEST(utf8, Sequence) {
  struct Case {
    unsigned int byte;
    int expected;
  };
  // The length comes from the lead byte's high bits alone, so 0xC0 and 0xF7 get 2 and 4 although
  // no valid sequence starts with them. Continuation bytes and 0xF8 upwards give 1.
  const Case cases[] = {{0x41, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2}, {0xDF, 2}, {0xE0, 3},
                        {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 1}, {0xFF, 1}, {0x00, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(utf8_sequence(c.byte), c.expected);
  }
}

TEST(utf8, Lengths) {
  EXPECT_EQ(utf8_length(kAnob), 4U);
  EXPECT_EQ(kAnob.size(), 5U);
  EXPECT_EQ(utf8_length(""), 0U);
  // Every character of the escapes counts here: 1 + 4 + 1 + 3 = 9. The text length below skips
  // both escapes and leaves only the "x".
  EXPECT_EQ(utf8_length(kEsc + "[4mx" + kEsc + "[0m"), 9U);
  EXPECT_EQ(utf8_text_length(kEsc + "[4mx" + kEsc + "[0m"), 1U);
  EXPECT_EQ(utf8_text_length(kEsc + "[1m" + kAnob), 4U);
}

TEST(utf8, Width) {
  struct Case {
    const char* name;
    std::string text;
    unsigned int expected;
  };
  // Control characters add nothing, but the rest of an escape does: the coloured "red" has 14
  // characters, less two ESC, giving 12. The overlong C0 80 decodes to 0 and ends the count like a
  // real NUL. Its literal is split because "c" and "d" are hex digits and would otherwise extend
  // the \x80 escape.
  const Case cases[] = {
      {"ascii", "abc", 3},
      {"wide", kKanji, 4},
      {"combining", "e\xCC\x81", 1},
      {"tab", "a\tb", 2},
      {"empty", "", 0},
      {"escapes count", kEsc + "[1;31mred" + kEsc + "[0m", 12},
      {"stops at nul", std::string("ab\0cd", 5), 2},
      {"stops at overlong nul",
       "ab\xC0\x80"
       "cd",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8_width(c.text), c.expected);
  }
}

TEST(utf8, TextWidth) {
  struct Case {
    const char* name;
    std::string text;
    unsigned int expected;
  };
  // Unlike utf8_width, the -1 of a tab is added to the sum: "a\tb" is 1 - 1 + 1 = 1, and a lone
  // tab wraps the unsigned result to 4294967295. An escape that is never closed swallows the rest
  // of the text.
  const Case cases[] = {
      {"escapes skipped", kEsc + "[1;31mred" + kEsc + "[0m", 3},
      {"tab subtracts", "a\tb", 1},
      {"tab only wraps", "\t", 4294967295U},
      {"wide in colour", kEsc + "[1m" + kKanji + kEsc + "[0m", 4},
      {"unclosed escape", "ab" + kEsc + "[1", 2},
      {"stops at nul", std::string("ab\0cd", 5), 2},
      {"empty", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8_text_width(c.text), c.expected);
  }
}

// Start and length count code points, not bytes, and a length of 0 means up to the end. A start at
// or past the end gives an empty string. A combining mark counts separately, so cutting "Mo" plus
// accent at 2 drops the accent.
TEST(utf8, Substr) {
  EXPECT_EQ(utf8_substr(kAnob, 1, 2), "\xC3\xB1o");
  EXPECT_EQ(utf8_substr(kAnob, 2, 0), "ob");
  EXPECT_EQ(utf8_substr(kAnob, 2), "ob");
  EXPECT_EQ(utf8_substr(kAnob, 0, 1), "a");
  EXPECT_EQ(utf8_substr(kAnob, 3, 10), "b");
  EXPECT_EQ(utf8_substr(kAnob, 4, 1), "");
  EXPECT_EQ(utf8_substr(kAnob, 9), "");
  EXPECT_EQ(utf8_substr("Mo\xCC\x81nday", 0, 2), "Mo");
  EXPECT_EQ(utf8_substr("a\xE2\x82", 1, 1), "\xE2\x82");  // cut short: never past the end
}

TEST(utf8, ValidSequences) {
  struct Case {
    std::string text;
    std::size_t length;
  };
  // Accepted rows lie on the edges of the valid ranges. Rejected ones include overlong forms (C1
  // BF, E0 9F BF), a surrogate (ED A0 80), a value above 0x10FFFF (F4 90 80 80) and a sequence cut
  // short.
  const std::vector<Case> cases = {
      {"a", 1},
      {"\xc2\x80", 2},
      {"\xdf\xbf", 2},
      {"\xe0\xa0\x80", 3},
      {"\xed\x9f\xbf", 3},
      {"\xef\xbf\xbd", 3},
      {"\xf0\x90\x80\x80", 4},
      {"\xf4\x8f\xbf\xbf", 4},
      {"\x80", 0},
      {"\xc1\xbf", 0},
      {"\xe0\x9f\xbf", 0},
      {"\xed\xa0\x80", 0},
      {"\xf0\x8f\xbf\xbf", 0},
      {"\xf4\x90\x80\x80", 0},
      {"\xf5\x80\x80\x80", 0},
      {"\xe2\x82", 0},
      {"\xe2\x28\xa1", 0},
      {"\xff", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utf8_valid_sequence(c.text, 0), c.length);
    // Each accepted row holds exactly one sequence, so the whole text is valid just when that
    // sequence covers it.
    EXPECT_EQ(utf8_valid(c.text), c.length == c.text.size());
  }
  EXPECT_TRUE(utf8_valid(""));
  EXPECT_FALSE(utf8_valid("ok \xc3\xa9 then \xff"));
  // Each bad byte is replaced by its own U+FFFD, so the cut-short E2 82 yields two. The literals
  // are split before "b", which would otherwise be read as part of the hex escape.
  EXPECT_EQ(utf8_repaired("a\xff"
                          "b\xe2\x82"),
            "a\xef\xbf\xbd"
            "b\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(utf8_repaired("\xc3\xa9"), "\xc3\xa9");
}

TEST(utf8, UnicodeWhitespace) {
  // 0x2000 to 0x200D counts as whitespace, including the zero-width joiner at its end, while
  // 0x200E does not.
  for (int c : {9, 10, 11, 12, 13, 32, 0x85, 0xA0, 0x1680, 0x180E, 0x2000, 0x200D, 0x2028, 0x2029,
                0x202F, 0x205F, 0x2060, 0x3000}) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(unicodeWhitespace(c));
  }
  for (int c : {0, 8, 14, 31, 33, int{'a'}, 0x84, 0x86, 0x200E, 0x2061, 0x3001, -1}) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(unicodeWhitespace(c));
  }
}

// A plain line is what reports may draw and wrap without looking at each character again: its
// width must be what both width functions give, and anything that could change how a line is
// cut or shown (a newline, a NUL, an escape, a control character, a stray byte) rates -1.
TEST(utf8, PlainLineWidth) {
  const std::vector<std::string> plain = {"",
                                          "a",
                                          "buy milk",
                                          kAnob,
                                          kKanji,
                                          "e\xCC\x81",
                                          "\xC2\xA0no-break",
                                          "~{[|]}~",
                                          kKanji + " and " + kAnob};
  for (const auto& text : plain) {
    SCOPED_TRACE(text);
    // The casts match the signed result, which needs -1 for lines that are not plain. Both width
    // functions can agree here because these lines hold no escapes or control characters, the
    // inputs on which they differ.
    EXPECT_EQ(plainLineWidth(text), static_cast<int>(utf8_text_width(text)));
    EXPECT_EQ(plainLineWidth(text), static_cast<int>(utf8_width(text)));
  }
  EXPECT_EQ(plainLineWidth(kKanji), 4);
  // The check has to look at decoded values, not just bytes: C0 8A contains no 0x0A byte yet
  // decodes to 10, a newline, and C2 85 decodes to the control character 0x85.
  const std::vector<std::string> others = {"two\nlines",
                                           "tab\there",
                                           kEsc + "[31mred" + kEsc + "[0m",
                                           std::string("nul\0byte", 8),
                                           "\xC0\x80 decodes to NUL",
                                           "\xC0\x8A decodes to a newline",
                                           "del\x7F",
                                           "c1 \xC2\x85",
                                           "lone lead \xC3",
                                           "\xFF stray",
                                           "\x80 continuation"};
  for (const auto& text : others) {
    SCOPED_TRACE(text);
    EXPECT_EQ(plainLineWidth(text), -1);
  }
}

}  // namespace
