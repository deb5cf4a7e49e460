/*
 * Lists the urgency of the filtered tasks, one line each, naming a task by its id or, when that is
 * 0, by its uuid.
 */
#include "commands/CmdUrgency.h"

#include <vector>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "foundation/text.h"
#include "tasks/Task.h"

CmdUrgency::CmdUrgency() : Command("_urgency") {}

int CmdUrgency::execute(std::string& output) {
  Filter filter;
  std::vector<Task*> matches;
  filter.subset(matches);

  if (matches.empty()) {
    context.footnote("No tasks specified.");
    return 1;
  }

  std::string lines;
  for (Task* task : matches) {
    const std::string name = task->id ? std::to_string(task->id) : task->get("uuid");
    // Trimming the formatted number keeps padding out of the line.
    lines += format("task {1} urgency {2}", name, trim(format(task->urgency(), 6, 3), " ")) + "\n";
  }
  output = lines;
  return 0;
}
