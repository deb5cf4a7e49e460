// The report a user attaches to a problem report: version, build facts, configuration and data
// folder, synchronisation settings with the credentials masked, hook scripts, terminal, and a
// scan of the stored tasks for duplicate uuids.
#pragma once

#include <string>

#include "commands/Command.h"

/// "diagnostics": the fixed-layout platform, build and environment report.
class CmdDiagnostics : public Command {
 public:
  /// Takes its row of the command table.
  CmdDiagnostics();
  /// Replaces output with the report; returns 0. Throws what reading the data files throws.
  int execute(std::string& output) override;
};

/// The credentials with every character after the last "/" replaced by "*"; a text without
/// "/" becomes asterisks only.
std::string maskCredentials(const std::string& credentials);
