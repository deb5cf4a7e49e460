// "_get": the values of DOM references named on the command line, for scripts and completion.
#pragma once

#include <string>

#include "commands/Command.h"

/// "_get": resolves each DOM reference argument and prints the values on one line.
class CmdGet : public Command {
 public:
  /// Takes its row of the command table.
  CmdGet();
  /// Replaces output with the values joined by blanks and a newline; returns 0. Throws
  /// "'{1}' is not a DOM reference." for a plain word, "No DOM reference specified." when
  /// none is given, and what the name lookup throws.
  int execute(std::string& output) override;
};
