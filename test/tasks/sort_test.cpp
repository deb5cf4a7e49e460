/*
 * Checks the order sort_tasks gives to a list of positions under a comma-separated list of fields,
 * each with a sign for its direction. A test builds tasks from attribute lists, sorts positions
 * into them and compares the result with the order expected; the tasks themselves stay where they
 * are. How a missing value ranks differs by the kind of field, and so does whether a tie passes to
 * the next field, so each kind has its own cases. The last large tests compare limited and pooled
 * sorts with the plain one. Columns, custom orders and the urgency coefficient are global and are
 * undone after each test.
 */
#include "tasks/sort.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "foundation/Parallel.h"
#include "foundation/clock.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/TDB2.h"
#include "views/columns/Column.h"

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// A registered column that only names an attribute and its type.
class TypedColumn : public Column {
 public:
  // Fills in the base class's fields directly. The type is what the sort goes by, and the flag
  // marks the column as user defined.
  TypedColumn(const std::string& name, const std::string& type) {
    _name = name;
    _type = type;
    _is_uda = true;
  }
};

class SortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    setNowForTesting(1700000000);
  }
  // The context holds raw pointers to the columns that addColumn made, so they are deleted before
  // the map is cleared. The two statics of Task lie outside the context and are reset by hand, or
  // a later test would sort by this one's values.
  void TearDown() override {
    for (auto& [name, column] : context.columns) delete column;
    context.columns.clear();
    Task::customOrder.clear();
    Task::urgencyProjectCoefficient = 0.0f;
    context.tdb2.clear();
    clearNowForTesting();
    resetContext();
  }

  void addColumn(const std::string& name, const std::string& type) {
    // For a new name the lookup inserts a null pointer, and deleting null does nothing. For a
    // known name the old column is freed before it is replaced.
    delete context.columns[name];
    context.columns[name] = new TypedColumn(name, type);
  }

  // Task i of the list carries description "i" and the given attributes.
  void make(const std::vector<Attributes>& list) {
    tasks.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
      Task task;
      task.setRaw("description", std::to_string(i));
      for (const auto& [name, value] : list[i]) task.setRaw(name, value);
      tasks.push_back(task);
    }
  }

  // The positions of all tasks in list order, sorted by the given sort fields.
  std::vector<int> sorted(const std::string& keys) {
    std::vector<int> order;
    for (std::size_t i = 0; i < tasks.size(); ++i) order.push_back(static_cast<int>(i));
    sort_tasks(tasks, order, keys);
    return order;
  }

  std::vector<Task> tasks;
};

using Order = std::vector<int>;

// An empty due value counts as missing, like no value at all. Tasks 1 and 3 stay at the end in
// both directions and keep their own order, so a minus sign does not simply reverse the list. A
// field without a sign sorts ascending.
TEST_F(SortTest, DatesSortByValueWithMissingDatesLast) {
  // The 9-digit date sorts before the 10-digit ones, which it would not as text.
  make({{{"due", "1700000000"}},
        {},
        {{"due", "999999999"}},
        {{"due", ""}},
        {{"due", "1600000000"}}});
  EXPECT_EQ(sorted("due+"), (Order{2, 4, 0, 1, 3}));
  EXPECT_EQ(sorted("due-"), (Order{0, 4, 2, 1, 3}));
  EXPECT_EQ(sorted("due"), (Order{2, 4, 0, 1, 3}));
}

TEST_F(SortTest, EveryBuiltInDateAttributeUsesTheDateRule) {
  for (const char* name :
       {"due", "end", "entry", "start", "until", "wait", "modified", "scheduled"}) {
    SCOPED_TRACE(name);
    // As text "1000000000" would come before "200", so this pair shows that the values are
    // compared as numbers.
    make({{}, {{name, "200"}}, {{name, "1000000000"}}});
    EXPECT_EQ(sorted(std::string(name) + "+"), (Order{1, 2, 0}));
    EXPECT_EQ(sorted(std::string(name) + "-"), (Order{2, 1, 0}));
  }
}

// The byte after the a is 0xc3, or 195, and z is 122, so "az" comes first ascending; with signed
// bytes it would come second. Capital B sorts before the small letters. A missing project sorts as
// the smallest text, first ascending and last descending, unlike a missing date.
TEST_F(SortTest, TextAttributesCompareByteByByte) {
  // Bytes are unsigned: the first byte of a multi-byte character sorts after every ASCII letter.
  make({{{"project", "b"}},
        {{"project", "B"}},
        {},
        {{"project", "a\xc3\xa9"}},
        {{"project", "az"}}});
  EXPECT_EQ(sorted("project+"), (Order{2, 1, 4, 3, 0}));
  EXPECT_EQ(sorted("project-"), (Order{0, 3, 4, 1, 2}));
  EXPECT_EQ(sorted("description-"), (Order{4, 3, 2, 1, 0}));
}

TEST_F(SortTest, UrgencyThenIdKeepsTiesInIdOrder) {
  Task::urgencyProjectCoefficient = 1.0f;
  make({{{"project", "p"}}, {}, {{"project", "p"}}, {}});
  const std::vector<int> ids = {4, 3, 1, 2};
  for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i].id = ids[i];
  // Tasks 0 and 2 have a project and so the higher urgency. Their ids are 4 and 1, which puts 2
  // before 0; tasks 3 and 1 follow with the ids 2 and 3.
  EXPECT_EQ(sorted("urgency-,id+"), (Order{2, 0, 3, 1}));
  EXPECT_EQ(sorted("urgency+,id-"), (Order{1, 3, 0, 2}));
  // The urgencies were computed once and are now cached in the tasks.
  for (const auto& task : tasks) EXPECT_FALSE(task.urgencyStale);
}

// Tasks 1 and 3 are alike in both fields, as are 2 and 4. They keep their order under minus signs
// too: the direction turns the comparison round, not the order of ties.
TEST_F(SortTest, LaterFieldsBreakTiesAndFullTiesKeepTheirOrder) {
  make({{{"project", "b"}, {"due", "300"}},
        {{"project", "a"}},
        {{"project", "b"}, {"due", "100"}},
        {{"project", "a"}},
        {{"project", "b"}, {"due", "100"}}});
  EXPECT_EQ(sorted("project+,due+"), (Order{1, 3, 2, 4, 0}));
  EXPECT_EQ(sorted("project-,due-"), (Order{0, 2, 4, 1, 3}));
}

TEST_F(SortTest, AnEmptySpecificationKeepsTheOrder) {
  make({{{"project", "b"}}, {{"project", "a"}}, {}});
  // Starts from an order that is not ascending, so falling back to a sort by position would be
  // noticed.
  std::vector<int> order = {2, 0, 1};
  sort_tasks(tasks, order, "");
  EXPECT_EQ(order, (Order{2, 0, 1}));
}

// Position 3 has the smallest project but is not in the list. It must not turn up in the result,
// which holds the same three positions as before.
TEST_F(SortTest, OnlyTheGivenPositionsAreSorted) {
  make({{{"project", "c"}}, {{"project", "a"}}, {{"project", "b"}}, {{"project", "0"}}});
  std::vector<int> order = {2, 0, 1};
  sort_tasks(tasks, order, "project+");
  EXPECT_EQ(order, (Order{1, 2, 0}));
}

// Task 2 is blocked by ids 1 and 3 and ranks by the 1, ahead of task 4 with id 2. A blocker that
// is not in the store ranks below the real ids but above having no dependency. Tasks 1 and 5 have
// none, so they come first ascending and last descending.
TEST_F(SortTest, DependenciesSortByTheIdOfTheFirstBlocker) {
  // Pending tasks 1 to 3 give the blocker ids; uuid 9 is not in pending.data.
  ScratchDir dir;
  writeFile(dir.file("pending.data"), taskLine(1, "pending") + "\n" + taskLine(2, "pending") +
                                          "\n" + taskLine(3, "pending") + "\n");
  context.tdb2.clear();
  context.tdb2.set_location(dir.path());
  make({{{"depends", uuidOf(3)}},
        {},
        {{"depends", uuidOf(1) + "," + uuidOf(3)}},
        {{"depends", uuidOf(9)}},
        {{"depends", uuidOf(2)}},
        {{"depends", ""}}});
  EXPECT_EQ(sorted("depends+"), (Order{1, 5, 3, 2, 4, 0}));
  EXPECT_EQ(sorted("depends-"), (Order{0, 4, 2, 3, 1, 5}));
}

// The texts are turned into lengths, so daily, 2d, weekly and P1M rank as 1 day, 2 days, 7 days
// and a month. A missing duration counts as the shortest, where a missing date would go last.
TEST_F(SortTest, DurationsSortByLength) {
  make({{{"recur", "weekly"}}, {{"recur", "daily"}}, {}, {{"recur", "P1M"}}, {{"recur", "2d"}}});
  EXPECT_EQ(sorted("recur+"), (Order{2, 1, 4, 0, 3}));
  EXPECT_EQ(sorted("recur-"), (Order{3, 0, 4, 1, 2}));
}

// Two different texts of equal length end the comparison as a tie, and the tasks keep their order.
// Identical texts do pass on to the next field, which is why the second list is sorted by project.
TEST_F(SortTest, EqualLengthsOfDifferentTextsStopTheComparison) {
  // weekly and 7d are as long as each other: the project field is not consulted.
  make({{{"recur", "weekly"}, {"project", "b"}}, {{"recur", "7d"}, {"project", "a"}}});
  EXPECT_EQ(sorted("recur+,project+"), (Order{0, 1}));
  make({{{"recur", "weekly"}, {"project", "b"}}, {{"recur", "weekly"}, {"project", "a"}}});
  EXPECT_EQ(sorted("recur+,project+"), (Order{1, 0}));
}

// As numbers 9.5 comes before 10, and a value that is no number ranks as zero would, between -2
// and 9.5. A missing date goes last in both directions, while a missing duration goes first
// ascending.
TEST_F(SortTest, UserDefinedAttributesSortByTheirColumnType) {
  addColumn("estimate", "numeric");
  addColumn("review", "date");
  addColumn("length", "duration");
  addColumn("odd", "other");
  make({{{"estimate", "10"}, {"review", "500"}, {"length", "3d"}},
        {{"estimate", "9.5"}, {"length", "1w"}},
        {{"estimate", "x"}, {"review", "20"}, {"length", "1d"}},
        {{"estimate", "-2"}, {"review", "1000000000"}}});
  EXPECT_EQ(sorted("estimate+"), (Order{3, 2, 1, 0}));
  EXPECT_EQ(sorted("estimate-"), (Order{0, 1, 2, 3}));
  EXPECT_EQ(sorted("review+"), (Order{2, 0, 3, 1}));
  EXPECT_EQ(sorted("review-"), (Order{3, 0, 2, 1}));
  EXPECT_EQ(sorted("length+"), (Order{3, 2, 0, 1}));
  // A column of another type decides nothing here, so the result is the one estimate+ gives by
  // itself.
  EXPECT_EQ(sorted("odd+,estimate+"), (Order{3, 2, 1, 0}));
}

// Tasks without a value stay last in both directions. The built-in project field differs: there a
// missing value is the smallest text and comes first ascending.
TEST_F(SortTest, UserDefinedTextWithoutValuesPutsEmptyLast) {
  addColumn("area", "string");
  make({{{"area", "b"}}, {}, {{"area", "a"}}, {{"area", ""}}, {{"area", "c"}}});
  EXPECT_EQ(sorted("area+"), (Order{2, 0, 4, 1, 3}));
  EXPECT_EQ(sorted("area-"), (Order{4, 0, 2, 1, 3}));
}

// A value ranks by its index in the list, so a task without a priority matches the first entry and
// ranks lowest. X is not in the list and ranks beyond H, which puts it first descending and last
// ascending.
TEST_F(SortTest, UserDefinedValuesSortInTheirConfiguredOrder) {
  addColumn("priority", "string");
  // The built-in H,M,L, with its trailing empty value, stored reversed.
  Task::customOrder["priority"] = {"", "L", "M", "H"};
  make({{{"priority", "M"}}, {}, {{"priority", "H"}}, {{"priority", "X"}}, {{"priority", "L"}}});
  EXPECT_EQ(sorted("priority-"), (Order{3, 2, 0, 4, 1}));
  EXPECT_EQ(sorted("priority+"), (Order{1, 4, 0, 2, 3}));
}

// Y and X are both outside the list and differ, so they tie and the project is not looked at. When
// both are X the texts are equal, and the project decides.
TEST_F(SortTest, TwoValuesOutsideTheListStopTheComparison) {
  addColumn("priority", "string");
  Task::customOrder["priority"] = {"", "L", "M", "H"};
  make({{{"priority", "Y"}, {"project", "b"}}, {{"priority", "X"}, {"project", "a"}}});
  EXPECT_EQ(sorted("priority+,project+"), (Order{0, 1}));
  make({{{"priority", "X"}, {"project", "b"}}, {{"priority", "X"}, {"project", "a"}}});
  EXPECT_EQ(sorted("priority+,project+"), (Order{1, 0}));
}

// A field name is checked when a comparison gets to it, not beforehand. Tasks 1 and 2 share a
// project, so the field after it is reached and throws; two commas in a row give a field with an
// empty name. After the failure the positions are still as they were passed in.
TEST_F(SortTest, UnknownFieldsFailWhenAComparisonReachesThem) {
  make({{{"project", "b"}}, {{"project", "a"}}, {{"project", "a"}}});
  struct Case {
    const char* keys;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"nonsense+", "The 'nonsense' column is not a valid sort field."},
      {"project+,nonsense-", "The 'nonsense' column is not a valid sort field."},
      {"project+,,due+", "The '' column is not a valid sort field."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::vector<int> order = {0, 1, 2};
    EXPECT_EQ(thrown([&] { sort_tasks(tasks, order, c.keys); }), c.message);
    EXPECT_EQ(order, (Order{0, 1, 2}));
  }

  // Distinct projects decide every comparison, so the field after them is never read.
  make({{{"project", "b"}}, {{"project", "a"}}});
  EXPECT_EQ(sorted("project+,nonsense+"), (Order{1, 0}));
}

// A sort asked for its first rows only places those as the full sort does, ties and all;
// specifications whose comparisons can stop early, fail or meet NaN take the full sort.
TEST_F(SortTest, TheFirstRowsOfALimitedSortAreThoseOfTheFullSort) {
  addColumn("estimate", "numeric");
  addColumn("area", "string");
  std::vector<Attributes> list;
  const char* projects[] = {"a", "b", "", "c"};
  const char* recurs[] = {"weekly", "7d", "", "daily"};
  for (int i = 0; i < 60; ++i) {
    // Dividing by 4 before taking the remainder makes recur change once per round of projects, so
    // the 16 pairings of the two lists appear within the first 16 tasks.
    Attributes attributes = {{"project", projects[i % 4]}, {"recur", recurs[(i / 4) % 4]}};
    if (i % 3 != 0) attributes.push_back({"due", std::to_string(1000 + (i * 7) % 5)});
    attributes.push_back({"estimate", i % 11 == 0 ? "nan" : std::to_string(i % 6)});
    if (i % 5 != 0) attributes.push_back({"area", i % 2 ? "x" : ""});
    list.push_back(attributes);
  }
  make(list);
  Task::urgencyProjectCoefficient = 1.0f;
  // The ids run from 60 down to 1, against the list order, so a sort by id cannot be mistaken for
  // ties that kept their places.
  for (std::size_t i = 0; i < tasks.size(); ++i) tasks[i].id = static_cast<int>(60 - i);
  for (const char* keys : {"urgency-", "due+,project-", "project+,due-,id+", "description-",
                           "estimate+", "recur+,project+", "area+,due+", "id-"}) {
    const std::vector<int> full = sorted(keys);
    for (const std::size_t rows : {std::size_t{1}, std::size_t{7}, std::size_t{59}}) {
      SCOPED_TRACE(std::string(keys) + " rows " + std::to_string(rows));
      std::vector<Task*> pointers;
      // The pointers refer into tasks, so the vector must not grow or be rebuilt while they are in
      // use.
      for (auto& task : tasks) pointers.push_back(&task);
      std::vector<int> order;
      for (std::size_t i = 0; i < tasks.size(); ++i) order.push_back(static_cast<int>(i));
      sort_tasks(pointers, order, keys, rows);
      // A limited sort still returns the full set of positions. Just the first rows places are
      // compared, and the order behind them is left open.
      ASSERT_EQ(order.size(), full.size());
      EXPECT_EQ(Order(order.begin(), order.begin() + static_cast<long>(rows)),
                Order(full.begin(), full.begin() + static_cast<long>(rows)));
    }
  }
}

// The pooled key building and chunked sort give the single-threaded order for every kind of
// field, full and limited, and fail as it fails.
TEST_F(SortTest, ThePoolSortsAsTheCallingThreadAlone) {
  ScratchDir dir;
  std::string pending;
  for (int i = 1; i <= 6; ++i) pending += taskLine(i, "pending") + "\n";
  writeFile(dir.file("pending.data"), pending);
  context.tdb2.clear();
  context.tdb2.set_location(dir.path());
  context.tdb2.pending.id(uuidOf(1));
  addColumn("estimate", "numeric");
  addColumn("area", "string");
  addColumn("priority", "string");
  Task::customOrder["priority"] = {"", "L", "M", "H"};
  Task::urgencyProjectCoefficient = 1.0f;
  // Blocking tasks inherit urgency: theirs are left stale for the calling thread.
  context.config.set("urgency.inherit", "on");

  const char* projects[] = {"a", "b", "", "c", "a\xc3\xa9"};
  const char* recurs[] = {"weekly", "7d", "", "daily", "P1W"};
  const char* priorities[] = {"H", "", "X", "L", "Y", "M"};
  std::vector<Attributes> list;
  for (int i = 0; i < 203; ++i) {
    Attributes attributes = {{"project", projects[i % 5]}, {"recur", recurs[(i / 5) % 5]}};
    if (i % 3 != 0) attributes.push_back({"due", std::to_string(1000 + (i * 7) % 5)});
    if (i % 4 == 1) attributes.push_back({"start", std::to_string(900 + i % 3)});
    attributes.push_back({"estimate", i % 11 == 0 ? "nan" : std::to_string(i % 6)});
    if (i % 5 != 0) attributes.push_back({"area", i % 2 ? "x" : ""});
    attributes.push_back({"priority", priorities[i % 6]});
    // The uuids run from 1 to 9 but the file has six tasks, so some blockers have an id and others
    // cannot be found. One task in seven has no dependency.
    if (i % 7 != 0) attributes.push_back({"depends", uuidOf(1 + (i % 9))});
    list.push_back(attributes);
  }
  const std::vector<const char*> specifications = {"start-,due+,project+,urgency-",
                                                   "project+,description+",
                                                   "due-,entry+",
                                                   "recur+,urgency-",
                                                   "depends+,id+",
                                                   "priority-,project+",
                                                   "estimate+,id-",
                                                   "area+,due+",
                                                   "id-",
                                                   "urgency-",
                                                   "project+,nonsense+",
                                                   "nonsense-",
                                                   "project-,recur-,due+",
                                                   "area-,priority+,project+"};
  // The tasks are made afresh for each run because a sort caches urgencies in them, and a second
  // run would otherwise start with the first one's results.
  const auto run = [&](const char* keys, std::size_t threshold, std::size_t rows) {
    make(list);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      // 203 tasks share the 50 ids from 0 to 49, so ids repeat and a sort by id has ties to settle
      // as well.
      tasks[i].id = static_cast<int>((i * 37) % 50);
      tasks[i].blocking = i % 13 == 0;
    }
    const std::size_t saved = parallel::threshold();
    parallel::setThreshold(threshold);
    std::vector<Task*> pointers;
    for (auto& task : tasks) pointers.push_back(&task);
    std::vector<int> order;
    // Starts from the last position and counts down. Ties must keep this reversed order, which a
    // sort that fell back to ascending positions would fail to do.
    for (std::size_t i = tasks.size(); i-- > 0;) order.push_back(static_cast<int>(i));
    // The exception is caught and kept as text, so the threshold is put back for a field that
    // fails too, and the two messages can be compared.
    const std::string failure = thrown([&] { sort_tasks(pointers, order, keys, rows); });
    parallel::setThreshold(saved);
    return std::make_pair(order, failure);
  };
  for (const char* keys : specifications)
    for (const std::size_t rows : {std::size_t{0}, std::size_t{1}, std::size_t{9}}) {
      SCOPED_TRACE(std::string(keys) + " rows " + std::to_string(rows));
      const auto alone = run(keys, 100000, rows);
      const auto pooled = run(keys, 0, rows);
      EXPECT_EQ(pooled.second, alone.second);
      // Zero rows stands for a full sort, and then the whole order is compared. With a limit, the
      // places behind it may differ between the two runs.
      const long shown =
          rows == 0 ? static_cast<long>(alone.first.size()) : static_cast<long>(rows);
      ASSERT_EQ(pooled.first.size(), alone.first.size());
      EXPECT_EQ(Order(pooled.first.begin(), pooled.first.begin() + shown),
                Order(alone.first.begin(), alone.first.begin() + shown));
    }
}

// The slash after the sign must change neither the field name nor the direction: the same two
// tasks come out ascending under plus and descending under minus.
TEST_F(SortTest, BreakMarkersAreIgnored) {
  make({{{"project", "b"}}, {{"project", "a"}}});
  EXPECT_EQ(sorted("project+/"), (Order{1, 0}));
  EXPECT_EQ(sorted("project-/"), (Order{0, 1}));
}

}  // namespace
