// "history.monthly", "history.annual", "ghistory.monthly" and "ghistory.annual": tasks added,
// completed and deleted per calendar month or year, as a table or as bars.
#pragma once

#include <string>

#include "commands/Command.h"

/// "history.monthly": the table by month.
class CmdHistoryMonthly : public Command {
 public:
  /// Takes its row of the command table.
  CmdHistoryMonthly();
  /// Replaces output with the table and returns 0; with nothing selected queues "No tasks."
  /// and returns 1.
  int execute(std::string& output) override;
};

/// "history.annual": the table by year.
class CmdHistoryAnnual : public Command {
 public:
  /// Takes its row of the command table.
  CmdHistoryAnnual();
  /// As CmdHistoryMonthly::execute, by year.
  int execute(std::string& output) override;
};

/// "ghistory.monthly": the bars by month.
class CmdGHistoryMonthly : public Command {
 public:
  /// Takes its row of the command table.
  CmdGHistoryMonthly();
  /// Replaces output with the bars and the legend and returns 0; with nothing to draw queues
  /// "No tasks." and returns 1.
  int execute(std::string& output) override;
};

/// "ghistory.annual": the bars by year.
class CmdGHistoryAnnual : public Command {
 public:
  /// Takes its row of the command table.
  CmdGHistoryAnnual();
  /// As CmdGHistoryMonthly::execute, by year.
  int execute(std::string& output) override;
};
