// "export": the matching tasks in their JSON form, for other programs and for import.
#pragma once

#include <string>

#include "commands/Command.h"

/// "export": one JSON object per matching task, one per line, framed as an array when the
/// setting json.array is on.
class CmdExport : public Command {
 public:
  /// Takes its row of the command table.
  CmdExport();
  /// Appends the JSON of the selected tasks, in selection order and up to the limit, to
  /// output, or leaves all but the opening to `Context::streamedOutput` where the context
  /// allows it; returns 0. Throws what recurrence handling and the filter throw.
  int execute(std::string& output) override;
};
