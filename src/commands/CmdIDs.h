// The id and uuid lists for people, scripts and shell completion: "ids", "_ids", "_zshids",
// "uuids", "_uuids" and "_zshuuids".
#pragma once

#include <string>
#include <vector>

#include "commands/Command.h"

/// Put in place of every ":" of a description by the zsh lists, whose lines keep one ":" only.
extern const std::string zshColonReplacement;

/// "ids": the working ids of the matching tasks as ranges on one line.
class CmdIDs : public Command {
 public:
  /// Takes its row of the command table.
  CmdIDs();
  /// Replaces output with the ranges and a newline; returns 0.
  int execute(std::string& output) override;
  /// The ascending ids as runs of consecutive ids ("1-3") and single ids, joined by blanks.
  static std::string compressIds(const std::vector<int>& ids);
};

/// "_ids": the working ids of the open matching tasks, one per line.
class CmdCompletionIds : public Command {
 public:
  /// Takes its row of the command table.
  CmdCompletionIds();
  /// Replaces output with the ids, ascending; returns 0.
  int execute(std::string& output) override;
};

/// "_zshids": id and description of each open matching task, one per line.
class CmdZshCompletionIds : public Command {
 public:
  /// Takes its row of the command table.
  CmdZshCompletionIds();
  /// Replaces output with the lines, in selection order; returns 0.
  int execute(std::string& output) override;
};

/// "uuids": the uuids of the matching tasks on one line.
class CmdUUIDs : public Command {
 public:
  /// Takes its row of the command table.
  CmdUUIDs();
  /// Replaces output with the sorted uuids, blank-separated, and a newline; returns 0.
  int execute(std::string& output) override;
};

/// "_uuids": the uuids of the matching tasks, one per line.
class CmdCompletionUuids : public Command {
 public:
  /// Takes its row of the command table.
  CmdCompletionUuids();
  /// Replaces output with the sorted uuids; returns 0.
  int execute(std::string& output) override;
};

/// "_zshuuids": uuid and description of each matching task, one per line.
class CmdZshCompletionUuids : public Command {
 public:
  /// Takes its row of the command table.
  CmdZshCompletionUuids();
  /// Replaces output with the lines, in selection order; returns 0.
  int execute(std::string& output) override;
};
