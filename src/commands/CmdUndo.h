// The undo command: takes back the most recent recorded change.
#pragma once

#include <string>

#include "commands/Command.h"

/// The undo command.
class CmdUndo : public Command {
 public:
  /// Takes its row of the command table.
  CmdUndo();
  /// Reverts the last transaction of undo.data; returns 0, a declined revert included. Throws
  /// what the database's revert throws.
  int execute(std::string& output) override;
};
