// The commands that list the program's own vocabulary: the command table for people, and the
// plain lists of keywords, aliases and attribute names that shell completion reads.
#pragma once

#include <string>

#include "commands/Command.h"

/// One line of the zsh command list; ordered by category number, then keyword, then
/// description.
struct ZshCommand {
  Command::Category category;
  std::string keyword;
  std::string description;

  bool operator<(const ZshCommand& other) const;
};

/// "commands": a table of every registered command with its category and behaviour flags.
class CmdCommands : public Command {
 public:
  /// Takes its row of the command table.
  CmdCommands();
  /// Replaces output with the framed table; returns 0. Throws the colour parser's text for a
  /// bad color.label or color.alternate when colour is on.
  int execute(std::string& output) override;
};

/// "_commands": every registered keyword, one per line.
class CmdCompletionCommands : public Command {
 public:
  /// Takes its row of the command table.
  CmdCompletionCommands();
  /// Replaces output with the keywords in byte order; returns 0.
  int execute(std::string& output) override;
};

/// "_zshcommands": keyword, category word and description of every command, colon-separated.
class CmdZshCommands : public Command {
 public:
  /// Takes its row of the command table.
  CmdZshCommands();
  /// Replaces output with one line per command, by category number then keyword; returns 0.
  int execute(std::string& output) override;
};

/// "_aliases": the name of every alias setting, one per line.
class CmdCompletionAliases : public Command {
 public:
  /// Takes its row of the command table.
  CmdCompletionAliases();
  /// Appends the alias names in settings order to output; returns 0.
  int execute(std::string& output) override;
};

/// "_zshattributes": every attribute name twice, colon-separated.
class CmdZshAttributes : public Command {
 public:
  /// Takes its row of the command table.
  CmdZshAttributes();
  /// Replaces output with one line per registered column name; returns 0.
  int execute(std::string& output) override;
};
