// The annotate, append and prepend commands: the command line's words become a new annotation
// of the chosen tasks, or go at the end or the front of their descriptions, and may be carried
// to the other pending instances of a recurring task.
#pragma once

#include <string>

#include "commands/Command.h"

/// The annotate command.
class CmdAnnotate : public Command {
 public:
  /// Takes its row of the command table.
  CmdAnnotate();
  /// Annotates every matching task; returns 0, or 1 when nothing matched or a task was
  /// declined. Throws "Additional text must be provided." without words or modifications.
  int execute(std::string& output) override;
};

/// The append command.
class CmdAppend : public Command {
 public:
  /// Takes its row of the command table.
  CmdAppend();
  /// Appends the words to every matching task's description; returns 0 or 1, throws as
  /// CmdAnnotate.
  int execute(std::string& output) override;
};

/// The prepend command.
class CmdPrepend : public Command {
 public:
  /// Takes its row of the command table.
  CmdPrepend();
  /// Puts the words in front of every matching task's description; returns 0 or 1, throws as
  /// CmdAnnotate.
  int execute(std::string& output) override;
};
