// The column catalogue: every report column with its type, styles and examples, so that a user
// can write a report's column list; and the bare names for shell completion.
#pragma once

#include <string>

#include "commands/Command.h"

/// "columns": the table of registered columns, optionally those whose name holds a word.
class CmdColumns : public Command {
 public:
  /// Takes its row of the command table.
  CmdColumns();
  /// Replaces output with the table and its footnote line; returns 0. Throws "You can only
  /// specify one search string." for more than one word, and the colour parser's text.
  int execute(std::string& output) override;
};

/// "_columns": the registered column names, one per line.
class CmdCompletionColumns : public Command {
 public:
  /// Takes its row of the command table.
  CmdCompletionColumns();
  /// Replaces output with the names in byte order; returns 0.
  int execute(std::string& output) override;
};
