// "show" and "_show": the settings of the run, as a table that marks unknown settings and
// those that differ from the built-in defaults, and as plain name=value lines for scripts.
// Secrets among them are masked in both.
#pragma once

#include <string>

#include "commands/Command.h"

/// "show": every setting, or those whose names contain a word, with configuration checks.
class CmdShow : public Command {
 public:
  /// Takes its row of the command table.
  CmdShow();
  /// Replaces output with the table and the checks; returns 0. Throws "You can only specify
  /// 'all' or a search string." for more than one word, and for an unparsable colour setting.
  int execute(std::string& output) override;
};

/// "_show": every setting as a name=value line, in name order.
class CmdShowRaw : public Command {
 public:
  /// Takes its row of the command table.
  CmdShowRaw();
  /// Replaces output with the lines; returns 0.
  int execute(std::string& output) override;
};

/// The value as show and _show print it: the part of orvd.credentials after its last "/" and
/// the whole of orvd.key become asterisks, one per byte; every other value is unchanged.
std::string shownValue(const std::string& name, const std::string& value);
