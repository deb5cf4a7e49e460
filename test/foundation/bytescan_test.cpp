/*
 * Compares fast byte scans with plain loops that look at one byte at a time, so the loops define
 * the right answer. texts() supplies the inputs for the forward and backward scans, and the
 * backward test adds texts holding both a quote and a mark. Ordering, digit tests and number
 * reading are checked in the same spirit, against std::string's operator>, a table and strtoull.
 */
#include "foundation/bytescan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Texts that put the byte sought before, inside and after a sixteen-byte block and the
// eight-byte step after the blocks, next to bytes above 0x7F and control bytes.
std::vector<std::string> texts() {
  std::vector<std::string> all = {"", "a", "plain text without any", std::string(40, 'x')};
  // The NUL is added as a character, since inside the literal it would end the text.
  const std::string bytes = std::string("\x01\x1f \x7f\x80\xff:\"[]\\/&") + '\0';
  for (const char c : bytes)
    for (const std::size_t at : {0u, 1u, 7u, 15u, 16u, 17u, 20u, 23u, 24u, 31u, 33u}) {
      std::string text(40, 'q');
      text[at] = c;
      all.push_back(text);
      // The cut makes the byte sought the last one: at 16 the text is 17 bytes long, one block and
      // a single byte.
      all.push_back(text.substr(0, at + 1));
    }
  return all;
}

TEST(BytescanTest, FindsWhatAByteLoopFinds) {
  for (const std::string& text : texts()) {
    SCOPED_TRACE(testing::PrintToString(text));
    const char* begin = text.data();
    const char* end = begin + text.size();
    std::size_t quote = 0;
    while (quote < text.size() && text[quote] != '"') ++quote;
    EXPECT_EQ(firstOf<'"'>(begin, end) - begin, static_cast<std::ptrdiff_t>(quote));
    std::size_t stop = 0;
    // The cast matters where char is signed: 0x80 and above would be negative there and pass for
    // control bytes.
    while (stop < text.size() && static_cast<unsigned char>(text[stop]) >= 0x20 &&
           std::string_view(":\" []").find(text[stop]) == std::string_view::npos)
      ++stop;
    // The extra parentheses keep the commas of the template arguments from splitting the macro's
    // own.
    EXPECT_EQ((firstControlOr<':', '"', ' ', '[', ']'>(begin, end) - begin),
              static_cast<std::ptrdiff_t>(stop));
    // This scan stops at bytes from 0x80 up as well, while 0x7F passes.
    std::size_t special = 0;
    while (special < text.size() && static_cast<unsigned char>(text[special]) >= 0x20 &&
           static_cast<unsigned char>(text[special]) < 0x80 &&
           std::string_view("\"/\\").find(text[special]) == std::string_view::npos)
      ++special;
    EXPECT_EQ((firstControlHighOr<'"', '/', '\\'>(begin, end) - begin),
              static_cast<std::ptrdiff_t>(special));
  }
}

TEST(BytescanTest, FindsFromTheEndWhatAByteLoopFinds) {
  std::vector<std::string> all = texts();
  for (const std::size_t quote : {0u, 5u, 15u, 16u, 17u, 30u})
    for (const std::size_t mark : {1u, 14u, 16u, 18u, 31u, 39u}) {
      std::string text(40, 'q');
      text[quote] = '"';
      // When both positions are 16 the mark overwrites the quote, which leaves a text with a mark
      // and no quote.
      text[mark] = mark % 2 ? '&' : '\\';
      all.push_back(text);
    }
  for (const std::string& text : all) {
    // Every end, so that the last quote falls at each place of a block, and marks on both sides.
    for (std::size_t end = 0; end <= text.size(); ++end) {
      SCOPED_TRACE(testing::PrintToString(text.substr(0, end)));
      // Walks back until quote is one past the last quote, or 0 if there is none. With a quote at
      // 5, a backslash at 18 and end 20, it stops at 6 with after set, so the scan must return
      // offset 5 and report the mark.
      std::size_t quote = end;
      bool after = false;
      while (quote > 0 && text[quote - 1] != '"') {
        --quote;
        if (text[quote] == '\\' || text[quote] == '&') after = true;
      }
      const char* begin = text.data();
      bool marked = false;
      const char* found = lastOfMarking<'"', '\\', '&'>(begin, begin + end, marked);
      if (quote == 0) {
        EXPECT_EQ(found, nullptr);
      } else {
        EXPECT_EQ(found - begin, static_cast<std::ptrdiff_t>(quote - 1));
      }
      EXPECT_EQ(marked, after);
      EXPECT_EQ(lastOf<'"'>(begin, begin + end), found);
    }
  }
}

TEST(BytescanTest, SortsAsStringsCompare) {
  const std::vector<std::string> names = {"",
                                          "a",
                                          "annotation_1700000000",
                                          "annotation_1700000001",
                                          "annotation_170000000",
                                          "annotation_17000000001",
                                          std::string("annotation_\xc3\xa9"),
                                          "description",
                                          "descriptioo",
                                          "z",
                                          std::string("\x80"),
                                          std::string("abcdefgh\xff"),
                                          "abcdefgh"};
  for (const std::string& a : names)
    for (const std::string& b : names) EXPECT_EQ(sortsAfter(a, b), a > b) << a << " | " << b;
}

TEST(BytescanTest, DigitsOnly) {
  // '/' and ':' are the neighbours of '0' and '9', and 0xB0 and 0xB9 are those digits with the top
  // bit set. An empty text counts as digits only.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},
      {"0", true},
      {"1700000000", true},
      {"12345678", true},
      {"123456789", true},
      {"1234567/", false},
      {"1234567:", false},
      {"12345678a", false},
      {"-1", false},
      {" 1", false},
      {"\xb0"
       "1",
       false},
      {"1234567\xb9", false},
  };
  for (const auto& [text, digits] : cases) EXPECT_EQ(allDigits(text), digits) << text;
}

// Whatever the text, the same number as the library's conversion.
TEST(DecimalPrefix, AgreesWithTheLibraryConversion) {
  // strtoull skips leading white space, takes a sign and stops at the first other character.
  // 18446744073709551616 is one too large and gives the largest value, while "-5" wraps round to
  // 2^64 - 5.
  for (const std::string text : {"",
                                 "0",
                                 "7",
                                 "1700000000",
                                 "000123",
                                 "999999999999999999",
                                 "1000000000000000000",
                                 "18446744073709551615",
                                 "18446744073709551616",
                                 "99999999999999999999999",
                                 "-5",
                                 "+5",
                                 " 42",
                                 "\t42",
                                 "42 ",
                                 "4x2",
                                 "x",
                                 "1.5",
                                 "1e3",
                                 "0x1f",
                                 "\xc3\xa9",
                                 "12345678901234567a"})
    EXPECT_EQ(decimalPrefix(text), std::strtoull(text.c_str(), nullptr, 10)) << text;
}

}  // namespace
