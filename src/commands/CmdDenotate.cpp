/*
 * Removes one annotation from each task that runLifecycle hands to the change step, picking it
 * with chooseAnnotation from the command line's words joined by spaces. The text taken out is kept
 * in a local that the follow-up step reads for its message, so both lambdas depend on runLifecycle
 * finishing one task before it starts the next.
 */
#include "commands/CmdDenotate.h"

#include <string>
#include <vector>

#include "app/Context.h"
#include "commands/CmdDone.h"
#include "commands/feedback.h"
#include "foundation/text.h"
#include "tasks/Task.h"

CmdDenotate::CmdDenotate() : Command("denotate") {}

std::string CmdDenotate::chooseAnnotation(const std::map<std::string, std::string>& annotations,
                                          const std::string& pattern, bool sensitive) {
  // An exact match always respects case, whatever the setting says.
  for (const auto& [name, text] : annotations)
    if (text == pattern) return name;
  // Reached when no text equals the whole pattern: with "call Ann" and "call" stored, the pattern
  // "call" has already picked the second.
  for (const auto& [name, text] : annotations)
    if (find(text, pattern, sensitive) != std::string::npos) return name;
  return "";
}

int CmdDenotate::execute(std::string&) {
  const bool sensitive = context.config.getBoolean("search.case.sensitive");
  std::string pattern;
  join(pattern, " ", context.cli2.getWords());

  std::string removed;
  LifecycleSteps steps;
  steps.updatesMask = false;
  steps.change = [&](Task& task) {
    std::map<std::string, std::string> annotations;
    task.getAnnotations(annotations);
    if (annotations.empty())
      throw std::string("The specified task has no annotations that can be deleted.");
    const std::string name = chooseAnnotation(annotations, pattern, sensitive);
    // An untouched task is how a miss is signalled: runLifecycle compares the data with its
    // earlier copy, prints the unchanged text and asks nothing.
    if (name.empty()) return;
    removed = annotations[name];
    annotations.erase(name);
    task.setAnnotations(annotations);
  };
  steps.followUp = [&removed](Task&) {
    feedback_affected(format("Found annotation '{1}' and deleted it.", visibleControls(removed)));
  };
  steps.unchanged =
      format("Did not find any matching annotation to be deleted for '{1}'.", pattern);
  steps.question = "Denotate task {1} '{2}'?";
  steps.declined = "Task not denotated.";
  steps.countOne = "Denotated {1} task.";
  steps.countMany = "Denotated {1} tasks.";
  return runLifecycle(*this, steps);
}
