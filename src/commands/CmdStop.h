// The stop command: takes away the record that work on the chosen tasks has begun.
#pragma once

#include <string>

#include "commands/Command.h"

/// The stop command.
class CmdStop : public Command {
 public:
  /// Takes its row of the command table.
  CmdStop();
  /// Stops every matching started task; returns 0 or 1.
  int execute(std::string& output) override;
};
