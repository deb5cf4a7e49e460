/*
 * Checks that a Task written as a bracketed line of name:"value" pairs reads back as the same
 * task, and that lines which cannot be read are refused with the right message. Tests fill a Task
 * through setRaw or by parsing a line, then hold composeF4, parse and the quicker checks
 * composesTo and isComposedLine against one another. Version detection, the bracket entities and a
 * line holding JSON are tested on their own. The application context is global, so the fixture
 * resets it around each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/Task.h"

namespace {

using Attributes = AttributeMap;

const std::string kFormat1 =
    "Orvane no longer supports file format 1, originally used between 27 November 2006 and 31 "
    "December 2007.";
const std::string kFormat2 =
    "Orvane no longer supports file format 2, originally used between 1 January 2008 and 12 "
    "April 2009.";
const std::string kFormat3 =
    "Orvane no longer supports file format 3, originally used between 23 March 2009 and 16 May "
    "2009.";
// Expected both for a line of no known version and for a format 4 line that holds something other
// than complete name:"value" pairs.
const std::string kUnrecognized = "Unrecognized Orvane file format.";

const std::string kUuid = "a3c61a4e-6d2b-4d5e-9c1f-2b7e8d9a0f11";

// Without the reset, the debug setting that one test switches on, and the messages it queues,
// would still be there for the next test.
class TaskFormatTest : public ::testing::Test {
 protected:
  void SetUp() override { resetContext(); }
  void TearDown() override { resetContext(); }
};

// setRaw stores a value as given, so empty values and made-up names get in as well. It does not
// raise annotationCount, even for an annotation_ name.
Task taskWith(const Attributes& attributes) {
  Task task;
  for (const auto& [name, value] : attributes) task.setRaw(name, value);
  return task;
}

// Returns the text of the exception raised by parse, or an empty text when there was none. The
// task must also end up without attributes: a line refused halfway may not leave behind the pairs
// read before the bad one.
std::string parseFailure(const std::string& line) {
  Task task;
  const std::string message = thrown([&] { task.parse(line); });
  EXPECT_TRUE(task.data.empty());
  return message;
}

TEST_F(TaskFormatTest, ComposeWritesNonEmptyFieldsInNameOrder) {
  // The fields are listed out of name order on purpose, so the expected line shows that composing
  // sorts them. The empty project is left out altogether rather than written as project:"".
  Task task = taskWith({{"uuid", kUuid},
                        {"status", "pending"},
                        {"project", ""},
                        {"due", "1700000000"},
                        {"description", "Buy milk"},
                        {"annotation_1700000001", "later"}});
  EXPECT_EQ(task.composeF4(),
            "[annotation_1700000001:\"later\" description:\"Buy milk\" "
            "due:\"1700000000\" status:\"pending\" uuid:\"" +
                kUuid + "\"]");
}

TEST_F(TaskFormatTest, ComposeRefusesATaskWithoutAttributes) {
  // Empty values are not written, so a task holding two of them has as little to write as one with
  // no attributes, and both are refused instead of giving "[]".
  for (const auto& attributes : {Attributes{}, Attributes{{"project", ""}, {"tags", ""}}}) {
    SCOPED_TRACE(attributes.size());
    EXPECT_EQ(thrown([&] { taskWith(attributes).composeF4(); }),
              "A task without attributes cannot be written.");
  }
}

TEST_F(TaskFormatTest, ValuesAreEscapedAndReadBackUnchanged) {
  struct Case {
    std::string value;
    std::string written;
  };
  // Brackets become entities, so a value cannot show a raw closing bracket; quotes, backslashes,
  // slashes and control characters get a backslash escape. UTF-8 bytes pass through untouched. In
  // the last case the text "]" with its quotes comes out as \"&close;\", where both schemes meet.
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"[x] and [y]", "&open;x&close; and &open;y&close;"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"a/b", "a\\/b"},
      {"back\\slash", "back\\\\slash"},
      {"two\nlines\tand\ra\bb\fc", "two\\nlines\\tand\\ra\\bb\\fc"},
      {"bell\x07", "bell\\u0007"},
      {"caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"},
      {"\\n stays a backslash and n", "\\\\n stays a backslash and n"},
      {"\"]\" inside", "\\\"&close;\\\" inside"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Task task = taskWith({{"description", c.value}, {"uuid", kUuid}});
    const std::string line = task.composeF4();
    EXPECT_EQ(line, "[description:\"" + c.written + "\" uuid:\"" + kUuid + "\"]");
    Task back(line);
    // Both comparisons are needed: the first finds a value that changed on the way, the second
    // finds a line that would be written differently after being read.
    EXPECT_EQ(back.get("description"), c.value);
    EXPECT_EQ(back.composeF4(), line);
  }
}

TEST_F(TaskFormatTest, LinesRoundTripByteForByte) {
  const std::vector<std::string> lines = {
      "[uuid:\"" + kUuid + "\"]",
      "[annotation_1700000000:\"first\" annotation_1700000001:\"second &open;1&close;\" "
      "depends:\"" +
          kUuid + "\" description:\"x\" due:\"1700000000\" tags:\"a,b\" uuid:\"" + kUuid + "\"]",
      "[description:\"a\\\\b \\\"q\\\" \\/ \\n\" status:\"pending\" uuid:\"" + kUuid + "\"]",
      "[description:\"\xe6\x97\xa5\xe6\x9c\xac\" uuid:\"" + kUuid + "\"]",
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Task(line).composeF4(), line);
    // A line end is accepted when reading but is not part of the composed line, so whoever writes
    // the file has to add it.
    EXPECT_EQ(Task(line + "\n").composeF4(), line);
  }
}

// A stored line is written again as it stands only when composing the task would give it.
// The check may decline a line that composes to itself (escapes, entities: composing is then
// the cheaper way to be sure), but must never pass one that does not.
TEST_F(TaskFormatTest, ComposesToPassesOnlyWhatComposeGives) {
  const std::string uuid = "uuid:\"" + kUuid + "\"";
  const std::vector<std::pair<std::string, bool>> cases = {
      {"[" + uuid + "]", true},
      {"[description:\"x\" status:\"pending\" " + uuid + "]", true},
      {"[description:\"\xe6\x97\xa5\" " + uuid + "]", true},
      // Escapes and entities that composing writes back exactly.
      {"[annotation_1700000000:\"a &open;1&close;\" description:\"x\" " + uuid + "]", true},
      {"[description:\"a\\\\b \\\"q\\\" \\/ \\n\" " + uuid + "]", true},
      {"[description:\"\\u001f \\u0000 \\t \\b \\f \\r\" " + uuid + "]", true},
      {"[description:\"a&amp;b &\" " + uuid + "]", true},
      {"[description:\"\xc3\xa9t\xc3\xa9 \\/ x\\\\\" " + uuid + "]", true},
      {"[description:\"\\u0022 \\u001F\" " + uuid + "]", false},
      {"[description:\"\\u00e9\" " + uuid + "]", false},
      {"[description:\"a/b\" " + uuid + "]", false},
      {"[description:\"a\\qb\" " + uuid + "]", false},
      {"[description:\"a&quot;b\" " + uuid + "]", false},
      {"[description:\"a&colon;b\" " + uuid + "]", false},
      // Normalised on reading: order, empty values, spacing, old names, escapes, entities.
      {"[status:\"pending\" description:\"x\" " + uuid + "]", false},
      {"[description:\"\" status:\"pending\" " + uuid + "]", false},
      {"[description:\"x\"  " + uuid + "]", false},
      {"[description:\"x\" " + uuid + " ]", false},
      {"[description:\"x\" modification:\"1700000000\" " + uuid + "]", false},
      {"[description:\"\\u0041\" " + uuid + "]", false},
      {"[description:\"a&dquot;\" " + uuid + "]", false},
      {"[description:\"tab\there\" " + uuid + "]", false},
      {"[description:\"[x\" " + uuid + "]", false},
      {"[description:\"x\" " + uuid + "]\r", false},
  };
  for (const auto& [line, passes] : cases) {
    SCOPED_TRACE(line);
    const Task task(line);
    EXPECT_EQ(task.composesTo(line), passes);
    // Composing and comparing is the yardstick for the other two checks. On these lines they must
    // give exactly its verdict, although the rule above would let them decline more.
    EXPECT_EQ(task.composeF4() == line, passes);
    // The check from the line alone agrees on every case, and names the raw uuid.
    std::string_view raw;
    EXPECT_EQ(Task::isComposedLine(line, raw), passes);
    if (passes) {
      // The view is looked at only after a pass; for a declined line the test expects nothing of
      // it.
      EXPECT_EQ(raw, kUuid);
    }
    EXPECT_FALSE(task.composesTo(line + "\n"));
    // Both checks want the line without its line end, although parse accepts one. The joined text
    // is a temporary, and a view does not own its characters, so raw is not read after this call.
    EXPECT_FALSE(Task::isComposedLine(line + "\n", raw));
  }
  const Task task("[description:\"x\" " + uuid + "]");
  // Near misses for a task with two attributes: another value, either attribute missing, no
  // attributes, an empty line, one blank too many at the end, and the brackets left off.
  for (const std::string& other : std::vector<std::string>{
           "[description:\"y\" " + uuid + "]", "[description:\"x\"]", "[" + uuid + "]", "[]", "",
           "[description:\"x\" " + uuid + "] ", "description:\"x\" " + uuid})
    EXPECT_FALSE(task.composesTo(other)) << other;
  // A task without attributes cannot be composed, so no line matches it, not even the empty pair
  // of brackets.
  EXPECT_FALSE(Task().composesTo("[]"));
}

// Both checks against composing itself, over values set directly: every byte the writer escapes,
// brackets, entities and UTF-8, each written into a line as composing writes it and as it was
// written by hand in other ways.
TEST_F(TaskFormatTest, ComposedChecksAgreeWithComposingForEveryValue) {
  // The pair \xff\xfe is not valid UTF-8. It still has to come through composing and reading
  // unchanged, as this format keeps such bytes rather than replacing them.
  std::vector<std::string> values = {"plain",       "[x]",         "a/b",      "q\"q",
                                     "back\\slash", "caf\xc3\xa9", "\xff\xfe", "a&b;"};
  // Adds the 32 control characters, zero included. Appending a char keeps the zero byte as part of
  // the string, where a literal passed as a C string would end at it.
  for (int c = 0; c < 0x20; ++c) values.push_back(std::string("c") + static_cast<char>(c));
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    Task task;
    task.setRaw("description", value);
    task.setRaw("uuid", kUuid);
    const std::string line = task.composeF4();
    std::string_view raw;
    EXPECT_TRUE(task.composesTo(line));
    EXPECT_TRUE(Task::isComposedLine(line, raw));
    // The line reads back into the same task.
    EXPECT_EQ(Task(line).data, task.data);
    Task other = task;
    // The other value merely continues the first one, so a check that stopped comparing at the end
    // of the shorter text would wrongly pass here.
    other.setRaw("description", value + "x");
    EXPECT_FALSE(other.composesTo(line));
  }
}

TEST_F(TaskFormatTest, ParseReadsFields) {
  struct Case {
    std::string line;
    Attributes expected;
  };
  const std::string u = "uuid:\"" + kUuid + "\"";
  // One blank after a closing quote separates two pairs and may be missing; a second blank becomes
  // part of the next name, giving " uuid". A repeated name keeps its last value, and an empty
  // value is kept here although composing leaves it out. In the long values, counted from their
  // first byte, the entity starts at 20, and in the last case the escaped quote takes bytes 30 and
  // 31, with the closing quote at 35.
  const std::vector<Case> cases = {
      {"[description:\"x\" " + u + "]", {{"description", "x"}, {"uuid", kUuid}}},
      {"[description:\"x\" " + u + "]\n", {{"description", "x"}, {"uuid", kUuid}}},
      {"[description:\"x\" " + u + "]\r\n", {{"description", "x"}, {"uuid", kUuid}}},
      {"[description:\"x\" " + u + "]\r", {{"description", "x"}, {"uuid", kUuid}}},
      {"[description:\"say \\\"hi\\\" now\" " + u + "]",
       {{"description", "say \"hi\" now"}, {"uuid", kUuid}}},
      {"[a:\"1\"  " + u + "]", {{"a", "1"}, {" uuid", kUuid}}},
      {"[a:\"1\"" + u + "]", {{"a", "1"}, {"uuid", kUuid}}},
      {"[modification:\"1700000000\" " + u + "]", {{"modified", "1700000000"}, {"uuid", kUuid}}},
      {"[a:\"1\" a:\"2\" " + u + "]", {{"a", "2"}, {"uuid", kUuid}}},
      {"[a:\"\" " + u + "]", {{"a", ""}, {"uuid", kUuid}}},
      {"[a:\"x&comma;y&colon;z\" " + u + "]", {{"a", "x,y:z"}, {"uuid", kUuid}}},
      {"[a:\"&quot;&squot;&dquot;\" " + u + "]", {{"a", "''\""}, {"uuid", kUuid}}},
      {"[a:\"caf\\u00e9\" " + u + "]", {{"a", "caf\xc3\xa9"}, {"uuid", kUuid}}},
      {"[a:\"\\q\" " + u + "]", {{"a", "\\q"}, {"uuid", kUuid}}},
      // Decoded once: an escaped backslash before u stays a literal text.
      {"[a:\"\\\\u0041\" " + u + "]", {{"a", "\\u0041"}, {"uuid", kUuid}}},
      {"[a:\"&amp;open;\" " + u + "]", {{"a", "&amp;open;"}, {"uuid", kUuid}}},
      // A run of backslashes before a quote: even ends the value, odd escapes the quote.
      {"[a:\"x\\\\\" " + u + "]", {{"a", "x\\"}, {"uuid", kUuid}}},
      {"[a:\"\\\\\\\"q\" " + u + "]", {{"a", "\\\"q"}, {"uuid", kUuid}}},
      // An entity right after a backslash is still one.
      {"[a:\"x\\&comma;y\" " + u + "]", {{"a", "x\\,y"}, {"uuid", kUuid}}},
      // Past sixteen bytes, where the value is looked through sixteen at a time.
      {"[a:\"" + std::string(20, 'v') + "&comma;" + std::string(20, 'w') + "\" " + u + "]",
       {{"a", std::string(20, 'v') + "," + std::string(20, 'w')}, {"uuid", kUuid}}},
      {"[a:\"" + std::string(30, 'v') + "\\\"q\\\\\" " + u + "]",
       {{"a", std::string(30, 'v') + "\"q\\"}, {"uuid", kUuid}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Task task;
    // Both fields are set to something other than a new task's usual state, to show that parse
    // leaves the id alone and marks the urgency as out of date.
    task.id = 7;
    task.urgencyStale = false;
    task.parse(c.line);
    EXPECT_EQ(task.data, c.expected);
    EXPECT_EQ(task.id, 7);
    EXPECT_TRUE(task.urgencyStale);
  }
}

TEST_F(TaskFormatTest, ParseReplacesEveryAttribute) {
  Task task = taskWith({{"project", "old"}, {"description", "old"}});
  // The new line has no project, so the old one must disappear: parsing replaces the attributes
  // and does not merge into them.
  task.parse("[description:\"new\" uuid:\"" + kUuid + "\"]");
  EXPECT_EQ(task.data, (Attributes{{"description", "new"}, {"uuid", kUuid}}));
}

TEST_F(TaskFormatTest, ParseCountsEachAnnotationOnce) {
  const std::string line =
      "[annotation_1700000000:\"a\" annotation_1700000001:\"b\" uuid:\"" + kUuid + "\"]";
  Task task(line);
  EXPECT_EQ(task.annotationCount, 2);
  // Reading the same line into the same task again must give 2, not 4, so counting has to start
  // afresh with each parse.
  task.parse(line);
  EXPECT_EQ(task.annotationCount, 2);
  // Two pairs with the same name end up as one attribute, and the count follows the attributes,
  // not the pairs in the line.
  task.parse("[annotation_1700000000:\"a\" annotation_1700000000:\"b\" uuid:\"" + kUuid + "\"]");
  EXPECT_EQ(task.annotationCount, 1);
  task.parse("[uuid:\"" + kUuid + "\"]");
  EXPECT_EQ(task.annotationCount, 0);
}

TEST_F(TaskFormatTest, UnreadableLinesAreRefused) {
  struct Case {
    std::string line;
    std::string message;
  };
  const std::string u = "uuid:\"" + kUuid + "\"";
  // The message follows from the version the line seems to have. Without a closing bracket at the
  // end a line falls back to format 1, which is why trailing text or a second carriage return
  // gives that message. With both brackets and a quoted uuid it counts as format 4, and faults
  // inside it are reported as unrecognized.
  const std::vector<Case> cases = {
      {"", kFormat1},
      {"\n", kFormat1},
      {"[]", kFormat1},
      {"[]\n", kFormat1},
      {"X [a:\"b\"]", kFormat1},
      {"just some words", kFormat1},
      {"[description:\"x\" " + u, kFormat1},
      {"[" + u + "] trailing", kFormat1},
      {"[" + u + "]\r\r", kFormat1},
      {kUuid + " X [tag] [due:1] description", kFormat2},
      {kUuid + " - [tag] [due:1] [ann] description", kFormat3},
      {"uuid alone", kUnrecognized},
      {"{\"uuid\":\"x\"", kUnrecognized},
      {"{\"description\":\"x\"", kFormat1},
      {"{\"annotations\":[{\"entry\":\"20231114T221320Z\"}],\"uuid\":\"x\"}", kUnrecognized},
      // Format-4 lines that cannot be read whole.
      {"[a:\"x\"] [" + u + "]", kUnrecognized},
      {"[" + u + " a:\"unterminated]", kUnrecognized},
      {"[" + u + " a:\"x\\\"]", kUnrecognized},
      {"[" + u + " junk]", kUnrecognized},
      {"[" + u + " a:unquoted]", kUnrecognized},
      {"[" + u + " a:]", kUnrecognized},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(parseFailure(c.line), c.message);
  }
}

TEST_F(TaskFormatTest, UnrecognizedLineQueuesADebugLine) {
  context.config.set("debug", "on");
  EXPECT_EQ(parseFailure("[uuid:\"x\" broken]\n"), kUnrecognized);
  // Stops the test here if nothing was queued, since back() on an empty vector is undefined. The
  // expected text shows the line without its line end.
  ASSERT_FALSE(context.debugMessages.empty());
  EXPECT_EQ(context.debugMessages.back(), "Invalid fileformat at line '[uuid:\"x\" broken]'");
}

TEST_F(TaskFormatTest, DetermineVersionClassifiesLines) {
  struct Case {
    std::string line;
    int version;
  };
  // Version 0 means unrecognized: in these cases the word uuid is there, but not followed by a
  // colon and a quote. Among lines led by a uuid and a status character, text after a third
  // bracket group makes it 3; with two groups, or with the third group ending the line, it is 2.
  // An unknown status such as ? gives 1.
  const std::vector<Case> cases = {
      {"[uuid:\"x\"]", 4},
      {"[a:\"b\" uuid:\"x\"]", 4},
      {kUuid + " - [t] [a:b] desc", 2},
      {kUuid + " + [t] [a:b] [c] desc", 3},
      {kUuid + " r [t] [a:b] [c]", 2},
      {kUuid + " ? [t] [a:b] [c] desc", 1},
      {"X [a]", 1},
      {"", 1},
      {"[]", 1},
      {"[no id here]", 1},
      {"{\"description\":\"x\"}", 1},
      {"{\"uuid\":\"x\"}", 0},
      {"[uuid:x]", 0},
      {"[uuid:\"x\"", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Task::determineVersion(c.line), c.version);
  }
}

TEST_F(TaskFormatTest, ParseLegacyLetsFormatFourThrough) {
  Task task = taskWith({{"description", "kept"}});
  task.urgencyStale = false;
  // For a format 4 line this neither throws nor reads anything: the old description stays, and the
  // urgency is marked as out of date all the same.
  task.parseLegacy("[uuid:\"x\"]");
  EXPECT_EQ(task.get("description"), "kept");
  EXPECT_TRUE(task.urgencyStale);
}

TEST_F(TaskFormatTest, EncodeAndDecodeEntities) {
  struct Case {
    std::string plain;
    std::string encoded;
  };
  // These pairs hold in both directions. In the last one the first & is plain text and the entity
  // starts at the second.
  const std::vector<Case> cases = {
      {"", ""},
      {"none", "none"},
      {"[a]", "&open;a&close;"},
      {"]][[", "&close;&close;&open;&open;"},
      {"&[", "&&open;"},
  };
  Task task;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(task.encode(c.plain), c.encoded);
    EXPECT_EQ(task.decode(c.encoded), c.plain);
  }

  // Encoding gives none of these spellings back, so they are tested for decoding alone. &quot;
  // means an apostrophe here, unlike in HTML, and unknown entities stay as they are. In the last
  // case decoding yields "&[quot;", which is not scanned a second time.
  const std::vector<Case> readOnly = {
      {"\"", "&dquot;"},
      {"'", "&quot;"},
      {"'", "&squot;"},
      {",", "&comma;"},
      {":", "&colon;"},
      {"&open", "&open"},
      {"&amp;", "&amp;"},
      {"& ;", "& ;"},
      {"a[b]c", "a&open;b&close;c"},
      {"&[quot;", "&&open;quot;"},
  };
  for (const auto& c : readOnly) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(task.decode(c.encoded), c.plain);
  }
}

TEST_F(TaskFormatTest, LongValuesRoundTrip) {
  std::string value;
  // Each round adds 7 characters that are written as 22, so the value of 140,000 bytes becomes
  // 440,000 in the line. The & ending one round stands right before the &open; of the next.
  for (int i = 0; i < 20000; ++i) value += "[\"\\/]\n&";
  Task task = taskWith({{"description", value}, {"uuid", kUuid}});
  Task back(task.composeF4());
  EXPECT_EQ(back.get("description"), value);
}

TEST_F(TaskFormatTest, JsonLineIsReadAsATask) {
  // Reading JSON looks up the type of each name in this map, which belongs to the class and not to
  // one task. It is therefore filled for this one read and emptied right after it.
  Task::attributes = {{"description", "string"}, {"uuid", "string"}};
  Task task("{\"description\":\"from json\",\"uuid\":\"" + kUuid + "\"}\r\n");
  Task::attributes.clear();
  EXPECT_EQ(task.data, (Attributes{{"description", "from json"}, {"uuid", kUuid}}));
}

}  // namespace
