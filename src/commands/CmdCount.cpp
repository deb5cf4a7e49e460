#include "commands/CmdCount.h"

#include <vector>

#include "expressions/Filter.h"
#include "tasks/Task.h"
#include "tasks/recur.h"

CmdCount::CmdCount() : Command("count") {}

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
