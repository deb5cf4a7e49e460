/*
 * Checks how date columns measure and draw a task's date in each style, along with their labels,
 * the choice of date format and the handling of unknown styles. The fixture sets the clock three
 * days after the due date of a shared task, so relative styles give exact text; a test that needs
 * another moment moves the clock before drawing. Columns mostly come from a specification of name,
 * dot and style, are measured for minimum and ideal width, and are then rendered at a given width
 * into a list of lines.
 */
#include "views/columns/ColDate.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "support/ColumnTesting.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

constexpr time_t kDate = 1797689100;  // 2026-12-19 14:05:00 UTC
constexpr time_t kThreeDays = 3 * 86400;

class DateColumn : public ColumnTest {
 protected:
  // The base set-up runs first, then the clock is moved, which makes the due date a past one
  // unless a test changes the time again.
  void SetUp() override {
    ColumnTest::SetUp();
    setNowForTesting(kDate + kThreeDays);
    task.set("due", static_cast<long long>(kDate));
  }

  static std::unique_ptr<Column> make(const std::string& spec, const std::string& report = "") {
    return fromFactory(spec, report);
  }

  Task task;
};

}  // namespace

TEST_F(DateColumn, EveryStyleOfAPastDate) {
  struct Case {
    const char* style;
    unsigned int width;
    Lines lines;
  };
  // The measured width is that of the text, while the cell is drawn at 14: dates and ages are
  // padded on the right, the other numbers and the countdown on the left. The iso text needs 16
  // and is not cut to fit. A past date has nothing remaining, so that style gives no line instead
  // of a blank one.
  const Case cases[] = {
      {"default", 10, {"2026-12-19    "}},  {"formatted", 10, {"2026-12-19    "}},
      {"julian", 13, {" 2461394.08681"}},   {"epoch", 10, {"    1797689100"}},
      {"iso", 16, {"20261219T140500Z"}},    {"age", 2, {"3d            "}},
      {"countdown", 2, {"            3d"}}, {"remaining", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    auto column = make(std::string("due.") + c.style);
    EXPECT_EQ(measure(*column, task), std::make_pair(c.width, c.width));
    EXPECT_EQ(render(*column, task, 14), c.lines);
  }
}

// With the date ahead, age and countdown measure 0 but still draw a blank cell of the full width.
// Only remaining has a text, aligned to the right.
TEST_F(DateColumn, RelativeStylesOfAFutureDate) {
  setNowForTesting(kDate - kThreeDays);
  struct Case {
    const char* style;
    unsigned int width;
    Lines lines;
  };
  const Case cases[] = {
      {"age", 0, {"      "}},
      {"countdown", 0, {"      "}},
      {"remaining", 2, {"    3d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    auto column = make(std::string("due.") + c.style);
    EXPECT_EQ(measure(*column, task), std::make_pair(c.width, c.width));
    EXPECT_EQ(render(*column, task, 6), c.lines);
  }
}

TEST_F(DateColumn, ADateEqualToNowIsNeitherPastNorAhead) {
  setNowForTesting(kDate);
  EXPECT_EQ(render(*make("due.age"), task, 4), Lines{"    "});
  EXPECT_EQ(render(*make("due.countdown"), task, 4), Lines{"    "});
  EXPECT_EQ(render(*make("due.remaining"), task, 4), Lines{});
  EXPECT_EQ(measure(*make("due.remaining"), task), std::make_pair(0u, 0u));
}

// The unknown style in "entry.foo" raises no error here, because without a date there is nothing
// to format.
TEST_F(DateColumn, ATaskWithoutTheDateGetsNothingInAnyStyle) {
  Task bare;
  for (const char* spec : {"due", "due.julian", "due.epoch", "due.iso", "due.age", "due.remaining",
                           "due.countdown", "start.active", "entry.foo"}) {
    SCOPED_TRACE(spec);
    auto column = make(spec);
    EXPECT_EQ(measure(*column, bare), std::make_pair(0u, 0u));
    EXPECT_TRUE(render(*column, bare, 10).empty());
  }
}

// Each setting added is more specific than the last and wins over it. The format of the list
// report leaves the next report on the shared report format, and the measured width follows the
// format: "19/12" needs 5.
TEST_F(DateColumn, FormatComesFromTheReportThenTheReportDefaultThenTheGeneralOne) {
  context.config.set("dateformat", "D.M.Y");
  EXPECT_EQ(render(*make("due", "list"), task, 10), Lines{"19.12.2026"});
  context.config.set("dateformat.report", "Y/M/D");
  EXPECT_EQ(render(*make("due", "list"), task, 10), Lines{"2026/12/19"});
  context.config.set("report.list.dateformat", "d/m");
  auto list = make("due", "list");
  EXPECT_EQ(render(*list, task, 5), Lines{"19/12"});
  EXPECT_EQ(measure(*list, task), std::make_pair(5u, 5u));
  EXPECT_EQ(render(*make("due", "next"), task, 10), Lines{"2026/12/19"});
}

TEST_F(DateColumn, TheCellIsWrappedInTheColour) {
  EXPECT_EQ(render(*make("due"), task, 12, Color("red")), Lines{"\033[31m2026-12-19  \033[0m"});
}

TEST_F(DateColumn, AttributesAndLabels) {
  struct Case {
    const char* name;
    const char* label;
    const char* relabelledBy;
    const char* relabel;
  };
  const Case cases[] = {
      {"due", "Due", "countdown", "Count"},
      {"end", "Completed", "age", "Completed"},
      {"entry", "Added", "age", "Age"},
      {"modified", "Modified", "age", "Modified"},
      {"scheduled", "Scheduled", "countdown", "Count"},
      {"start", "Started", "active", "A"},
      {"until", "Until", "countdown", "Until"},
      {"wait", "Wait", "countdown", "Wait"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto column = make(c.name);
    EXPECT_EQ(column->name(), c.name);
    EXPECT_EQ(column->type(), "date");
    EXPECT_EQ(column->label(), c.label);
    EXPECT_TRUE(column->modifiable());
    EXPECT_FALSE(column->is_uda());
    EXPECT_EQ(make(std::string(c.name) + "." + c.relabelledBy)->label(), c.relabel);
  }
}

// The label is set before the style, since setting the style is the step that could replace it
// with "Count".
TEST_F(DateColumn, RelabellingLeavesAConfiguredLabelAlone) {
  ColumnScheduled scheduled;
  scheduled.setLabel("When");
  scheduled.setStyle("countdown");
  EXPECT_EQ(scheduled.label(), "When");
}

TEST_F(DateColumn, StyleCheckWhenMadeOrWhenMeasured) {
  for (const char* name : {"due", "end", "modified", "until", "wait"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(thrown([&] { make(std::string(name) + ".foo"); }),
              std::string("Unrecognized column format '") + name + ".foo'");
  }
  for (const char* name : {"entry", "scheduled", "start"}) {
    SCOPED_TRACE(name);
    auto column = make(std::string(name) + ".foo");
    Task dated;
    // The date has to be present, or measuring would return before the style is looked at. For
    // these three names rendering does not raise the error but gives no lines.
    dated.set(name, static_cast<long long>(kDate));
    EXPECT_EQ(thrown([&] { measure(*column, dated); }),
              std::string("Unrecognized column format '") + name + ".foo'");
    EXPECT_TRUE(render(*column, dated, 10).empty());
  }
}

TEST_F(DateColumn, ActiveIndicatorOfTheStartColumn) {
  context.config.set("active.indicator", "»");
  auto active = make("start.active");
  Task started;
  started.set("start", static_cast<long long>(kDate));
  EXPECT_EQ(measure(*active, started), std::make_pair(1u, 1u));
  EXPECT_EQ(render(*active, started, 3), Lines{"  »"});

  // An end date removes the indicator from the drawing but not from the measuring, so the column
  // keeps its width of 1.
  started.set("end", static_cast<long long>(kDate + 60));
  EXPECT_EQ(measure(*active, started), std::make_pair(1u, 1u));
  EXPECT_TRUE(render(*active, started, 3).empty());

  // The other styles of the start column are the date column's.
  EXPECT_EQ(render(*make("start.age"), started, 3), Lines{"3d "});
}

// The clock stands at 14:05:00 on 22 December, and 125 seconds earlier is 14:02:55. The age shows
// only the whole 2 minutes, the countdown keeps the seconds as PT2M5S, and remaining is empty
// because the moment has passed. The Julian value is the seconds turned into days plus 2440587.5,
// the Julian date of the Unix epoch.
TEST_F(DateColumn, ExamplesAreForAMomentTwoMinutesAgo) {
  context.config.set("dateformat", "D.M.Y H:N:S");
  ColumnDue due;
  EXPECT_EQ(due.styles(),
            (Lines{"formatted", "julian", "epoch", "iso", "age", "remaining", "countdown"}));
  EXPECT_EQ(due.examples(), (Lines{"22.12.2026 14:02:55",
                                   format((kDate + kThreeDays - 125) / 86400.0 + 2440587.5, 13, 12),
                                   "1797948175", "20261222T140255Z", "2min", "", "PT2M5S"}));

  // The start column adds its own style after the seven shared ones, and the example for it is the
  // configured indicator.
  context.config.set("active.indicator", "+");
  ColumnStart start;
  ASSERT_EQ(start.styles().size(), 8u);
  EXPECT_EQ(start.styles().back(), "active");
  EXPECT_EQ(start.examples().back(), "+");
}
