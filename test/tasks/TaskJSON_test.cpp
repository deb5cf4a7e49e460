/*
 * Checks the JSON form of a Task in both directions: composeJSON chooses how to write a value from
 * the type its name has in Task::attributes, and parseJSON turns each member back into stored
 * text. The fixture fills that type map and switches dependency arrays on before each test, then
 * clears up again, because both are shared by the whole program. Several tests send a task through
 * both methods and compare the attributes, so a change to one side usually needs the matching
 * change to the other.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/JSON.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

namespace {

using Attributes = AttributeMap;

const std::string kUuid = "a3c61a4e-6d2b-4d5e-9c1f-2b7e8d9a0f11";
const std::string kOther = "0b6e3c1d-2f4a-4e8b-9d7c-5a1f3e2d4c6b";

class TaskJSONTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    // Comes after the reset, which would otherwise undo it.
    context.config.set("json.depends.array", "on");
    // The type decides the form: a date is written as a timestamp in UTC, a numeric value without
    // quotes, the rest as strings, with tags and depends as arrays. Names missing here, such as
    // orphan or gone in the tests below, are treated as strings.
    Task::attributes = {
        {"depends", "string"},  {"description", "string"}, {"due", "date"},
        {"entry", "date"},      {"estimate", "numeric"},   {"id", "numeric"},
        {"modified", "date"},   {"parent", "string"},      {"project", "string"},
        {"recur", "duration"},  {"status", "string"},      {"tags", "string"},
        {"urgency", "numeric"}, {"uuid", "string"},
    };
  }
  void TearDown() override {
    // The map is a static member of Task, so it would outlive this test and change how later tests
    // read JSON.
    Task::attributes.clear();
    resetContext();
  }
};

Task taskWith(const Attributes& attributes) {
  Task task;
  for (const auto& [name, value] : attributes) task.setRaw(name, value);
  return task;
}

Task fromJSON(const std::string& text) {
  Task task;
  task.parseJSON(text);
  return task;
}

// Gives the text of the refusal, or an empty text if the JSON was accepted. The task is dropped,
// so tests that care about its contents call parseJSON themselves.
std::string failure(const std::string& text) {
  return thrown([&] { fromJSON(text); });
}

TEST_F(TaskJSONTest, ComposeWritesEachKindOfAttribute) {
  // One attribute of each kind, with an empty project that must not appear. The stored 1700000000
  // seconds come out as 20231114T221320Z, and orphan, which has no declared type, is written as a
  // string with its slash escaped.
  Task task = taskWith({{"uuid", kUuid},
                        {"status", "pending"},
                        {"description", "Buy \"milk\"\n"},
                        {"due", "1700000000"},
                        {"estimate", "3"},
                        {"project", ""},
                        {"tags", "work,home"},
                        {"depends", kOther},
                        {"orphan", "a/b"}});
  EXPECT_EQ(task.composeJSON(),
            "{\"depends\":[\"" + kOther +
                "\"],\"description\":\"Buy \\\"milk\\\"\\n\",\"due\":\"20231114T221320Z\","
                "\"estimate\":3,\"orphan\":\"a\\/b\",\"status\":\"pending\",\"tags\":[\"work\","
                "\"home\"],\"uuid\":\"" +
                kUuid + "\"}");
}

TEST_F(TaskJSONTest, DependsIsOneStringWhenArraysAreOff) {
  context.config.set("json.depends.array", "off");
  Task task = taskWith({{"depends", kUuid + "," + kOther}});
  // With arrays off, the stored list is written unchanged, comma included, as a single string.
  EXPECT_EQ(task.composeJSON(), "{\"depends\":\"" + kUuid + "," + kOther + "\"}");
}

TEST_F(TaskJSONTest, DecoratedFormAddsIdFirstAndUrgencyLast) {
  Task task = taskWith({{"description", "x"}});
  task.id = 12;
  const std::string json = task.composeJSON(true);
  // Searching backwards from position 0 can match at the very start only, so this is a prefix
  // test. The urgency figure itself is left open, as it depends on how urgency is computed.
  EXPECT_EQ(json.rfind("{\"id\":12,\"description\":\"x\",\"urgency\":", 0), 0u) << json;
  EXPECT_EQ(json.back(), '}');
  EXPECT_EQ(taskWith({{"description", "x"}}).composeJSON(false), "{\"description\":\"x\"}");
}

TEST_F(TaskJSONTest, NumericValuesAreBareOnlyWhenValidNumbers) {
  struct Case {
    std::string stored;
    std::string written;
  };
  // A value goes without quotes when it follows the JSON grammar for numbers, which allows no
  // leading zero, no bare point and no unfinished exponent. So 01, .5, 5. and 1e are quoted. The
  // last case begins with a digit, but unquoted it would add a status member to the object.
  const std::vector<Case> cases = {
      {"3", "3"},         {"-0.5", "-0.5"},
      {"1e5", "1e5"},     {"2.5E-3", "2.5E-3"},
      {"0", "0"},         {"01", "\"01\""},
      {".5", "\".5\""},   {"5.", "\"5.\""},
      {"-", "\"-\""},     {"1e", "\"1e\""},
      {"abc", "\"abc\""}, {"3,\"status\":\"deleted\"", "\"3,\\\"status\\\":\\\"deleted\\\"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Task task = taskWith({{"estimate", c.stored}});
    EXPECT_EQ(task.composeJSON(), "{\"estimate\":" + c.written + "}");
  }
}

TEST_F(TaskJSONTest, HostileTextCannotInjectMembers) {
  // Pasted between quotes without escaping, this text would close its string and start a new
  // status member. It also holds a comma, at which tags and depends are split.
  const std::string hostile = "x\",\"status\":\"deleted";
  Task task = taskWith({{"status", "pending"},
                        {"tags", hostile + ",ok"},
                        {"estimate", "1,\"project\":\"evil\""},
                        {"description", hostile}});
  const std::string json = task.composeJSON();
  Task back = fromJSON(json);
  EXPECT_EQ(back.get("status"), "pending");
  EXPECT_FALSE(back.has("project"));
  // The tags are written as three items, x" then "status":"deleted then ok, and joined with commas
  // again on reading, which gives back the stored text.
  EXPECT_EQ(back.get("tags"), hostile + ",ok");
  EXPECT_EQ(back.get("description"), hostile);
  EXPECT_EQ(back.get("estimate"), "1,\"project\":\"evil\"");

  // The dependency list is examined in the parsed tree instead of being read into a task, as its
  // two pieces are not uuids. members and items refer into the tree, so root must stay alive until
  // the end of the test.
  std::unique_ptr<json::value> root(json::parse(taskWith({{"depends", hostile}}).composeJSON()));
  const auto& members = static_cast<json::object*>(root.get())->members;
  ASSERT_EQ(members.size(), 1u);
  const auto& items = static_cast<json::array*>(members.at("depends"))->items;
  std::vector<std::string> decoded;
  // The tree keeps string text with its escapes, so each item is decoded before it is compared.
  for (const auto* item : items)
    decoded.push_back(json::decode(static_cast<const json::string*>(item)->text));
  EXPECT_EQ(decoded, (std::vector<std::string>{"x\"", "\"status\":\"deleted"}));
}

// What a damaged line or an older build stored must still come out as JSON a strict reader
// takes: names escaped, bytes that are not UTF-8 replaced; the task itself is not changed.
TEST_F(TaskJSONTest, ComposeAlwaysWritesValidJSON) {
  // Covers a stray byte in a value, a cut-off UTF-8 sequence as a whole tag, a bad byte and a
  // quote in names, and control characters. Each bad byte becomes the three bytes of U+FFFD, and
  // the tag stays an item of its own.
  Task task = taskWith({{"we\"ird", "v"},
                        {"description", "Bad \xff bytes"},
                        {"tags", "ok,\xc3"},
                        {"n\xe9me", "\x1b]0;title\x07"}});
  EXPECT_EQ(
      task.composeJSON(),
      "{\"description\":\"Bad \xef\xbf\xbd bytes\",\"n\xef\xbf\xbdme\":\"\\u001b]0;title\\u0007\","
      "\"tags\":[\"ok\",\"\xef\xbf\xbd\"],\"we\\\"ird\":\"v\"}");
  std::unique_ptr<json::value> root(json::parse(task.composeJSON()));
  EXPECT_EQ(static_cast<json::object*>(root.get())->members.size(), 4u);
  EXPECT_EQ(task.get("description"), "Bad \xff bytes");
}

TEST_F(TaskJSONTest, AnnotationsAreWrittenOnlyWhenCounted) {
  // setRaw leaves annotationCount at zero, and with a zero count the annotation is neither put in
  // an array nor written as an ordinary attribute.
  Task task = taskWith({{"description", "x"}, {"annotation_1700000000", "set directly"}});
  EXPECT_EQ(task.composeJSON(), "{\"description\":\"x\"}");

  // setAnnotations also sets the count. The two are passed with the later one first and come out
  // by name, and thus by time: 1700000060 is one minute after 1700000000. The text set directly
  // under the earlier name is replaced.
  task.setAnnotations({{"annotation_1700000060", "second"}, {"annotation_1700000000", "fir\"st"}});
  EXPECT_EQ(task.composeJSON(),
            "{\"description\":\"x\",\"annotations\":[{\"entry\":\"20231114T221320Z\","
            "\"description\":\"fir\\\"st\"},{\"entry\":\"20231114T221420Z\","
            "\"description\":\"second\"}]}");

  Task counted = taskWith({{"description", "x"}});
  // The count alone decides whether the member appears: a count of 1 with no annotation present
  // gives an empty array.
  counted.annotationCount = 1;
  EXPECT_EQ(counted.composeJSON(), "{\"description\":\"x\",\"annotations\":[]}");
}

TEST_F(TaskJSONTest, ComposeRefusesAStoredDateTheParserRefuses) {
  // A stored date that cannot be read stops the whole export, so the caller gets an exception
  // instead of JSON with a wrong or missing date.
  EXPECT_EQ(thrown([&] {
              taskWith({{"due", "garbage"}}).composeJSON();
            }),
            "'garbage' is not a valid date in the '' format.");
}

TEST_F(TaskJSONTest, ParseReadsEachKindOfMember) {
  // Dates may come as a timestamp or as seconds and are stored as seconds. modification is stored
  // as modified, the second tag a is dropped, and the double backslash before n stays a backslash
  // and an n.
  Task task =
      fromJSON("{\"id\":4,\"urgency\":9.5,\"uuid\":\"" + kUuid +
               "\",\"description\":\"line\\nbreak \\\\n kept\",\"due\":\"20231114T221320Z\","
               "\"modification\":\"1700000000\",\"estimate\":2,\"recur\":\"weekly\","
               "\"tags\":[\"a\",\"b\",\"a\"],\"project\":\"home\",\"status\":\"pending\"}");
  EXPECT_EQ(task.data, (Attributes{{"description", "line\nbreak \\n kept"},
                                   {"due", "1700000000"},
                                   {"estimate", "2"},
                                   {"modified", "1700000000"},
                                   {"project", "home"},
                                   {"recur", "weekly"},
                                   {"status", "pending"},
                                   {"tags", "a,b"},
                                   {"uuid", kUuid}}));
  // The id of 4 and the urgency in the JSON are skipped: neither becomes an attribute, and the
  // task keeps the id it had.
  EXPECT_EQ(task.id, 0);
}

TEST_F(TaskJSONTest, TextIsDecodedExactlyOnce) {
  struct Case {
    std::string json;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"\\u0041", "A"}, {"\\\\u0041", "\\u0041"},      {"\\\\n", "\\n"},
      {"\\\"", "\""},   {"caf\\u00e9", "caf\xc3\xa9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string text = "{\"description\":\"" + c.json + "\",\"orphan\":\"" + c.json +
                             "\",\"tags\":[\"" + c.json + "\"]}";
    Task task = fromJSON(text);
    EXPECT_EQ(task.get("description"), c.stored);
    EXPECT_EQ(task.get("orphan"), c.stored);
    EXPECT_EQ(task.get("tags"), c.stored);
  }
}

TEST_F(TaskJSONTest, TagsAsAStringAreAddedAsOneValue) {
  EXPECT_EQ(fromJSON("{\"tags\":\"x,y\"}").get("tags"), "x,y");
}

TEST_F(TaskJSONTest, DependsArrayAddsEachDependencyInOrder) {
  ScratchDir dir;
  // Points the task database at a scratch directory, so that dependency handling cannot touch
  // other data. Nothing is written there, yet the dependencies are stored; the repeated one is
  // dropped and the first order kept.
  context.tdb2.set_location(dir.path());
  const std::string third = "5d4c3b2a-1f0e-4d9c-8b7a-695847362514";
  Task task = fromJSON("{\"depends\":[\"" + kOther + "\",\"" + third + "\",\"" + kOther +
                       "\"],\"uuid\":\"" + kUuid + "\"}");
  EXPECT_EQ(task.get("depends"), kOther + "," + third);
  EXPECT_EQ(task.get("uuid"), kUuid);
}

// Export writes a stored number as it is, so reading it back keeps the text: 3 stays 3.
TEST_F(TaskJSONTest, NumbersKeepTheTextTheyWereWrittenIn) {
  // Going through a floating-point number would lose the spelling: 2.50 would drop its zero and
  // 1e3 could become 1000. The text is kept both for a bare number and for a quoted one.
  for (const std::string number : {"3", "0", "-2", "2.50", "1e3", "0.000001", "123456789012"}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(fromJSON("{\"estimate\":" + number + "}").get("estimate"), number);
    EXPECT_EQ(fromJSON("{\"estimate\":\"" + number + "\"}").get("estimate"), number);
    Task task = taskWith({{"estimate", number}});
    EXPECT_EQ(fromJSON(task.composeJSON()).data, task.data);
  }
}

TEST_F(TaskJSONTest, UuidsAreStoredInLowerCase) {
  std::string upper = kUuid;
  std::string other = kOther;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : other) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const Task task = fromJSON("{\"uuid\":\"" + upper + "\",\"parent\":\"" + other +
                             "\",\"depends\":[\"" + other + "\"]}");
  EXPECT_EQ(task.data, (Attributes{{"depends", kOther}, {"parent", kOther}, {"uuid", kUuid}}));
  // The list given as one string takes another path than the array above and must be put into
  // lower case as well.
  EXPECT_EQ(fromJSON("{\"depends\":\"" + other + "," + upper + "\"}").get("depends"),
            kOther + "," + kUuid);
}

TEST_F(TaskJSONTest, OrphanIsPreservedWithADebugLine) {
  Task task = fromJSON("{\"gone\":5}");
  // Without a declared type the number does not keep its spelling: 5 is stored with six decimals,
  // unlike the numeric estimate in the tests above.
  EXPECT_EQ(task.get("gone"), "5.000000");
  ASSERT_FALSE(context.debugMessages.empty());
  EXPECT_EQ(context.debugMessages.back(),
            "Task::parseJSON found orphan 'gone' with value '5.000000' --> preserved\n");
}

TEST_F(TaskJSONTest, AnnotationsAreReadInEntryOrderFirstOfASecondWins) {
  // The last two entries name the same second, once as a timestamp and once as 1700000000. They
  // would share one attribute name, so the one that comes first in the JSON is kept and the count
  // is 2, not 3.
  Task task = fromJSON(
      "{\"annotations\":[{\"entry\":\"20231114T221420Z\",\"description\":\"later\\ttab\"},"
      "{\"entry\":\"20231114T221320Z\",\"description\":\"first\"},"
      "{\"entry\":\"1700000000\",\"description\":\"same second\"}],\"description\":\"x\"}");
  EXPECT_EQ(task.annotationCount, 2);
  EXPECT_EQ(task.data, (Attributes{{"annotation_1700000000", "first"},
                                   {"annotation_1700000060", "later\ttab"},
                                   {"description", "x"}}));
}

TEST_F(TaskJSONTest, DatesBeyond2038AndBefore1980AreWritten) {
  // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number can hold; 86400 is
  // one day after the start of 1970. Both must also read back as the same seconds.
  Task task = taskWith({{"due", "4294967296"}, {"entry", "86400"}});
  EXPECT_EQ(task.composeJSON(), "{\"due\":\"21060207T062816Z\",\"entry\":\"19700102T000000Z\"}");
  EXPECT_EQ(fromJSON(task.composeJSON()).data, task.data);
}

TEST_F(TaskJSONTest, AnnotationEntriesBeyond2038Keep64Bits) {
  Task task =
      fromJSON("{\"annotations\":[{\"entry\":\"21060207T062816Z\",\"description\":\"far\"}]}");
  // Cut to 32 bits, this time would become 0 and the annotation would land under the wrong name.
  EXPECT_TRUE(task.has("annotation_4294967296"));
  EXPECT_NE(task.composeJSON().find("\"entry\":\"21060207T062816Z\""), std::string::npos);
}

TEST_F(TaskJSONTest, MalformedMembersAreRefused) {
  struct Case {
    std::string json;
    std::string message;
  };
  // The messages quote the parsed object written out anew, not the input: members appear in name
  // order and the number 1 as 1.000000. The last case fails earlier, in the JSON parser, at
  // position 4, the end of the four characters given.
  const std::vector<Case> cases = {
      {"{\"annotations\":[{\"description\":\"d\"}]}",
       "Annotation is missing an entry date: {\"annotations\":[{\"description\":\"d\"}]}"},
      {"{\"annotations\":[{\"entry\":\"1700000000\"}]}",
       "Annotation is missing a description: {\"annotations\":[{\"entry\":\"1700000000\"}]}"},
      {"{\"annotations\":\"text\"}",
       "Annotations must be a JSON array of objects: {\"annotations\":\"text\"}"},
      {"{\"annotations\":[1]}", "Annotation is not a JSON object: {\"annotations\":[1.000000]}"},
      {"{\"annotations\":[{\"entry\":1,\"description\":\"d\"}]}",
       "Annotation entry and description must be JSON strings: "
       "{\"annotations\":[{\"description\":\"d\",\"entry\":1.000000}]}"},
      {"{\"tags\":[\"a\",2]}",
       "Every element of 'tags' must be a JSON string: {\"tags\":[\"a\",2.000000]}"},
      {"{\"depends\":[null]}",
       "Every element of 'depends' must be a JSON string: {\"depends\":[null]}"},
      {"{\"due\":\"soonish\"}", "'soonish' is not a valid date in the '' format."},
      {"{\"due\":\"\"}", "'' is not a valid date in the '' format."},
      {"[1,2", "Error: missing ']' at position 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(failure(c.json), c.message);
  }
}

TEST_F(TaskJSONTest, NamesADataFileLineCannotHoldAreRefused) {
  // In a data file line the name stands unquoted before its colon, so a character from this list
  // could shift where the name or the pair ends.
  const std::vector<std::string> names = {"", "a:b", "a b", "a\\\"b", "[x", "x]", "a\tb"};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    Task task;
    const std::string text = "{\"" + name + "\":\"v\"}";
    std::unique_ptr<json::value> root(json::parse(text));
    // The expected name is taken from the parser instead of from the table, so the test does not
    // depend on whether an escaped quote is kept with its backslash.
    const std::string& raw = static_cast<json::object*>(root.get())->members.begin()->first;
    EXPECT_EQ(failure(text), "The attribute name '" + raw +
                                 "' is not valid: a name must not be empty or hold a colon, a "
                                 "double quote, a blank, a control character or a square "
                                 "bracket.");
  }
}

TEST_F(TaskJSONTest, TopLevelArrayLeavesTheTaskUnchanged) {
  Task task = taskWith({{"description", "kept"}});
  // An array is valid JSON but holds no members for a task, so it is passed over without an
  // exception.
  task.parseJSON("[1,2]");
  EXPECT_EQ(task.data, (Attributes{{"description", "kept"}}));
}

TEST_F(TaskJSONTest, ObjectConstructorReadsTheObject) {
  std::unique_ptr<json::value> root(json::parse("{\"description\":\"imported\"}"));
  // The constructor reads from the object without taking it over; root still owns the tree and
  // frees it.
  Task task(static_cast<const json::object*>(root.get()));
  EXPECT_EQ(task.data, (Attributes{{"description", "imported"}}));
}

TEST_F(TaskJSONTest, TaskSurvivesJSONAndBack) {
  Task task = taskWith({{"uuid", kUuid},
                        {"status", "waiting"},
                        {"description", "back\\slash, \"quotes\", [brackets] and caf\xc3\xa9"},
                        {"due", "1700000000"},
                        {"entry", "1690000000"},
                        {"tags", "x\"y,z\\w"},
                        {"orphan", "slash/and\nnewline"}});
  // Goes through setAnnotations, as an annotation set with setRaw would not be counted and so
  // would be lost in the JSON. The note holds a backslash and an n, which must not turn into a
  // line break.
  task.setAnnotations({{"annotation_1700000000", "note \\n \"q\""}});
  Task back = fromJSON(task.composeJSON());
  EXPECT_EQ(back.data, task.data);
  EXPECT_EQ(back.annotationCount, 1);
  EXPECT_EQ(back.composeF4(), task.composeF4());
}

}  // namespace
