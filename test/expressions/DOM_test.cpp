/*
 * Checks how context.dom.get turns a dotted name such as "due.year" or "2.project" into a typed
 * Variant, or reports that it can't. The fixture registers the columns in the global context and
 * builds one pending task in memory; tests that refer to other tasks also call useDatabase to put
 * four stored tasks on disk. Many tests hand a table of names and expected texts to expectAll,
 * which asks without a cache scope first and then twice inside one. Clock, settings and minimum
 * match length are shared state, set in SetUp and put back in TearDown.
 */
#include "expressions/DOM.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CLI2.h"
#include "app/Config.h"
#include "app/Context.h"
#include "expressions/Variant.h"
#include "foundation/clock.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/columns/Column.h"

namespace {

// 2025-06-15T15:06:40Z; the task's due date (2023-11-14T22:13:20Z, a Tuesday) is long past.
constexpr time_t kNow = 1750000000;

class DOMTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    context.runGc = false;
    // Pins the clock so that answers depending on the present, such as the OVERDUE tag, don't
    // change with the day the test runs.
    setNowForTesting(kNow);
    savedMinimum = CLI2::minimumMatchLength;
    // With a minimum of 2, "de" is long enough to be an abbreviation. It then fails because two
    // attributes start with it, not because it is short.
    CLI2::minimumMatchLength = 2;
    // The user-defined attributes must be configured before Column::factory runs, so that columns
    // for them exist when names are looked up.
    context.config.set("uda.estimate.type", "numeric");
    context.config.set("uda.size.type", "string");
    Column::factory(context.columns);
    // Abbreviated names are matched against these entities, so each column name is registered as
    // an attribute.
    for (const auto& entry : context.columns) context.cli2.entity("attribute", entry.first);

    task.id = 1;
    task.setRaw("description", "buy milk");
    task.setRaw("project", "Home");
    task.setRaw("status", "pending");
    task.setRaw("uuid", uuidOf(1));
    task.setRaw("entry", "1699000000");
    task.setRaw("due", "1700000000");
    task.setRaw("tags", "home,next");
    task.setRaw("estimate", "123456789.125");
    task.setRaw("annotation_1700000100", "first");
    task.setRaw("annotation_1700000200", "second");
    task.setRaw("annotation_1700000300", "third");
    // Kept in step by hand with the three annotations set above.
    task.annotationCount = 3;
  }
  void TearDown() override {
    // The context holds raw column pointers; they are deleted before the map is cleared and the
    // context reset.
    for (auto& entry : context.columns) delete entry.second;
    context.columns.clear();
    context.tdb2.clear();
    CLI2::minimumMatchLength = savedMinimum;
    clearNowForTesting();
    resetContext();
    context.runGc = true;
  }

  // pending.data holds tasks 1 to 3 ("task N", ids 1 to 3), completed.data task 4.
  void useDatabase() {
    writeFile(dir.file("pending.data"), taskLine(1, "pending") + "\n" +
                                            taskLine(2, "pending", "project:\"Work\"") + "\n" +
                                            taskLine(3, "pending") + "\n");
    // Task 4 lives only here, so finding it shows that a lookup reaches beyond the pending tasks.
    writeFile(dir.file("completed.data"), taskLine(4, "completed", "end:\"1700000000\"") + "\n");
    context.tdb2.set_location(dir.path());
  }

  // The value's type and text form, or "unresolved".
  std::string resolve(const std::string& name) {
    Variant value;
    if (!context.dom.get(name, task, value)) return "unresolved";
    // An empty value still gives its type and a blank, so "string " means resolved but empty and
    // stays distinct from "unresolved".
    return typeName(value) + " " + std::string(value);
  }

  static std::string typeName(const Variant& value) {
    // Indexed by the value's type number, so the order must follow the Variant type constants; a
    // new type needs its name at the matching place.
    static const char* const kNames[] = {"boolean", "integer", "real",
                                         "string",  "date",    "duration"};
    return kNames[value.type()];
  }

  struct Case {
    std::string name;
    std::string expected;
  };

  // Each name alone, then all of them twice within one cache scope, which must answer alike.
  void expectAll(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(resolve(c.name), c.expected);
    }
    // The scope lasts until the function returns. Round 1 makes the first lookups in it, and round
    // 2 repeats them when the cache may already hold the answers.
    DOM::Cache cache(context.dom);
    for (int round = 1; round <= 2; ++round) {
      for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " in cache scope, round " + std::to_string(round));
        EXPECT_EQ(resolve(c.name), c.expected);
      }
    }
  }

  ScratchDir dir;
  Task task;
  int savedMinimum{3};
};

}  // namespace

// "descr" fits only one attribute and resolves like the full name. The due time 1700000000 is
// shown in UTC.
TEST_F(DOMTest, AttributesByColumnType) {
  expectAll({
      {"description", "string buy milk"},
      {"descr", "string buy milk"},
      {"de", "unresolved"},  // depends or description
      {"project", "string Home"},
      {"due", "date 2023-11-14T22:13:20"},
      {"tags", "string home,next"},
      {"id", "integer 1"},
      {"uuid", "string " + uuidOf(1)},
  });
}

// A missing attribute is not a failure. Text and absent dates give an empty string, a number gives
// 0 and a recurrence gives a zero duration.
TEST_F(DOMTest, AbsentAttributesResolveToTheEmptyValueOfTheirKind) {
  expectAll({
      {"end", "string "},
      {"size", "string "},
      {"imask", "real 0"},
      {"recur", "duration PT0S"},
      {"wait", "string "},
  });
}

TEST_F(DOMTest, NumericValuesKeepDoublePrecision) {
  Variant value;
  ASSERT_TRUE(context.dom.get("estimate", task, value));
  EXPECT_EQ(value.type(), Variant::type_real);
  // The value needs 30 significant bits, 27 for the whole part and 3 for .125. A float holds 24
  // and would round it to 123456792, whereas a double holds it exactly, so strict equality is
  // right here.
  EXPECT_EQ(value.get_real(), 123456789.125);
}

TEST_F(DOMTest, UrgencyIsComputedAfresh) {
  // Plants a wrong urgency marked as up to date. Any answer taken from this cached value would be
  // 99 and fail the comparison with urgency_c.
  task.cachedUrgency = 99.0f;
  task.urgencyStale = false;
  for (const char* name : {"urgency", "urg"}) {
    SCOPED_TRACE(name);
    Variant value;
    ASSERT_TRUE(context.dom.get(name, task, value));
    EXPECT_EQ(value.type(), Variant::type_real);
    EXPECT_DOUBLE_EQ(value.get_real(), static_cast<double>(task.urgency_c()));
  }
}

TEST_F(DOMTest, RecurIsADurationWhateverItsColumnSays) {
  struct RecurCase {
    const char* recur;
    long seconds;
  };
  // The durations are in seconds: a week is 7 * 86400 = 604800 and three days are 259200.
  // Unreadable text still resolves, as a duration of 0.
  const RecurCase cases[] = {{"weekly", 604800}, {"3d", 259200}, {"P1D", 86400}, {"nonsense", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recur);
    task.setRaw("recur", c.recur);
    Variant value;
    ASSERT_TRUE(context.dom.get("recur", task, value));
    EXPECT_EQ(value.type(), Variant::type_duration);
    EXPECT_EQ(value.get_duration(), c.seconds);
  }
}

// Weekdays count from Sunday as 0, so Tuesday is 2. The julian day counts from 1: 304 days up to
// the end of October plus 14 make 318. Parts of a non-date attribute, and unknown parts, stay
// unresolved.
TEST_F(DOMTest, DateParts) {
  expectAll({
      {"due.year", "integer 2023"},
      {"due.month", "integer 11"},
      {"due.day", "integer 14"},
      {"due.weekday", "integer 2"},
      {"due.julian", "integer 318"},
      {"due.hour", "integer 22"},
      {"due.minute", "integer 13"},
      {"due.second", "integer 20"},
      {"due.week", "integer 47"},
      {"due.fortnight", "unresolved"},
      {"due.", "unresolved"},
      // An absent date is the epoch.
      {"end.year", "integer 1970"},
      {"description.year", "unresolved"},
  });
}

// A tag the task has answers with its own name, and one it lacks gives an empty string instead of
// failing. Virtual tags follow from the task's state: the due date lies before the pinned clock,
// hence OVERDUE.
TEST_F(DOMTest, TagsAnswerRealAndVirtualTags) {
  expectAll({
      {"tags.home", "string home"},
      {"tags.work", "string "},
      {"tags.OVERDUE", "string OVERDUE"},
      {"tags.PENDING", "string PENDING"},
      {"tags.COMPLETED", "string "},
      {"tags.home.x", "unresolved"},
  });
}

// Positions start at 1. The third annotation is stamped 300 seconds after 22:13:20, which gives
// 22:18:20; the second, 200 seconds after it, falls at 22:16:40, hence minute 16. Only the leading
// digits of a position count, so "2x" means 2. Positions outside 1 to 3 stay unresolved.
TEST_F(DOMTest, AnnotationsByPositionInTimeOrder) {
  expectAll({
      {"annotations.1.description", "string first"},
      {"annotations.2.description", "string second"},
      {"annotations.3.entry", "date 2023-11-14T22:18:20"},
      {"annotations.2.entry.minute", "integer 16"},
      {"annotations.2.entry.year", "integer 2023"},
      {"annotations.2x.description", "string second"},
      {"annotations.5.entry", "unresolved"},
      {"annotations.0.description", "unresolved"},
      {"annotations.-1.description", "unresolved"},
      {"annotations.1.text", "unresolved"},
      {"annotations.1.description.year", "unresolved"},
      {"annotations.1.entry.fortnight", "unresolved"},
      {"annotations.1", "unresolved"},
  });
}

TEST_F(DOMTest, EmptyTaskResolvesOnlyNamesThatNeedNoTask) {
  // An empty task differs from a task lacking an attribute: even "description" is unresolved here
  // instead of empty, while settings and system names still answer.
  task = Task();
  context.config.set("weekstart", "monday");
  expectAll({
      {"id", "unresolved"},
      {"urgency", "unresolved"},
      {"description", "unresolved"},
      {"due.year", "unresolved"},
      {"annotations.1.description", "unresolved"},
      {"rc.weekstart", "string monday"},
      {"system.os", "string Linux"},
  });
}

TEST_F(DOMTest, NamesWithoutATask) {
  context.config.set("weekstart", "monday");
  context.config.set("report.next.filter", "status:pending");
  context.config.set("defaultwidth", "80");
  context.config.set("defaultheight", "24");
  // Keeps the real terminal out of it, so width and height come from the two default settings
  // above.
  context.config.set("detection", "off");
  context.cli2.add("/usr/bin/orv");
  context.cli2.add("+home");
  context.cli2.add("list");
  // Goes into _args alone. The expected context.args still holds just the three words given to
  // add, so it can't be a plain join of _args.
  context.cli2._args.push_back(A2("/usr/bin/orv", Lexer::Type::word));
  const Case cases[] = {
      {"rc.weekstart", "string monday"},
      {"rc.report.next.filter", "string status:pending"},
      {"rc.nosuchsetting", "unresolved"},
      {"rc.", "unresolved"},
      {"rc", "unresolved"},
      {"context.program", "string /usr/bin/orv"},
      {"context.args", "string /usr/bin/orv +home list"},
      {"context.width", "integer 80"},
      {"context.height", "integer 24"},
      {"system.version", "string 2.5.0"},
      {"system.os", "string Linux"},
      {"system.", "unresolved"},
      {"context.", "unresolved"},
      {"", "unresolved"},
      {"Home", "unresolved"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with a known number so that the check below can show that a failed lookup leaves the
    // value as it was.
    Variant value(42);
    const bool known = context.dom.get(c.name, value);
    EXPECT_EQ(known ? typeName(value) + " " + std::string(value) : "unresolved", c.expected);
    if (!known) {
      EXPECT_EQ(value.get_integer(), 42);
    }
  }
  // Both forms answer alike.
  EXPECT_EQ(resolve("context.args"), "string /usr/bin/orv +home list");
}

// The context's width of 123 wins over the configured 80. No default height is set, so 45 can come
// only from the context.
TEST_F(DOMTest, TerminalSizeHeldByTheContextComesFirst) {
  context.terminalWidth = 123;
  context.terminalHeight = 45;
  context.config.set("defaultwidth", "80");
  context.config.set("detection", "off");
  expectAll({{"context.width", "integer 123"}, {"context.height", "integer 45"}});
}

// An unknown name under these two prefixes throws with the full name in the message, unlike a bare
// "context." or "system.", which merely stays unresolved. "system.osx" shows that a known name
// with extra letters isn't accepted.
TEST_F(DOMTest, UnknownContextAndSystemNamesFail) {
  for (const std::string name : {"context.foo", "system.x", "system.osx"}) {
    SCOPED_TRACE(name);
    Variant value;
    EXPECT_EQ(thrown([&] { context.dom.get(name, task, value); }),
              "DOM: Cannot get unrecognized name '" + name + "'.");
  }
}

TEST_F(DOMTest, ReferencesSelectAnotherTaskByIdOrUuid) {
  useDatabase();
  // The task under evaluation gets a uuid of its own and no stored counterpart, so the references
  // below must reach the database. A reference needs an attribute after it: "2" alone is
  // unresolved.
  task = Task();
  task.setRaw("description", "under evaluation");
  task.setRaw("uuid", uuidOf(9));
  expectAll({
      {"2.description", "string task 2"},
      {"+2.project", "string Work"},
      {"2.id", "integer 2"},
      {"2.tags.home", "string "},
      {"2.entry.year", "integer 2023"},
      {uuidOf(3) + ".description", "string task 3"},
      {uuidOf(4) + ".status", "string completed"},
      {"00000000.description", "string task 1"},
      {"2", "unresolved"},
  });
}

// An id or uuid that matches no stored task gives a plain failure, not an exception, and id 0 is
// no exception to that.
TEST_F(DOMTest, ReferenceToAMissingTaskStaysUnresolved) {
  useDatabase();
  expectAll({
      {"99.description", "unresolved"},
      {"0.description", "unresolved"},
      {"12345678.description", "unresolved"},
      {"aaaaaaaa-0000-4000-8000-000000000001.description", "unresolved"},
  });
}

TEST_F(DOMTest, OwnIdOrUuidResolvesAgainstTheTaskItself) {
  // The stored task 1 shares id and uuid with the in-memory one, so a lookup that went to the
  // database would answer "task 1".
  useDatabase();
  // The stored task 1 says "task 1"; the one under evaluation was changed in memory.
  expectAll({
      {"1.description", "string buy milk"},
      {uuidOf(1) + ".description", "string buy milk"},
  });
}

TEST_F(DOMTest, CacheKeepsLookupsForItsScope) {
  useDatabase();
  {
    DOM::Cache outer(context.dom);
    EXPECT_EQ(resolve("2.description"), "string task 2");
    EXPECT_EQ(resolve("99.description"), "unresolved");
    EXPECT_EQ(resolve("pr"), "string Home");
    // Index 1 is task 2. The cached answer must survive this change, so the cache can't simply
    // refer to the stored task.
    context.tdb2.pending.tasks[1].setRaw("description", "changed");
    // From here "pr" fits both project and priority. A fresh lookup would be ambiguous, but the
    // scope keeps the earlier match.
    context.cli2.entity("attribute", "priority");
    { DOM::Cache inner(context.dom); }
    // Still the task and the name as first looked up, even after an inner scope ended.
    EXPECT_EQ(resolve("2.description"), "string task 2");
    EXPECT_EQ(resolve("2.project"), "string Work");
    EXPECT_EQ(resolve("pr"), "string Home");
  }
  // With the outer scope gone, both lookups start afresh: the task shows its new text and "pr" is
  // ambiguous.
  EXPECT_EQ(resolve("2.description"), "string changed");
  EXPECT_EQ(resolve("pr"), "unresolved");
}

TEST_F(DOMTest, AnnotationEntryPartsUnderEveryDateFormat) {
  const std::string saved = Variant::dateFormat;
  for (const char* dateFormat : {"Y-M-D", "m/d/Y", "d.m.y", "YMD", "MDY", "D-M-Y H:N:S"}) {
    SCOPED_TRACE(dateFormat);
    // The format is shared by all Variants. The first five formats carry no time of day, so a
    // lookup that passed through formatted text would lose minute 16.
    Variant::dateFormat = dateFormat;
    expectAll({{"annotations.2.entry.minute", "integer 16"},
               {"annotations.2.entry.year", "integer 2023"}});
  }
  // Failed EXPECT checks don't leave the function, so this line still runs after a mismatch in the
  // loop.
  Variant::dateFormat = saved;
}
