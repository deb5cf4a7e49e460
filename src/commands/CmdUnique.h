// "_unique": the distinct values of one attribute over the matching tasks.
#pragma once

#include <string>

#include "commands/Command.h"

/// "_unique <attribute>": the distinct stored values of the attribute, sorted, one per line.
class CmdUnique : public Command {
 public:
  /// Takes its row of the command table.
  CmdUnique();
  /// Appends the values to output and returns 0. Throws "An attribute must be specified.  See
  /// 'orv _columns'." without an attribute word and "You must specify an attribute or UDA."
  /// for a word that names none.
  int execute(std::string& output) override;
};
