// The report catalogue: every configured report and the built-in commands that also present
// task data as a report, each with its description.
#pragma once

#include <string>

#include "commands/Command.h"

/// "reports": the table of report names and descriptions, and their count.
class CmdReports : public Command {
 public:
  /// Takes its row of the command table.
  CmdReports();
  /// Replaces output with the framed table and the count line; returns 0. Throws the colour
  /// parser's text for a bad color.label, or color.alternate when colour is on.
  int execute(std::string& output) override;
};
