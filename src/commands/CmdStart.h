// The start command: records that work on the chosen tasks has begun.
#pragma once

#include <string>

#include "commands/Command.h"

/// The start command.
class CmdStart : public Command {
 public:
  /// Takes its row of the command table.
  CmdStart();
  /// Starts every matching task that is not started; returns 0 or 1.
  int execute(std::string& output) override;
};
