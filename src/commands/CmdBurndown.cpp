/*
 * Three commands differ only in the period letter they pass to a shared function, which filters
 * the tasks, lets a Chart scan them and returns the rendered text.
 */
#include "commands/CmdBurndown.h"

#include <vector>

#include "commands/Chart.h"
#include "expressions/Filter.h"
#include "tasks/Task.h"
#include "tasks/recur.h"

namespace {

int burndown(char period, std::string& output) {
  // Recurrence is handled before the filter runs, so the selection already sees its effect on the
  // tasks.
  handleRecurrence();

  Filter filter;
  std::vector<Task*> filtered;
  filter.subset(filtered);

  Chart chart(period);
  chart.scan(filtered);
  output = chart.render();
  return 0;
}

}  // namespace

CmdBurndownMonthly::CmdBurndownMonthly() : Command("burndown.monthly") {}

int CmdBurndownMonthly::execute(std::string& output) { return burndown('M', output); }

CmdBurndownWeekly::CmdBurndownWeekly() : Command("burndown.weekly") {}

int CmdBurndownWeekly::execute(std::string& output) { return burndown('W', output); }

CmdBurndownDaily::CmdBurndownDaily() : Command("burndown.daily") {}

int CmdBurndownDaily::execute(std::string& output) { return burndown('D', output); }
