/*
 * Counts how many of the selected tasks were added, completed and deleted in each month or year,
 * and shows the counts as a table with averages or as horizontal bars. The four commands at the
 * end differ only in which of two renderers they call and in the flag for month or year. Both
 * renderers start from countPeriods, whose ordered map gives them their rows in time order. When
 * there is nothing to show they queue a footnote and return 1, leaving output as it was.
 */
#include "commands/CmdHistory.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <vector>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "expressions/ISO8601.h"
#include "expressions/PeriodStarts.h"
#include "foundation/text.h"
#include "tasks/Task.h"
#include "tasks/recur.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

// One task can add to two tallies: entered in January and completed in March, it raises added for
// January and completed for March.
struct Tally {
  int added{0};
  int completed{0};
  int deleted{0};
};

// Every period in which an event of a selected task falls, chronologically; a period holds
// zeros when only a recurring template was entered in it.
using Periods = std::map<time_t, Tally>;

// Recurrence is handled before the filter runs, so the selection is made from the tasks as that
// step leaves them.
Periods countPeriods(bool monthly) {
  handleRecurrence();

  Filter filter;
  std::vector<Task*> filtered;
  filter.subset(filtered);

  // Stands in for the end date of a task that has none, so a completed or deleted task without
  // "end" is counted in the period holding this time.
  const time_t current = ISO8601d().toEpoch();
  PeriodStarts starts;
  auto periodOf = [&starts, monthly](time_t date) {
    return monthly ? starts.month(date) : starts.year(date);
  };
  Periods periods;
  for (const Task* task : filtered) {
    const time_t entry = task->get_date("entry");
    const time_t end = task->has("end") ? task->get_date("end") : current;
    const Task::status status = task->getStatus();

    // The lookup creates the period before the status is checked, which is how a template's period
    // comes to exist with zeros. A period without any event gets no entry, and so no row.
    Tally& entered = periods[periodOf(entry)];
    if (status != Task::recurring) ++entered.added;
    if (status == Task::deleted)
      ++periods[periodOf(end)].deleted;
    else if (status == Task::completed)
      ++periods[periodOf(end)].completed;
  }
  return periods;
}

// The year when it differs from the year of the row above, else nothing.
std::string yearLabel(time_t period, int& priorYear) {
  int month = 0, day = 0, year = 0;
  ISO8601d(period).toMDY(month, day, year);
  if (year == priorYear) return "";
  // Kept for the next call, so call this once per row and in row order. Rows for November 2023,
  // December 2023 and January 2024 are labelled "2023", "" and "2024".
  priorYear = year;
  return std::to_string(year);
}

std::string monthLabel(time_t period) { return ISO8601d::monthName(ISO8601d(period).month()); }

int history(bool monthly, std::string& output) {
  const Periods periods = countPeriods(monthly);

  ViewText view;
  view.setWidth(context.getWidth());
  view.addColumn(Column::factory("string", "Year"));
  if (monthly) view.addColumn(Column::factory("string", "Month"));
  for (const char* label : {"Added", "Completed", "Deleted", "Net"})
    view.addColumn(Column::factory("string.right", label));
  view.setHeaderColor(Color(context.config.get("color.label")));

  const bool color = context.color();
  // Index of the first count column, after Year and, by month, Month; the other counts follow at
  // fixed offsets.
  const int first = monthly ? 2 : 1;
  int64_t added = 0, completed = 0, deleted = 0;
  int priorYear = 0;
  for (const auto& [period, tally] : periods) {
    const int row = view.addRow();
    added += tally.added;
    completed += tally.completed;
    deleted += tally.deleted;

    view.set(row, 0, yearLabel(period, priorYear));
    if (monthly) view.set(row, 1, monthLabel(period));
    view.set(row, first, tally.added);
    view.set(row, first + 1, tally.completed);
    view.set(row, first + 2, tally.deleted);

    // Above zero the list grew in this period and the figure is red, below zero it shrank and is
    // green; zero stays plain. 5 added, 3 completed and 1 deleted give 1, in red.
    const int net = tally.added - tally.completed - tally.deleted;
    Color netColor;
    if (color && net) netColor = Color(net > 0 ? Color::red : Color::green);
    view.set(row, first + 3, net, netColor);
  }

  // This return must stay ahead of the averages, which divide by the number of periods.
  if (periods.empty()) {
    context.footnote("No tasks.");
    return 1;
  }

  view.addRow();
  const int row = view.addRow();
  const Color bold = color ? Color(Color::none, Color::none, false, true, false) : Color();
  // Signed on purpose: the net total may be negative, and dividing it by an unsigned size would
  // convert it to a huge number. Only periods with a row count, not the calendar gaps between
  // them.
  const int64_t n = static_cast<int64_t>(periods.size());
  view.set(row, monthly ? 1 : 0, "Average", bold);
  view.set(row, first, std::to_string(added / n), bold);
  view.set(row, first + 1, std::to_string(completed / n), bold);
  view.set(row, first + 2, std::to_string(deleted / n), bold);
  // Averaged from the totals, not from the averages beside it, and each division drops its
  // fraction. Over two periods, 4 added and 1 completed show 2, 0 and a net of 1.
  view.set(row, first + 3, std::to_string((added - completed - deleted) / n), bold);

  output = optionalBlankLine() + view.render() + "\n";
  return 0;
}

// A part of a coloured bar: the count, right-aligned in its share of the bar room.
std::string barLabel(int count, int64_t length) {
  if (count == 0) return "";
  const std::string digits = std::to_string(count);
  // A count of 12 in a share of 5 gets three blanks; in a share of 1 it gets none and takes two
  // cells, so a label can be wider than its share.
  const int64_t pad = std::max<int64_t>(0, length - static_cast<int64_t>(digits.size()));
  return std::string(static_cast<std::size_t>(pad), ' ') + digits;
}

// Every length is clamped at 0: on a terminal narrower than the labels the room is negative.
std::string repeat(int64_t count, char c) {
  // The clamp has to come before the cast, which would turn a negative count into an enormous
  // length.
  return std::string(static_cast<std::size_t>(std::max<int64_t>(0, count)), c);
}

// All bars share one vertical axis: added tasks extend to its left, completed and then deleted
// ones to its right.
int ghistory(bool monthly, std::string& output) {
  const Periods periods = countPeriods(monthly);
  const int64_t room = context.getWidth() - (monthly ? 15 : 5);

  ViewText view;
  view.setWidth(context.getWidth());
  view.addColumn(Column::factory("string", "Year"));
  if (monthly) view.addColumn(Column::factory("string", "Month"));
  view.addColumn(Column::factory("string.left_fixed", "Number Added/Completed/Deleted"));

  const Color addColor(context.config.get("color.history.add"));
  const Color doneColor(context.config.get("color.history.done"));
  const Color deleteColor(context.config.get("color.history.delete"));
  view.setHeaderColor(Color(context.config.get("color.label")));

  int64_t largestAdded = 0, largestRemoved = 0;
  for (const auto& entry : periods) {
    largestAdded = std::max<int64_t>(largestAdded, entry.second.added);
    // Completed and deleted are drawn side by side, so their sum within one period sets the room
    // needed on the right. Widening the first operand makes the addition 64-bit.
    largestRemoved =
        std::max<int64_t>(largestRemoved, int64_t{entry.second.completed} + entry.second.deleted);
  }
  // The largest left part and the largest right part together fill the room. With a room of 60, at
  // most 20 added and at most 10 removed, the scale is 30, each task takes two cells and the axis
  // stands at 40.
  const int64_t scale = largestAdded + largestRemoved;

  const bool color = context.color();
  const int barColumn = monthly ? 2 : 1;
  int rows = 0;
  // A scale of 0 means no periods, or only periods of recurring templates. Skipping them avoids a
  // division by zero and ends in "No tasks.", where the table would show rows of zeros.
  if (scale > 0) {
    const int64_t leftOffset = room * largestAdded / scale;
    int priorYear = 0;
    for (const auto& [period, tally] : periods) {
      const int row = view.addRow();
      ++rows;
      view.set(row, 0, yearLabel(period, priorYear));
      if (monthly) view.set(row, 1, monthLabel(period));

      // Multiplying first keeps the precision that dividing first would lose. The result is cut to
      // whole cells, so 3 tasks at a room of 60 and a scale of 200 get length 0 and no plain mark,
      // though a coloured bar still shows the digit.
      const int64_t addedLength = room * tally.added / scale;
      const int64_t completedLength = room * tally.completed / scale;
      const int64_t deletedLength = room * tally.deleted / scale;

      std::string bar;
      // At that room of 60 and scale of 30, a row of 5 added, 3 completed and 1 deleted becomes 30
      // blanks, 10 "+", 6 "X" and 2 "-".
      if (!color) {
        bar = repeat(leftOffset - addedLength, ' ') + repeat(addedLength, '+') +
              repeat(completedLength, 'X') + repeat(deletedLength, '-');
      } else {
        const std::string added = barLabel(tally.added, addedLength);
        // The indent is measured from the label itself, which may be wider than its share, and
        // before colorize, so that colour codes do not count as width.
        bar = repeat(leftOffset - static_cast<int64_t>(added.size()), ' ') +
              addColor.colorize(added) +
              doneColor.colorize(barLabel(tally.completed, completedLength)) +
              deleteColor.colorize(barLabel(tally.deleted, deletedLength));
      }
      view.set(row, barColumn, bar);
    }
  }

  if (rows == 0) {
    context.footnote("No tasks.");
    return 1;
  }

  output = optionalBlankLine() + view.render() + "\n";
  if (color)
    output += format("Legend: {1}, {2}, {3}", addColor.colorize("Added"),
                     doneColor.colorize("Completed"), deleteColor.colorize("Deleted")) +
              optionalBlankLine() + "\n";
  else
    output += "Legend: + Added, X Completed, - Deleted\n";
  return 0;
}

}  // namespace

CmdHistoryMonthly::CmdHistoryMonthly() : Command("history.monthly") {}

int CmdHistoryMonthly::execute(std::string& output) { return history(true, output); }

CmdHistoryAnnual::CmdHistoryAnnual() : Command("history.annual") {}

int CmdHistoryAnnual::execute(std::string& output) { return history(false, output); }

CmdGHistoryMonthly::CmdGHistoryMonthly() : Command("ghistory.monthly") {}

int CmdGHistoryMonthly::execute(std::string& output) { return ghistory(true, output); }

CmdGHistoryAnnual::CmdGHistoryAnnual() : Command("ghistory.annual") {}

int CmdGHistoryAnnual::execute(std::string& output) { return ghistory(false, output); }
