/*
 * Builds a copy of a selected task with makeCopy, puts the command line's modifications on it and,
 * once the user agrees, adds it to the database. The question and the affected line name the
 * source, not the copy. Messages that need the written file are queued with after_commit; their
 * lambdas capture by value, since execute's locals may be gone when they run.
 */
#include "commands/CmdDuplicate.h"

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/Context.h"
#include "commands/feedback.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

CmdDuplicate::CmdDuplicate() : Command("duplicate") {}

std::string CmdDuplicate::makeCopy(const Task& source, Task& copy) {
  copy = source;
  copy.id = 0;
  copy.set("uuid", uuid());
  copy.remove("start");
  copy.remove("end");
  copy.remove("entry");

  std::string note;
  if (copy.has("parent")) {
    for (const char* name : {"parent", "recur", "until", "imask"}) copy.remove(name);
    note = format("Note: task {1} was a recurring task.  The duplicated task is not.", source.id);
  } else if (copy.getStatus() == Task::recurring) {
    copy.remove("mask");
    note = format("Note: task {1} was a parent recurring task.  The duplicated task is too.",
                  source.id);
  }
  // Set after the branches above, because the test for a recurring parent reads the status copied
  // from the source.
  copy.setStatus(Task::pending);
  return note;
}

int CmdDuplicate::execute(std::string&) {
  std::vector<Task> filtered;
  if (!selectTasks(filtered)) return 1;

  int rc = 0;
  int count = 0;
  std::map<std::string, std::string> projectChanges;
  for (Task& source : filtered) {
    Task copy;
    std::string note = makeCopy(source, copy);
    if (!note.empty()) std::cout << note << "\n";
    copy.modify(Task::modAnnotate);

    std::string question =
        format("Duplicate task {1} '{2}'?", source.id, visibleControls(source.get("description")));
    if (!permission(question, static_cast<unsigned int>(filtered.size()))) {
      std::cout << "Task not duplicated.\n";
      rc = 1;
      // Quitting ends the loop, not the command: copies already added stay, and the closing
      // callback is still queued.
      if (answeredQuit()) break;
      continue;
    }

    context.tdb2.add(copy, true);
    ++count;
    feedback_affected("Duplicated task {1} '{2}'.", source);
    // Other runs may commit first: the id is the one the copy has in the file as written.
    const std::string uuid = copy.get("uuid");
    // A copy left without a working id falls through to the uuid message, if that one is switched
    // on.
    if (context.verbose("new-id") && copy.id != 0)
      context.tdb2.after_commit([uuid]() {
        std::cout << format("Created task {1}.", context.tdb2.pending.id(uuid)) << "\n";
      });
    else if (context.verbose("new-uuid"))
      context.tdb2.after_commit(
          [uuid]() { std::cout << format("Created task {1}.", uuid) << "\n"; });
    // Keyed by project, so several copies within one project leave a single footnote, the last one
    // made.
    if (context.verbose("project"))
      projectChanges[source.get("project")] = onProjectChange(source, true);
  }

  context.tdb2.after_commit([projectChanges, count]() {
    for (const auto& [project, message] : projectChanges)
      if (!project.empty()) context.footnote(message);
    feedback_affected(count == 1 ? "Duplicated {1} task." : "Duplicated {1} tasks.", count);
  });
  return rc;
}
