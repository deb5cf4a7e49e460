/*
 * Exercises a CmdCustom report built from a keyword, a usage line and a description: its flags,
 * the check of column count against label count, and the replacement of old column names. The
 * command reads its "report.<keyword>." settings from the global context and leaves footnotes
 * there, so the fixture resets the context before and after each test.
 */
#include "commands/CmdCustom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CLI2.h"
#include "app/Config.h"
#include "app/Context.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"

namespace {

class CmdCustomTest : public ::testing::Test {
 protected:
  void SetUp() override { resetContext(); }
  void TearDown() override { resetContext(); }
};

}  // namespace

TEST_F(CmdCustomTest, ConstructorTakesItsTextsAndReportFlags) {
  CmdCustom report("mine", "orv <filter> mine", "My tasks");
  EXPECT_EQ(report.keyword(), "mine");
  EXPECT_EQ(report.usage(), "orv <filter> mine");
  EXPECT_EQ(report.description(), "My tasks");
  EXPECT_EQ(report.category(), Command::Category::report);
  EXPECT_TRUE(report.read_only());
  EXPECT_TRUE(report.displays_id());
  EXPECT_TRUE(report.needs_gc());
  EXPECT_TRUE(report.uses_context());
  EXPECT_TRUE(report.accepts_filter());
  EXPECT_FALSE(report.accepts_modifications());
  EXPECT_FALSE(report.accepts_miscellaneous());
}

// The label check comes before the report's filter reaches the command line.
TEST_F(CmdCustomTest, MismatchedLabelsFailBeforeAnythingElse) {
  // Three columns stand against two labels, which is the mismatch that execute has to find.
  context.config.set("report.mine.columns", "id,description,due");
  context.config.set("report.mine.labels", "ID,Description");
  context.config.set("report.mine.filter", "status:pending");
  CmdCustom report("mine", "orv <filter> mine", "");
  std::string output = "left over";
  EXPECT_EQ(thrown([&] { report.execute(output); }),
            "There are different numbers of columns and labels for report 'mine'.");
  EXPECT_TRUE(context.cli2._original_args.empty());
  // A failing report leaves the caller's text as it was.
  EXPECT_EQ(output, "left over");
}

TEST_F(CmdCustomTest, LegacySpecificationsAreReplacedWithAFootnote) {
  // Both validate functions change the given list in place and keep its order. Only the exact old
  // name "priority." is replaced; "priority.long" stays.
  CmdCustom report("mine", "orv <filter> mine", "");
  std::vector<std::string> columns{"id", "priority.", "priority.long"};
  report.validateReportColumns(columns);
  EXPECT_EQ(columns, (std::vector<std::string>{"id", "priority", "priority.long"}));

  std::vector<std::string> sort{"priority.", "due+"};
  report.validateSortColumns(sort);
  EXPECT_EQ(sort, (std::vector<std::string>{"priority", "due+"}));

  // Both calls met "priority.", yet one footnote is expected: the same note is not stored twice.
  EXPECT_EQ(context.footnotes,
            std::vector<std::string>{"Legacy attribute found.  Please change 'priority.' to "
                                     "'priority'."});
}
