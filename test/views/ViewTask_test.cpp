/*
 * Checks how ViewTask turns tasks, a sequence of indexes and a set of columns into text: widths,
 * colours, limits, group lines and errors. Test columns take the place of report columns or wrap
 * them, so that a test can fix widths or see what a column was asked to do. The later fixtures
 * draw one table along two different paths and compare the texts byte for byte. Settings live in
 * the global context, which the fixtures reset around each test, and colour rules take effect
 * through initializeColorRules, called after their settings are made.
 */
#include "views/ViewTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <ctime>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/Parallel.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/Task.h"
#include "views/columns/Column.h"
#include "views/rules.h"

namespace {

// A column of one task attribute whose widths a test can pin. Unpinned, it measures like a
// wrapping text column; pinned, every task that has the attribute measures the pinned pair.
// It remembers the width it was drawn at and which task objects it was handed.
class Probe : public Column {
 public:
  Probe(const std::string& attribute, const std::string& label, unsigned int minimum = 0,
        unsigned int ideal = 0, const std::string& type = "string")
      : _minimum(minimum), _ideal(ideal) {
    _name = attribute;
    _type = type;
    setLabel(label);
  }
  using Column::measure;
  using Column::render;

  // A task without the attribute leaves both widths as the caller passed them, which is how a
  // column comes to have nothing to show. The task is recorded before that check, so tasks without
  // the attribute count as seen too.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override {
    seen.insert(&task);
    if (!task.has(_name)) return;
    const std::string value = task.get(_name);
    minimum = _ideal ? _minimum : static_cast<unsigned int>(longestWord(value));
    ideal = _ideal ? _ideal : utf8_width(value);
  }

  // The width is noted even when no line is added, so a test can read it for a task that lacks the
  // attribute. Wrapped lines are padded to the full width and coloured, which lets the row colour
  // reach the end of short cells.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override {
    seen.insert(&task);
    drawnWidth = width;
    if (!task.has(_name)) return;
    std::vector<std::string> wrapped;
    wrapText(wrapped, task.get(_name), width, false);
    for (const auto& line : wrapped) lines.push_back(color.colorize(leftJustify(line, width)));
  }

  int drawnWidth{-1};
  // Holds addresses, not values, so a copy of a task would show up as a different entry.
  std::set<const Task*> seen;

 private:
  unsigned int _minimum;
  unsigned int _ideal;
};

// A column that fails to measure the task whose description is the given text.
class Failing : public Probe {
 public:
  Failing(const std::string& description, const std::string& error)
      : Probe("description", "F"), _description(description), _error(error) {}
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override {
    // Thrown as a plain string, before Probe::measure runs, so the failing task is not recorded as
    // seen.
    if (task.get("description") == _description) throw _error;
    Probe::measure(task, minimum, ideal);
  }

 private:
  std::string _description;
  std::string _error;
};

const std::string ESC = "\033";

Task task(const std::string& project, const std::string& description) {
  Task t;
  t.setRaw("status", "pending");
  // An empty project is left unset instead of being stored as an empty value, so the task has no
  // such attribute at all.
  if (!project.empty()) t.setRaw("project", project);
  t.setRaw("description", description);
  return t;
}

// Builds the sequence 0, 1, 2 and so on, which draws the tasks in the order they are stored.
std::vector<int> allOf(const std::vector<Task>& tasks) {
  std::vector<int> sequence(tasks.size());
  for (std::size_t i = 0; i < tasks.size(); ++i) sequence[i] = static_cast<int>(i);
  return sequence;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  split(lines, text, '\n');
  // The newline after the last row leaves one empty piece behind, and just that one is removed. A
  // table ending in an empty group line keeps it: "a\n\n" splits into "a", "" and "", and gives
  // two lines.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

class ViewTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    // With label alone in the verbosity, a table starts with two lines: the labels and the dashes
    // under them. Tests that want bare rows replace this with "nothing".
    context.verbosity = {"label"};
    colour(false);
  }
  void TearDown() override {
    colour(false);
    // The rules are set up again with colour off before the context is reset, so a test that
    // loaded rules of its own ends by running this step as well.
    initializeColorRules();
    resetContext();
  }

  static void colour(bool on) {
    // Both flags are set together so that the test's choice of colour stands, and not one worked
    // out from the output.
    context.determineColorUse = false;
    context.useColor = on;
  }

  // Project and description columns.
  static void standard(ViewTask& view) {
    // Columns are made with new and handed to the view; no test deletes them. Tests that keep the
    // pointer read it while the view is still in scope.
    view.addColumn(new Probe("project", "Project"), false);
    view.addColumn(new Probe("description", "Description"), false);
  }

  // The two tasks of project A are neighbours, so a break on project falls once, between positions
  // 1 and 2.
  std::vector<Task> tasks{task("A", "one"), task("A", "two"), task("B", "three")};
};

}  // namespace

TEST_F(ViewTaskTest, EmptySequenceDropsEverythingUnlessEmptyColumnsPrint) {
  ViewTask view;
  standard(view);
  EXPECT_EQ(view.render(tasks, {}), "");

  // The same empty sequence now keeps both columns, each as wide as its label: 7 for Project and
  // 11 for Description.
  context.config.set("print.empty.columns", "on");
  ViewTask shown;
  standard(shown);
  EXPECT_EQ(shown.render(tasks, {}), "Project Description\n------- -----------\n");
}

TEST_F(ViewTaskTest, RendersTheSequenceInItsOrder) {
  ViewTask view;
  standard(view);
  // The sequence holds indexes into the task list: 2 comes first, so "three" is drawn above "one",
  // and task 1 is not drawn.
  EXPECT_EQ(view.render(tasks, {2, 0}),
            "Project Description\n"
            "------- -----------\n"
            "B       three\n"
            "A       one\n");
}

TEST_F(ViewTaskTest, ColumnWithNothingToShowIsLeftOut) {
  ViewTask view;
  view.addColumn(new Probe("due", "Due"), true);
  standard(view);
  colour(true);
  // The expected texts hold for this setting off: the labels carry just their colour code, and the
  // line of dashes is still drawn.
  context.config.set("fontunderline", "off");
  view.setHeaderColor(Color("red"));
  view.setSortHeaderColor(Color("blue"));
  // The sort flag leaves with its column: no header here is in the sort colour.
  const std::string out = view.render(tasks, allOf(tasks));
  EXPECT_EQ(Color::strip(out),
            "Project Description\n"
            "------- -----------\n"
            "A       one\n"
            "A       two\n"
            "B       three\n");
  EXPECT_EQ(out.find(ESC + "[34m"), std::string::npos);
  EXPECT_NE(out.find(ESC + "[31mProject"), std::string::npos);
}

TEST_F(ViewTaskTest, EmptyColumnPrintsAsWideAsItsLabelWhenAsked) {
  context.config.set("print.empty.columns", "on");
  ViewTask view;
  view.addColumn(new Probe("due", "Due"), false);
  standard(view);
  // The row opens with four blanks, three for the empty Due cell and one for the gap after it.
  EXPECT_EQ(view.render(tasks, {0}),
            "Due Project Description\n"
            "--- ------- -----------\n"
            "    A       one\n");
}

TEST_F(ViewTaskTest, SortColumnsGetTheSortHeaderColour) {
  ViewTask view;
  view.addColumn(new Probe("project", "P"), true);
  view.addColumn(new Probe("description", "D"), false);
  view.setHeaderColor(Color("red"));
  view.setSortHeaderColor(Color("blue"));
  // A pipe gets neither colour.
  EXPECT_EQ(linesOf(view.render(tasks, {0}))[0], "P D");
  colour(true);
  context.config.set("fontunderline", "off");
  const auto lines = linesOf(view.render(tasks, {0}));
  ASSERT_EQ(lines.size(), 3u);
  // The D label is padded to 3, the width of "one", and the padding lies inside its colour. The
  // gap between the labels has no colour of its own.
  EXPECT_EQ(lines[0], ESC + "[34mP" + ESC + "[0m " + ESC + "[31mD  " + ESC + "[0m");
}

// No width is set here, so the view is at its default. The description then gets all 302
// characters, 300 plus " y", and no error is reported.
TEST_F(ViewTaskTest, WidthZeroGivesIdealWidths) {
  std::vector<Task> wide{task("A", std::string(300, 'x') + " y")};
  ViewTask view;
  standard(view);
  const auto lines = linesOf(view.render(wide, {0}));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "A       " + std::string(300, 'x') + " y");
  EXPECT_TRUE(context.errors.empty());
}

TEST_F(ViewTaskTest, FitsColumnsAndReportsATooNarrowWidth) {
  struct Case {
    int width;
    int a, b, c;
    std::string debug;
    bool error;
  };
  // The minimum is 10 + 5 + 10 plus two gaps, 27; the ideal is 30 + 5 + 40 + 2 = 77. At width 40
  // there are 40 - 27 = 13 to share: A gets 7 and C gets 6, while B already has its ideal. At 80
  // three columns stay unused, as no column grows past its ideal. At 20 the error is reported and
  // the columns are still drawn at their minimum.
  const Case cases[] = {
      {80, 30, 5, 40, "ViewTask::render min=27 ideal=77 overage=53 width=80", false},
      {77, 30, 5, 40, "ViewTask::render min=27 ideal=77 overage=50 width=77", false},
      {40, 17, 5, 16, "ViewTask::render min=27 ideal=77 overage=13 width=40", false},
      {27, 10, 5, 10, "ViewTask::render min=27 ideal=77 overage=0 width=27", false},
      {20, 10, 5, 10, "ViewTask::render min=27 ideal=77 overage=-7 width=20", true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.width);
    // The cases share one context, so messages of the last case would otherwise be compared along
    // with those of this one.
    context.clearMessages();
    ViewTask view;
    // The pointers are kept to read drawnWidth after render, since the text alone doesn't tell
    // where a padded column ends.
    auto* a = new Probe("description", "A", 10, 30);
    auto* b = new Probe("description", "B", 5, 5);
    auto* c = new Probe("description", "C", 10, 40);
    view.addColumn(a, false);
    view.addColumn(b, false);
    view.addColumn(c, false);
    view.setWidth(test.width);
    view.render(tasks, {0});
    EXPECT_EQ(a->drawnWidth, test.a);
    EXPECT_EQ(b->drawnWidth, test.b);
    EXPECT_EQ(c->drawnWidth, test.c);
    EXPECT_EQ(context.debugMessages, std::vector<std::string>{test.debug});
    if (test.error)
      EXPECT_EQ(context.errors,
                std::vector<std::string>{"The report has a minimum width of 27 and does not fit "
                                         "in the available width of 20."});
    else
      EXPECT_TRUE(context.errors.empty());
  }
}

// The overhead of 7 is the indent of 2, row padding of 1 on both sides and one column gap of 3.
// The minimum is then 10 + 5 + 7 = 22, two more than the width, so the overage is -2. The padding
// on the right is missing from the expected line because trailing blanks are cut.
TEST_F(ViewTaskTest, MarginsAndPaddingCountInTheOverhead) {
  ViewTask view;
  view.addColumn(new Probe("description", "A", 10, 30), false);
  auto* b = new Probe("description", "B", 5, 5);
  view.addColumn(b, false);
  view.setIndent(2);
  view.setRowPadding(1);
  view.setColumnPadding(3);
  view.setWidth(20);  // overhead 7: minimum total 22
  const auto lines = linesOf(view.render(tasks, {0}));
  EXPECT_EQ(context.debugMessages,
            std::vector<std::string>{"ViewTask::render min=22 ideal=42 overage=-2 width=20"});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "   ----------   -----");
}

// With an overhead of 0 the minimum is 15 and the overage 5. The first column takes all of it and
// grows from 10 to 15, the second being at its ideal, and without a gap the two runs of dashes
// join into 20.
TEST_F(ViewTaskTest, NegativeMarginsAndPaddingCountAsNone) {
  ViewTask view;
  view.addColumn(new Probe("description", "A", 10, 30), false);
  view.addColumn(new Probe("description", "B", 5, 5), false);
  view.setIndent(-2);
  view.setRowPadding(-1);
  view.setColumnPadding(-3);
  view.setWidth(20);
  const auto lines = linesOf(view.render(tasks, {0}));
  EXPECT_EQ(context.debugMessages,
            std::vector<std::string>{"ViewTask::render min=15 ideal=35 overage=5 width=20"});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], std::string(20, '-'));
}

// The wide third description shows whether position 2 was measured. A row limit of 2 or a line
// limit of 2 stops before it, so the column is as wide as its label, 11. A line limit of 3 does
// measure it and gives 60, though after two header lines just one task is drawn. A limit of 0
// means no limit.
TEST_F(ViewTaskTest, LimitsBoundWhatIsMeasured) {
  std::vector<Task> list{task("A", "one"), task("A", "two"), task("A", std::string(60, 'z'))};
  struct Case {
    int rows, lines;
    std::size_t descriptionWidth, shown;
  };
  // The line limit bounds the positions measured, header lines notwithstanding.
  const Case cases[] = {
      {2, 0, 11, 4}, {0, 2, 11, 2}, {0, 3, 60, 3}, {3, 0, 60, 5}, {0, 0, 60, 5},
  };
  for (const auto& test : cases) {
    // Packs both limits into one number: 20 is two rows and no line limit, 3 is three lines and no
    // row limit.
    SCOPED_TRACE(test.rows * 10 + test.lines);
    ViewTask view;
    standard(view);
    view.setRowLimit(test.rows);
    view.setLineLimit(test.lines);
    const auto lines = linesOf(view.render(list, allOf(list)));
    ASSERT_EQ(lines.size(), test.shown);
    EXPECT_EQ(lines[1], "------- " + std::string(test.descriptionWidth, '-'));
  }
}

TEST_F(ViewTaskTest, GroupBreakPutsAnEmptyLineBetweenGroups) {
  ViewTask view;
  standard(view);
  view.addBreak("project");
  // Six lines come out for a row limit of 3, since neither the header nor the group line uses it
  // up.
  view.setRowLimit(3);  // counts task rows only
  EXPECT_EQ(view.render(tasks, allOf(tasks)),
            "Project Description\n"
            "------- -----------\n"
            "A       one\n"
            "A       two\n"
            "\n"
            "B       three\n");
}

TEST_F(ViewTaskTest, LineLimitIsNeverSteppedOverByAGroupLine) {
  std::vector<Task> list{task("A", "one"), task("B", "two"), task("C", "three")};
  // Without a limit: 2 header lines, then row, break, row, break, row.
  for (int limit = 1; limit <= 8; ++limit) {
    SCOPED_TRACE(limit);
    ViewTask view;
    standard(view);
    view.addBreak("project");
    view.setLineLimit(limit);
    // At limit 4 the table ends in the empty group line, which linesOf still counts because it
    // removes a single trailing piece. The full table is 2 + 3 + 2 = 7 lines, so limits 7 and 8
    // give the same result.
    const auto lines = linesOf(view.render(list, allOf(list)));
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(std::min(limit, 7)));
  }
}

TEST_F(ViewTaskTest, NoLineEndsInASpace) {
  std::vector<Task> list{task("", "one two"), task("Home", ""), task("A", "x")};
  // Removing the attribute makes the cell blank because it is absent, not because its value is
  // empty. Its row must then end right after "Home".
  list[1].remove("description");
  ViewTask view;
  standard(view);
  view.setIndent(2);
  view.setRowPadding(1);
  view.setWidth(80);
  EXPECT_EQ(view.render(list, allOf(list)),
            "   Project Description\n"
            "   ------- -----------\n"
            "           one two\n"
            "   Home\n"
            "   A       x\n");
}

TEST_F(ViewTaskTest, RowsAlternateAndRuleColoursWin) {
  colour(true);
  context.config.set("color.tag.urgent", "red");
  context.config.set("color.tag.calm", "on yellow");
  context.config.set("rule.precedence.color", "tag.");
  context.config.set("rule.color.merge", "on");
  // Must follow the settings above, as the rules are read from them here, and colour is already on
  // by then.
  initializeColorRules();
  context.verbosity = {"nothing"};

  std::vector<Task> list{task("", "a"), task("", "b"), task("", "c"), task("", "d")};
  list[2].setRaw("tags", "urgent");
  list[3].setRaw("tags", "calm");
  ViewTask view;
  view.addColumn(new Probe("description", "D"), false);
  view.setEvenRowColor(Color("white on blue"));
  view.setOddRowColor(Color("on green"));

  const std::string reset = ESC + "[0m";
  // In code terms, position 2 starts as 37;44 and the red rule changes only the foreground, giving
  // 31;44. Position 3 starts as 42 and ends as 43. Were the rule not merged with the row colour,
  // the blue would be gone from position 2.
  EXPECT_EQ(view.render(list, allOf(list)),
            ESC + "[37;44ma" + reset + "\n" +      // position 0: even
                ESC + "[42mb" + reset + "\n" +     // position 1: odd
                ESC + "[31;44mc" + reset + "\n" +  // the rule's foreground replaces white
                ESC + "[43md" + reset + "\n");     // the rule's background replaces green
}

TEST_F(ViewTaskTest, RowColourFillsShortCellsAndGaps) {
  colour(true);
  context.verbosity = {"nothing"};
  std::vector<Task> list{task("A", "one two")};
  ViewTask view;
  view.addColumn(new Probe("project", "P"), false);
  view.addColumn(new Probe("description", "D"), false);
  view.setEvenRowColor(Color("on blue"));
  // One column for the project, one for the gap and three for the description make 5, so "one two"
  // wraps into two lines. On the second line the project cell has no text, yet it must still be
  // painted.
  view.setWidth(5);  // description at its minimum 3
  const std::string on = ESC + "[44m";
  const std::string reset = ESC + "[0m";
  EXPECT_EQ(view.render(list, {0}), on + "A" + reset + on + " " + reset + on + "one" + reset +
                                        "\n" + on + " " + reset + on + " " + reset + on + "two" +
                                        reset + "\n");
}

// Colours are set on the rows and their padding while the fixture has colour off, so no escape
// character may appear anywhere.
TEST_F(ViewTaskTest, RowColoursAreEmptyWithColourOff) {
  ViewTask view;
  standard(view);
  view.setEvenRowColor(Color("on blue"));
  view.setOddRowColor(Color("on green"));
  view.setRowPaddingColors(Color("on red"), Color("on red"));
  view.setRowPadding(1);
  EXPECT_EQ(view.render(tasks, allOf(tasks)).find(ESC), std::string::npos);
}

TEST_F(ViewTaskTest, ObfuscationMasksStringColumnsOnly) {
  context.config.set("obfuscate", "on");
  context.verbosity = {"nothing"};
  std::vector<Task> list{task("Home", "buy milk")};
  list[0].setRaw("id", "12");
  ViewTask view;
  view.addColumn(new Probe("id", "ID", 0, 0, "numeric"), false);
  standard(view);
  // Letters become x and the blank in "buy milk" stays. The project cell is padded to 7, so its
  // label sets the width even though no header is drawn.
  EXPECT_EQ(view.render(list, {0}), "12 xxxx    xxx xxxx\n");
}

TEST_F(ViewTaskTest, TasksAreMeasuredAndRenderedInPlace) {
  ViewTask view;
  auto* probe = new Probe("description", "D");
  view.addColumn(probe, false);
  view.render(tasks, allOf(tasks));
  // The addresses must be those of the fixture's own tasks; measuring or drawing copies would
  // break this.
  EXPECT_EQ(probe->seen, (std::set<const Task*>{&tasks[0], &tasks[1], &tasks[2]}));
}

TEST_F(ViewTaskTest, MeasuringErrorOfTheFirstFailingColumnPassesThrough) {
  ViewTask view;
  // This column fails at position 2 and the next one at position 0. Going row by row the second
  // column's error would be met first, so the test pins that column order decides which one is
  // passed on.
  view.addColumn(new Failing("three", "Unrecognized column format 'first.x'"), false);
  view.addColumn(new Failing("one", "Unrecognized column format 'second.y'"), false);
  EXPECT_EQ(thrown([&] { view.render(tasks, allOf(tasks)); }),
            "Unrecognized column format 'first.x'");
}

namespace {

// Passes every call on to the column it wraps.
class Forwarding : public Column {
 public:
  // Takes over the wrapped column and copies its name, type and label. keptLine, concurrent and
  // prepareConcurrent stay with Column's own versions: LinesOnly depends on that to avoid kept
  // lines, while Pooled passes them on.
  explicit Forwarding(Column* inner) : _inner(inner) {
    _name = inner->name();
    _type = inner->type();
    setLabel(inner->label());
  }
  using Column::measure;
  using Column::render;
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override {
    _inner->measure(task, minimum, ideal);
  }
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override {
    _inner->render(lines, task, width, color);
  }
  // The text goes by reference to the wrapped column and comes back to it in renderCell, so both
  // calls must reach the same column.
  void measureCell(Task& task, std::string& text, unsigned int& minimum,
                   unsigned int& ideal) override {
    _inner->measureCell(task, text, minimum, ideal);
  }
  void renderCell(std::vector<std::string>& lines, Task& task, const std::string& text, int width,
                  Color& color) override {
    _inner->renderCell(lines, task, text, width, color);
  }
  void renderHeader(std::vector<std::string>& lines, int width, const Color& color) override {
    _inner->renderHeader(lines, width, color);
  }

 protected:
  std::unique_ptr<Column> _inner;
};

// Draws every cell through the lines of the column it wraps, never from a kept plain line: the
// way a report drew every cell before rows were written straight from the kept texts.
class LinesOnly : public Forwarding {
 public:
  using Forwarding::Forwarding;
};

class KeptLineTable : public ViewTaskTest {
 protected:
  void SetUp() override {
    ViewTaskTest::SetUp();
    // Report columns read settings, so the defaults are loaded after the base fixture has reset
    // the context. The verbosity is then set once more to keep the two header lines.
    context.config.setDefaults();
    context.verbosity = {"label"};
    // Ages and countdowns depend on the clock; pinning it lets two drawings of one table agree
    // however long they take.
    setNowForTesting(kNow);
  }
  void TearDown() override {
    clearNowForTesting();
    ViewTaskTest::TearDown();
  }

  struct Layout {
    int width;
    bool colour;
    int indent;
    int rowPadding;
    int columnPadding;
  };

  // Each part of a row gets a different colour, so a gap or margin painted with the wrong one
  // changes the text. Without colour in the layout none is set.
  static void lay(ViewTask& view, const Layout& layout) {
    view.setWidth(layout.width);
    view.setIndent(layout.indent);
    view.setRowPadding(layout.rowPadding);
    view.setColumnPadding(layout.columnPadding);
    if (layout.colour) {
      view.setEvenRowColor(Color("white on blue"));
      view.setOddRowColor(Color("on green"));
      view.setColumnPaddingColors(Color("on red"), Color("on yellow"));
      view.setRowPaddingColors(Color("on magenta"), Color("on cyan"));
      view.setHeaderColor(Color("bold"));
    }
  }

  // Makes a new view and new columns for every drawing, so nothing kept from one path can leak
  // into the other. The two paths differ only in the LinesOnly wrapper.
  std::string draw(const std::vector<std::string>& specs, const Layout& layout, bool linesOnly) {
    ViewTask view;
    for (const auto& spec : specs) {
      Column* column = Column::factory(spec, "list");
      view.addColumn(linesOnly ? new LinesOnly(column) : column, spec == "due");
    }
    lay(view, layout);
    return view.render(list, allOf(list));
  }

  static constexpr time_t kNow = 1700000000;
  // Gives a date as text, the pinned time plus an offset in seconds; a negative offset lies in the
  // past.
  static std::string at(long offset) { return std::to_string(kNow + offset); }

  std::vector<Task> list = makeList();

  // Every task brings a different kind of awkward cell: annotations, wide and combining
  // characters, control sequences, empty values, words too long to fit, line breaks and trailing
  // blanks. A change in drawing should be tried against a new task here if it adds a new kind.
  static std::vector<Task> makeList() {
    std::vector<Task> made(8);
    for (std::size_t i = 0; i < made.size(); ++i) {
      made[i].setRaw("status", "pending");
      made[i].setRaw("uuid", "0000000" + std::to_string(i) + "-0000-4000-8000-000000000001");
      // Spreads the ages: task 0 was entered 1 day ago, task 1 was entered 41 days ago and task 7
      // was entered 281 days ago.
      made[i].setRaw("entry", at(-86400 * static_cast<long>(i * 40 + 1)));
      made[i].id = static_cast<int>(i + 1);
    }
    made[0].setRaw("description", "buy milk");
    made[0].setRaw("project", "Home");
    made[0].setRaw("tags", "shop");
    made[0].setRaw("priority", "H");
    made[0].setRaw("due", at(86400 * 3));
    made[1].setRaw("description",
                   "review the report and call Bob about the garden door tomorrow morning");
    made[1].addAnnotation("bring the keys");
    made[1].addAnnotation("and a very long note that has to wrap over several lines");
    // Wider than the column the description's own words ask for: cut with a hyphen.
    made[1].addAnnotation("supercalifragilisticexpialidociouslylongword");
    made[1].setRaw("project", "Home.Garden");
    made[1].setRaw("tags", "next,errand,home");
    made[1].setRaw("start", at(-3600));
    made[1].setRaw("scheduled", at(-7200));
    made[1].setRaw("until", at(86400 * 30));
    made[1].setRaw("recur", "weekly");
    made[1].setRaw("due", at(-86400 * 2));
    // Characters and columns differ in number here: the Chinese characters take two columns each,
    // and the combining accent after the last e takes none.
    made[2].setRaw("description",
                   "\u00e9t\u00e9 \u4e2d\u6587\u5b57 characters \u4e2d\u6587 and e\u0301 too");
    made[2].setRaw("project", "\u00dcber.\u4e2d\u6587");
    made[2].setRaw("tags", "\u65e5\u672c,caf\u00e9");
    made[2].setRaw("priority", "L");
    made[3].setRaw("description", "Evil \033]0;owned\007 and \033[2J here\tafter a tab");
    made[3].setRaw("project", "P\033[2J");
    made[3].setRaw("tags", "x\001y");
    // The attributes are set but empty, a different case from the tasks that don't have them.
    made[4].setRaw("description", "");
    made[4].setRaw("project", "");
    made[4].setRaw("tags", "");
    made[4].setRaw("due", "");
    made[5].setRaw("description", "averyveryverylongwordthatcannotfitanywhere at all");
    made[5].setRaw("entry", at(600));  // ahead of now: an empty age
    // The value is put in place of a computed one, and marking it as not stale lets it stand, so
    // the urgency columns have a negative fraction to draw.
    made[5].cachedUrgency = -12.5f;
    made[5].urgencyStale = false;
    made[5].id = 0;
    made[6].setRaw("description", "two\nlines in one description");
    made[6].setRaw("start", at(-60));
    made[6].setRaw("end", at(-30));
    made[7].setRaw("description", "ends with a blank ");
    made[7].setRaw("wait", at(86400));
    // Replaces the pending status given to each task in the loop above.
    made[7].setRaw("status", "waiting");
    return made;
  }
};

}  // namespace

// Rows are written straight from the kept texts where a cell is one plain line or wraps as
// one: the table must be byte for byte the one that drawing every cell's lines gives, for the
// reports' columns, at several widths, with colour and padding, and on awkward text.
TEST_F(KeptLineTable, DrawsWhatDrawingEveryCellsLinesDraws) {
  const std::vector<std::vector<std::string>> reports = {
      {"id", "start.age", "entry.age", "depends.indicator", "priority", "project", "tags",
       "recur.indicator", "scheduled.countdown", "due", "until.remaining", "description.count",
       "urgency"},
      {"id", "start.active", "entry", "modified.age", "depends", "priority", "project", "tags",
       "recur", "wait.remaining", "scheduled", "due", "until", "description"},
      {"id", "status.short", "uuid.short", "start.active", "entry.age", "end.age", "project.parent",
       "tags.count", "due.julian", "due.epoch", "due.iso", "description.oneline",
       "urgency.integer"},
      {"uuid", "status", "project.indented", "tags.indicator", "wait", "description.desc",
       "description.truncated_count"},
      {"entry.age", "due.age"},  // a row of nothing but blanks for a task not yet entered
  };
  // The fields are width, colour, indent, row padding and column padding. Width 0 draws at ideal
  // widths and 30 forces wrapping or widths below the minimum.
  const std::vector<Layout> layouts = {
      {0, false, 0, 0, 1},  {30, false, 0, 0, 1}, {50, false, 2, 1, 2},
      {80, false, 0, 0, 1}, {80, true, 0, 0, 1},  {120, true, 1, 1, 2},
  };
  context.config.set("color.tag.shop", "red");
  context.config.set("color.active", "bold");
  context.config.set("rule.precedence.color", "active,tag.");
  for (const auto& report : reports)
    for (const auto& layout : layouts) {
      SCOPED_TRACE(report.front() + " ... " + report.back() + " at " +
                   std::to_string(layout.width) + (layout.colour ? " in colour" : ""));
      colour(layout.colour);
      initializeColorRules();
      // The table drawn through LinesOnly is the reference, and the one with bare columns must
      // match it.
      const std::string expected = draw(report, layout, true);
      EXPECT_EQ(draw(report, layout, false), expected);
    }
  colour(false);
  context.config.set("obfuscate", "on");
  // Masking changes the texts before they are drawn, so one report at width 80 checks that both
  // paths mask alike.
  EXPECT_EQ(draw(reports[0], layouts[3], false), draw(reports[0], layouts[3], true));
}

namespace {

// Forwards everything to a report column, recording whether a cell was measured on the pool; it
// fails, as a bad style would, on the task whose description is the given text.
class Pooled : public Forwarding {
 public:
  // An empty failOn means that the column never fails, so a task with an empty description can't
  // be chosen to fail.
  explicit Pooled(Column* inner, const std::string& failOn = "", const std::string& error = "")
      : Forwarding(inner), _failOn(failOn), _error(error) {}
  void measureCell(Task& task, std::string& text, unsigned int& minimum,
                   unsigned int& ideal) override {
    // Can be reached from several workers at once, which is why the flag is atomic. It is only
    // ever set here; tests clear it before the drawing they want to look at.
    if (parallel::onWorker()) pooled = true;
    if (!_failOn.empty() && task.get_ref("description") == _failOn) throw _error;
    _inner->measureCell(task, text, minimum, ideal);
  }
  // These three answers must come from the wrapped column: they decide how its cells are drawn and
  // whether they may go to the pool, and the wrapper must not change that.
  KeptLine keptLine() const override { return _inner->keptLine(); }
  bool concurrent() const override { return _inner->concurrent(); }
  void prepareConcurrent() override { _inner->prepareConcurrent(); }

  static std::atomic<bool> pooled;

 private:
  std::string _failOn;
  std::string _error;
};

// One flag for all Pooled columns, so a single cell measured on a worker is enough to set it.
std::atomic<bool> Pooled::pooled{false};

class ChunkedTable : public KeptLineTable {
 protected:
  void SetUp() override {
    KeptLineTable::SetUp();
    // The threshold is not part of the context and survives its reset, so it is saved here and put
    // back in TearDown.
    saved = parallel::threshold();
    // Enough rows that every chunk holds several, each copy with ids of its own.
    const std::vector<Task> one = list;
    // Five more copies of the 8 tasks make 48 rows. Ids are shifted by 10 per copy, so task 3
    // becomes 13, 23 and so on, while the task with id 0 keeps it.
    for (int copy = 1; copy < 6; ++copy)
      for (Task task : one) {
        if (task.id) task.id += copy * 10;
        list.push_back(task);
      }
  }
  void TearDown() override {
    parallel::setThreshold(saved);
    KeptLineTable::TearDown();
  }

  // A 0 means no limit, for rows as for lines.
  struct Limits {
    int rows;
    int lines;
    bool breaks;
  };

  std::string draw(const std::vector<std::string>& specs, const Layout& layout,
                   const Limits& limits, bool chunked) {
    // A threshold of 0 sends any table to the pool if its columns and rules allow it; the largest
    // possible value keeps every table on the calling thread.
    parallel::setThreshold(chunked ? 0 : std::numeric_limits<std::size_t>::max());
    ViewTask view;
    for (const auto& spec : specs) view.addColumn(new Pooled(Column::factory(spec, "list")), false);
    lay(view, layout);
    if (limits.breaks) view.addBreak("project");
    view.setRowLimit(limits.rows);
    view.setLineLimit(limits.lines);
    return view.render(list, allOf(list));
  }

  std::size_t saved{0};
};

}  // namespace

// Long tables are measured and drawn in chunks on the pool: the table must be byte for byte the
// one drawn row by row, whatever the widths, colours, group lines and the limits that cut it.
TEST_F(ChunkedTable, DrawsWhatDrawingRowByRowDraws) {
  if (parallel::threads() < 2) GTEST_SKIP() << "one thread: nothing runs on the pool";
  const std::vector<std::vector<std::string>> reports = {
      {"id", "start.age", "entry.age", "depends.indicator", "priority", "project", "tags",
       "recur.indicator", "scheduled.countdown", "due", "until.remaining", "description.count",
       "urgency"},
      {"id", "status.short", "uuid.short", "start.active", "project.parent", "tags.count",
       "due.julian", "description.oneline", "urgency.integer"},
      {"uuid", "project.indented", "tags.indicator", "wait", "description",
       "description.truncated_count"},
  };
  const std::vector<Layout> layouts = {
      {0, false, 0, 0, 1}, {30, false, 0, 0, 1}, {50, true, 2, 1, 2}, {120, true, 1, 1, 2}};
  // Cut inside a chunk, at a row that wraps over the budget, at a group line, and never.
  const std::vector<Limits> limits = {{0, 0, false}, {0, 0, true},  {20, 0, true}, {0, 37, true},
                                      {0, 38, true}, {0, 9, false}, {7, 200, true}};
  context.config.set("color.tag.shop", "red");
  context.config.set("color.active", "bold");
  context.config.set("color.project.Home", "underline");
  context.config.set("rule.precedence.color", "active,tag.,project.");
  for (const auto& report : reports)
    for (const auto& layout : layouts)
      for (const auto& limit : limits) {
        SCOPED_TRACE(report.front() + " ... " + report.back() + " at " +
                     std::to_string(layout.width) + (layout.colour ? " in colour" : "") + " rows " +
                     std::to_string(limit.rows) + " lines " + std::to_string(limit.lines) +
                     (limit.breaks ? " with breaks" : ""));
        colour(layout.colour);
        initializeColorRules();
        const std::string expected = draw(report, layout, limit, false);
        // Cleared after the reference is drawn and checked after the chunked one. Without this
        // check a table that never reached the pool would be compared with itself and pass.
        Pooled::pooled = false;
        EXPECT_EQ(draw(report, layout, limit, true), expected);
        EXPECT_TRUE(Pooled::pooled);
      }
  colour(false);
  context.config.set("obfuscate", "on");
  // Masked once more, at width 30 with group lines, to see that chunks mask as single rows do.
  EXPECT_EQ(draw(reports[0], layouts[1], limits[1], true),
            draw(reports[0], layouts[1], limits[1], false));
}

// A rule on a virtual tag, and a column that keeps state of its own, keep the rows on the
// calling thread.
TEST_F(ChunkedTable, StaysOnTheCallingThreadForWhatCannotRunOnAWorker) {
  colour(true);
  context.config.set("color.tag.OVERDUE", "red");
  context.config.set("rule.precedence.color", "tag.");
  initializeColorRules();
  Pooled::pooled = false;
  const std::string chunked =
      draw({"id", "due", "description"}, {80, true, 0, 0, 1}, {0, 0, false}, true);
  // The threshold was 0 for this drawing, so it is the rule that kept the rows here.
  EXPECT_FALSE(Pooled::pooled);
  EXPECT_EQ(chunked, draw({"id", "due", "description"}, {80, true, 0, 0, 1}, {0, 0, false}, false));

  colour(false);
  parallel::setThreshold(0);
  ViewTask view;
  // Probe gives no answer of its own to concurrent(), so Column's applies. One such column holds
  // back the whole table: the id column beside it may not be measured on a worker either.
  auto* probe = new Probe("description", "D");
  view.addColumn(new Pooled(Column::factory("id", "list")), false);
  view.addColumn(probe, false);
  Pooled::pooled = false;
  view.render(list, allOf(list));
  EXPECT_FALSE(Pooled::pooled);
  // Each of the 48 tasks has its own address, so none was skipped.
  EXPECT_EQ(probe->seen.size(), list.size());
}

// A cell that fails in any chunk gives the error of the first failing column, as row by row.
TEST_F(ChunkedTable, MeasuringErrorOfTheFirstFailingColumnPassesThrough) {
  parallel::setThreshold(0);
  ViewTask view;
  // The description of the last task recurs in all six copies, so this column first fails at row
  // 7, and the next one already fails at row 0. Chunks fail in no fixed order, yet the error must
  // still be that of the leftmost failing column.
  view.addColumn(new Pooled(Column::factory("description", "list"), list.back().get("description"),
                            "Unrecognized column format 'first.x'"),
                 false);
  view.addColumn(new Pooled(Column::factory("id", "list"), list.front().get("description"),
                            "Unrecognized column format 'second.y'"),
                 false);
  EXPECT_EQ(thrown([&] { view.render(list, allOf(list)); }),
            "Unrecognized column format 'first.x'");
}
