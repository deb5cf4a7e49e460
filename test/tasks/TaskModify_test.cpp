/*
 * Runs Task::modify against a command line that the tests build word by word, and checks the
 * resulting attributes, the refusals and the debug lines. The words go into the global
 * context.cli2 tagged as modifications; modify picks them up there and uses the registered columns
 * to decide how a value is checked and stored. The fixture registers its own columns, freezes the
 * clock and fixes the date format, so that results do not depend on settings or time. What it
 * replaces is saved first and put back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/CLI2.h"
#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "expressions/Lexer.h"
#include "expressions/Variant.h"
#include "foundation/clock.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/columns/Column.h"

namespace {

// Wednesday 2025-06-11 12:00:00 UTC.
constexpr time_t kNow = 1749643200;
constexpr time_t kDay = 86400;
// Thursday 2025-06-12 00:00:00 UTC.
constexpr time_t kTomorrow = 1749686400;

// The colour codes are part of the debug text, so the comparison covers them as well.
const std::string kLabel = "  \033[1;37;43mMODIFICATION\033[0m ";

// A registry column with just the traits modification reads.
class TestColumn : public Column {
 public:
  // Name, type and the modifiable flag are written straight into the fields of the base class. An
  // empty list of values means that the column sets no limits of its own.
  TestColumn(const std::string& name, const std::string& type, bool modifiable,
             std::vector<std::string> values = {})
      : _values(std::move(values)) {
    _name = name;
    _type = type;
    _modifiable = modifiable;
  }
  // With a list, a value must equal one of its entries exactly, so h would not do for H. Without
  // one, the decision is left to the base class.
  bool validate(std::string& value) override {
    if (_values.empty()) return Column::validate(value);
    return std::find(_values.begin(), _values.end(), value) != _values.end();
  }

 private:
  std::vector<std::string> _values;
};

class TaskModifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    context.runGc = false;
    // Relative dates such as tomorrow or 3d, and the names of new annotations, derive from this
    // fixed time. Without it the expected seconds would change with every run.
    setNowForTesting(kNow);
    savedVariantFormat = Variant::dateFormat;
    savedLexerFormat = Lexer::dateFormat;
    // Variant and Lexer each hold a date format of their own, and both have to be told that
    // 2025-07-01 is a date.
    Variant::dateFormat = "Y-M-D";
    Lexer::dateFormat = "Y-M-D";

    for (const char* name : {"description", "project", "recur", "depends", "tags", "status"})
      addColumn(name, "string");
    for (const char* name : {"due", "scheduled", "wait", "until", "entry"}) addColumn(name, "date");
    for (const char* name : {"uuid", "id", "mask", "imask", "parent"})
      addColumn(name, "string", false);
    addColumn("phone", "string");
    addColumn("priority", "string", true, {"H", "M", "L"});
    addColumn("estimate", "numeric");
    addColumn("length", "duration");
    addColumn("odd", "weird");
    // Saved before the loop below adds the column names. Adding the columns has not touched these
    // maps, so the copies hold the state from before the test.
    savedTaskAttributes = Task::attributes;
    savedLexerAttributes = Lexer::attributes;
    savedEntities = context.cli2._entities;
    // Gives the command line, the tasks and the lexer the same names and types as the registry. It
    // runs over every column registered, not just the ones added above.
    for (const auto& entry : context.columns) {
      context.cli2.entity("attribute", entry.first);
      Task::attributes[entry.first] = entry.second->type();
      Lexer::attributes[entry.first] = entry.second->type();
    }

    context.tdb2.clear();
    // Clears what the task database may have loaded before it is pointed at this test's directory,
    // so tasks from an earlier test cannot be found here.
    context.tdb2.set_location(dir.path());
    context.cli2._args.clear();

    // The starting point for the tests: the description Buy, which the replacing, prepending and
    // appending cases build on.
    task.setRaw("description", "Buy");
    task.setRaw("uuid", uuidOf(1));
    task.setRaw("status", "pending");
  }

  void TearDown() override {
    for (const auto& [name, previous] : added) {
      // The registry holds plain pointers, so the test column is deleted here before the displaced
      // one is put back. A name that was new is erased, since a null entry would remain otherwise.
      delete context.columns[name];
      if (previous)
        context.columns[name] = previous;
      else
        context.columns.erase(name);
    }
    Task::attributes = savedTaskAttributes;
    Lexer::attributes = savedLexerAttributes;
    context.cli2._entities = savedEntities;
    context.cli2._args.clear();
    context.tdb2.clear();
    Variant::dateFormat = savedVariantFormat;
    Lexer::dateFormat = savedLexerFormat;
    clearNowForTesting();
    resetContext();
    context.runGc = true;
  }

  // Notes the displaced column, or null if the name was free, for TearDown to restore. TearDown
  // relies on a name being added once per test: it undoes the entries from first to last and
  // deletes whatever it finds under the name.
  void addColumn(const std::string& name, const std::string& type, bool modifiable = true,
                 std::vector<std::string> values = {}) {
    auto found = context.columns.find(name);
    added.emplace_back(name, found == context.columns.end() ? nullptr : found->second);
    context.columns[name] = new TestColumn(name, type, modifiable, std::move(values));
  }

  // The command line as the analyser leaves it: every word typed by the lexer, pairs with their
  // canonical name, each tagged MODIFICATION.
  static void modifications(const std::vector<std::string>& words) {
    // Drops the words of the previous call, so that a test can apply several command lines in a
    // row.
    context.cli2._args.clear();
    for (const std::string& raw : words) {
      Lexer lexer(raw);
      std::string token;
      Lexer::Type type = Lexer::Type::word;
      // A type counts only if the lexer has used up the whole word. When it stops partway, the
      // word is treated as ordinary text.
      if (!lexer.token(token, type) || !lexer.isEOS()) type = Lexer::Type::word;
      A2 arg(raw, type);
      // The name is taken as typed, without expanding abbreviations, so the tests have to write
      // attribute names in full.
      if (type == Lexer::Type::pair) arg.attribute("canonical", arg.attribute("name"));
      arg.tag("MODIFICATION");
      context.cli2._args.push_back(arg);
    }
  }

  // Applies the words and returns the refusal text, or the empty text when none was thrown.
  std::string apply(const std::vector<std::string>& words, Task::modType type = Task::modReplace,
                    bool textRequired = false) {
    modifications(words);
    // The fixture's task is changed in place, so repeated calls within one test build on each
    // other's results.
    return thrown([&] { task.modify(type, textRequired); });
  }

  // Lives as long as the fixture object, which includes TearDown, so the database is cleared
  // before the directory object is destroyed.
  ScratchDir dir;
  Task task;
  // The columns this test registered, with the ones they displaced.
  std::vector<std::pair<std::string, Column*>> added;
  std::string savedVariantFormat;
  std::map<std::string, std::string> savedTaskAttributes;
  std::map<std::string, std::string> savedLexerAttributes;
  std::multimap<std::string, std::string> savedEntities;
  std::string savedLexerFormat;
};

TEST_F(TaskModifyTest, FreeWordsJoinWhereverTheyStand) {
  // The tag and the date stand between the free words but leave no gap: what remains is joined
  // with single blanks. tomorrow means midnight, 12 hours after the frozen noon.
  EXPECT_EQ(apply({"Buy", "+shop", "milk", "due:tomorrow"}), "");
  EXPECT_EQ(task.get("description"), "Buy milk");
  EXPECT_EQ(task.get("tags"), "shop");
  EXPECT_EQ(task.get_date("due"), kTomorrow);
}

TEST_F(TaskModifyTest, EnclosingQuotesGoInnerQuotesStay) {
  // Quotes around the entire text are removed. In the third case "hi" is a quoted word among
  // others and keeps its quotes, and the single apostrophe in Don't is left alone too.
  const struct {
    std::vector<std::string> words;
    const char* description;
  } cases[] = {
      {{"'Buy milk'"}, "Buy milk"},
      {{"\"Buy milk\""}, "Buy milk"},
      {{"say", "\"hi\"", "now"}, "say \"hi\" now"},
      {{"Don't", "panic"}, "Don't panic"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(apply(c.words), "");
    EXPECT_EQ(task.get("description"), c.description);
  }
}

TEST_F(TaskModifyTest, ModesPlaceTheText) {
  const struct {
    Task::modType type;
    const char* description;
  } cases[] = {{Task::modReplace, "milk today"},
               {Task::modPrepend, "milk today Buy"},
               {Task::modAppend, "Buy milk today"},
               {Task::modAnnotate, "Buy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    // Restores the text that the previous mode changed, so each case starts from Buy.
    task.setRaw("description", "Buy");
    EXPECT_EQ(apply({"milk", "today"}, c.type), "");
    EXPECT_EQ(task.get("description"), c.description);
  }
  // Annotating leaves the description as it was and names the annotation after the frozen time,
  // 1749643200.
  EXPECT_EQ(task.get("annotation_" + std::to_string(kNow)), "milk today");
  EXPECT_EQ(task.annotationCount, 1);
}

TEST_F(TaskModifyTest, EscapesAreDecodedExactlyOnce) {
  // The stored description holds a backslash and an n, not a line break.
  task.setRaw("description", "C:\\new");
  // Only the typed text is decoded, before it is joined to the stored one. Decoding the joined
  // text would turn the \n in C:\new into a line break.
  EXPECT_EQ(apply({"x\\ty"}, Task::modAppend), "");
  EXPECT_EQ(task.get("description"), "C:\\new x\ty");
  task.setRaw("description", "C:\\new");
  EXPECT_EQ(apply({"x"}, Task::modPrepend), "");
  EXPECT_EQ(task.get("description"), "x C:\\new");
  EXPECT_EQ(apply({"a\\tb"}), "");
  EXPECT_EQ(task.get("description"), "a\tb");
}

TEST_F(TaskModifyTest, TextRequirement) {
  const struct {
    std::vector<std::string> words;
    const char* error;
  } cases[] = {
      {{}, "Additional text must be provided."},
      {{"+home"}, ""},
      {{"project:home"}, ""},
      {{"/Buy/Sell/"}, ""},
      {{"more"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(apply(c.words, Task::modAppend, true), c.error);
  }
}

TEST_F(TaskModifyTest, NothingToDoChangesNothing) {
  const Task before = task;
  modifications({"+home"});
  // With its tag exchanged, the word belongs to the filter, and modify must pass over it although
  // it looks like a new tag.
  context.cli2._args[0].unTag("MODIFICATION");
  context.cli2._args[0].tag("FILTER");
  task.modify(Task::modReplace, false);
  EXPECT_EQ(task.data, before.data);
}

TEST_F(TaskModifyTest, TagsAddRemoveAndReplace) {
  // A tag that is already present is not added twice. tags: replaces the whole list, so b is gone
  // afterwards, and the empty item between the two commas is dropped.
  EXPECT_EQ(apply({"+a", "+b", "+a"}), "");
  EXPECT_EQ(task.get("tags"), "a,b");
  EXPECT_EQ(apply({"-a"}), "");
  EXPECT_EQ(task.get("tags"), "b");
  EXPECT_EQ(apply({"tags:c,d"}), "");
  EXPECT_EQ(task.get("tags"), "c,d");
  EXPECT_EQ(apply({"tags:x,,y"}), "");
  EXPECT_EQ(task.get("tags"), "x,y");
  // Only +TAG and -TAG are checked for virtual names.
  EXPECT_EQ(apply({"tags:PENDING"}), "");
  EXPECT_EQ(task.get("tags"), "PENDING");
  EXPECT_EQ(apply({"+PENDING"}),
            "Virtual tags (including 'PENDING') are reserved and may not be added or removed.");
  EXPECT_EQ(apply({"-DUE"}),
            "Virtual tags (including 'DUE') are reserved and may not be added or removed.");
}

TEST_F(TaskModifyTest, SubstitutionChangesTheDescription) {
  task.setRaw("description", "Buy milk");
  EXPECT_EQ(apply({"/milk/bread/"}), "");
  EXPECT_EQ(task.get("description"), "Buy bread");
}

TEST_F(TaskModifyTest, EmptyValuesClearWithoutChecks) {
  for (const char* word : {"project:", "project:''", "project:\"\"", "nosuch:", "due:"}) {
    SCOPED_TRACE(word);
    // Takes the part before the colon, so project:'' gives project.
    const std::string name = std::string(word).substr(0, std::string(word).find(':'));
    task.setRaw(name, "x");
    EXPECT_EQ(apply({word}), "");
    // Clearing keeps the attribute with an empty value instead of removing it. Empty values skip
    // the type checks, so an unknown name and a date without text are accepted here.
    EXPECT_TRUE(task.has(name));
    EXPECT_EQ(task.get(name), "");
  }
}

TEST_F(TaskModifyTest, ProtectedAndUnknownAttributesAreRefused) {
  const struct {
    const char* word;
    const char* error;
  } cases[] = {
      {"uuid:abc", "The 'uuid' attribute does not allow a value of 'abc'."},
      {"id:4", "The 'id' attribute does not allow a value of '4'."},
      {"mask:--", "The 'mask' attribute does not allow a value of '--'."},
      {"imask:3", "The 'imask' attribute does not allow a value of '3'."},
      {"parent:'x'", "The 'parent' attribute does not allow a value of 'x'."},
      {"nosuch:1", "The 'nosuch' attribute does not allow a value of '1'."},
      // Clearing them is refused too.
      {"uuid:", "The 'uuid' attribute does not allow a value of ''."},
      {"mask:''", "The 'mask' attribute does not allow a value of ''."},
      {"parent:\"\"", "The 'parent' attribute does not allow a value of ''."},
      {"imask:", "The 'imask' attribute does not allow a value of ''."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // Copied afresh for each case, to show that a refused word leaves the attributes as they were.
    // The message shows the value without its quotes.
    const Task before = task;
    EXPECT_EQ(apply({c.word}), c.error);
    EXPECT_EQ(task.data, before.data);
  }
}

// Dates are stored as seconds in decimal text. Counting from the frozen time, 3d gives 1749902400
// and now+2h gives 1749650400, while plain seconds are taken as they are.
TEST_F(TaskModifyTest, DateValues) {
  const struct {
    const char* word;
    time_t due;
  } cases[] = {
      {"due:3d", kNow + 3 * kDay},    {"due:tomorrow", kTomorrow}, {"due:2025-07-01", 1751328000},
      {"due:1751328000", 1751328000}, {"due:now+2h", kNow + 7200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(apply({c.word}), "");
    EXPECT_EQ(task.get("due"), std::to_string(c.due));
  }
  EXPECT_EQ(apply({"due:nonsense"}), "'nonsense' is not a valid date in the 'Y-M-D' format.");
}

TEST_F(TaskModifyTest, LaterValuesSeeEarlierOnes) {
  // Words are applied from left to right, so scheduled already holds 1749686400 when due is worked
  // out, which gives 1749772800.
  EXPECT_EQ(apply({"scheduled:tomorrow", "due:scheduled+1d"}), "");
  EXPECT_EQ(task.get_date("scheduled"), kTomorrow);
  EXPECT_EQ(task.get_date("due"), kTomorrow + kDay);
}

TEST_F(TaskModifyTest, RecurAndDurations) {
  EXPECT_EQ(apply({"recur:weekly"}), "");
  EXPECT_EQ(task.get("recur"), "weekly");
  EXPECT_EQ(apply({"recur:3d"}), "");
  EXPECT_EQ(task.get("recur"), "3d");
  // The recur column is declared as a string here, yet its value must still be a duration. It
  // keeps the typed form, 3d, whereas the column of type duration stores 2h as PT2H.
  EXPECT_EQ(apply({"recur:tomorrow"}), "The duration value 'tomorrow' is not supported.");
  EXPECT_EQ(task.get("recur"), "3d");

  EXPECT_EQ(apply({"length:2h"}), "");
  EXPECT_EQ(task.get("length"), "PT2H");
  EXPECT_EQ(apply({"length:abc"}), "The duration value 'abc' is not supported.");
}

TEST_F(TaskModifyTest, NumericValues) {
  // A numeric value may be an expression; its result is stored, not the text.
  EXPECT_EQ(apply({"estimate:3+4"}), "");
  EXPECT_EQ(task.get("estimate"), "7");
  EXPECT_EQ(apply({"estimate:2.5"}), "");
  EXPECT_EQ(task.get("estimate"), "2.5");
  EXPECT_EQ(apply({"estimate:abc"}), "The value 'abc' is not a valid numeric value.");
}

TEST_F(TaskModifyTest, TextValuesAreStoredAsTyped) {
  const struct {
    const char* word;
    const char* name;
    const char* value;
  } cases[] = {
      {"phone:555-1234", "phone", "555-1234"},   {"project:home.garden", "project", "home.garden"},
      {"project:2025-06", "project", "2025-06"}, {"phone:'1+1'", "phone", "1+1"},
      {"priority:H", "priority", "H"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(apply({c.word}), "");
    EXPECT_EQ(task.get(c.name), c.value);
  }
  EXPECT_EQ(apply({"priority:X"}), "The 'priority' attribute does not allow a value of 'X'.");
  // A column whose type modify does not know is refused, rather than storing the value as text.
  EXPECT_EQ(apply({"odd:1"}), "Unrecognized column type 'weird' for column 'odd'");
}

TEST_F(TaskModifyTest, DomReferencesResolveForTextValues) {
  task.setRaw("description", "C:\\new");
  // The word description names an attribute of this task, so its value is stored. The copied
  // backslash and n are not decoded again, and in a tag list each item is looked up separately.
  EXPECT_EQ(apply({"project:description"}), "");
  EXPECT_EQ(task.get("project"), "C:\\new");
  EXPECT_EQ(apply({"tags:description,x"}), "");
  EXPECT_EQ(task.get("tags"), "C:\\new,x");
}

class TaskModifyDependsTest : public TaskModifyTest {
 protected:
  void SetUp() override {
    // The base fixture has to come first, as it resets the database and points it at the directory
    // the files are written to.
    TaskModifyTest::SetUp();
    std::string pending;
    for (int n = 1; n <= 3; ++n) pending += taskLine(n, "pending") + "\n";
    writeFile(dir.file("pending.data"), pending);
    writeFile(dir.file("completed.data"), taskLine(4, "completed") + "\n");
    // Together with the uuid set in the base fixture, this makes the task the first line of
    // pending.data, so depends:1 refers to the task itself.
    task.id = 1;
  }
};

TEST_F(TaskModifyDependsTest, AddsAndRemovesInOrder) {
  // Numbers refer to the pending tasks in file order and are stored as uuids. A leading minus
  // removes an entry, by number or by uuid, and removing the last one leaves an empty value.
  EXPECT_EQ(apply({"depends:2,3"}), "");
  EXPECT_EQ(task.get("depends"), uuidOf(2) + "," + uuidOf(3));
  EXPECT_EQ(apply({"depends:-2"}), "");
  EXPECT_EQ(task.get("depends"), uuidOf(3));
  EXPECT_EQ(apply({"depends:-" + uuidOf(3)}), "");
  EXPECT_EQ(task.get("depends"), "");
  EXPECT_EQ(apply({"depends:" + uuidOf(2)}), "");
  EXPECT_EQ(task.get("depends"), uuidOf(2));
}

TEST_F(TaskModifyDependsTest, RemovesDependencyOnCompletedTaskByUuid) {
  // Set directly, because modify refuses to add a dependency on a completed task. Removing one
  // must still work, or a finished task could not be taken off the list.
  task.setRaw("depends", uuidOf(2) + "," + uuidOf(4));
  EXPECT_EQ(apply({"depends:-" + uuidOf(4)}), "");
  EXPECT_EQ(task.get("depends"), uuidOf(2));
}

TEST_F(TaskModifyDependsTest, Refusals) {
  const std::string completed = "depends:" + uuidOf(4);
  const struct {
    std::string word;
    const char* error;
  } cases[] = {
      {"depends:9", "Could not create a dependency on task 9 - not found."},
      {completed, "Could not create a dependency on task 0 - not found."},
      {"depends:1", "A task cannot be dependent on itself."},
      {"depends:-3", "Could not delete a dependency on task 3 - not found."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    modifications({c.word});
    EXPECT_EQ(thrown([&] { task.modify(Task::modReplace, false); }), c.error);
  }
}

TEST_F(TaskModifyTest, DebugLinesTellWhatChanged) {
  // Drops whatever SetUp caused to be queued, so that the full list can be compared.
  context.debugMessages.clear();
  EXPECT_EQ(apply({"Buy", "milk", "+shop", "-old", "recur:weekly", "estimate:2"}), "");
  // Tags and attributes are reported in the order of their words, the description last, since its
  // words are collected until the rest is done. Removing old is reported even though the task has
  // no such tag.
  const std::vector<std::string> expected{
      "Task::modify",
      kLabel + "tags <-- add 'shop'",
      kLabel + "tags <-- remove 'old'",
      kLabel + "recur <-- 'weekly'",
      kLabel + "estimate <-- '2' <-- '2'",
      kLabel + "description <-- 'Buy milk'",
  };
  EXPECT_EQ(context.debugMessages, expected);
}

}  // namespace
