/*
 * Exercises a task object through its public members: storing and reading attributes, status
 * words, tags, annotations, equality and dependencies. Many tests build a task in memory, use
 * setRaw() to plant an exact stored text, and read the result back with get(). Others depend on
 * shared state: columns and footnotes live in the global context, the current time can be pinned,
 * and the dependency tests load a small pending.data through context.tdb2. The fixtures set this
 * state up before the test body and undo their part of it afterwards, so that one test does not
 * see what another left. Expected failures are compared by their message, which thrown() returns.
 */
#include "tasks/Task.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/Context.h"
#include "foundation/clock.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/TDB2.h"
#include "views/columns/Column.h"

namespace {

// Fills in only the inherited name and user-defined flag, which is what the attribute tests below
// vary.
class TestColumn : public Column {
 public:
  TestColumn(const std::string& name, bool uda) {
    _name = name;
    _is_uda = uda;
  }
};

// Registers a few columns in the global registry and removes them again.
class TaskColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    add("description", false);
    add("tags", false);
    add("priority", true);
  }
  // The registry holds plain pointers, so each column is deleted before its entry is erased. The
  // loop runs over the recorded names and not over the registry, so erasing does not disturb it.
  void TearDown() override {
    for (const auto& name : added) {
      delete context.columns[name];
      context.columns.erase(name);
    }
  }
  // Each name may be added only once per test: a second add would overwrite the only pointer to
  // the first column, which would then never be deleted.
  void add(const std::string& name, bool uda) {
    context.columns[name] = new TestColumn(name, uda);
    added.push_back(name);
  }
  std::vector<std::string> added;
};

// For tests that pin the current time. The pin is cleared in TearDown(), which runs even when an
// assertion has failed, so it cannot leak into later tests.
class TaskClock : public ::testing::Test {
 protected:
  void SetUp() override { resetContext(); }
  void TearDown() override { clearNowForTesting(); }
};

}  // namespace

// The cached urgency starts at 0 but is marked stale, so that 0 is not taken for a computed value.
TEST(Task, NewTaskIsEmptyAndStale) {
  Task task;
  EXPECT_TRUE(task.data.empty());
  EXPECT_EQ(task.id, 0);
  EXPECT_EQ(task.cachedUrgency, 0.0f);
  EXPECT_TRUE(task.urgencyStale);
  EXPECT_FALSE(task.blocked);
  EXPECT_FALSE(task.blocking);
  EXPECT_EQ(task.annotationCount, 0);
  EXPECT_FALSE(task.hasAnnotations());
}

// The rest of the word does not matter: "cxyz" reads as completed and "p" as pending, although
// neither is a status word.
TEST(Task, TextToStatusReadsTheFirstCharacter) {
  const struct {
    const char* text;
    Task::status expected;
  } cases[] = {
      {"pending", Task::pending},     {"completed", Task::completed}, {"deleted", Task::deleted},
      {"recurring", Task::recurring}, {"waiting", Task::waiting},     {"cxyz", Task::completed},
      {"waitingfor", Task::waiting},  {"p", Task::pending},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Task::textToStatus(c.text), c.expected);
  }
}

TEST(Task, TextToStatusRefusesOtherTexts) {
  // The loop variable is a std::string so that the expected message can be joined with +. The
  // empty text has no first character to decide by, letter case counts, and a leading blank is not
  // skipped.
  for (const std::string text : {"", "Pending", "x", " pending"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(thrown([&] { Task::textToStatus(text); }), "The status '" + text + "' is not valid.");
  }
}

// Stricter than textToStatus(): "pendingx" and "c" are refused here although their first letter
// alone would be enough there.
TEST(Task, WordToStatusTakesOnlyWholeWords) {
  const struct {
    const char* text;
    Task::status expected;
  } words[] = {
      {"pending", Task::pending},     {"completed", Task::completed}, {"deleted", Task::deleted},
      {"recurring", Task::recurring}, {"waiting", Task::waiting},
  };
  for (const auto& w : words) {
    SCOPED_TRACE(w.text);
    EXPECT_EQ(Task::wordToStatus(w.text), w.expected);
  }
  for (const std::string text : {"", "done", "d", "c", "Pending", "pendingx", " waiting"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(thrown([&] { Task::wordToStatus(text); }), "The status '" + text + "' is not valid.");
  }
}

// A missing status reads as the empty text, which is no valid status, hence the empty quotes in
// the message.
TEST(Task, GetStatusWithoutStatusFails) {
  Task task;
  EXPECT_EQ(thrown([&] { task.getStatus(); }), "The status '' is not valid.");
}

TEST(Task, StatusWordsRoundTrip) {
  // A value that is none of the named statuses falls back to "pending" instead of failing.
  EXPECT_EQ(Task::statusToText(static_cast<Task::status>(7)), "pending");
  for (auto s : {Task::pending, Task::completed, Task::deleted, Task::recurring, Task::waiting}) {
    Task task;
    task.setStatus(s);
    EXPECT_EQ(task.getStatus(), s);
    EXPECT_EQ(task.get("status"), Task::statusToText(s));
  }
}

// set() treats its text as escaped, so a backslash followed by n becomes a newline. The path shows
// why setRaw() is needed: through set(), the \t in C:\temp would turn into a tab.
TEST(Task, SetUnescapesButSetRawStoresAsGiven) {
  Task task;
  task.set("description", "a\\nb \\\"q\\\"");
  EXPECT_EQ(task.get("description"), "a\nb \"q\"");
  task.setRaw("description", "C:\\temp");
  EXPECT_EQ(task.get("description"), "C:\\temp");
  task.set("count", 42LL);
  EXPECT_EQ(task.get("count"), "42");
  // Too large for 32 bits, so this shows that the whole long long reaches the stored text.
  task.set("big", 5000000000LL);
  EXPECT_EQ(task.get("big"), "5000000000");
}

TEST(Task, AbsentAttributes) {
  Task task;
  // An attribute with an empty value still exists. get() returns the same empty text for it as for
  // a missing one, so only has() tells them apart.
  task.set("empty", "");
  EXPECT_TRUE(task.has("empty"));
  EXPECT_FALSE(task.has("missing"));
  EXPECT_EQ(task.get("missing"), "");
  // One shared empty text, zero-terminated as a stored value is.
  EXPECT_EQ(task.get_ref("missing").data(), Task().get_ref("other").data());
  EXPECT_EQ(*task.get_ref("missing").data(), '\0');
  EXPECT_EQ(task.get_int("missing"), 0);
  EXPECT_EQ(task.get_ulong("missing"), 0u);
  EXPECT_EQ(task.get_float("missing"), 0.0f);
  EXPECT_EQ(task.get_date("missing"), 0);
  // Removing a name that is not there is harmless.
  task.remove("missing");
  task.remove("empty");
  EXPECT_TRUE(task.data.empty());
}

// Reading stops at the first character that does not fit the type. For "3.5e1x" the integer ends
// at the point and gives 3, while the float takes in the exponent and gives 35. Text without a
// leading number gives 0.
TEST(Task, NumericAccessorsReadTheLeadingNumber) {
  // Marks the rows with a signed value, for which get_date() is not checked.
  constexpr time_t kSkip = -1;
  const struct {
    const char* value;
    int asInt;
    float asFloat;
    time_t asDate;
  } cases[] = {
      {"12", 12, 12.0f, 12}, {"  -7abc", -7, -7.0f, kSkip}, {"3.5e1x", 3, 35.0f, 3},
      {"abc", 0, 0.0f, 0},   {"+8", 8, 8.0f, kSkip},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Task task;
    task.setRaw("x", c.value);
    EXPECT_EQ(task.get_int("x"), c.asInt);
    EXPECT_FLOAT_EQ(task.get_float("x"), c.asFloat);
    if (c.asDate != kSkip) {
      EXPECT_EQ(task.get_date("x"), c.asDate);
    }
  }
  Task task;
  // Above 2147483647, the largest signed 32-bit value, so a narrower type on the way would spoil
  // the result.
  task.setRaw("due", "4102444800");
  EXPECT_EQ(task.get_date("due"), 4102444800);
  EXPECT_EQ(task.get_ulong("due"), 4102444800UL);
}

// The order is that of the names, not of insertion, and an attribute with an empty value is listed
// too.
TEST(Task, AllListsNamesInOrder) {
  Task task;
  task.set("z", "1");
  task.set("a", "2");
  task.set("m", "");
  EXPECT_EQ(task.all(), (std::vector<std::string>{"a", "m", "z"}));
}

TEST(Task, EveryChangeMarksTheUrgencyStale) {
  // The removals name things that the task prepared below really holds, because removing an absent
  // tag leaves the flag alone, as the RemoveTag test shows.
  const std::pair<const char*, std::function<void(Task&)>> changes[] = {
      {"set", [](Task& t) { t.set("project", "x"); }},
      {"set int", [](Task& t) { t.set("n", 1LL); }},
      {"setRaw", [](Task& t) { t.setRaw("project", "x"); }},
      {"setAsNow", [](Task& t) { t.setAsNow("modified"); }},
      {"remove", [](Task& t) { t.remove("description"); }},
      {"setStatus", [](Task& t) { t.setStatus(Task::completed); }},
      {"addTag", [](Task& t) { t.addTag("new"); }},
      {"removeTag", [](Task& t) { t.removeTag("old"); }},
      {"addTags", [](Task& t) { t.addTags({"x"}); }},
      {"addAnnotation", [](Task& t) { t.addAnnotation("note"); }},
      {"setAnnotations",
       [](Task& t) {
         t.setAnnotations({{"annotation_5", "x"}});
       }},
      {"removeAnnotations", [](Task& t) { t.removeAnnotations(); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    Task task;
    task.setRaw("description", "d");
    task.setRaw("tags", "old");
    task.setRaw("annotation_1", "a");
    task.annotationCount = 1;
    // Must follow the setRaw() calls, which set the flag themselves. Cleared any earlier, it would
    // be true again before the change runs, and the check would prove nothing.
    task.urgencyStale = false;
    change(task);
    EXPECT_TRUE(task.urgencyStale);
  }
}

TEST(Task, CopyCarriesBookkeeping) {
  Task task;
  task.set("description", "d");
  task.id = 4;
  task.cachedUrgency = 2.5f;
  task.urgencyStale = false;
  task.blocked = true;
  task.blocking = true;
  // The task has no annotations, so a copy that recounted them would give 0 instead of 3.
  task.annotationCount = 3;
  Task copy;
  copy = task;
  EXPECT_EQ(copy.data, task.data);
  EXPECT_EQ(copy.id, 4);
  EXPECT_EQ(copy.cachedUrgency, 2.5f);
  EXPECT_FALSE(copy.urgencyStale);
  EXPECT_TRUE(copy.blocked);
  EXPECT_TRUE(copy.blocking);
  EXPECT_EQ(copy.annotationCount, 3);
  // Assigning a task to itself must not lose anything, as it would if the target were emptied
  // before the copying.
  copy = copy;
  EXPECT_EQ(copy.id, 4);
}

TEST(Task, EqualityIgnoresUuidAndBookkeeping) {
  Task a;
  a.set("description", "d");
  a.set("uuid", "1");
  Task b = a;
  b.set("uuid", "2");
  b.id = 9;
  b.blocked = true;
  EXPECT_TRUE(a == b);

  // Each name in a matches here, so only the number of attributes, two against three, can make a
  // == extraEmpty false.
  Task extraEmpty = a;
  extraEmpty.set("project", "");
  EXPECT_FALSE(a == extraEmpty);
  EXPECT_FALSE(extraEmpty == a);

  Task changed = a;
  changed.set("description", "e");
  EXPECT_FALSE(a == changed);

  // Only this side's names are looked at, so a uuid here hides a difference there.
  Task withX;
  // Both sides hold two attributes. From a, the uuid is passed over and the description matches,
  // so x goes unnoticed. From withX, x is looked up in a and not found.
  withX.set("description", "d");
  withX.set("x", "v");
  EXPECT_TRUE(a == withX);
  EXPECT_FALSE(withX == a);
}

TEST(Task, AddTagKeepsOneCopy) {
  Task task;
  task.addTag("home");
  task.addTag("home");
  task.addTag("work");
  EXPECT_EQ(task.get("tags"), "home,work");
  EXPECT_EQ(task.getTagCount(), 2);
  // The old entry shows that getTags() replaces the contents of the vector instead of appending.
  std::vector<std::string> tags{"stale"};
  task.getTags(tags);
  EXPECT_EQ(tags, (std::vector<std::string>{"home", "work"}));
}

// If addTag() passed the whole list through unescaping again, the \t in the stored C:\temp would
// become a tab on each added or removed tag.
TEST(Task, AddTagDoesNotDecodeStoredTagsAgain) {
  Task task;
  task.setRaw("tags", "C:\\temp");
  task.addTag("x");
  EXPECT_EQ(task.get("tags"), "C:\\temp,x");
  task.removeTag("x");
  EXPECT_EQ(task.get("tags"), "C:\\temp");
  // The new tag is outside text and is unescaped once.
  task.addTag("a\\\\b");
  EXPECT_EQ(task.get("tags"), "C:\\temp,a\\b");
  // The tag is unescaped to a\b before it is compared with the list, so the second add finds the
  // first one and the count stays at two.
  task.addTag("a\\\\b");
  EXPECT_EQ(task.getTagCount(), 2);
}

TEST(Task, RemoveTag) {
  Task task;
  task.setRaw("tags", "a,b,a");
  // Only the first match goes: "a,b,a" becomes "b,a".
  task.removeTag("a");
  EXPECT_EQ(task.get("tags"), "b,a");
  // Cleared by hand to show that removing an absent tag counts as no change.
  task.urgencyStale = false;
  task.removeTag("zzz");
  EXPECT_EQ(task.get("tags"), "b,a");
  EXPECT_FALSE(task.urgencyStale);
  task.removeTag("b");
  task.removeTag("a");
  // Removing the last tag leaves the attribute in place with an empty value, whereas addTags()
  // with an empty list drops it.
  EXPECT_TRUE(task.has("tags"));
  EXPECT_EQ(task.get("tags"), "");
  EXPECT_EQ(task.getTagCount(), 0);
}

// The count is the number of commas plus one, except that an empty text has no tags. So "," counts
// as two empty pieces, and getTags() must return just as many.
TEST(Task, TagCountCountsEmptyPieces) {
  const struct {
    const char* tags;
    int count;
  } cases[] = {{"", 0}, {"a", 1}, {"a,b", 2}, {"a,,b", 3}, {",", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tags);
    Task task;
    task.setRaw("tags", c.tags);
    EXPECT_EQ(task.getTagCount(), c.count);
    std::vector<std::string> pieces;
    task.getTags(pieces);
    EXPECT_EQ(static_cast<int>(pieces.size()), c.count);
  }
  EXPECT_EQ(Task().getTagCount(), 0);
}

TEST(Task, AddTagsReplacesTheList) {
  Task task;
  task.setRaw("tags", "old");
  // A repeated tag keeps its first position and the list is not sorted, so b, a, b is stored as
  // "b,a".
  task.addTags({"b", "a", "b"});
  EXPECT_EQ(task.get("tags"), "b,a");
  task.addTags({});
  EXPECT_FALSE(task.has("tags"));
}

// The name is built from the time in seconds. With the clock pinned, the second annotation finds
// its name taken and moves on to the next second; without that it would overwrite the first. The
// text is unescaped on the way in.
TEST_F(TaskClock, AnnotationsInTheSameSecondGetConsecutiveNames) {
  setNowForTesting(1700000000);
  Task task;
  task.addAnnotation("first");
  task.addAnnotation("second\\tline");
  std::map<std::string, std::string> annotations;
  task.getAnnotations(annotations);
  EXPECT_EQ(annotations,
            (std::map<std::string, std::string>{{"annotation_1700000000", "first"},
                                                {"annotation_1700000001", "second\tline"}}));
  EXPECT_EQ(task.annotationCount, 2);
  EXPECT_TRUE(task.hasAnnotations());
}

TEST_F(TaskClock, AnnotationTimesPast2038) {
  // Does not fit in 32 bits, so a narrower time type would give the attribute another name.
  setNowForTesting(5000000000);
  Task task;
  task.addAnnotation("far");
  EXPECT_EQ(task.get("annotation_5000000000"), "far");
}

TEST(Task, GetAnnotationsTakesOnlyAnnotations) {
  Task task;
  // This name sorts just before the annotation_ names and annotationz just after them, so both
  // edges of the group are tested.
  task.setRaw("annotation", "not one");
  task.setRaw("annotation_1", "a");
  task.setRaw("annotation_2", "b");
  task.setRaw("annotationz", "not one either");
  task.setRaw("description", "d");
  std::map<std::string, std::string> annotations{{"stale", "x"}};
  task.getAnnotations(annotations);
  EXPECT_EQ(annotations,
            (std::map<std::string, std::string>{{"annotation_1", "a"}, {"annotation_2", "b"}}));
}

TEST(Task, SetAnnotationsReplacesThemAsGiven) {
  Task task;
  task.setRaw("description", "d");
  task.setRaw("annotation_1", "old");
  // Set by hand because setRaw() does not count annotations.
  task.annotationCount = 1;
  // The new map replaces the old annotations, its texts are stored without unescaping, and the
  // count becomes its size.
  task.setAnnotations({{"annotation_7", "C:\\temp"}, {"annotation_8", "b"}});
  EXPECT_FALSE(task.has("annotation_1"));
  EXPECT_EQ(task.get("annotation_7"), "C:\\temp");
  EXPECT_EQ(task.annotationCount, 2);
  task.removeAnnotations();
  EXPECT_EQ(task.annotationCount, 0);
  EXPECT_EQ(task.all(), std::vector<std::string>{"description"});
}

TEST(Task, RemoveAnnotationsLeavesACountOfZero) {
  // Annotations stored with set() are not counted; removing them must not go below none.
  Task task;
  task.set("annotation_1", "a");
  task.set("annotation_2", "b");
  // Counting down once for each removed attribute would end at -2 here.
  task.removeAnnotations();
  EXPECT_EQ(task.annotationCount, 0);
  EXPECT_FALSE(task.hasAnnotations());
}

TEST_F(TaskColumns, UserDefinedAttributesAndOrphans) {
  Task task;
  task.setRaw("description", "d");
  task.setRaw("annotation_1", "a");
  // annotation_1 has no registered column either, yet annotations are not taken for orphans.
  EXPECT_FALSE(task.is_udaPresent());
  EXPECT_FALSE(task.is_orphanPresent());
  EXPECT_FALSE(task.hasTag("UDA"));
  EXPECT_FALSE(task.hasTag("ORPHAN"));

  // An empty value is enough for the attribute to count as present.
  task.setRaw("priority", "");
  EXPECT_TRUE(task.is_udaPresent());
  EXPECT_FALSE(task.is_orphanPresent());

  task.setRaw("zeta", "1");
  task.setRaw("alpha", "2");
  EXPECT_TRUE(task.is_orphanPresent());
  EXPECT_TRUE(task.hasTag("UDA"));
  EXPECT_TRUE(task.hasTag("ORPHAN"));
  // Unlike getTags(), this call appends: "kept" stays in front, followed by the orphans in name
  // order.
  std::vector<std::string> orphans{"kept"};
  task.getUDAOrphans(orphans);
  EXPECT_EQ(orphans, (std::vector<std::string>{"kept", "alpha", "zeta"}));
}

namespace {

const std::string kUuid1 = "11111111-1111-1111-1111-111111111111";
const std::string kUuid2 = "22222222-2222-2222-2222-222222222222";
const std::string kUuid3 = "33333333-3333-3333-3333-333333333333";
// Not written to pending.data, so this uuid cannot be turned into an id.
const std::string kOwn = "99999999-9999-9999-9999-999999999999";

// A pending.data of three tasks (ids 1 to 3); task 1 depends on task 2.
class TaskDependencies : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    std::ofstream out(dir.file("pending.data"));
    out << "[depends:\"" << kUuid2 << "\" description:\"one\" status:\"pending\" uuid:\"" << kUuid1
        << "\"]\n"
        << "[description:\"two\" status:\"pending\" uuid:\"" << kUuid2 << "\"]\n"
        << "[description:\"three\" status:\"pending\" uuid:\"" << kUuid3 << "\"]\n";
    // Closing flushes the buffered text, which must be in the file before context.tdb2 reads it.
    out.close();
    context.tdb2.clear();
    context.tdb2.set_location(dir.path());
    own.setRaw("uuid", kOwn);
    own.setRaw("status", "pending");
    // Differs from the ids of the stored tasks and appears in the footnote that addDependency()
    // writes when called with an id.
    own.id = 7;
  }
  // Runs before the members are destroyed, so the store is emptied while dir still exists.
  void TearDown() override { context.tdb2.clear(); }

  ScratchDir dir;
  Task own;
};

}  // namespace

TEST_F(TaskDependencies, AddByUuid) {
  own.addDependency(kUuid3);
  EXPECT_EQ(own.get("depends"), kUuid3);
  own.addDependency(kUuid2);
  EXPECT_EQ(own.get("depends"), kUuid3 + "," + kUuid2);
  EXPECT_TRUE(context.footnotes.empty());

  // A repeated dependency is no error: the list stays as it is and a footnote is added. Given a
  // uuid, the footnote names both tasks by uuid; given an id, by id.
  own.addDependency(kUuid3);
  EXPECT_EQ(own.get("depends"), kUuid3 + "," + kUuid2);
  EXPECT_EQ(context.footnotes,
            std::vector<std::string>{"Task " + kOwn + " already depends on task " + kUuid3 + "."});
}

TEST_F(TaskDependencies, RefusesItself) {
  EXPECT_EQ(thrown([&] { own.addDependency(kOwn); }), "A task cannot be dependent on itself.");
  // The refusal comes before anything is stored.
  EXPECT_FALSE(own.has("depends"));
}

TEST_F(TaskDependencies, RefusesACycle) {
  Task two;
  ASSERT_TRUE(context.tdb2.get(2, two));
  // Task 1 already depends on task 2, so this link would close the circle 1, 2, 1.
  EXPECT_EQ(thrown([&] { two.addDependency(kUuid1); }),
            "Circular dependency detected and disallowed.");
  // The refused link is still in the task after the exception, so a caller that carries on must
  // not store this object as it stands.
  EXPECT_EQ(two.get("depends"), kUuid1);
}

// For a task whose depends was read before its uuid, as an imported one is.
TEST_F(TaskDependencies, CheckDependenciesRefusesWhatAddRefuses) {
  const struct {
    const char* name;
    std::string depends;
    // Empty when no exception is expected.
    std::string error;
  } cases[] = {
      {"none", "", ""},
      {"others", kUuid3 + "," + kUuid2, ""},
      {"itself among others", kUuid3 + "," + kOwn, "A task cannot be dependent on itself."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    own.setRaw("depends", c.depends);
    EXPECT_EQ(thrown([&] { own.checkDependencies(); }), c.error);
  }
  // The circle needs a task that a stored one points to. Task 2 is such a task; own is not.
  Task two;
  ASSERT_TRUE(context.tdb2.get(2, two));
  two.setRaw("depends", kUuid1);
  EXPECT_EQ(thrown([&] { two.checkDependencies(); }),
            "Circular dependency detected and disallowed.");
}

TEST_F(TaskDependencies, AddById) {
  own.addDependency(3);
  EXPECT_EQ(own.get("depends"), kUuid3);
  own.addDependency(3);
  EXPECT_EQ(own.get("depends"), kUuid3);
  EXPECT_EQ(context.footnotes, std::vector<std::string>{"Task 7 already depends on task 3."});
  // No stored task has this id, so there is no uuid to add.
  EXPECT_EQ(thrown([&] { own.addDependency(9); }),
            "Could not create a dependency on task 9 - not found.");
}

TEST_F(TaskDependencies, RemoveById) {
  own.setRaw("depends", kUuid2 + "," + kUuid3);
  // Task 1 exists but is not in the list, while task 9 does not exist at all; both give the same
  // kind of message.
  EXPECT_EQ(thrown([&] { own.removeDependency(1); }),
            "Could not delete a dependency on task 1 - not found.");
  EXPECT_EQ(thrown([&] { own.removeDependency(9); }),
            "Could not delete a dependency on task 9 - not found.");
  own.removeDependency(2);
  EXPECT_EQ(own.get("depends"), kUuid3);
  own.removeDependency(3);
  // As with tags, the emptied attribute stays present.
  EXPECT_TRUE(own.has("depends"));
  EXPECT_EQ(own.get("depends"), "");
}

TEST_F(TaskDependencies, RemoveByUuid) {
  own.setRaw("depends", kUuid1 + "," + kUuid2 + "," + kUuid1);
  EXPECT_EQ(thrown([&] { own.removeDependency(kUuid3); }),
            "Could not delete a dependency on task " + kUuid3 + " - not found.");
  // Only the first of two equal entries is removed.
  own.removeDependency(kUuid1);
  EXPECT_EQ(own.get("depends"), kUuid2 + "," + kUuid1);
}

TEST_F(TaskDependencies, ListsUuidsAndIds) {
  own.setRaw("depends", kUuid3 + "," + kOwn + "," + kUuid1);
  std::vector<std::string> uuids{"stale"};
  own.getDependencies(uuids);
  EXPECT_EQ(uuids, (std::vector<std::string>{kUuid3, kOwn, kUuid1}));
  std::vector<int> ids{42};
  own.getDependencies(ids);
  // A uuid that no stored task has gives 0 and keeps its place in the list. Both overloads replace
  // what the vector held.
  EXPECT_EQ(ids, (std::vector<int>{3, 0, 1}));
}
