// "help": the usage line of every command and alias, then how a command line is built.
#pragma once

#include <string>

#include "commands/Command.h"

/// "help": also what runs when the command line names no command.
class CmdHelp : public Command {
 public:
  /// Takes its row of the command table.
  CmdHelp();
  /// Replaces output with the usage table (public commands, then internal ones, then aliases)
  /// and the fixed help text; returns 0.
  int execute(std::string& output) override;
};
