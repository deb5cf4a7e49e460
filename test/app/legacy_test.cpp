/*
 * Checks how outdated names are handled: three functions rename a string in place, and two more
 * search the configuration and return a text listing what is deprecated. The column and sort maps
 * also queue a footnote in the global context when they rename something.
 */
#include "app/legacy.h"

#include <gtest/gtest.h>

#include "app/Config.h"
#include "app/Context.h"
#include "support/TestEnv.h"

namespace {

// The functions under test work on the global context, so it is reset on both sides of each test
// to keep settings and footnotes from leaking into the next.
class Legacy : public ::testing::Test {
 protected:
  void SetUp() override { resetContext(); }
  void TearDown() override { resetContext(); }
};

}  // namespace

TEST_F(Legacy, AttributeMapRenamesOnlyModification) {
  const std::pair<const char*, const char*> cases[] = {
      {"modification", "modified"},
      {"modified", "modified"},
      {"Modification", "Modification"},
      {"modifications", "modifications"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::string name = c.first;
    legacyAttributeMap(name);
    EXPECT_EQ(name, c.second);
  }
  EXPECT_TRUE(context.footnotes.empty());
}

TEST_F(Legacy, ColumnAndSortMapsReplaceOnlyTheWholeOldName) {
  // Both maps have the same signature and are held to the same results, so one loop covers them.
  for (auto map : {&legacyColumnMap, &legacySortColumnMap}) {
    for (const char* kept : {"priority", "priority.long", "priority-", "priority.x", "Priority."}) {
      SCOPED_TRACE(kept);
      resetContext();
      std::string name = kept;
      map(name);
      EXPECT_EQ(name, kept);
      EXPECT_TRUE(context.footnotes.empty());
    }

    // Two renames in a row on a fresh context: both strings change, but the advice is queued just
    // once.
    resetContext();
    std::string first = "priority.";
    std::string second = "priority.";
    map(first);
    map(second);
    EXPECT_EQ(first, "priority");
    EXPECT_EQ(second, "priority");
    EXPECT_EQ(context.footnotes,
              std::vector<std::string>{
                  "Legacy attribute found.  Please change 'priority.' to 'priority'."});
  }
}

TEST_F(Legacy, DefaultsHoldNothingDeprecated) {
  context.config.setDefaults();
  EXPECT_EQ(legacyCheckForDeprecatedVariables(), "");
  // With nothing to report, the column check still returns a line feed, whereas the variable check
  // returns an empty string.
  EXPECT_EQ(legacyCheckForDeprecatedColumns(), "\n");
}

TEST_F(Legacy, DeprecatedVariablesAreListedInNameOrder) {
  // The settings are given out of order to show that the result is sorted. "report.x.annotations"
  // has 20 characters, the shortest length that leaves room for a report name. The plain
  // "urgency.inherit" stays unlisted, as only the name ending in ".coefficient" is deprecated.
  context.config.parse(
      "report.x.annotations=on\n"
      "report..annotations=on\n"    // 19 characters: too short to count
      "report.annotations=on\n"     // no report name at all
      "reports.x.annotations=on\n"  // not under "report."
      "next=2\n"
      "annotations=full\n"
      "export.ical.class=x\n"
      "alias._query=x\n"
      "urgency.inherit.coefficient=1\n"
      "urgency.inherit=off\n");
  EXPECT_EQ(legacyCheckForDeprecatedVariables(),
            "Your .orvrc file contains variables that are deprecated:\n"
            "  alias._query\n"
            "  annotations\n"
            "  export.ical.class\n"
            "  next\n"
            "  report.x.annotations\n"
            "  urgency.inherit.coefficient\n"
            "\n");
}

TEST_F(Legacy, DeprecatedColumnsAreListedWithTheirValues) {
  // The old names are looked for in the values, so "start_time+" counts despite its suffix, and a
  // setting with the name only in its key does not. Here "reports.x" is included, unlike in the
  // variable check, which requires "report." with the dot.
  context.config.parse(
      "report.old.columns=id,entry_time\n"
      "report.new.columns=id,entry\n"
      "reports.x=end_time\n"
      "report.old.sort=start_time+\n"
      "color.start_time=red\n");
  EXPECT_EQ(legacyCheckForDeprecatedColumns(),
            "\n"
            "Your .orvrc file contains reports with deprecated columns.  Please check for "
            "entry_time, start_time or end_time in:\n"
            "  report.old.columns=id,entry_time\n"
            "  report.old.sort=start_time+\n"
            "  reports.x=end_time\n"
            "\n");
}
