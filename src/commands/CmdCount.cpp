#include "commands/CmdCount.h"

#include <vector>

#include "expressions/Filter.h"
#include "tasks/Task.h"
#include "tasks/recur.h"

CmdCount::CmdCount() {
  _keyword = "count";
  _usage = "orv <filter> count";
  _description = "Counts matching tasks";
  _read_only = true;
  _displays_id = false;
  needs_confirmation = false;
  _needs_gc = true;
  _uses_context = true;
  _accepts_filter = true;
  _accepts_modifications = false;
  _accepts_miscellaneous = false;
  _category = Category::metadata;
}

int CmdCount::execute(std::string& output) {
  handleRecurrence();

  Filter filter;
  std::vector<Task*> filtered;
  filter.subset(filtered);

  // Templates of recurring tasks are bookkeeping, not work: they never count.
  int count = 0;
  for (const Task* task : filtered)
    if (task->getStatus() != Task::recurring) ++count;

  output = std::to_string(count) + "\n";
  return 0;
}
