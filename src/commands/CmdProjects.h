// "projects" and "_projects": the project names the matching tasks use.
#pragma once

#include <string>

#include "commands/Command.h"

/// "projects": the project hierarchy of the matching tasks, with the number of tasks at or below
/// each name, and a summary line.
class CmdProjects : public Command {
 public:
  /// Takes its row of the command table.
  CmdProjects();
  /// Replaces output with the table and summary; returns 0, or 1 with "No projects." when no
  /// task counts. Throws what recurrence handling, the filter, the status reader and the colour
  /// setting throw.
  int execute(std::string& output) override;
};

/// "_projects": the distinct project names of the matching tasks, one per line.
class CmdCompletionProjects : public Command {
 public:
  /// Takes its row of the command table.
  CmdCompletionProjects();
  /// Appends one line per name; returns 0.
  int execute(std::string& output) override;
};
