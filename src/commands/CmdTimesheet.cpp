/*
 * Sorts completed and started tasks into weeks counted back from the current one, then prints a
 * heading and two tables for each week. One pass over the pending and completed lists fills the
 * weeks, with weekIndex choosing the place. The weeks hold pointers into those lists, so the lists
 * must not grow or shrink until the tables are drawn; handleRecurrence runs before they are
 * fetched.
 */
#include "commands/CmdTimesheet.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/text.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "tasks/recur.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"
#include "views/rules.h"

namespace {

constexpr int64_t kWeek = 604800;

// The tasks of one week, in the order of the data files.
struct Week {
  // These point at tasks owned by the data files' lists.
  std::vector<Task*> completed;
  std::vector<Task*> started;
};

// Weeks back from the current week's start: 0 for the current week, -1 for a later date.
int64_t weekIndex(int64_t date, int64_t start) {
  if (date >= start) return date < start + kWeek ? 0 : -1;
  // Rounds up, so each earlier week includes its first second: a date 1 or 604800 seconds before
  // the start gives 1, and 604801 seconds before gives 2.
  return (start - date + kWeek - 1) / kWeek;
}

// The most weeks worth drawing: back to the week that holds the start of 1970. A count beyond
// that is no one's request, and drawing it would only make the output endless.
int64_t weeksSince1970(int64_t start) { return start < 0 ? 1 : weekIndex(0, start) + 1; }

std::string dateFormat(const char* name) { return context.config.get(name); }

// The settings every row needs, read once per run rather than once per task.
struct RowSettings {
  bool color{context.color()};
  std::string dueFormat{dateFormat("dateformat.report")};
  std::string annotationFormat{dateFormat("dateformat")};
  std::string indent;

  RowSettings() {
    // Due dates fall back to the general date format when the report has none of its own.
    if (dueFormat.empty()) dueFormat = annotationFormat;
    // Bounded by the width: a huge indent would only exhaust memory.
    indent.assign(std::clamp(context.config.getInteger("indent.annotation"), 0,
                             std::max(context.getWidth(), 0)),
                  ' ');
  }
};

void addRow(ViewText& view, Task& task, const RowSettings& settings) {
  Color color;
  if (settings.color) autoColorize(task, color);

  // Column 0 is left unset, which sets the rows in from the margin.
  const int row = view.addRow();
  view.setText(row, 1, task.get("project"), color);

  if (task.has("due"))
    view.set(row, 2, ISO8601d(task.get_date("due")).toString(settings.dueFormat));

  std::string description = task.get("description");
  std::map<std::string, std::string> annotations;
  task.getAnnotations(annotations);
  // The date is read from the attribute's name, after its first 11 characters; substr would throw
  // on a shorter name. Each annotation becomes a line of its own under the description.
  for (const auto& [name, text] : annotations)
    description += "\n" + settings.indent +
                   ISO8601d(Task::storedDate(std::string_view(name).substr(11)))
                       .toString(settings.annotationFormat) +
                   " " + text;
  view.setText(row, 3, description, color);
}

// Puts the task count into the title. An empty list gives the title line alone, without the column
// headings or the closing text.
std::string table(std::vector<Task*>& tasks, const RowSettings& settings, const char* title,
                  const char* end) {
  ViewText view;
  view.setWidth(context.getWidth());
  view.addColumn(Column::factory("string", "   "));
  view.addColumn(Column::factory("string", "Project"));
  view.addColumn(Column::factory("string.right", "Due"));
  view.addColumn(Column::factory("string", "Description"));
  view.setHeaderColor(Color(context.config.get("color.label")));

  for (Task* task : tasks) addRow(view, *task, settings);

  std::string text = "  " + format(title, static_cast<int>(tasks.size())) + "\n";
  if (!tasks.empty()) text += view.render() + end;
  return text;
}

}  // namespace

CmdTimesheet::CmdTimesheet() : Command("timesheet") {}

int CmdTimesheet::execute(std::string& output) {
  handleRecurrence();
  std::vector<std::vector<Task>*> files = {&context.tdb2.pending.get_tasks(),
                                           &context.tdb2.completed.get_tasks()};

  const int start = ISO8601d::dayOfWeek(context.config.get("weekstart"));
  if (start != 0 && start != 1)
    throw std::string(
        "The 'weekstart' configuration variable may only contain 'Sunday' or 'Monday'.");

  const ISO8601d now;
  // Adding 7 keeps the remainder from going negative: on a Sunday (0) with weeks starting on
  // Monday (1), (0 - 1 + 7) % 7 goes back 6 days.
  const ISO8601d back = now - ((now.dayOfWeek() - start + 7) % 7) * 86400;
  // Built again from the date alone, so that the week does not begin at the present time of day.
  const int64_t weekStart = ISO8601d(back.month(), back.day(), back.year()).toEpoch();

  int64_t weeks = 1;
  const std::vector<std::string> words = context.cli2.getWords();
  // Without exactly one word the sheet covers one week. A word that does not begin with a number
  // reads as 0.
  if (words.size() == 1) weeks = std::strtoll(words[0].c_str(), nullptr, 10);
  weeks = std::min(weeks, weeksSince1970(weekStart));

  // Zero or a negative number gives no weeks and an empty output; the lower bound keeps a negative
  // one from becoming a huge size.
  std::vector<Week> byWeek(static_cast<std::size_t>(std::max<int64_t>(0, weeks)));
  for (auto* file : files) {
    for (Task& task : *file) {
      const Task::status status = task.getStatus();
      // A completed task is placed by its end date alone, even if it still has a start date.
      if (status == Task::completed) {
        const int64_t week = weekIndex(task.get_date("end"), weekStart);
        if (week >= 0 && week < weeks) byWeek[week].completed.push_back(&task);
      } else if (status == Task::pending && task.has("start")) {
        const int64_t week = weekIndex(task.get_date("start"), weekStart);
        if (week >= 0 && week < weeks) byWeek[week].started.push_back(&task);
      }
    }
  }

  const std::string headingFormat = dateFormat("dateformat");
  const RowSettings settings;
  std::string text;
  for (int64_t week = 0; week < weeks; ++week) {
    // Week 0 begins at weekStart and week 2 begins 14 days earlier. The heading's second date is
    // the seventh day, six days after the first.
    const int64_t first = weekStart - week * kWeek;
    std::string heading =
        ISO8601d(static_cast<time_t>(first)).toString(headingFormat) + " - " +
        ISO8601d(static_cast<time_t>(first + kWeek - 86400)).toString(headingFormat);
    if (context.color())
      heading = Color(Color::none, Color::none, false, true, false).colorize(heading);
    text += "\n" + heading + "\n";
    text += table(byWeek[week].completed, settings, "Completed ({1} tasks)", "\n");
    text += table(byWeek[week].started, settings, "Started ({1} tasks)", "\n\n");
  }

  output = text;
  return 0;
}
