/*
 * Three commands share one path: each execute holds a static table of its mode and message texts
 * and hands it to a common function, which turns the table into the steps of the lifecycle loop
 * and returns that loop's result. The loop does the work on the chosen tasks. The one piece of
 * logic supplied from here is the step that carries a change on to the other instances of a
 * recurring task.
 */
#include "commands/CmdAnnotate.h"

#include <string>

#include "app/Context.h"
#include "commands/CmdDone.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

namespace {

// What sets the three commands apart; the rest is the shared change loop.
struct TextChange {
  Task::modType mode;
  const char* question;
  const char* affected;
  const char* recurrenceQuestion;
  const char* affectedRecurring;
  const char* declined;
  const char* countOne;
  const char* countMany;
};

int runTextChange(Command& command, const TextChange& texts) {
  LifecycleSteps steps;
  steps.mode = texts.mode;
  steps.textRequired = true;
  steps.updatesMask = false;
  steps.question = texts.question;
  steps.affected = texts.affected;
  steps.declined = texts.declined;
  steps.countOne = texts.countOne;
  steps.countMany = texts.countMany;
  // Returns how many siblings were changed, or 0 when the task has no parent or the question is
  // declined. The parent test stands first, so the question is not asked for a task outside a
  // recurrence. The texts are captured by reference, which holds because the callers pass
  // function-local statics.
  steps.propagate = [&texts](Task& task, ChangedTasks& changed) {
    if (!task.has("parent") || !carryToSiblings(texts.recurrenceQuestion)) return 0;
    auto change = [&texts](Task& other) { other.modify(texts.mode, true); };
    int count = changeRecurrences(context.tdb2.siblings(task), change, texts.affectedRecurring,
                                  nullptr, changed);
    // The parent gets the same modification after the siblings, but it is not part of the returned
    // count.
    changeRecurringParent(task, change, changed);
    return count;
  };
  return runLifecycle(command, steps);
}

}  // namespace

CmdAnnotate::CmdAnnotate() : Command("annotate") {}

int CmdAnnotate::execute(std::string&) {
  static const TextChange texts{
      Task::modAnnotate,
      "Annotate task {1} '{2}'?",
      "Annotating task {1} '{2}'.",
      "This is a recurring task.  Do you want to annotate all pending recurrences of this same "
      "task?",
      "Annotating recurring task {1} '{2}'.",
      "Task not annotated.",
      "Annotated {1} task.",
      "Annotated {1} tasks.",
  };
  return runTextChange(*this, texts);
}

CmdAppend::CmdAppend() : Command("append") {}

int CmdAppend::execute(std::string&) {
  static const TextChange texts{
      Task::modAppend,
      "Append to task {1} '{2}'?",
      "Appending to task {1} '{2}'.",
      "This is a recurring task.  Do you want to append to all pending recurrences of this same "
      "task?",
      "Appending to recurring task {1} '{2}'.",
      "Task not appended.",
      "Appended {1} task.",
      "Appended {1} tasks.",
  };
  return runTextChange(*this, texts);
}

CmdPrepend::CmdPrepend() : Command("prepend") {}

int CmdPrepend::execute(std::string&) {
  static const TextChange texts{
      Task::modPrepend,
      "Prepend to task {1} '{2}'?",
      "Prepending to task {1} '{2}'.",
      "This is a recurring task.  Do you want to prepend to all pending recurrences of this same "
      "task?",
      "Prepending to recurring task {1} '{2}'.",
      "Task not prepended.",
      "Prepended {1} task.",
      "Prepended {1} tasks.",
  };
  return runTextChange(*this, texts);
}
