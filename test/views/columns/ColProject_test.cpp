/*
 * Checks how the project column shows a dotted project name: whole, as its top level only, or as
 * its last level indented by depth. Each case makes a column from a spec, gives a task a project,
 * and compares the measured widths and the rendered lines with literals. An unknown style is
 * refused while the column is being made.
 */
#include "views/columns/ColProject.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/Config.h"
#include "app/Context.h"
#include "support/ColumnTesting.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

class ProjectColumn : public ColumnTest {
 protected:
  static std::unique_ptr<Column> make(const std::string& spec) {
    return configure(std::make_unique<ColumnProject>(), spec, "list");
  }
};

}  // namespace

TEST_F(ProjectColumn, Configuration) {
  ColumnProject column;
  EXPECT_EQ(column.name(), "project");
  EXPECT_EQ(column.type(), "string");
  EXPECT_EQ(column.label(), "Project");
  EXPECT_TRUE(column.modifiable());
  EXPECT_EQ(column.styles(), (Lines{"full", "parent", "indented"}));
  EXPECT_EQ(column.examples(), (Lines{"home.garden", "home", "  home.garden"}));
}

// The indented style puts two blanks per dot before the last level: home.garden.tools has two
// dots, so "tools" measures 5 at least and 4 + 5 = 9 ideally. Names with a dot only at the start
// or end are shown whole and without indent. The parent of ".home" is the empty text before the
// dot, which draws nothing, just as an empty project does. "big garden" wraps at its blank, so its
// minimum is the 6 of "garden".
TEST_F(ProjectColumn, MeasureAndRenderPerStyle) {
  struct Case {
    const char* spec;
    const char* project;
    unsigned int minimum;
    unsigned int ideal;
    int width;
    Lines lines;
  } cases[] = {
      {"project", "home.garden.tools", 17, 17, 18, {"home.garden.tools "}},
      {"project.full", "home.garden.tools", 17, 17, 17, {"home.garden.tools"}},
      {"project.parent", "home.garden.tools", 4, 4, 5, {"home "}},
      {"project.indented", "home.garden.tools", 5, 9, 10, {"    tools "}},
      {"project.indented", "home.garden", 6, 8, 8, {"  garden"}},
      {"project.indented", "home.", 5, 5, 5, {"home."}},
      {"project.indented", ".home", 5, 5, 5, {".home"}},
      {"project.parent", ".home", 0, 0, 3, {}},
      {"project.parent", "home", 4, 4, 4, {"home"}},
      {"project", "big garden", 6, 10, 6, {"big   ", "garden"}},
      {"project", "", 0, 0, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec + std::string(" of ") + c.project);
    auto column = make(c.spec);
    Task task;
    task.set("project", c.project);
    EXPECT_EQ(measure(*column, task), std::make_pair(c.minimum, c.ideal));
    EXPECT_EQ(render(*column, task, c.width), c.lines);
  }
}

TEST_F(ProjectColumn, TaskWithoutProjectHasNoCell) {
  for (const char* spec : {"project", "project.parent", "project.indented"}) {
    SCOPED_TRACE(spec);
    Task task;
    auto column = make(spec);
    EXPECT_EQ(measure(*column, task), std::make_pair(0u, 0u));
    EXPECT_TRUE(render(*column, task, 5).empty());
  }
}

TEST_F(ProjectColumn, LinesAreColouredWithTheirPadding) {
  const Color yellow("yellow");
  Task task;
  task.set("project", "home");
  // The two blanks of padding lie inside the colour, so the whole width of the cell is coloured.
  EXPECT_EQ(render(*make("project"), task, 6, yellow), (Lines{yellow.colorize("home  ")}));
}

TEST_F(ProjectColumn, UnknownStyleIsRefusedWhenMade) {
  EXPECT_EQ(thrown([&] { make("project.foo"); }), "Unrecognized column format 'project.foo'");
}
