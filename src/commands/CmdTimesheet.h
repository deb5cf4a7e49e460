// "timesheet": per week, newest first, the tasks completed and the pending tasks started.
#pragma once

#include <string>

#include "commands/Command.h"

/// "timesheet": the weekly summary of every stored task.
class CmdTimesheet : public Command {
 public:
  /// Takes its row of the command table.
  CmdTimesheet();
  /// Replaces output with the weeks asked for (one by default, at most as many as the data
  /// spans) and returns 0. Throws the week-start message and what the colour parser throws.
  int execute(std::string& output) override;
};
