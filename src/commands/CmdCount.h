// "count": how many tasks match the filter, for people and scripts alike.
#pragma once

#include <string>

#include "commands/Command.h"

/// "count": the number of matching tasks that are not recurring templates.
class CmdCount : public Command {
 public:
  /// Takes its row of the command table.
  CmdCount();
  /// Replaces output with the count and a newline; returns 0, also when nothing matches.
  /// Throws what recurrence handling and the filter throw.
  int execute(std::string& output) override;
};
