// The two commands that create a task from the command line's modifications: add stores it as
// pending (or waiting or recurring), log as already completed.
#pragma once

#include <string>

#include "commands/Command.h"

/// The add command.
class CmdAdd : public Command {
 public:
  /// Takes its row of the command table.
  CmdAdd();
  /// Creates and stores one task; appends the "Created task" line; returns 0. Throws the
  /// texts of the task model and the database.
  int execute(std::string& output) override;
};

/// The log command.
class CmdLog : public Command {
 public:
  /// Takes its row of the command table.
  CmdLog();
  /// Creates and stores one completed task; sets the "Logged task" line; returns 0. Throws for
  /// a recurring or waiting task and the texts of the task model and the database.
  int execute(std::string& output) override;
};
