/*
 * Feeds text to a JSON reader and checks the tree it builds, the text that tree dumps and the
 * errors raised on bad input. Strings stay in their escaped form inside the tree, so encoding and
 * decoding are separate steps with their own tests. The small helpers own each parsed root, and
 * nodes are borrowed from it only while it lives. Table tests name the current case through
 * SCOPED_TRACE, and the random tests use fixed seeds so that a failing run can be repeated.
 */
#include "foundation/JSON.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/Thrown.h"

namespace {

// The returned pointer owns the root, so a caller that reaches into the tree must keep it in a
// local for as long as it uses members or items.
std::unique_ptr<json::value> parsed(const std::string& text) {
  return std::unique_ptr<json::value>(json::parse(text));
}

// Deletes the result inside the lambda, so a text that parses after all leaks nothing and merely
// fails the comparison.
std::string parseError(const std::string& text) {
  return thrown([&] { delete json::parse(text); });
}

// Two levels of "[" and "]" give "[[]]". With an opener such as {"a": the innermost pair has no
// value, so that text is useful only where the depth limit is met first.
std::string nested(int levels, const std::string& open, const std::string& close) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

}  // namespace

TEST(JSON, ParseAndDump) {
  struct Case {
    std::string input;
    std::string dump;
  };
  // Numbers dump with six decimals whatever their spelling, and keys come out in byte order: "B"
  // before "a", and both before the bytes of a non-ASCII key. The first of two equal keys wins.
  // 1e999 is too large for a double and dumps as null, while unknown escapes and raw tabs inside
  // strings pass through unchanged.
  const std::vector<Case> cases = {
      {"[1,2]", "[1.000000,2.000000]"},
      {"{\"b\":true,\"a\":null}", "{\"a\":null,\"b\":true}"},
      {"{\"a\":1,\"a\":2}", "{\"a\":1.000000}"},
      {"[\"a\\\"b\"]", "[\"a\\\"b\"]"},
      {"  [ ]  ", "[]"},
      {"{}", "{}"},
      {"{ }", "{}"},
      {"[1e5]", "[100000.000000]"},
      {"[+01, 1., -0.25]", "[1.000000,1.000000,-0.250000]"},
      {"[16777217]", "[16777217.000000]"},
      {"[1e999,-1e999]", "[null,null]"},
      {"\t\r\n\f{ \"k\" :\n[ {\"x\" : false} , \"s\" ] }\n", "{\"k\":[{\"x\":false},\"s\"]}"},
      {"[\"\\q\\u00e9\"]", "[\"\\q\\u00e9\"]"},
      {"[\"raw\ttab\"]", "[\"raw\ttab\"]"},
      {"[null,false,true]", "[null,false,true]"},
      {"[[],{},[[]]]", "[[],{},[[]]]"},
      {"{\"B\":1,\"a\":2,\"\xc3\xa9\":3}", "{\"B\":1.000000,\"a\":2.000000,\"\xc3\xa9\":3.000000}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(parsed(c.input)->dump(), c.dump);
  }
}

// Ties the yes-or-no check to the encoder itself: for each of the 256 byte values it must say yes
// exactly when encoding leaves the text alone. A new escape in one therefore has to be matched in
// the other.
TEST(JSON, EncodesAsIsAgreesWithAppendEncoded) {
  for (int byte = 0; byte < 256; ++byte) {
    // Appending a char keeps a zero byte, and the letters around it put the tested byte in the
    // middle of the text.
    const std::string text = std::string("a") + static_cast<char>(byte) + "b";
    std::string out;
    json::appendEncoded(out, text);
    EXPECT_EQ(json::encodesAsIs(text), out == text) << byte;
  }
  EXPECT_TRUE(json::encodesAsIs(""));
}

TEST(JSON, ParseErrors) {
  struct Case {
    std::string input;
    std::string error;
  };
  // Positions are zero-based offsets taken after white space is skipped, so "[1 2]" reports 3. A
  // value that cannot be read consumes nothing: "[1e]" points at the 1, and an unclosed key points
  // at its opening quote. A bad first element counts as a missing bracket; only after a comma is
  // it a missing value.
  const std::vector<Case> cases = {
      {"[]x", "Error: extra characters found at position 2"},
      {"{} {}", "Error: extra characters found at position 3"},
      {"\"a\"", "Error: expected '{' or '[' at position 0"},
      {"", "Error: expected '{' or '[' at position 0"},
      {"   ", "Error: expected '{' or '[' at position 3"},
      {"null", "Error: expected '{' or '[' at position 0"},
      {"[1,]", "Error: missing value after ',' at position 3"},
      {"[1,,2]", "Error: missing value after ',' at position 3"},
      {"[1", "Error: missing ']' at position 2"},
      {"[1 2]", "Error: missing ']' at position 3"},
      {"[x]", "Error: missing ']' at position 1"},
      {"[1e]", "Error: missing ']' at position 1"},
      {"[1ex]", "Error: missing ']' at position 1"},
      {"[nullx]", "Error: missing ']' at position 5"},
      {"{,}", "Error: missing '}' at position 1"},
      {"{x}", "Error: missing '}' at position 1"},
      {"{\"abc", "Error: missing '}' at position 1"},
      {"{\"a\":1,}", "Error: missing value after ',' at position 7"},
      {"{\"a\" 1}", "Error: missing ':' at position 5"},
      {"{\"a\":}", "Error: missing value at position 5"},
      {"{\"a\":\"xyz", "Error: missing value at position 5"},
      {"[{\"a\":[1,{\"b\":}]}]", "Error: missing value at position 14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(parseError(c.input), c.error);
  }
}

// The limit is inclusive: 256 levels parse and the 257th opener is refused. Refusing there keeps
// the depth reached independent of input length, so a million brackets end in the same error as
// 257, not in a missing bracket.
TEST(JSON, NestingDepthIsBounded) {
  EXPECT_EQ(parsed(nested(256, "[", "]"))->type(), json::j_array);
  EXPECT_EQ(parseError(nested(257, "[", "]")),
            "Error: nesting deeper than 256 levels at position 256");
  // Each opener is five characters long, so the 257th starts at 256 * 5 = 1280.
  EXPECT_EQ(parseError(nested(100000, "{\"a\":", "}")),
            "Error: nesting deeper than 256 levels at position 1280");
  EXPECT_EQ(parseError(std::string(1000000, '[')),
            "Error: nesting deeper than 256 levels at position 256");
  // A refused parse leaves no depth behind for the next one.
  EXPECT_EQ(parsed(nested(256, "[", "]"))->dump(), nested(256, "[", "]"));
}

TEST(JSON, TreeKindsAndMembers) {
  auto root = parsed("{\"s\":\"a\\nb\",\"n\":2.5,\"l\":null,\"f\":false,\"t\":true,\"a\":[1]}");
  // The static_casts in this test check nothing at run time, so the type is asserted before the
  // root is treated as an object.
  ASSERT_EQ(root->type(), json::j_object);
  const auto& members = static_cast<json::object*>(root.get())->members;
  ASSERT_EQ(members.size(), 6u);
  EXPECT_EQ(members.at("s")->type(), json::j_string);
  // The tree holds four characters here: a, backslash, n, b. Only decode turns the middle two into
  // a line feed.
  EXPECT_EQ(static_cast<json::string*>(members.at("s"))->text, "a\\nb");
  EXPECT_EQ(json::decode(static_cast<json::string*>(members.at("s"))->text), "a\nb");
  EXPECT_EQ(members.at("n")->type(), json::j_number);
  EXPECT_EQ(static_cast<double>(*static_cast<json::number*>(members.at("n"))), 2.5);
  // null, false and true share one node class and differ only in kind.
  EXPECT_EQ(static_cast<json::literal*>(members.at("l"))->kind, json::nullvalue);
  EXPECT_EQ(static_cast<json::literal*>(members.at("f"))->kind, json::falsevalue);
  EXPECT_EQ(static_cast<json::literal*>(members.at("t"))->kind, json::truevalue);
  const auto* items = static_cast<json::array*>(members.at("a"));
  ASSERT_EQ(items->type(), json::j_array);
  ASSERT_EQ(items->items.size(), 1u);
  EXPECT_EQ(items->items[0]->dump(), "1.000000");
}

// Exact comparison is intended. A float on the way would turn 16777217, which is 2^24 + 1, into
// 16777216 and would also miss the double nearest to 0.1.
TEST(JSON, NumbersReadAtDoublePrecision) {
  auto root = parsed("[0.1,16777217]");
  const auto& items = static_cast<json::array*>(root.get())->items;
  EXPECT_EQ(static_cast<json::number*>(items[0])->value, 0.1);
  EXPECT_EQ(static_cast<json::number*>(items[1])->value, 16777217.0);
}

// A parsed number keeps its spelling beside its value, so "-0.50" and "1E+3" can be given back as
// written.
TEST(JSON, NumbersKeepTheirText) {
  auto root = parsed("[3,-0.50,1E+3]");
  const auto& items = static_cast<json::array*>(root.get())->items;
  const char* texts[] = {"3", "-0.50", "1E+3"};
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<json::number*>(items[i])->text, texts[i]);
  EXPECT_EQ(static_cast<json::number*>(items[2])->value, 1000.0);
  // A number built from a double has no source spelling, and its text stays empty.
  EXPECT_EQ(json::number(2).text, "");
}

TEST(JSON, BuiltValuesDump) {
  EXPECT_EQ(json::value().type(), json::j_value);
  EXPECT_EQ(json::value().dump(), "<value>");
  // dump only puts quotes around the stored text. It does not escape, so whoever builds a string
  // node must pass text that is already encoded.
  EXPECT_EQ(json::string("a\"b").dump(), "\"a\"b\"");
  EXPECT_EQ(json::number(-0.25).dump(), "-0.250000");
  // JSON has no notation for NaN, so it is written as null, as the overflowing numbers are.
  EXPECT_EQ(json::number(std::numeric_limits<double>::quiet_NaN()).dump(), "null");
  EXPECT_EQ(json::literal(static_cast<json::literal_kind>(7)).dump(), "true");

  // The nodes are handed over to their containers and the test deletes none of them. Keys go in as
  // z, y, a and come out sorted, and a null member pointer writes nothing after its colon.
  json::object object;
  object.members["z"] = new json::number(1);
  object.members["y"] = nullptr;
  auto* list = new json::array;
  list->items.push_back(new json::string("x"));
  list->items.push_back(new json::literal(json::falsevalue));
  object.members["a"] = list;
  EXPECT_EQ(object.dump(), "{\"a\":[\"x\",false],\"y\":,\"z\":1.000000}");
}

TEST(JSON, ValueReadersConsumeNothingOnMiss) {
  struct Case {
    std::string input;
    std::string::size_type cursor;  // after a successful read; 0 when nothing is read
    std::string dump;
  };
  // A successful read stops right after the value: "  [1] " ends at 2 + 3 = 5, before the last
  // space, and "nullx" ends at 4. White space is skipped ahead of an array but not ahead of a
  // string, so the padded "a" is a miss.
  const std::vector<Case> cases = {
      {"  [1] ", 5, "[1.000000]"},
      {"\"a\"x", 3, "\"a\""},
      {"nullx", 4, "null"},
      {"-3,", 2, "-3.000000"},
      {"  \"a\"", 0, ""},
      {"\"open", 0, ""},
      {"nul", 0, ""},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Nibbler n(c.input);
    // A miss gives a null pointer, which the unique_ptr holds harmlessly and the next line maps to
    // an empty dump.
    std::unique_ptr<json::value> read(json::value::parse(n));
    EXPECT_EQ(read ? read->dump() : "", c.dump);
    EXPECT_EQ(n.cursor(), c.cursor);
  }
}

// The key arrives without its quotes, and the cursor stops after the value: 5 for the key, 3 for
// the spaced colon and 6 for [true] make 14. The comma is left for the caller.
TEST(JSON, ParsePairReadsOneMember) {
  Nibbler n("\"key\" : [true] ,");
  std::string key;
  json::value* member = nullptr;
  ASSERT_TRUE(json::object::parse_pair(n, key, member));
  // On success the caller owns the member, so it is wrapped before any further check.
  std::unique_ptr<json::value> owned(member);
  EXPECT_EQ(key, "key");
  EXPECT_EQ(member->dump(), "[true]");
  EXPECT_EQ(n.cursor(), 14u);

  Nibbler none("x");
  EXPECT_FALSE(json::object::parse_pair(none, key, member));
  EXPECT_EQ(none.cursor(), 0u);
}

TEST(JSON, Encode) {
  struct Case {
    std::string input;
    std::string encoded;
  };
  const std::vector<Case> cases = {
      {"a\tb/c\"d", "a\\tb\\/c\\\"d"},
      {"\xc3\xa9", "\xc3\xa9"},
      {"\b\f\n\r\\", "\\b\\f\\n\\r\\\\"},
      {std::string("\0", 1), "\\u0000"},
      {"\x01\x0b\x1f", "\\u0001\\u000b\\u001f"},
      {"\x7f", "\x7f"},
      {"", ""},
      {"plain text", "plain text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(json::encode(c.input), c.encoded);
  }
}

TEST(JSON, EncodeUTF8ReplacesEveryInvalidByte) {
  struct Case {
    std::string input;
    std::string encoded;
  };
  // The UTF-8 form of U+FFFD, the replacement character.
  const std::string r = "\xef\xbf\xbd";
  // One replacement is written per bad byte, not per bad sequence, so a three-byte surrogate gives
  // three. A sequence cut short must not swallow what follows: the quote after e2 82 is still
  // escaped. The literal with the stray continuation is split because "\x80a" would be read as one
  // longer hex escape.
  const std::vector<Case> cases = {
      {"Bad \xff bytes", "Bad " + r + " bytes"},
      {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"\xc3", r},                          // cut short at the end
      {"\xe2\x82\"", r + r + "\\\""},       // cut short before an escape
      {"\xc0\xaf", r + r},                  // overlong
      {"\xed\xa0\x80", r + r + r},          // surrogate
      {"\xf4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
      {"\x80"
       "a\x1b",
       r + "a\\u001b"},  // stray continuation, control escaped
      {"we\"ird", "we\\\"ird"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    // Starting from "x" shows that the encoder appends and leaves earlier output in place.
    std::string out = "x";
    json::appendEncodedUTF8(out, c.input);
    EXPECT_EQ(out, "x" + c.encoded);
  }
}

TEST(JSON, Decode) {
  struct Case {
    std::string input;
    std::string decoded;
  };
  const std::vector<Case> cases = {
      {"\\u00e9", "\xc3\xa9"},
      {"\\u00E9", "\xc3\xa9"},
      {"\\u0041BC", "ABC"},
      {"a\\qb", "a\\qb"},
      {"\\U0041", "\\U0041"},
      {"\\u12", ""},
      {"x\\u", "x"},
      {"abc\\", "abc\\"},
      {"\\\\u0041", "\\u0041"},
      {"\\t\\n\\r\\b\\f\\\"\\/\\\\", "\t\n\r\b\f\"/\\"},
      {"\\u20ac", "\xe2\x82\xac"},
      {"\\u0000", std::string("\0", 1)},
      {"\\ud83d\\ude00", "\xf0\x9f\x98\x80"},
      {"\\uD83D\\uDE00!", "\xf0\x9f\x98\x80!"},
      {"\\udbff\\udfff", "\xf4\x8f\xbf\xbf"},
      {"\\ud83dx", "\xed\xa0\xbdx"},
      {"\\ud83d\\u0041",
       "\xed\xa0\xbd"
       "A"},
      {"\\ud83d\\ud83d", "\xed\xa0\xbd\xed\xa0\xbd"},
      {"\\ude00", "\xed\xb8\x80"},
      {"\\ud83d\\ude0", "\xed\xa0\xbd"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(json::decode(c.input), c.decoded);
  }
}

// Every byte string survives encoding and decoding, and its encoding is a string that a
// strict reader accepts: no raw control bytes, no unescaped quote.
// Texts of pieces whose encodings do not run into each other, long enough to cross the
// sixteen-byte blocks the encoder skips plain text in: the encoding is the pieces' encodings.
TEST(JSON, EncodeUTF8IsThePiecesEncoded) {
  const std::string r = "\xef\xbf\xbd";
  // Each piece must be complete or invalid on its own. A lone "\xc3" could not be added, since a
  // following "\x80" would complete it and change the expected text.
  const std::vector<std::pair<std::string, std::string>> pieces = {
      {"a", "a"},
      {"plain words ", "plain words "},
      {"\"", "\\\""},
      {"/", "\\/"},
      {"\\", "\\\\"},
      {"\n", "\\n"},
      {"\x1b", "\\u001b"},
      {"\x7f", "\x7f"},
      {"\xc3\xa9", "\xc3\xa9"},
      {"\xe2\x82\xac", "\xe2\x82\xac"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"\xff", r},
      {"\x80", r},
  };
  std::mt19937 generator(20261227);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  // Zero pieces covers the empty text. Thirty pieces of up to twelve bytes shift the special bytes
  // across many block offsets.
  std::uniform_int_distribution<int> count(0, 30);
  for (int iteration = 0; iteration < 5000; ++iteration) {
    std::string text;
    std::string expected = "x";
    for (int n = count(generator); n > 0; --n) {
      const auto& piece = pieces[pick(generator)];
      text += piece.first;
      expected += piece.second;
    }
    std::string out = "x";
    json::appendEncodedUTF8(out, text);
    ASSERT_EQ(out, expected) << testing::PrintToString(text);
  }
}

TEST(JSON, EncodeDecodeRoundTripOverRandomBytes) {
  std::mt19937 generator(20240229);
  std::uniform_int_distribution<int> length(0, 48);
  std::uniform_int_distribution<int> anyByte(0, 255);
  // Backslash, u and hex digits make random text that often looks like an escape already. The
  // array holds a zero byte, so the string is built from its size less the terminator.
  const char kTricky[] = "\\\"/u0dD8eE\x00\x1f\x7f";
  const std::string tricky(kTricky, sizeof kTricky - 1);
  std::uniform_int_distribution<size_t> trickyByte(0, tricky.size() - 1);
  // Odd rounds draw from all byte values and even rounds from the tricky set.
  for (int iteration = 0; iteration < 20000; ++iteration) {
    std::string text;
    const int size = length(generator);
    for (int i = 0; i < size; ++i)
      text += static_cast<char>(iteration % 2 ? anyByte(generator) : tricky[trickyByte(generator)]);

    // encode is used because it must bring back invalid UTF-8 unchanged; appendEncodedUTF8 would
    // replace those bytes.
    const std::string encoded = json::encode(text);
    ASSERT_EQ(json::decode(encoded), text) << "iteration " << iteration;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would fail
    // the check.
    for (const char c : encoded) ASSERT_GE(static_cast<unsigned char>(c), 0x20);

    // An unescaped quote would end the string early, so the parse would throw or the stored text
    // would differ.
    auto root = parsed("[\"" + encoded + "\"]");
    const auto& items = static_cast<json::array*>(root.get())->items;
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(static_cast<json::string*>(items[0])->text, encoded);
  }
}
