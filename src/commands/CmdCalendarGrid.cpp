/*
 * Works out which days are marked and draws one line of month grids with those marks. gatherMarks
 * fills two maps keyed by a number made from the date, and renderMonths builds the same key for
 * each day it places, so both sides must go through dayKey. All months of a line share one table,
 * in which each month takes eight columns, one for the week number and seven for the weekdays.
 */
#include "commands/CmdCalendar.h"

// The month grids of one line of the calendar and the marks that colour their days.
#include <string>
#include <vector>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

// 5 March 2024 gives 20240305. Month and day stay below 100, so two dates cannot share a key.
int dayKey(int year, int month, int day) { return year * 10000 + month * 100 + day; }

int dayKey(const ISO8601d& date) { return dayKey(date.year(), date.month(), date.day()); }

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
  // The size test must come first, since the subtraction would wrap for a text shorter than the
  // suffix.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Only 0 for Sunday and 1 for Monday pass, because the column and row steps in renderMonths know
// just these two cases.
int weekStart() {
  const int start = ISO8601d::dayOfWeek(context.config.get("weekstart"));
  if (start != 0 && start != 1)
    throw std::string(
        "The 'weekstart' configuration variable may only contain 'Sunday' or 'Monday'.");
  return start;
}

}  // namespace

CmdCalendar::DayMarks CmdCalendar::gatherMarks(const std::vector<Task>& tasks) {
  DayMarks marks;
  if (!context.color()) return marks;

  if (context.config.get("calendar.holidays") != "none") {
    const std::string dateFormat = context.config.get("dateformat.holiday");
    std::vector<std::string> names;
    context.config.all(names);
    for (const auto& name : names)
      if (startsWith(name, "holiday.") && endsWith(name, "date"))
        marks.holidays[dayKey(ISO8601d(context.config.get(name), dateFormat))] = true;
  }

  if (context.config.get("calendar.details") != "none") {
    // Has to precede the loop, as the states read there depend on this setting.
    context.config.set("due", 0);
    for (const Task& task : tasks) {
      if (task.getStatus() != Task::pending || task.hasTag("nocal") || !task.has("due")) continue;
      const int key = dayKey(ISO8601d(task.get_date("due")));
      if (!marks.due.count(key)) marks.due[key] = task.getDateState("due");
    }
  }
  return marks;
}

std::string CmdCalendar::renderMonths(int firstMonth, int firstYear, const ISO8601d& today,
                                      const DayMarks& marks, int count) {
  const int start = weekStart();

  ViewText view;
  view.setHeaderColor(Color(context.config.get("color.label")));
  view.setWidth(context.getWidth());
  for (int month = 0; month < count; ++month) {
    view.addColumn(Column::factory("string.right", "    "));
    for (int i = 0; i < 7; ++i)
      view.addColumn(
          Column::factory("string.right", utf8_substr(ISO8601d::dayName((i + start) % 7), 0, 2)));
  }
  // Six rows are the most a month needs: 31 days starting on the last weekday fill one cell, four
  // full weeks and two cells more.
  for (int row = 0; row < 6; ++row) view.addRow();

  const Color todayColor(context.config.get("color.calendar.today"));
  const Color dueColor(context.config.get("color.calendar.due"));
  const Color dueTodayColor(context.config.get("color.calendar.due.today"));
  const Color overdueColor(context.config.get("color.calendar.overdue"));
  const Color weekendColor(context.config.get("color.calendar.weekend"));
  const Color holidayColor(context.config.get("color.calendar.holiday"));
  const Color weeknumberColor(context.config.get("color.calendar.weeknumber"));

  const bool weekNumbers = context.config.getBoolean("displayweeknumber");
  const bool color = context.color();
  const int todayKey = dayKey(today);

  int month = firstMonth;
  int year = firstYear;
  for (int k = 0; k < count; ++k) {
    const int base = 8 * k;
    const int days = ISO8601d::daysInMonth(month, year);
    int row = 0;
    for (int d = 1; d <= days; ++d) {
      const ISO8601d date(month, d, year);
      const int dow = date.dayOfWeek();
      if (weekNumbers) view.set(row, base, date.weekOfYear(start), weeknumberColor);

      // The second month has base 8, so its days use columns 9 to 15. With a Sunday start, Sunday
      // goes to base + 1 and Saturday to base + 7; with a Monday start, Monday goes to base + 1
      // and Sunday, whose number is 0, to base + 7.
      const int column = start == 0 ? base + dow + 1 : dow == 0 ? base + 7 : base + dow;
      view.set(row, column, d);

      if (color) {
        const int key = dayKey(year, month, d);
        // The colours are blended in a fixed order, weekend first and due state last, so a day
        // with several marks takes in each of them.
        Color cell;
        if (dow == 6 || dow == 0) cell.blend(weekendColor);
        if (marks.holidays.count(key)) cell.blend(holidayColor);
        if (key == todayKey) cell.blend(todayColor);
        const auto due = marks.due.find(key);
        if (due != marks.due.end()) {
          if (due->second == 1) cell.blend(dueColor);
          // States 2 and 3 share one colour; a state outside 1 to 4 adds none.
          if (due->second == 2 || due->second == 3) cell.blend(dueTodayColor);
          if (due->second == 4) cell.blend(overdueColor);
        }
        view.set(row, column, cell);
      }

      // A new row starts after the week's last day, which is Saturday or Sunday depending on the
      // week start.
      if (dow == (start == 0 ? 6 : 0) && d < days) ++row;
    }
    if (++month > 12) month = 1, ++year;
  }

  return view.render();
}
