/*
 * Checks the status, recur and urgency columns. Small helpers build tasks with just the status,
 * period or cached urgency a test needs, and make turns a spec into a column by way of create and
 * configure; the tests then compare labels, widths, rendered lines and error texts with literals.
 * The columns differ in when they report an unknown style: urgency refuses it while being made,
 * status and recur only when a task is measured. The integer form of the urgency is also compared
 * with stdio output over thousands of values.
 */
#include "views/columns/ColStatus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "support/ColumnTesting.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/Task.h"
#include "views/Color.h"
#include "views/columns/ColRecur.h"
#include "views/columns/ColUrgency.h"

namespace {

// The column of the attribute named before the first dot.
std::unique_ptr<Column> create(const std::string& spec) {
  // A spec without a dot gives npos, so substr returns all of it as the name.
  const std::string name = spec.substr(0, spec.find('.'));
  if (name == "status") return std::make_unique<ColumnStatus>();
  if (name == "recur") return std::make_unique<ColumnRecur>();
  if (name == "urgency") return std::make_unique<ColumnUrgency>();
  // The failure is recorded but does not end the function, so a plain Column follows as a usable
  // return value.
  ADD_FAILURE() << "no column " << name;
  return std::make_unique<Column>();
}

class StateColumns : public ColumnTest {
 protected:
  static std::unique_ptr<Column> make(const std::string& spec) {
    return configure(create(spec), spec, "list");
  }

  // Returns the text of the error that measure raises, or an empty string if it raises none.
  static std::string measureError(Column& column, Task& task) {
    return thrown([&] { measure(column, task); });
  }

  static Task withStatus(const std::string& status) {
    Task task;
    task.set("status", status);
    return task;
  }

  static Task recurring(const std::string& period) {
    Task task = withStatus("recurring");
    task.set("recur", period);
    return task;
  }

  // A task whose urgency is already computed, as a report's rows are.
  static Task withUrgency(float urgency) {
    Task task;
    task.cachedUrgency = urgency;
    // With the flag left set, the column would compute the urgency from the task's attributes and
    // the value given here would be lost.
    task.urgencyStale = false;
    return task;
  }
};

}  // namespace

TEST_F(StateColumns, Configuration) {
  // Set before ColumnRecur is constructed, so that its second example can show the sign.
  context.config.set("recurrence.indicator", "@");
  ColumnStatus status;
  ColumnRecur recur;
  ColumnUrgency urgency;
  struct Case {
    Column& column;
    const char* name;
    const char* type;
    const char* label;
    Lines styles;
    Lines examples;
  } cases[] = {
      {status, "status", "string", "Status", {"long", "short"}, {"Pending", "P"}},
      {recur, "recur", "string", "Recur", {"duration", "indicator"}, {"weekly", "@"}},
      {urgency, "urgency", "numeric", "Urgency", {"real", "integer"}, {"4.6", "4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.column.name(), c.name);
    EXPECT_EQ(c.column.type(), c.type);
    EXPECT_EQ(c.column.label(), c.label);
    EXPECT_TRUE(c.column.modifiable());
    EXPECT_FALSE(c.column.is_uda());
    EXPECT_EQ(c.column.styles(), c.styles);
    EXPECT_EQ(c.column.examples(), c.examples);
  }
}

TEST_F(StateColumns, StatusWordsAndLetters) {
  struct Case {
    const char* status;
    const char* word;
    const char* letter;
  } cases[] = {
      {"pending", "Pending", "P"},     {"completed", "Completed", "C"}, {"deleted", "Deleted", "D"},
      {"recurring", "Recurring", "R"}, {"waiting", "Waiting", "W"},
  };
  auto word = make("status");
  auto longStyle = make("status.long");
  auto letter = make("status.short");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    Task task = withStatus(c.status);
    // The words are at most 9 letters long, which the render width below relies on: 9 - width is
    // unsigned and would wrap round for a longer word.
    const auto width = static_cast<unsigned int>(std::string(c.word).size());
    EXPECT_EQ(measure(*word, task), std::make_pair(width, width));
    EXPECT_EQ(render(*word, task, 9), (Lines{std::string(c.word) + std::string(9 - width, ' ')}));
    // The long style is the default one, so both columns must draw the same line.
    EXPECT_EQ(render(*longStyle, task, 9), render(*word, task, 9));
    EXPECT_EQ(measure(*letter, task), std::make_pair(1u, 1u));
    EXPECT_EQ(render(*letter, task, 2), (Lines{std::string(c.letter) + " "}));
  }
  const Color red("red");
  Task pending = withStatus("pending");
  EXPECT_EQ(render(*letter, pending, 2, red), (Lines{red.colorize("P ")}));
}

// The short style replaces only the column's own label with "St". A label set by the caller stays,
// whether it was set after the style or before it.
TEST_F(StateColumns, StatusShortLabel) {
  EXPECT_EQ(make("status.short")->label(), "St");
  EXPECT_EQ(make("status")->label(), "Status");

  auto configured = make("status.short");
  configured->setLabel("State");
  EXPECT_EQ(configured->label(), "State");

  ColumnStatus relabelled;
  relabelled.setLabel("State");
  relabelled.setStyle("short");
  EXPECT_EQ(relabelled.label(), "State");
}

TEST_F(StateColumns, StatusFailures) {
  auto column = make("status.foo");  // accepted when made
  Task pending = withStatus("pending");
  EXPECT_EQ(measureError(*column, pending), "Unrecognized column format 'status.foo'");
  EXPECT_TRUE(render(*column, pending, 5).empty());

  // A bad status is reported before a bad style.
  Task broken = withStatus("bogus");
  EXPECT_EQ(measureError(*column, broken), "The status 'bogus' is not valid.");
  Task missing;
  // A task that has no status at all is reported like one with a bad status, with nothing between
  // the quotes.
  EXPECT_EQ(measureError(*make("status"), missing), "The status '' is not valid.");
}

// Periods are drawn as ISO durations, padded on the left: 90000 seconds are 86400 + 3600, hence
// P1DT1H, and a month counts as 30 days. A period that cannot be read shows PT0S, just like 0.
TEST_F(StateColumns, RecurDurationAndIndicator) {
  struct Case {
    const char* spec;
    const char* period;
    unsigned int width;
    int cell;
    Lines lines;
  } cases[] = {
      {"recur", "weekly", 3, 5, {"  P7D"}},    {"recur.duration", "90000", 6, 6, {"P1DT1H"}},
      {"recur.default", "0", 4, 5, {" PT0S"}}, {"recur", "P1M", 4, 4, {"P30D"}},
      {"recur", "nonsense", 4, 4, {"PT0S"}},   {"recur.indicator", "weekly", 1, 3, {"  R"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec + std::string(" of ") + c.period);
    auto column = make(c.spec);
    Task task = recurring(c.period);
    EXPECT_EQ(measure(*column, task), std::make_pair(c.width, c.width));
    EXPECT_EQ(render(*column, task, c.cell), c.lines);
  }
  const Color blue("blue");
  Task weekly = recurring("weekly");
  EXPECT_EQ(render(*make("recur"), weekly, 4, blue), (Lines{blue.colorize(" P7D")}));
}

TEST_F(StateColumns, RecurWithoutPeriodHasNoCellEvenInAnUnknownStyle) {
  for (const char* spec : {"recur", "recur.indicator"}) {
    SCOPED_TRACE(spec);
    auto column = make(spec);
    Task task = withStatus("pending");
    // Starting from 7 shows that measure itself writes the zeros and does not merely leave its
    // arguments alone.
    unsigned int minimum = 7, ideal = 7;
    column->measure(task, minimum, ideal);
    EXPECT_EQ(std::make_pair(minimum, ideal), std::make_pair(0u, 0u));
    EXPECT_TRUE(render(*column, task, 3).empty());
  }

  auto unknown = make("recur.foo");  // accepted when made
  Task pending = withStatus("pending");
  // Without a period measure returns before it looks at the style, so no error is raised. The
  // weekly task below has one and does raise it.
  EXPECT_EQ(measureError(*unknown, pending), "");
  Task weekly = recurring("weekly");
  EXPECT_EQ(measureError(*unknown, weekly), "Unrecognized column format 'recur.foo'");
  EXPECT_TRUE(render(*unknown, weekly, 5).empty());
}

// The label Recur is cut to the number of bytes in the indicator, while the cell's width counts
// columns. A sign of three bytes and one column therefore gives the label "Rec" over a cell of
// width 1, and an empty indicator gives an empty label over a blank cell.
TEST_F(StateColumns, RecurIndicatorLabelFollowsTheSettingsBytes) {
  struct Case {
    const char* indicator;
    const char* label;
    unsigned int width;
  } cases[] = {
      {"R", "R", 1},
      {"\xe2\x86\xbb", "Rec", 1},  // one column, three bytes
      {"RECURRING", "Recur", 9},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.indicator);
    context.config.set("recurrence.indicator", c.indicator);
    auto column = make("recur.indicator");
    EXPECT_EQ(column->label(), c.label);
    Task task = recurring("weekly");
    EXPECT_EQ(measure(*column, task), std::make_pair(c.width, c.width));
    EXPECT_EQ(render(*column, task, 9), (Lines{std::string(9 - c.width, ' ') + c.indicator}));
  }

  // A label given by the caller is not cut to the indicator.
  ColumnRecur relabelled;
  relabelled.setLabel("Period");
  relabelled.setStyle("indicator");
  EXPECT_EQ(relabelled.label(), "Period");
}

// From 0 to 1 the real style rounds to two decimals, so 0.004 shows 0 and 0.999 shows 1; the other
// values, negative ones included, show three significant digits, as in 12.3 or -0.123. The integer
// style cuts towards zero without rounding: 0.999 gives 0 and -2.5 gives -2. What is cut to zero
// has no minus sign.
TEST_F(StateColumns, UrgencyRealAndInteger) {
  struct Case {
    float urgency;
    const char* real;
    const char* integer;
  } cases[] = {
      {0.0f, "0", "0"},         {0.004f, "0", "0"},
      {0.123f, "0.12", "0"},    {0.5f, "0.5", "0"},
      {0.999f, "1", "0"},       {2.25f, "2.25", "2"},
      {4.6f, "4.6", "4"},       {12.345f, "12.3", "12"},
      {123.45f, "123", "123"},  {1234.5f, "1.23e+03", "1234"},
      {-0.123f, "-0.123", "0"}, {-2.5f, "-2.5", "-2"},
      {-12.5f, "-12.5", "-12"}, {1e10f, "1e+10", "10000000000"},
  };
  auto real = make("urgency");
  auto realStyle = make("urgency.real");
  auto integer = make("urgency.integer");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.urgency);
    Task task = withUrgency(c.urgency);
    // The real style is at least 4 wide, so "4.6" gets one blank in front, while "1.23e+03" keeps
    // its 8 characters. The min keeps the unsigned subtraction from wrapping round for such longer
    // texts.
    const std::string padded =
        std::string(4 - std::min<std::size_t>(4, std::string(c.real).size()), ' ') + c.real;
    EXPECT_EQ(measure(*real, task), std::make_pair(static_cast<unsigned int>(padded.size()),
                                                   static_cast<unsigned int>(padded.size())));
    EXPECT_EQ(render(*real, task, 8),
              (Lines{std::string(8 - std::min<std::size_t>(8, padded.size()), ' ') + padded}));
    EXPECT_EQ(render(*realStyle, task, 8), render(*real, task, 8));
    const auto digits = static_cast<unsigned int>(std::string(c.integer).size());
    EXPECT_EQ(measure(*integer, task), std::make_pair(digits, digits));
    // 11 is the length of the longest integer in the table, 10000000000, so the subtraction cannot
    // go below zero.
    EXPECT_EQ(render(*integer, task, 11), (Lines{std::string(11 - digits, ' ') + c.integer}));
  }
}

// The integer style was printed through stdio ("%.0f" of the truncated value); its direct
// conversion must give the same text for every urgency, huge and odd ones included.
TEST_F(StateColumns, UrgencyIntegerMatchesTheStdioForm) {
  // The list holds both zeros, the limits of float and both infinities. 16777217 has no exact
  // float and becomes 16777216, at the point where float stops holding every whole number.
  std::vector<float> urgencies = {0.0f,
                                  -0.0f,
                                  -0.4f,
                                  0.999f,
                                  1e10f,
                                  -1e10f,
                                  16777217.0f,
                                  std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::lowest(),
                                  std::numeric_limits<float>::denorm_min(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity()};
  // Steps of 0.37 give some sixteen thousand ordinary values with varying fractions; the loop
  // after it multiplies by 3.1 to reach magnitudes up to 1e30.
  for (float u = -3000.0f; u < 3000.0f; u += 0.37f) urgencies.push_back(u);
  for (float u = 1.0f; u < 1e30f; u *= 3.1f) urgencies.push_back(u);
  auto integer = make("urgency.integer");
  for (const float u : urgencies) {
    SCOPED_TRACE(u);
    double whole = std::trunc(static_cast<double>(u));
    // Truncating -0.4 gives negative zero, which printf would write as "-0". It compares equal to
    // 0, so this assignment removes the sign.
    if (whole == 0) whole = 0;
    // Ample for each value here: the largest float has 39 digits before the point, plus a sign and
    // the terminator.
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.0f", whole);
    Task task = withUrgency(u);
    // Width 0 adds no padding and does not cut the number, so the line is the bare text. ASSERT
    // stops at the first mismatch, where EXPECT could report thousands.
    ASSERT_EQ(render(*integer, task, 0), (Lines{expected}));
  }
}

TEST_F(StateColumns, UrgencyKeepsTheTasksCachedValueAndItsColour) {
  Task task;
  task.set("project", "home");  // would change a recomputed urgency
  task.cachedUrgency = 0.999f;
  task.urgencyStale = false;
  auto column = make("urgency");
  EXPECT_EQ(measure(*column, task), std::make_pair(4u, 4u));
  EXPECT_EQ(render(*column, task, 4), (Lines{"   1"}));
  // Measuring and rendering must leave the flag as it was, so the cached value was used both
  // times.
  EXPECT_FALSE(task.urgencyStale);
  const Color green("green");
  // The same 0.999 that the real style rounds to 1 is cut to 0 here.
  EXPECT_EQ(render(*make("urgency.integer"), task, 3, green), (Lines{green.colorize("  0")}));
}

TEST_F(StateColumns, UrgencyUnknownStyleIsRefusedWhenMade) {
  EXPECT_EQ(thrown([&] { make("urgency.foo"); }), "Unrecognized column format 'urgency.foo'");
}
