// "burndown.daily", "burndown.weekly" and "burndown.monthly": the burndown chart of the
// filtered tasks by day, week or month.
#pragma once

#include <string>

#include "commands/Command.h"

/// "burndown.monthly": the chart by month.
class CmdBurndownMonthly : public Command {
 public:
  /// Takes its row of the command table.
  CmdBurndownMonthly();
  /// Replaces output with the chart; returns 0, also when nothing matches.
  int execute(std::string& output) override;
};

/// "burndown.weekly": the chart by week, weeks starting on Sunday.
class CmdBurndownWeekly : public Command {
 public:
  /// Takes its row of the command table.
  CmdBurndownWeekly();
  /// Replaces output with the chart; returns 0, also when nothing matches.
  int execute(std::string& output) override;
};

/// "burndown.daily": the chart by day.
class CmdBurndownDaily : public Command {
 public:
  /// Takes its row of the command table.
  CmdBurndownDaily();
  /// Replaces output with the chart; returns 0, also when nothing matches.
  int execute(std::string& output) override;
};
