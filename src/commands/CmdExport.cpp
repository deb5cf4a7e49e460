#include "commands/CmdExport.h"

#include <algorithm>
#include <vector>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "foundation/Timer.h"
#include "tasks/Task.h"
#include "tasks/recur.h"

CmdExport::CmdExport() : Command("export") {}

int CmdExport::execute(std::string& output) {
  handleRecurrence();

  Filter filter;
  std::vector<Task*> filtered;
  filter.subset(filtered);

  ScopedTimer timing(context.timerRender);

  // limit:N gives rows, limit:page gives lines; either one bounds the export, 0 means all.
  int rows = 0;
  int lines = 0;
  context.getLimits(rows, lines);
  const int limit = std::max(rows, lines);

  const bool array = context.config.getBoolean("json.array");
  if (array) output += "[\n";

  int written = 0;
  for (const Task* task : filtered) {
    if (limit > 0 && written >= limit) break;
    if (written > 0) output += array ? ",\n" : "\n";
    output += task->composeJSON(true);
    ++written;
  }
  if (written > 0) output += "\n";

  if (array) output += "]\n";

  return 0;
}
