// The user-defined attribute catalogue: the declared attributes with their settings and how
// many tasks carry each, then the attributes stored tasks carry that no column knows; and the
// declared names alone for shell completion.
#pragma once

#include <string>
#include <vector>

#include "commands/Command.h"

/// "udas": the declared attributes and the orphans, each table with its count line.
class CmdUDAs : public Command {
 public:
  /// Takes its row of the command table.
  CmdUDAs();
  /// Replaces output with the tables; returns 1 when no attribute is declared, else 0. Throws
  /// the colour parser's text for a bad color.label, and what reading the tasks throws.
  int execute(std::string& output) override;
};

/// "_udas": the declared attribute names, one per line.
class CmdCompletionUDAs : public Command {
 public:
  /// Takes its row of the command table.
  CmdCompletionUDAs();
  /// Replaces output with the names in byte order, or leaves it empty; returns 0.
  int execute(std::string& output) override;
};

/// The declared attribute names in settings order: from each setting "uda.NAME..." whose name
/// holds ".type", the text between "uda." and the next "."; not made unique.
std::vector<std::string> declaredUDAs();
