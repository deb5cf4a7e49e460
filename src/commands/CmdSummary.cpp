/*
 * Adds up the filtered tasks by project and draws a row for each project with its counts, average
 * age and a progress bar. A task counts for its own project and for every ancestor of it, so a
 * parent's figures include its sub-projects. The sorted set of projects decides which rows appear
 * and in what order, while the map of tallies supplies their figures.
 */
#include "commands/CmdSummary.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "expressions/ISO8601.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/Task.h"
#include "tasks/recur.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

// Besides remaining and completed tasks, the task count takes in deleted and recurring ones; these
// add no age and so pull the average down.
struct Tally {
  int remaining{0};
  int completed{0};
  double ageSum{0};
  int tasks{0};
};

// Cells in the bar, matching the length of its column heading so that 0% and 100% stand over the
// ends.
constexpr int kBarWidth = 30;

std::string averageAge(const Tally& tally) {
  if (tally.tasks == 0) return "";
  const auto seconds = static_cast<int32_t>(tally.ageSum / tally.tasks);
  return ISO8601p(static_cast<time_t>(seconds)).formatVague();
}

// Rounds down, so 2 of 3 gives 66% and 100% means that nothing remains. The product is taken in 64
// bits because a large count times 100 could overflow an int.
std::string percent(int completed, int total) {
  if (total == 0) return "0%";
  char text[16];
  std::snprintf(text, sizeof(text), "%d%%", static_cast<int>(int64_t{completed} * 100 / total));
  return text;
}

}  // namespace

CmdSummary::CmdSummary() : Command("summary") {}

int CmdSummary::execute(std::string& output) {
  const bool allProjects = context.config.getBoolean("summary.all.projects");

  handleRecurrence();
  Filter filter;
  std::vector<Task*> filtered;
  filter.subset(filtered);

  std::set<std::string> projects;
  // A waiting task does not bring its project in by itself, though it counts as remaining once the
  // project is listed.
  for (const Task* task : filtered)
    if (allProjects || task->getStatus() == Task::pending) projects.insert(task->get("project"));

  std::map<std::string, Tally> tallies;
  for (const auto& project : projects) tallies[project];
  const time_t now = ISO8601d().toEpoch();

  for (const Task* task : filtered) {
    const std::string project = task->get("project");
    // A task of project a.b is tallied under a and under a.b; one without a project goes under the
    // empty name.
    std::vector<std::string> names = extractParents(project, '.');
    names.push_back(project);

    const Task::status status = task->getStatus();
    double age = 0;
    if (status == Task::pending || status == Task::waiting) {
      const time_t entry = task->get_date("entry");
      if (entry) age = static_cast<double>(now - entry);
    } else if (status == Task::completed) {
      const time_t entry = task->get_date("entry");
      const time_t end = task->get_date("end");
      if (entry && end) age = static_cast<double>(end - entry);
    }

    for (const auto& name : names) {
      Tally& tally = tallies[name];
      ++tally.tasks;
      tally.ageSum += age;
      if (status == Task::pending || status == Task::waiting) ++tally.remaining;
      if (status == Task::completed) ++tally.completed;
    }
  }

  ViewText view;
  view.setWidth(context.getWidth());
  view.addColumn(Column::factory("string", "Project"));
  view.addColumn(Column::factory("string.right", "Remaining"));
  view.addColumn(Column::factory("string.right", "Avg age"));
  view.addColumn(Column::factory("string.right", "Complete"));
  view.addColumn(Column::factory("string.left_fixed", "0%                        100%"));

  const Color barColor(context.config.get("color.summary.bar"));
  const Color background(context.config.get("color.summary.background"));
  view.setHeaderColor(Color(context.config.get("color.label")));

  const bool color = context.color();
  std::unordered_set<std::string> shown;
  int rows = 0;
  for (const auto& project : projects) {
    const Tally& tally = tallies[project];
    if (!allProjects && tally.remaining == 0) continue;

    for (const auto& parent : extractParents(project, '.')) {
      // A project sorts before its sub-projects, so an ancestor with figures of its own is already
      // in the set here. Other ancestors get one row with the name alone.
      if (!shown.insert(parent).second) continue;
      view.setText(view.addRow(), 0, indentProject(parent, "  ", '.'));
      ++rows;
    }

    const int row = view.addRow();
    ++rows;
    view.setText(row, 0, project.empty() ? "(none)" : indentProject(project, "  ", '.'));
    view.set(row, 1, tally.remaining);
    view.set(row, 2, averageAge(tally));

    const int total = tally.completed + tally.remaining;
    // With 3 completed and 5 remaining, 3 * 30 / 8 fills 11 cells and leaves 19. A total of 0
    // leaves the bar empty instead of dividing by zero.
    const int length = total ? static_cast<int>(int64_t{tally.completed} * kBarWidth / total) : 0;
    const std::string rest(kBarWidth - length, ' ');
    const std::string bar =
        color ? barColor.colorize(std::string(length, ' ')) + background.colorize(rest)
              : std::string(length, '=') + rest;
    view.set(row, 3, percent(tally.completed, total));
    view.set(row, 4, bar);
    shown.insert(project);
  }

  if (rows == 0) {
    output = "No projects.\n";
    return 1;
  }

  // The number given includes the rows that only name an ancestor.
  output = optionalBlankLine() + view.render() + optionalBlankLine() +
           format(rows == 1 ? "{1} project" : "{1} projects", rows) + "\n";
  return 0;
}
