#include "commands/CmdAdd.h"

#include <string>
#include <vector>

#include "app/Context.h"
#include "commands/feedback.h"
#include "foundation/text.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

namespace {

// A new task has nothing to clear, so an empty value sets nothing: "re:" must not leave a
// present but empty recur that would make the task recurring. An emptied description stays, so
// that validation names it blank.
void dropEmptyAttributes(Task& task) {
  std::vector<std::string> empty;
  for (const auto& [name, value] : task.data)
    if (value.empty() && name != "description") empty.push_back(name);
  for (const auto& name : empty) task.remove(name);
}

// The project's progress, told once the task is stored.
void noteProjectAfterCommit(Task& task) {
  if (!context.verbose("project")) return;
  const std::string message = onProjectChange(task, true);
  context.tdb2.after_commit([message]() { context.footnote(message); });
}

}  // namespace

CmdAdd::CmdAdd() : Command("add") {}

int CmdAdd::execute(std::string& output) {
  Task task;
  task.modify(Task::modReplace, true);
  dropEmptyAttributes(task);
  context.tdb2.add(task, true);

  // Other runs may commit first: the id to give is the one the task has in the file as written,
  // and nothing is said of a task that was not stored.
  const std::string uuid = task.get("uuid");
  if (context.verbose("new-id") && task.id != 0)
    context.tdb2.after_commit([&output, uuid]() {
      output += format("Created task {1}.", context.tdb2.pending.id(uuid)) + "\n";
    });
  else if (context.verbose("new-uuid"))
    context.tdb2.after_commit(
        [&output, uuid]() { output += format("Created task {1}.", uuid) + "\n"; });

  noteProjectAfterCommit(task);
  return 0;
}

CmdLog::CmdLog() : Command("log") {}

int CmdLog::execute(std::string& output) {
  Task task;
  task.modify(Task::modReplace, true);
  dropEmptyAttributes(task);
  task.setStatus(Task::completed);

  // Checked after the modifications, so they see exactly what the command line set.
  if (task.has("recur")) throw std::string("You cannot log recurring tasks.");
  if (task.has("wait")) throw std::string("You cannot log waiting tasks.");

  context.tdb2.add(task, true);

  noteProjectAfterCommit(task);
  if (context.verbose("new-uuid")) {
    const std::string uuid = task.get("uuid");
    context.tdb2.after_commit(
        [&output, uuid]() { output = format("Logged task {1}.", uuid) + "\n"; });
  }
  return 0;
}
