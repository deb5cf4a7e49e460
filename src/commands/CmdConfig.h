// "config" and "_config": settings changed in the configuration file from the command line, and
// the list of setting names for shell completion. The two editing operations are shared with
// the context command, which keeps its contexts in the same file.
#pragma once

#include <string>

#include "commands/Command.h"

/// "config": sets, adds or removes one setting in the configuration file.
class CmdConfig : public Command {
 public:
  /// Takes its row of the command table.
  CmdConfig();
  /// Replaces output with "Config file {1} modified." or "No changes made."; returns 0, or 1
  /// when a removal was declined. Throws when no name is given, when the name cannot be
  /// stored, when a removed name has no line, and when the file cannot be read or written.
  int execute(std::string& output) override;

  /// Rewrites every line of the configuration file that holds the setting (asking first when
  /// confirmation is on), or appends it when none does. True when the file was written.
  /// Throws for a name that would not read back, and when the file cannot be read or written.
  static bool setConfigVariable(const std::string& name, const std::string& value,
                                bool confirmation);
  /// Removes every line that holds the setting. Returns 0 when the file was written, 1 when
  /// every removal was declined, 2 when no line holds it. Throws as setConfigVariable does.
  static int unsetConfigVariable(const std::string& name, bool confirmation);

  /// Throws "The setting name '{1}' ..." for a name that the configuration file would read
  /// back as something else: empty, holding "=", "#" or a control character, or beginning or
  /// ending with a blank or a tab. `what` names the kind of name in the message.
  static void checkName(const std::string& name, const std::string& what = "setting");
};

/// "_config": every setting name, for completion.
class CmdCompletionConfig : public Command {
 public:
  /// Takes its row of the command table.
  CmdCompletionConfig();
  /// Appends each setting name and a newline, in byte order; returns 0.
  int execute(std::string& output) override;
};
