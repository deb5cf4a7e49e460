/*
 * Checks how the depends column labels, measures and draws the blockers of a task. SetUp writes a
 * small pending.data into a scratch directory and points the shared task database at it. The tests
 * then fetch tasks by id, build a column from a spec such as depends.count, and compare the widths
 * and lines with literals. The database sits in a context that outlives the fixture, so TearDown
 * clears it again.
 */
#include "views/columns/ColDepends.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/Config.h"
#include "app/Context.h"
#include "support/ColumnTesting.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

// Keeps the given order and puts commas only between uuids: {12, 3, 13} gives three uuids and two
// commas, and an empty list gives the same text as task 16 carries.
std::string dependsOn(const std::vector<int>& numbers) {
  std::string joined;
  for (int n : numbers) joined += (joined.empty() ? "" : ",") + uuidOf(n);
  return "depends:\"" + joined + "\"";
}

// Tasks 1 to 12 are pending and 13 is completed; 14 depends on 12, 3 and 13; 15 only on 13;
// 16 on nothing known; 17 has no depends attribute.
class DependsColumn : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    context.runGc = false;
    context.tdb2.clear();
    context.tdb2.set_location(dir.path());
    std::string data;
    // Each task goes on the line that matches its number, so the number given to taskLine is also
    // the id that task() looks up. Inserting a line would shift the ids used in the tests.
    for (int n = 1; n <= 12; ++n) data += taskLine(n, "pending") + "\n";
    data += taskLine(13, "completed") + "\n";
    data += taskLine(14, "pending", dependsOn({12, 3, 13})) + "\n";
    data += taskLine(15, "waiting", dependsOn({13})) + "\n";
    data += taskLine(16, "pending", "depends:\"\"") + "\n";
    data += taskLine(17, "pending") + "\n";
    writeFile(dir.file("pending.data"), data);
  }
  void TearDown() override {
    context.tdb2.clear();
    ColumnTest::TearDown();
    context.runGc = true;
  }

  static Task task(int id) {
    Task found;
    // An ASSERT cannot be used in a function that returns a value, so an unknown id is recorded as
    // a failure and the default Task is returned.
    EXPECT_TRUE(context.tdb2.get(id, found)) << id;
    return found;
  }

  static std::unique_ptr<Column> make(const std::string& spec) {
    return configure(std::make_unique<ColumnDepends>(), spec, "list");
  }

  ScratchDir dir;
};

}  // namespace

TEST_F(DependsColumn, Configuration) {
  context.config.set("dependency.indicator", "*");
  ColumnDepends column;
  EXPECT_EQ(column.name(), "depends");
  EXPECT_EQ(column.type(), "string");
  EXPECT_EQ(column.label(), "Depends");
  EXPECT_TRUE(column.modifiable());
  EXPECT_EQ(column.styles(), (Lines{"list", "count", "indicator"}));
  EXPECT_EQ(column.examples(), (Lines{"1 2 10", "[3]", "*"}));
}

// The indicator style cuts the label to the length of the indicator: DDD leaves Dep, while nine
// letters exceed the seven of Depends and leave it whole. A label set by the caller is not cut.
TEST_F(DependsColumn, StyleShortensOnlyTheOwnLabel) {
  struct Case {
    const char* spec;
    const char* indicator;
    const char* label;
  } cases[] = {
      {"depends", "D", "Depends"},         {"depends.indicator", "D", "D"},
      {"depends.indicator", "DDD", "Dep"}, {"depends.indicator", "DDDDDDDDD", "Depends"},
      {"depends.count", "D", "Dep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec + std::string(" with ") + c.indicator);
    context.config.set("dependency.indicator", c.indicator);
    EXPECT_EQ(make(c.spec)->label(), c.label);
  }
  ColumnDepends relabelled;
  relabelled.setLabel("Blockers");
  relabelled.setStyle("indicator");
  EXPECT_EQ(relabelled.label(), "Blockers");
}

// Task 14 stores 12, 3 and 13, but 13 is completed, so the list shows 3 and 12 in ascending order.
// The minimum 2 is the width of "12" and the ideal 4 that of "3 12"; at width 2 the ids wrap onto
// two lines. Lists are padded on the right, counts and indicators on the left.
TEST_F(DependsColumn, MeasureAndRenderPerStyle) {
  struct Case {
    const char* spec;
    int id;
    unsigned int minimum;
    unsigned int ideal;
    int width;
    Lines lines;
  } cases[] = {
      {"depends", 14, 2, 4, 6, {"3 12  "}},
      {"depends.list", 14, 2, 4, 2, {"3 ", "12"}},
      {"depends.count", 14, 3, 3, 4, {" [2]"}},
      {"depends.indicator", 14, 1, 1, 3, {"  D"}},
      // Blockers that are done count nowhere, but the indicator still marks the attribute.
      {"depends.list", 15, 0, 0, 3, {}},
      {"depends.count", 15, 3, 3, 3, {"[0]"}},
      {"depends.indicator", 15, 1, 1, 1, {"D"}},
      {"depends.list", 16, 0, 0, 3, {}},
      {"depends.count", 16, 3, 3, 3, {"[0]"}},
      {"depends.list", 17, 0, 0, 3, {}},
      {"depends.count", 17, 0, 0, 3, {}},
      {"depends.indicator", 17, 0, 0, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec + std::string(" of task ") + std::to_string(c.id));
    auto column = make(c.spec);
    Task t = task(c.id);
    EXPECT_EQ(measure(*column, t), std::make_pair(c.minimum, c.ideal));
    EXPECT_EQ(render(*column, t, c.width), c.lines);
  }
}

TEST_F(DependsColumn, LinesAreColouredWithTheirPadding) {
  const Color blue("blue");
  Task t = task(14);
  EXPECT_EQ(render(*make("depends"), t, 6, blue), (Lines{blue.colorize("3 12  ")}));
  EXPECT_EQ(render(*make("depends.count"), t, 4, blue), (Lines{blue.colorize(" [2]")}));
}

// The style is rejected by measure, not by setStyle, and even for task 17, which has no blockers
// to show.
TEST_F(DependsColumn, UnknownStyleFailsForEveryTaskAndDrawsNothing) {
  ColumnDepends column;
  column.setStyle("foo");
  for (int id : {14, 17}) {
    SCOPED_TRACE(id);
    Task t = task(id);
    EXPECT_EQ(thrown([&] { measure(column, t); }), "Unrecognized column format 'depends.foo'");
    EXPECT_TRUE(render(column, t, 5).empty());
  }
}
