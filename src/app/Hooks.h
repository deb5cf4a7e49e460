// Runs the user's hook scripts around the run and around every stored task. Scripts are the
// executable files of the data folder's hooks folder, picked per event by the start of their
// name; tasks cross to them as one JSON object per line on standard input and come back the
// same way on standard output, every other output line being feedback for the user.
#pragma once

#include <string>
#include <vector>

class Task;

class Hooks {
 public:
  /// Enabled, debug level 0, no scripts.
  Hooks() = default;
  /// Releases the script list.
  ~Hooks() = default;

  /// Reads debug.hooks, lists the hooks folder of the data folder in use and reads `hooks`.
  void initialize();
  /// Switches hooks on or off; returns the previous state.
  bool enable(bool value);
  /// A copy of every entry found in the hooks folder, sorted.
  std::vector<std::string> list() const;
  /// The regular executable files among the entries whose file name begins with the event name,
  /// in list order.
  std::vector<std::string> scripts(const std::string& event) const;

  /// Runs the on-launch scripts. Throws the integer 0 after queuing errors when one fails.
  void onLaunch() const;
  /// Runs the on-exit scripts with the tasks added or changed in this run; throws as onLaunch.
  void onExit() const;
  /// Passes a new task through the on-add scripts; when there are any, the task read back from
  /// the last one replaces it. Throws the integer 0 after queuing errors when a script fails or
  /// returns a task that cannot be stored.
  void onAdd(Task& task) const;
  /// Passes the stored and the changed form of a task through the on-modify scripts; when there
  /// are any, the task read back from the last one replaces the changed form. Throws as onAdd.
  void onModify(const Task& before, Task& after) const;

  /// True for a line of at least three bytes that begins with "{" and ends with "}".
  static bool isJSON(const std::string& line);
  /// Sorts output lines into JSON lines and feedback lines, each in its original order.
  static void separateOutput(const std::vector<std::string>& output,
                             std::vector<std::string>& lines, std::vector<std::string>& feedback);
  /// The check on a failing script: queues its feedback (or a complaint about its absence) as
  /// errors and throws the integer 0. Always throws.
  void assertFeedback(const std::vector<std::string>& feedback) const;
  /// Queues an error and throws the integer 0 unless there are exactly n JSON lines.
  void assertNTasks(const std::vector<std::string>& lines, unsigned int n) const;
  /// Queues an error and throws the integer 0 unless every line is a JSON object holding a
  /// description and a uuid.
  void assertValidJSON(const std::vector<std::string>& lines) const;
  /// Queues an error and throws the integer 0 unless every line carries the task's uuid.
  void assertSameTask(const std::vector<std::string>& lines, const Task& task) const;
  /// Appends the six protocol arguments (api, args, command, rc, data, version); returns args.
  std::vector<std::string>& buildHookScriptArgs(std::vector<std::string>& args) const;
  /// Runs one script with the input lines on its standard input; fills output with its standard
  /// output split at line feeds and returns its exit status. Throws what `execute` throws.
  int callHookScript(const std::string& script, const std::vector<std::string>& input,
                     std::vector<std::string>& output) const;

 private:
  /// Runs the scripts of an event that takes no task back (on-launch, on-exit), each with the
  /// same input lines.
  void runWithoutReply(const std::vector<std::string>& paths,
                       const std::vector<std::string>& input) const;
  /// Runs the scripts of an event that hands one task back; the JSON line at index `slot` of
  /// the input is replaced by each script's reply. Returns the last reply.
  std::string runWithReply(const std::vector<std::string>& paths, std::vector<std::string> input,
                           std::size_t slot, const Task& reference) const;

  /// Hooks run at all: the setting `hooks`.
  bool enabled{true};
  /// The setting debug.hooks: above 0 reports discovery and calls, above 1 the exchange too.
  int debugLevel{0};
  /// The full path of every entry of the hooks folder, sorted by byte order.
  std::vector<std::string> scriptPaths;
};
