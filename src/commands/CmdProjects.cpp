#include "commands/CmdProjects.h"

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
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

using Counts = std::map<std::string, int, std::less<>>;

// Looked up by view, so that a name is copied only the first time it is met.
void count(Counts& counts, std::string_view name) {
  auto found = counts.find(name);
  if (found == counts.end()) found = counts.emplace(std::string(name), 0).first;
  ++found->second;
}

}  // namespace

CmdProjects::CmdProjects() : Command("projects") {}

int CmdProjects::execute(std::string& output) {
  const std::vector<Task*> matches = matchingTasks(context.config.getBoolean("list.all.projects"));

  int taskCount = static_cast<int>(matches.size());
  Counts counts;
  bool noProject = false;
  for (const Task* task : matches) {
    if (task->getStatus() == Task::deleted) {
      --taskCount;
      continue;
    }
    const std::string_view project = task->get_ref("project");
    // The ancestors, as extractParents gives them: the text before each inner dot.
    for (std::size_t i = 1; i + 1 < project.size(); ++i)
      if (project[i] == '.') count(counts, project.substr(0, i));
    count(counts, project);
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
    view.setText(row, 0, name.empty() ? std::string("(none)") : indentProject(name, "  ", '.'));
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

  std::set<std::string, std::less<>> names;
  for (const Task* task : matches) {
    const std::string_view project = task->get_ref("project");
    if (names.find(project) == names.end()) names.emplace(project);
  }
  for (const auto& name : names)
    if (!name.empty()) output += name + "\n";
  return 0;
}
