/*
 * Reports on user-defined attributes and lists their names for completion. Both commands take the
 * names from declaredUDAs, which scans the settings, and sort them themselves. The udas command
 * makes one pass over the filtered tasks, counting how many carry each declared name and each
 * orphan, then renders up to two tables into a local text that replaces the output last.
 */
#include "commands/CmdUDAs.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "foundation/text.h"
#include "tasks/Task.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

std::vector<std::string> declaredUDAs() {
  static const std::string prefix = "uda.";
  std::vector<std::string> names;
  const Config& config = context.config;
  // The settings are ordered by name, so the uda. entries are adjacent: start at the first and
  // stop at the first without the prefix.
  for (auto it = config.lower_bound(prefix);
       it != config.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    const std::string& setting = it->first;
    if (setting.find(".type") == std::string::npos) continue;
    const auto dot = setting.find('.', prefix.size());
    // For uda.size.type the name is size; uda.type also contains .type but has no dot after the
    // prefix, so it gives no name.
    if (dot != std::string::npos)
      names.push_back(setting.substr(prefix.size(), dot - prefix.size()));
  }
  return names;
}

namespace {

void appendTable(std::string& output, ViewText& view, const std::string& countLine) {
  output += optionalBlankLine() + view.render() + optionalBlankLine() + countLine + "\n";
}

}  // namespace

CmdUDAs::CmdUDAs() : Command("udas") {}

int CmdUDAs::execute(std::string& output) {
  std::vector<std::string> names = declaredUDAs();

  Filter filter;
  std::vector<Task*> tasks;
  filter.subset(tasks);

  // One pass over the tasks gathers both the usage of the declared names and the orphans.
  std::map<std::string, int> usage;
  for (const auto& name : names) usage[name] = 0;
  std::map<std::string, int> orphans;
  std::vector<std::string> taskOrphans;
  for (const Task* task : tasks) {
    // Keyed by name, so a name that declaredUDAs returned twice is still counted once per task.
    for (auto& entry : usage)
      if (task->has(entry.first)) ++entry.second;
    taskOrphans.clear();
    task->getUDAOrphans(taskOrphans);
    for (const auto& orphan : taskOrphans) ++orphans[orphan];
  }

  std::string text;
  int status = 0;
  if (names.empty()) {
    text = "No UDAs defined.\n";
    // No early return here: orphans are still listed below when nothing is declared.
    status = 1;
  } else {
    std::sort(names.begin(), names.end());
    ViewText view;
    view.setWidth(context.getWidth());
    for (const char* label : {"Name", "Type", "Label", "Allowed Values", "Default", "Usage Count"})
      view.addColumn(Column::factory("string", label));
    view.setHeaderColor(Color(context.config.get("color.label")));

    for (const auto& name : names) {
      const std::string label = context.config.get("uda." + name + ".label");
      const int row = view.addRow();
      view.set(row, 0, name);
      view.set(row, 1, context.config.get("uda." + name + ".type"));
      // Without a label setting the column shows the name.
      view.set(row, 2, label.empty() ? name : label);
      view.set(row, 3, context.config.get("uda." + name + ".values"));
      view.set(row, 4, context.config.get("uda." + name + ".default"));
      view.set(row, 5, usage[name]);
    }
    appendTable(text, view,
                names.size() == 1 ? format("{1} UDA defined", 1)
                                  : format("{1} UDAs defined", names.size()));
  }

  if (!orphans.empty()) {
    ViewText view;
    view.setWidth(context.getWidth());
    view.addColumn(Column::factory("string", "Orphan UDA"));
    view.addColumn(Column::factory("string", "Usage Count"));
    view.setHeaderColor(Color(context.config.get("color.label")));
    for (const auto& entry : orphans) {
      const int row = view.addRow();
      view.set(row, 0, entry.first);
      view.set(row, 1, entry.second);
    }
    appendTable(text, view,
                orphans.size() == 1 ? format("{1} Orphan UDA", 1)
                                    : format("{1} Orphan UDAs", orphans.size()));
  }

  // Assigned last, so an exception above leaves the caller's output as it was.
  output = text;
  return status;
}

CmdCompletionUDAs::CmdCompletionUDAs() : Command("_udas") {}

int CmdCompletionUDAs::execute(std::string& output) {
  std::vector<std::string> names = declaredUDAs();
  output.clear();
  // With no names the output stays empty, without the final newline.
  if (names.empty()) return 0;
  std::sort(names.begin(), names.end());
  join(output, "\n", names);
  output += "\n";
  return 0;
}
