// "edit": one task at a time as a labelled text form in the user's editor, and the edited form
// applied back. The form is a file format of its own: rendering and parsing live side by side
// so that a form parsed exactly as rendered changes nothing.
#pragma once

#include <string>
#include <vector>

#include "commands/Command.h"

class Task;

/// The edit command and its form.
class CmdEdit : public Command {
 public:
  /// Takes its row of the command table.
  CmdEdit();
  /// Edits the selected tasks one after another and stores each one whose form was applied;
  /// returns 0, or 1 when the editor failed (tasks stored before stay stored). Throws the texts
  /// of editFile, the filter and the database.
  int execute(std::string& output) override;

  /// The whole edit cycle of one task, which it changes in place: 0 when the editor failed,
  /// 1 when the edited form was applied, 2 when nothing is to be stored. Throws when the data
  /// directory is not writable, the task is being edited already, its uuid cannot name a
  /// file, or the form cannot be written or read.
  int editFile(Task& task);

  /// The form of the task, in the date format.
  std::string formatTask(Task task, const std::string& dateformat);
  /// Applies the edited form to the task in place, appending a line to `notes` for each change;
  /// throws a text for a value it refuses, leaving the changes made before that point.
  void parseTask(Task& task, const std::string& text, const std::string& dateformat,
                 std::vector<std::string>& notes);

  /// The trimmed rest of the line after the first occurrence of the label; empty when the
  /// label or the line's end is missing.
  static std::string findValue(const std::string& text, const std::string& label);
  /// The trimmed text between the first start label and the end label after it; empty when
  /// either is missing.
  static std::string findMultilineValue(const std::string& text, const std::string& start,
                                        const std::string& end);
  /// The trimmed rest of the line after every occurrence of the label that has a line end.
  static std::vector<std::string> findValues(const std::string& text, const std::string& label);
  /// The date attribute in the date format; empty when absent.
  static std::string formatDate(const Task& task, const std::string& attribute,
                                const std::string& dateformat);
  /// The duration attribute in ISO 8601 designated form; empty when absent.
  static std::string formatDuration(const Task& task, const std::string& attribute);
};
