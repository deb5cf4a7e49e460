#include "commands/CmdImport.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "commands/CmdModify.h"
#include "expressions/Filter.h"
#include "foundation/FS.h"
#include "foundation/JSON.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

namespace {

const json::object* asObject(const json::value* value) {
  return value && value->type() == json::j_object ? static_cast<const json::object*>(value)
                                                  : nullptr;
}

// The stored task with exactly this uuid.
bool findStored(const std::string& uuid, Task& stored) {
  return context.tdb2.has(uuid) && context.tdb2.get(uuid, stored) && stored.get_ref("uuid") == uuid;
}

// The analyser files every word of a command without a filter as a plain word, so a filter
// word shows only by standing before the command.
bool filterWords() {
  Filter filter;
  if (filter.hasFilter()) return true;
  for (const auto& arg : context.cli2._args) {
    if (arg.hasTag("CMD")) return false;
    if (arg.hasTag("MISCELLANEOUS")) return true;
  }
  return false;
}

// The links modify would refuse, refused here too: a task stored with them could never be
// edited again. The message names the task, as the import may hold many.
void checkDependencies(const Task& task) {
  try {
    task.checkDependencies();
  } catch (const std::string& error) {
    throw format("Task {1} '{2}': {3}", task.get("uuid"), visibleControls(task.get("description")),
                 error);
  }
}

}  // namespace

CmdImport::CmdImport() : Command("import") {}

int CmdImport::execute(std::string&) {
  if (filterWords()) throw std::string("Command line filters are not supported by this command.");

  const std::vector<std::string> words = context.cli2.getWords();
  int total = 0;
  if (words.empty() || (words.size() == 1 && words[0] == "-")) {
    std::cout << format("Importing '{1}'", "STDIN") << "\n";
    std::string text;
    std::string line;
    while (std::getline(std::cin, line)) text += line + "\n";
    if (nontrivial(text)) total = import(text);
  } else {
    for (const auto& word : words) {
      File file(word);
      if (!file.exists()) throw format("File '{1}' not found.", word);
      std::cout << format("Importing '{1}'", word) << "\n";
      std::string text;
      if (!File::read(file.expanded, text)) throw format("File '{1}' could not be read.", word);
      if (nontrivial(text)) total += import(text);
    }
  }

  context.footnote(format("Imported {1} tasks.", total));
  return 0;
}

int CmdImport::import(const std::string& text) {
  std::unique_ptr<json::value> root;
  try {
    root.reset(json::parse(text));
  } catch (const std::string&) {
    root.reset();
  }

  if (root) {
    if (const json::object* object = asObject(root.get())) {
      importSingleTask(object);
      return 1;
    }
    if (root->type() != json::j_array) return 0;
    const auto& items = static_cast<const json::array*>(root.get())->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const json::object* object = asObject(items[i]);
      if (!object) throw format("Item {1} of the array is not a JSON object.", i + 1);
      importSingleTask(object);
    }
    return static_cast<int>(items.size());
  }

  std::vector<std::string> lines;
  split(lines, text, '\n');
  int count = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    std::unique_ptr<json::value> value(json::parse(lines[i]));
    const json::object* object = asObject(value.get());
    if (!object) throw format("Line {1} is not a JSON object.", i + 1);
    importSingleTask(object);
    ++count;
  }
  return count;
}

void CmdImport::importSingleTask(const json::object* object) {
  Task task(object);
  task.validateText();
  // A status is the user's word here, not a stored line's: "done" must not read as deleted.
  if (!task.get_ref("status").empty()) Task::wordToStatus(task.get_ref("status"));
  const bool hadEntry = task.has("entry");
  const bool hadEnd = task.has("end");
  task.validate(true);

  const std::string uuid = task.get("uuid");
  // Only a whole uuid may pick a stored task: a shorter text would be read as the abbreviation
  // of some other task's uuid, and the import would replace that task.
  if (!isWholeUuid(uuid)) throw format("Not a valid UUID '{1}'.", uuid);

  const char* tag = " add  ";
  Task stored;
  if (findStored(uuid, stored)) {
    // The stored bookkeeping wins over what the import carries or validation made up.
    if (stored.get_ref("modified").empty())
      task.remove("modified");
    else
      task.setRaw("modified", stored.get("modified"));
    if (!hadEntry) task.setRaw("entry", stored.get("entry"));
    if (!hadEnd && task.has("end")) {
      if (stored.get_ref("end").empty())
        task.remove("end");
      else
        task.setRaw("end", stored.get("end"));
    }

    if (task.data == stored.data) {
      tag = " skip ";
    } else {
      checkDependencies(task);
      // Recurrence rules are kept, but an imported version is the whole truth about this one
      // task: nothing is carried to its siblings, so no question is asked.
      CmdModify modify;
      modify.checkConsistency(stored, task);
      modify.storeChange(stored, task, nullptr);
      tag = " mod  ";
    }
  } else {
    checkDependencies(task);
    context.tdb2.add(task, true);
  }

  std::cout << tag << uuid << " " << visibleControls(task.get("description")) << "\n";
}
