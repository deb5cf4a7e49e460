/*
 * Pins the text form of a message: sorted "name: value" lines, a blank line, the payload and a
 * final newline. Serializing, parsing and the refusal of malformed text are checked separately,
 * then together in a round trip.
 */
#include "sync/Msg.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/Thrown.h"

namespace {

using Headers = std::map<std::string, std::string>;

TEST(MsgTest, NewMessageCarriesOnlyTheClient) {
  Msg message;
  std::vector<std::string> names{"kept"};
  message.all(names);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "client"}));
  EXPECT_EQ(message.get("client"), "orv 2.5.0");
  // The three newlines end the header line, form the blank line and follow the empty payload.
  EXPECT_EQ(message.serialize(), "client: orv 2.5.0\n\n\n");
}

TEST(MsgTest, SerializeSortsHeadersAndEndsWithThePayloadAndANewline) {
  Msg message;
  message.set("type", "sync");
  message.set("org", "first");
  message.set("org", "second");
  message.set("a", "");
  message.setPayload("abc\n");
  EXPECT_EQ(message.serialize(), "a: \nclient: orv 2.5.0\norg: second\ntype: sync\n\nabc\n\n");
  EXPECT_EQ(message.get("missing"), "");
}

TEST(MsgTest, ParseCases) {
  struct Case {
    const char* text;
    Headers headers;
    const char* payload;
  };
  // The first blank line ends the headers, so later ones belong to the payload. A value starts
  // after the first colon, loses leading blanks but keeps trailing ones, and a repeated name keeps
  // the last value. Parsing also drops the client header a new message starts with.
  const Case cases[] = {
      {"code: 200\n\n", {{"code", "200"}}, ""},
      {"\n\nthe payload\n\nand more", {}, "the payload\n\nand more"},
      {"info: host:53589\n\n", {{"info", "host:53589"}}, ""},
      {"  name  :  value \t\r \n\n", {{"name", "value \t\r"}}, ""},
      {"a: 1\na: 2\n\n", {{"a", "2"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Msg message;
    EXPECT_TRUE(message.parse(c.text));
    EXPECT_EQ(message.header, c.headers);
    EXPECT_EQ(message.payload, c.payload);
  }
}

TEST(MsgTest, PayloadKeepsZeroBytes) {
  Msg message;
  // The length of 9 carries the text past its zero byte: six bytes up to the blank line, then
  // three of payload.
  const std::string text("a: 1\n\nx\0y", 9);
  message.parse(text);
  EXPECT_EQ(message.payload, std::string("x\0y", 3));
}

TEST(MsgTest, MalformedTextsAreRefused) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "ERROR: Malformed message"},
      {"code: 200\n", "ERROR: Malformed message"},
      {"\ncode: 200\n\n", "ERROR: Malformed message header ''"},
      {"code: 200\nnonsense\n\n", "ERROR: Malformed message header 'nonsense'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Msg message;
    EXPECT_EQ(thrown([&] { message.parse(c.text); }), c.message);
    EXPECT_EQ(message.payload, "");
  }
}

TEST(MsgTest, RoundTripAddsOneNewlineToThePayload) {
  Msg sent;
  sent.set("protocol", "v1");
  sent.setPayload("{\"a\":1}\nkey\n");
  Msg received;
  received.parse(sent.serialize());
  EXPECT_EQ(received.header, sent.header);
  // The newline added by serialize is not removed by parse, so the payloads differ by exactly
  // that.
  EXPECT_EQ(received.payload, sent.payload + "\n");
}

}  // namespace
