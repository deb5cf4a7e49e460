// "information": everything known about each matching task, its urgency terms and its journal.
#pragma once

#include <string>

#include "commands/Command.h"

/// "information": per matching task, the table of its facts, the breakdown of its urgency and
/// the journal of its recorded changes.
class CmdInfo : public Command {
 public:
  /// Takes its row of the command table.
  CmdInfo();
  /// Replaces output with the tables of every matching task, or leaves them to
  /// `Context::streamedOutput` where the context allows it and no task can fail to draw;
  /// returns 0, or 1 with the footnote "No matches." when nothing matches. Throws what the
  /// filter, the colour settings, the status and date readers and the undo.data line reader
  /// throw, leaving output as it was.
  int execute(std::string& output) override;
};
