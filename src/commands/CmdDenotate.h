// The denotate command: removes from each chosen task the annotation that the command line's
// words name, exactly or else in part.
#pragma once

#include <map>
#include <string>

#include "commands/Command.h"

/// The denotate command.
class CmdDenotate : public Command {
 public:
  /// Takes its row of the command table.
  CmdDenotate();
  /// Removes one annotation from every matching task; returns 0, or 1 when nothing matched or a
  /// task was left unchanged or declined. Throws "The specified task has no annotations that
  /// can be deleted." for a matching task without annotations.
  int execute(std::string& output) override;

  /// The name of the annotation to remove: the first (in name order) whose text equals the
  /// pattern, else the first that contains it, compared by `sensitive`; empty when none does.
  static std::string chooseAnnotation(const std::map<std::string, std::string>& annotations,
                                      const std::string& pattern, bool sensitive);
};
