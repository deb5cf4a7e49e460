#include "commands/Chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Context.h"
#include "foundation/clock.h"
#include "support/TestEnv.h"
#include "tasks/Task.h"

namespace {

// Monday 15 June 2026, 12:00 UTC.
constexpr time_t kNow = 1781524800;
constexpr time_t kDay = 86400;

class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    context.config.set("detection", "off");
    context.config.set("defaultwidth", 80);
    context.config.set("defaultheight", 24);
    context.config.set("color", "off");
    context.config.set("burndown.bias", "0.666");
    context.config.set("dateformat", "Y-M-D");
    setNowForTesting(kNow);
  }
  void TearDown() override {
    clearNowForTesting();
    resetContext();
  }

  std::vector<Task> tasks;

  void add(const std::string& attributes) {
    tasks.emplace_back("[" + attributes + " uuid:\"00000000-0000-4000-8000-" +
                       std::string(12 - std::to_string(tasks.size()).size(), '0') +
                       std::to_string(tasks.size()) + "\"]");
  }

  void scan(Chart& chart) {
    std::vector<Task*> pointers;
    for (Task& task : tasks) pointers.push_back(&task);
    chart.scan(pointers);
  }
};

std::string at(time_t when) { return "\"" + std::to_string(when) + "\""; }

}  // namespace

TEST(ChartScale, BurndownSizeIsTheNextStepAboveTheTotal) {
  const unsigned int cases[][2] = {
      {0, 2},
      {7, 8},
      {19, 20},
      {20, 30},
      {49, 50},
      {60, 80},
      {99, 100},
      {100, 150},
      {999, 1000},
      {1000, 1500},
      {5000, 6000},
      {12345, 15000},
      {999999999, 1000000000u},
      {1000000000u, 4294967295u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(Chart::burndown_size(c[0]), c[1]);
    EXPECT_GT(Chart::burndown_size(c[0]), c[0]);
  }
}

TEST_F(ChartTest, SteppingCrossesMonthAndYearEnds) {
  struct Case {
    char period;
    ISO8601d from;
    ISO8601d up;
    ISO8601d down;
  };
  const Case cases[] = {
      {'W', ISO8601d(12, 28, 2025), ISO8601d(1, 4, 2026), ISO8601d(12, 21, 2025)},
      {'W', ISO8601d(3, 3, 2026), ISO8601d(3, 10, 2026), ISO8601d(2, 24, 2026)},
      {'W', ISO8601d(3, 3, 2024), ISO8601d(3, 10, 2024), ISO8601d(2, 25, 2024)},
      {'D', ISO8601d(12, 31, 2025), ISO8601d(1, 1, 2026), ISO8601d(12, 30, 2025)},
      {'D', ISO8601d(3, 1, 2024), ISO8601d(3, 2, 2024), ISO8601d(2, 29, 2024)},
      {'M', ISO8601d(12, 1, 2025), ISO8601d(1, 1, 2026), ISO8601d(11, 1, 2025)},
      {'M', ISO8601d(1, 1, 2026), ISO8601d(2, 1, 2026), ISO8601d(12, 1, 2025)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from.toString("Y-M-D") + " " + c.period);
    Chart chart(c.period);
    EXPECT_EQ(chart.increment(c.from).toString("Y-M-D"), c.up.toString("Y-M-D"));
    EXPECT_EQ(chart.decrement(c.from).toString("Y-M-D"), c.down.toString("Y-M-D"));
  }
}

TEST_F(ChartTest, DailyBarsCountPendingStartedAndDone) {
  // Entered four days ago, started two days ago, still open.
  add("description:\"a\" entry:" + at(kNow - 4 * kDay) + " start:" + at(kNow - 2 * kDay) +
      " status:\"pending\"");
  // Entered and completed today, never started: done, never pending, in today's bar.
  add("description:\"b\" entry:" + at(kNow - 60) + " end:" + at(kNow - 30) +
      " status:\"completed\"");
  // Completed long before the oldest bar: done in every bar, nothing else.
  add("description:\"c\" entry:" + at(kNow - 400 * kDay) + " end:" + at(kNow - 300 * kDay) +
      " status:\"completed\"");
  // Deleted before the oldest bar: nowhere.
  add("description:\"d\" entry:" + at(kNow - 400 * kDay) + " end:" + at(kNow - 300 * kDay) +
      " status:\"deleted\"");

  Chart chart('D');
  scan(chart);
  ASSERT_EQ(chart.bars.size(), 21u);
  EXPECT_EQ(chart.carryover_done, 1);
  EXPECT_EQ(chart.actual_bars, 21);

  const time_t today = ISO8601d(kNow).startOfDay().toEpoch();
  auto bar = [&](int daysAgo) { return chart.bars.at(ISO8601d(today - daysAgo * kDay).toEpoch()); };
  EXPECT_EQ(bar(4).pending, 1);
  EXPECT_EQ(bar(3).pending, 1);
  EXPECT_EQ(bar(2).pending, 0);
  EXPECT_EQ(bar(2).started, 1);
  EXPECT_EQ(bar(0).started, 1);
  EXPECT_EQ(bar(0).done, 1);
  EXPECT_EQ(bar(0).added, 1);
  EXPECT_EQ(bar(0).removed, 1);
  EXPECT_EQ(bar(1).done, 0);
  EXPECT_EQ(bar(5).pending + bar(5).started + bar(5).done, 0);
  EXPECT_EQ(chart.max_value, 3);
}

TEST_F(ChartTest, OldTasksCountOnlyInsideTheBars) {
  // Entered years ago and still pending: pending in every bar, as if stepped from its entry.
  add("description:\"old\" entry:\"100000000\" status:\"pending\"");
  Chart chart('D');
  scan(chart);
  for (const auto& entry : chart.bars) EXPECT_EQ(entry.second.pending, 1);
}

TEST_F(ChartTest, NarrowAndShortCanvasesNeverWritePastALine) {
  add("description:\"a\" entry:" + at(kNow - 4 * kDay) + " status:\"pending\"");
  const int sizes[][2] = {{20, 13}, {27, 24}, {30, 24}, {1, 24}, {80, 12}, {18, 20}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    context.config.set("defaultwidth", size[0]);
    context.config.set("defaultheight", size[1]);
    context.terminalWidth = 0;
    Chart chart('D');
    scan(chart);
    const std::string text = chart.render();
    std::string::size_type begin = 0;
    while (begin < text.size()) {
      const auto end = text.find('\n', begin);
      ASSERT_NE(end, std::string::npos);
      EXPECT_LE(static_cast<int>(end - begin), std::max(size[0], 45));
      begin = end + 1;
    }
  }
}

TEST_F(ChartTest, AnEstimatePastTheLastWritableDateHasNoConvergence) {
  Chart chart('D');
  scan(chart);
  std::vector<long> periods;
  for (auto& entry : chart.bars) periods.push_back(entry.first);
  // Many pending tasks and a tiny surplus of completions: billions of days.
  chart.bars[periods.back()].pending = 2000000000;
  chart.bars[periods.back()].removed = 1;
  chart.calculateRates(periods);
  EXPECT_EQ(chart.completion, "No convergence");

  chart.bars[periods.back()].pending = 1;
  chart.bars[periods.back()].removed = 100;
  chart.calculateRates(periods);
  EXPECT_EQ(chart.completion, ISO8601d(kNow).toString("Y-M-D") + " (PT0S)");
}

// The bars against their definition, bar by bar, in a zone that changed its clocks two days
// ago (daily bars), in November (weekly) and in several years (monthly): pending from the
// entry's period until the start's (or the end's), started from then until the end's, done
// from the end's period on; a completion before the oldest bar is carried over instead. A
// start after the end keeps the task pending until the start, as the data says.
TEST_F(ChartTest, BarsCountEachTaskFromItsPeriodsAcrossClockChanges) {
  ZoneScope zone(kDaylightZone);
  const time_t now = 1773169200;  // Tuesday 10 March 2026, 15:00 daylight time
  setNowForTesting(now);

  std::mt19937 random(19);
  auto moment = [&random](time_t low, time_t high) {
    time_t when = low + static_cast<time_t>(random() % static_cast<unsigned>(high - low));
    // A fifth fall on a local midnight, where a period starts.
    if (random() % 5 == 0) when = ISO8601d(when).startOfDay().toEpoch();
    return when;
  };
  const char* statuses[] = {"pending", "waiting", "completed", "deleted"};
  for (int i = 0; i < 400; ++i) {
    const time_t entry = moment(now - 700 * kDay, now + 2 * kDay);
    const std::string status = statuses[random() % 4];
    std::string attributes = "description:\"t\" entry:" + at(entry) + " status:\"" + status + "\"";
    if (random() % 2) attributes += " start:" + at(moment(entry, entry + 60 * kDay));
    if (status == "completed" || status == "deleted")
      attributes += " end:" + at(moment(entry, std::max(entry + kDay, now)));
    if (status == "waiting") attributes += " wait:" + at(now + 30 * kDay);
    add(attributes);
  }

  for (const char period : {'D', 'W', 'M'}) {
    SCOPED_TRACE(period);
    Chart chart(period);
    scan(chart);
    ASSERT_EQ(chart.bars.size(), 21u);

    auto quantize = [period](time_t when) {
      const ISO8601d date(when);
      if (period == 'D') return date.startOfDay().toEpoch();
      if (period == 'W') return date.startOfWeek().toEpoch();
      return date.startOfMonth().toEpoch();
    };
    std::map<long, Bar> expected;
    for (const auto& entry : chart.bars) expected[entry.first];
    const time_t oldest = chart.bars.begin()->first;
    int carryover = 0;
    for (const Task& task : tasks) {
      const Task::status status = task.getStatus();
      const bool closed = status == Task::completed || status == Task::deleted;
      const time_t entered = quantize(task.get_date("entry"));
      const bool started = task.has("start");
      const time_t start = started ? quantize(task.get_date("start")) : 0;
      const time_t end = closed ? quantize(task.get_date("end")) : 0;
      if (expected.count(entered)) ++expected[entered].added;
      if (closed && expected.count(end)) ++expected[end].removed;
      if (closed && end < oldest) {
        if (status == Task::completed) ++carryover;
        continue;
      }
      const time_t stop = closed ? end : now;
      for (auto& [bar, counts] : expected) {
        if (entered <= bar && bar < (started ? start : stop)) ++counts.pending;
        if (started && std::max(entered, start) <= bar && bar < stop) ++counts.started;
        if (status == Task::completed && std::max({entered, start, end}) <= bar && bar < now)
          ++counts.done;
      }
    }

    EXPECT_EQ(chart.carryover_done, carryover);
    for (const auto& [bar, counts] : expected) {
      SCOPED_TRACE(ISO8601d(bar).toString("Y-M-D H:N"));
      const Bar& actual = chart.bars.at(bar);
      EXPECT_EQ(actual.pending, counts.pending);
      EXPECT_EQ(actual.started, counts.started);
      EXPECT_EQ(actual.done, counts.done);
      EXPECT_EQ(actual.added, counts.added);
      EXPECT_EQ(actual.removed, counts.removed);
    }
  }
}

// Where the clocks go back from 01:00 to midnight, the first hour of the day comes twice, and
// the local midnight that starts the week has two readings; the week must still count.
TEST_F(ChartTest, AWeekStartingOnARepeatedMidnightStillCounts) {
  ZoneScope zone("America/Havana");
  setNowForTesting(1795194000);  // Friday 20 November 2026, noon; back on Sunday 1 November
  add("description:\"open\" entry:\"100000000\" status:\"pending\"");
  add("description:\"done\" entry:\"100000000\" end:\"100000100\" status:\"completed\"");
  for (const char period : {'D', 'W', 'M'}) {
    SCOPED_TRACE(period);
    Chart chart(period);
    scan(chart);
    ASSERT_EQ(chart.bars.size(), 21u);
    EXPECT_EQ(chart.carryover_done, 1);
    for (const auto& entry : chart.bars) {
      SCOPED_TRACE(ISO8601d(entry.first).toString("Y-M-D H:N"));
      EXPECT_EQ(entry.second.pending, 1);
    }
  }
}
