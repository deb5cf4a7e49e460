// "context" and "_context": named default filters kept as context.NAME settings in the
// configuration file, the active one named by the setting context; the command-line analyser
// applies it to the commands that use the context.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "commands/Command.h"

/// "context": defines, deletes, lists, shows, activates and deactivates contexts.
class CmdContext : public Command {
 public:
  /// Takes its row of the command table.
  CmdContext();
  /// Runs the subcommand named by the first word, or activates the context it names; with no
  /// word does nothing. Replaces output with the messages; returns the exit status.
  int execute(std::string& output) override;

  /// The names of the defined contexts, in setting-name order.
  static std::vector<std::string> getContexts();
  /// Stores context.NAME after checking the definition as a filter over the pending tasks.
  /// Throws "Filter validation failed: {1}" and "Context definition aborted.".
  static int defineContext(const std::vector<std::string>& words, std::ostream& out);
  /// Removes context.NAME; deactivates it when it is the active one.
  static int deleteContext(const std::vector<std::string>& words, std::ostream& out);
  /// A table of every context with its definition and whether it is active.
  static int listContexts(std::ostream& out);
  /// Activates the named context; throws "Context '{1}' not found.".
  static int setContext(const std::vector<std::string>& words, std::ostream& out);
  /// Names the active context and its filter.
  static int showContext(std::ostream& out);
  /// Removes the setting context.
  static int unsetContext(std::ostream& out);
  /// The words from start up to, not including, end (0: to the last), joined by blanks.
  static std::string joinWords(const std::vector<std::string>& words, unsigned int start,
                               unsigned int end = 0);
};

/// "_context": every defined context name, for completion.
class CmdCompletionContext : public Command {
 public:
  /// Takes its row of the command table.
  CmdCompletionContext();
  /// Appends each context name and a newline; returns 0.
  int execute(std::string& output) override;
};
