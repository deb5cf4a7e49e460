// The delete command: marks the chosen tasks deleted, always asking while confirmation is on,
// and can take a recurring task's other instances and parent with them.
#pragma once

#include <string>

#include "commands/Command.h"

/// The delete command.
class CmdDelete : public Command {
 public:
  /// Takes its row of the command table.
  CmdDelete();
  /// Deletes every matching task that is not deleted yet; returns 0, or 1 when nothing matched
  /// or a task was refused or declined.
  int execute(std::string& output) override;
};
