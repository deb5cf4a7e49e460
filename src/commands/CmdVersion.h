// The two commands that report the program's version: a framed text for people and the bare
// number for scripts.
#pragma once

#include <string>

#include "commands/Command.h"
#include "foundation/version.h"

/// "version": the version line with the build platform, then the note naming the manuals.
class CmdVersion : public Command {
 public:
  /// Takes its row of the command table.
  CmdVersion();
  /// Replaces output with the framed version text, wrapped at the terminal width; returns 0.
  int execute(std::string& output) override;
};

/// "_version": the bare version number for completion scripts.
class CmdCompletionVersion : public Command {
 public:
  /// Takes its row of the command table.
  CmdCompletionVersion();
  /// Replaces output with the version and a newline; returns 0.
  int execute(std::string& output) override;
};
