// "import": tasks in their JSON form, from files or standard input, merged into the database by
// uuid: new ones added, changed ones replaced, equal ones skipped.
#pragma once

#include <string>

#include "commands/Command.h"

namespace json {
class object;
}

/// The import command.
class CmdImport : public Command {
 public:
  /// Takes its row of the command table.
  CmdImport();
  /// Imports every named file, or standard input without names or with the one name "-";
  /// queues the total as a footnote and returns 0. Throws for filter words, a missing or
  /// unreadable file, input that is not task JSON, and a task the database refuses.
  int execute(std::string& output) override;

  /// Imports one source: one object, an array of objects, or one object per line; returns the
  /// number of objects handled.
  int import(const std::string& text);
  /// Adds, replaces or skips the task of one object and writes its progress line.
  void importSingleTask(const json::object* object);
};
