// The duplicate command: stores a copy of each chosen task under a new uuid, cut loose from
// the recurrence of an instance, with the command line's modifications applied to the copy.
#pragma once

#include <string>

#include "commands/Command.h"

class Task;

/// The duplicate command.
class CmdDuplicate : public Command {
 public:
  /// Takes its row of the command table.
  CmdDuplicate();
  /// Copies every matching task; returns 0, or 1 when nothing matched or a copy was declined.
  int execute(std::string& output) override;

  /// The copy of `source` before modifications: pending, with a new uuid, no working id and
  /// none of start, end and entry, and without the recurrence links that must not be shared.
  /// Returns the note to show about the source's recurrence, or the empty text.
  static std::string makeCopy(const Task& source, Task& copy);
};
