/*
 * Checks columns for user-defined attributes, whose type, label, values and indicator come from
 * the configuration rather than from code. Most tests write those settings first, then have the
 * factory make a column by name, and finally measure and render a task holding a raw value. The
 * type decides how the value is formatted and aligned, so the same attribute x is tried as number,
 * duration, date and text. The clock is fixed in SetUp, at the same instant that the date values
 * use.
 */
#include "views/columns/ColUDA.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/clock.h"
#include "support/ColumnTesting.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

class UdaColumn : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    setNowForTesting(1797689100);  // 2026-12-19 14:05:00 UTC
  }

  static std::unique_ptr<Column> make(const std::string& spec, const std::string& report = "") {
    return fromFactory(spec, report);
  }

  // A task holding the value of a user-defined attribute "x" of the given type.
  static Task withValue(const std::string& type, const std::string& value) {
    // The type lives in the shared configuration, not in the task, so this helper has to run
    // before make("x"); the factory finds x through this setting. A second call replaces the type
    // for columns made later.
    context.config.set("uda.x.type", type);
    Task task;
    task.setRaw("x", value);
    return task;
  }
};

}  // namespace

// The value is compared as a whole and with its case, so "h" and the list "H,M" fail. Empty text
// passes because the allowed values include an empty entry.
TEST_F(UdaColumn, PriorityAllowsOnlyItsValuesAndNone) {
  auto priority = make("priority");
  for (std::string value : {"H", "M", "L", ""}) {
    SCOPED_TRACE(value);
    EXPECT_TRUE(priority->validate(value));
  }
  for (std::string value : {"h", "X", "H,M"}) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(priority->validate(value));
  }
}

TEST_F(UdaColumn, ConfigurationOfAFreshColumn) {
  ColumnUDA placeholder;
  EXPECT_EQ(placeholder.name(), "<uda>");
  EXPECT_EQ(placeholder.type(), "string");
  EXPECT_TRUE(placeholder.is_uda());
  EXPECT_TRUE(placeholder.modifiable());
  EXPECT_EQ(placeholder.styles(), (Lines{"default", "indicator"}));
  EXPECT_TRUE(placeholder.examples().empty());

  context.config.set("uda.size.type", "numeric");
  // uda() hands back a raw pointer that the caller must delete, hence the unique_ptr.
  std::unique_ptr<Column> size(Column::uda("size"));
  EXPECT_EQ(size->name(), "size");
  EXPECT_EQ(size->label(), "");
  std::string anything = "";
  // No list of values is configured for size, so even empty text is accepted.
  EXPECT_TRUE(size->validate(anything));
  EXPECT_TRUE(context.errors.empty());
}

// Numbers and durations are set to the right: 259200 seconds are 3 days, drawn as "  P3D". The
// date is 10 wide and comes back whole even at width 5, while text wraps at its blanks. A type
// outside the supported four asks for no width and draws no line.
TEST_F(UdaColumn, DefaultStyleByType) {
  context.config.set("dateformat", "D.M.Y");
  struct Case {
    const char* type;
    const char* value;
    unsigned int minimum;
    unsigned int ideal;
    Lines lines;
  };
  const Case cases[] = {
      {"numeric", "12", 2, 2, {"   12"}},
      {"duration", "259200", 3, 3, {"  P3D"}},
      {"date", "1797689100", 10, 10, {"19.12.2026"}},
      {"string", "Buy it", 3, 6, {"Buy  ", "it   "}},
      {"boolean", "yes", 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Task task = withValue(c.type, c.value);
    auto column = make("x");
    EXPECT_EQ(measure(*column, task), std::make_pair(c.minimum, c.ideal));
    EXPECT_EQ(render(*column, task, 5), c.lines);
  }
}

// Splitting ignores the switched-off setting: the 20 letters at width 8 become 7 and a hyphen, 7
// and a hyphen, then 6 and two blanks. In the sentence, "plumber" gives the minimum of 7 and the
// whole line the ideal of 31.
TEST_F(UdaColumn, StringValuesWrapWithHyphenationWhateverTheSetting) {
  context.config.set("hyphenate", "off");
  Task task = withValue("string", "Call the plumber about the leak");
  auto column = make("x");
  EXPECT_EQ(measure(*column, task), std::make_pair(7u, 31u));
  EXPECT_EQ(render(*column, task, 10),
            (Lines{"Call the  ", "plumber   ", "about the ", "leak      "}));

  Task word = withValue("string", "Supercalifragilistic");
  EXPECT_EQ(render(*column, word, 8), (Lines{"Superca-", "lifragi-", "listic  "}));
}

TEST_F(UdaColumn, StringWidthsIgnoreColourEscapes) {
  Task task = withValue("string", "\033[31mred\033[0m alert");
  EXPECT_EQ(measure(*make("x"), task), std::make_pair(5u, 9u));
}

// The format of the named report wins, then the one for all reports, then the general one. Report
// "list" has its own and draws "19/12"; "next" has none and falls back to "Y/M/D".
TEST_F(UdaColumn, DateValuesUseTheReportFormatFirst) {
  context.config.set("dateformat", "D.M.Y");
  context.config.set("dateformat.report", "Y/M/D");
  context.config.set("report.list.dateformat", "d/m");
  Task task = withValue("date", "1797689100");
  EXPECT_EQ(render(*make("x", "list"), task, 5), Lines{"19/12"});
  EXPECT_EQ(measure(*make("x", "list"), task), std::make_pair(5u, 5u));
  EXPECT_EQ(render(*make("x", "next"), task, 10), Lines{"2026/12/19"});
}

TEST_F(UdaColumn, IndicatorStyle) {
  context.config.set("uda.priority.indicator", "!");
  auto indicator = make("priority.indicator");
  Task high;
  high.set("priority", "H");
  EXPECT_EQ(measure(*indicator, high), std::make_pair(1u, 1u));
  EXPECT_EQ(render(*indicator, high, 3, Color("red")), Lines{"\033[31m  !\033[0m"});

  // An emptied indicator still gives a line of blanks as wide as the cell, not an empty result,
  // because the task does have a priority.
  context.config.set("uda.priority.indicator", "");
  EXPECT_EQ(render(*make("priority.indicator"), high, 3), Lines{"   "});
}

TEST_F(UdaColumn, ATaskWithoutTheAttributeGetsNothing) {
  context.config.set("uda.priority.indicator", "!");
  Task bare;
  for (const char* spec : {"priority", "priority.indicator"}) {
    SCOPED_TRACE(spec);
    auto column = make(spec);
    EXPECT_EQ(measure(*column, bare), std::make_pair(0u, 0u));
    EXPECT_TRUE(render(*column, bare, 3).empty());
  }
}

// The attribute exists here but holds nothing, and the result is the same as for a missing one: a
// date or number is not drawn as zero.
TEST_F(UdaColumn, AnEmptyValueMeasuresAndDrawsNothing) {
  for (const char* type : {"string", "numeric", "date", "duration"}) {
    SCOPED_TRACE(type);
    Task task = withValue(type, "");
    auto column = make("x");
    EXPECT_EQ(measure(*column, task), std::make_pair(0u, 0u));
    EXPECT_TRUE(render(*column, task, 10).empty());
  }
}

// The "label" token allows a header, yet an empty label suppresses it. Once a label is set, colour
// being off gives two lines, the label and a row of hyphens.
TEST_F(UdaColumn, WithoutALabelThereIsNoHeader) {
  context.determineColorUse = false;
  context.useColor = false;
  context.verbosity = {"label"};
  context.config.set("uda.x.type", "string");
  auto column = make("x");
  Lines lines;
  column->renderHeader(lines, 4, Color());
  EXPECT_TRUE(lines.empty());
  column->setLabel("X");
  column->renderHeader(lines, 4, Color());
  EXPECT_EQ(lines, (Lines{"X   ", "----"}));
}

TEST_F(UdaColumn, UnknownStylesAreRefusedWhenMade) {
  EXPECT_EQ(thrown([&] { make("priority.count"); }), "Unrecognized column format 'priority.count'");
}
