// Two commands that hand the words after their keyword to another interpreter: the
// expression evaluator, and the system shell.
#pragma once

#include <string>

#include "commands/Command.h"

/// "calc": evaluates the words as one expression and prints the value.
class CmdCalc : public Command {
 public:
  /// Takes its row of the command table.
  CmdCalc();
  /// Replaces output with the value's text and a newline; returns 0. Throws the evaluator's
  /// texts, "No expression to evaluate." for no words.
  int execute(std::string& output) override;
};

/// "execute": runs the words, joined by blanks, as one shell command line on the terminal.
class CmdExec : public Command {
 public:
  /// Takes its row of the command table.
  CmdExec();
  /// Leaves output empty; returns the shell's exit code, or 128 plus the number of the signal
  /// that ended it. Throws "The shell could not be started: {1}" when there is no shell.
  int execute(std::string& output) override;
};

/// The exit status a command reports for a wait status from `system`: the exit code of a
/// normal end, 128 plus the signal number of an end by signal. Throws when `system` itself
/// failed (-1) or the status says neither.
int shellStatus(int waitStatus);
