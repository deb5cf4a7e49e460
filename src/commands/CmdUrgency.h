// "_urgency": the urgency of each matching task, for scripts.
#pragma once

#include <string>

#include "commands/Command.h"

/// "_urgency": one line "task {1} urgency {2}" per matching task.
class CmdUrgency : public Command {
 public:
  /// Takes its row of the command table.
  CmdUrgency();
  /// Replaces output with the lines and returns 0; returns 1 with the footnote "No tasks
  /// specified." when nothing matches.
  int execute(std::string& output) override;
};
