#include "commands/CmdProjects.h"

#include <map>
#include <set>
#include <vector>

#include "app/Context.h"
#include "commands/Command.h"
#include "expressions/Filter.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/Task.h"
#include "tasks/recur.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

// The tasks of pending.data, and of completed.data when `everything`, that pass the filter, in
// place: the lists can be tens of thousands of tasks, which need no copies to be counted.
std::vector<Task*> matchingTasks(bool everything) {
  handleRecurrence();
  Filter filter;
  std::vector<Task*> matches;
  filter.subset(storedTasks(everything), matches);
  return matches;
}

}  // namespace

CmdProjects::CmdProjects() : Command("projects") {}

int CmdProjects::execute(std::string& output) {
  const std::vector<Task*> matches = matchingTasks(context.config.getBoolean("list.all.projects"));

  int taskCount = static_cast<int>(matches.size());
  std::map<std::string, int> counts;
  bool noProject = false;
  for (const Task* task : matches) {
    if (task->getStatus() == Task::deleted) {
      --taskCount;
      continue;
    }
    const std::string& project = task->get_ref("project");
    for (const auto& parent : extractParents(project, '.')) ++counts[parent];
    ++counts[project];
    if (project.empty()) noProject = true;
  }

  if (counts.empty()) {
    output = "No projects.\n";
    return 1;
  }

  ViewText view;
  view.setWidth(context.getWidth());
  view.addColumn(Column::factory("string", "Project"));
  view.addColumn(Column::factory("string.right", "Tasks"));
  view.setHeaderColor(Color(context.config.get("color.label")));

  // Every ancestor is a key of its own and sorts before its descendants, so it comes first
  // with the total of its subtree.
  for (const auto& [name, count] : counts) {
    const int row = view.addRow();
    view.set(row, 0, name.empty() ? std::string("(none)") : indentProject(name, "  ", '.'));
    view.set(row, 1, count);
  }

  const int projectCount = static_cast<int>(counts.size()) - (noProject ? 1 : 0);
  const std::string projects =
      projectCount == 1 ? format("{1} project", 1) : format("{1} projects", projectCount);
  const std::string tasks =
      taskCount == 1 ? format("({1} task)", 1) : format("({1} tasks)", taskCount);

  output =
      optionalBlankLine() + view.render() + optionalBlankLine() + projects + " " + tasks + "\n";
  return 0;
}

CmdCompletionProjects::CmdCompletionProjects() : Command("_projects") {}

int CmdCompletionProjects::execute(std::string& output) {
  const std::vector<Task*> matches = matchingTasks(context.config.getBoolean("list.all.projects"));

  std::set<std::string> names;
  for (const Task* task : matches) names.insert(task->get_ref("project"));
  for (const auto& name : names)
    if (!name.empty()) output += name + "\n";
  return 0;
}
