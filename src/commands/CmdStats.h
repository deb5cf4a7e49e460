// "stats": figures about the matching tasks and the data files.
#pragma once

#include <string>

#include "commands/Command.h"

/// "stats": counts by status, tags, projects, dependencies, file sizes, transaction counts,
/// dates and average rates, as a two-column table.
class CmdStats : public Command {
 public:
  /// Takes its row of the command table.
  CmdStats();
  /// Replaces output with the table; returns 0. Throws what the filter, the data files, the
  /// status reader and the colour settings throw.
  int execute(std::string& output) override;
};
