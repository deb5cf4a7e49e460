// "summary": per project, the tasks remaining, their average age and the share completed, with
// sub-projects indented under their ancestors.
#pragma once

#include <string>

#include "commands/Command.h"

/// "summary": the project summary of the filtered tasks.
class CmdSummary : public Command {
 public:
  /// Takes its row of the command table.
  CmdSummary();
  /// Replaces output with the table and its count line and returns 0; "No projects." and 1
  /// when no project qualifies. Throws what the colour parser and the filter throw.
  int execute(std::string& output) override;
};
