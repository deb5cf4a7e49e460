// "tags" and "_tags": the tags the matching tasks carry.
#pragma once

#include <string>

#include "commands/Command.h"

/// "tags": each tag of the matching tasks with the number of tasks bearing it, then footnotes
/// with the number of tags and of tasks looked at.
class CmdTags : public Command {
 public:
  /// Takes its row of the command table.
  CmdTags();
  /// Replaces output with the table; returns 0, or 1 with the footnote "No tags." when no
  /// matching task has a tag. Throws what the filter and the colour setting throw.
  int execute(std::string& output) override;
};

/// "_tags": the tags of the matching tasks and the special and virtual tag names, one per line.
class CmdCompletionTags : public Command {
 public:
  /// Takes its row of the command table.
  CmdCompletionTags();
  /// Replaces output with the list; returns 0.
  int execute(std::string& output) override;
};
