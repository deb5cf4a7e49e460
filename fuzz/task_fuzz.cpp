// Feeds arbitrary bytes to the task line reader and to the task JSON reader. Beyond crashes,
// leaks and undefined behaviour, it checks that a task read from a bracketed line is written
// back as a line that reads to the same task and is written the same again, that the raw
// scans of a line (the fields they find, the "stays as stored" checks) agree with its parse
// (the reading from the end wherever the load would take the line's names),
// and that the JSON form of any task read is valid JSON whenever its attribute names are
// plain.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/JSON.h"
#include "tasks/LineFormat.h"
#include "tasks/Task.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// No "depends": reading a dependency consults the task database, which a fuzzer has not got.
void registerAttributes() {
  static const bool done = [] {
    Task::attributes = {{"description", "string"}, {"due", "date"},      {"entry", "date"},
                        {"estimate", "numeric"},   {"modified", "date"}, {"project", "string"},
                        {"recur", "duration"},     {"status", "string"}, {"tags", "string"},
                        {"uuid", "string"},        {"id", "numeric"},    {"urgency", "numeric"}};
    return true;
  }();
  (void)done;
}

AttributeMap nonEmpty(const Task& task) {
  AttributeMap kept;
  for (const auto& [name, value] : task.data)
    if (!value.empty()) kept.emplace(name, value);
  return kept;
}

// Names are written into JSON as they are, so only plain ones make a checkable object.
bool plainNames(const Task& task) {
  for (const auto& entry : task.data)
    for (char c : entry.first)
      if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

void checkJSON(const Task& task) {
  if (!plainNames(task)) return;
  std::string text;
  try {
    text = task.composeJSON();
  } catch (const std::string&) {
    return;  // A stored date that the date parser refuses.
  }
  std::unique_ptr<json::value> root;
  try {
    root.reset(json::parse(text));
  } catch (const std::string&) {
    check(false);
  }
  check(root && root->type() == json::j_object);
}

// The fields the raw scans find are those the bracketed parse reads, or both refuse the line.
void checkScans(const std::string& text) {
  Task task;
  const bool reads = task.parseBracketed(text);
  const std::string_view names[] = {"status", "uuid", "wait", "modified"};
  lineFormat::Field found[4];
  check(lineFormat::lastFields(text, names, found) == reads);
  std::string_view uuid;
  const bool composed = Task::isComposedLine(text, uuid);
  if (!reads) {
    check(!composed);
    return;
  }
  // Reading from the end may misread only a line that the load refuses for its names.
  lineFormat::Field fromEnd[4];
  bool writable = true;
  for (const auto& entry : task.data) writable = writable && lineFormat::writableName(entry.first);
  if (writable && lineFormat::storedFieldsFromEnd(text, names, fromEnd))
    for (std::size_t k = 0; k < 4; ++k) check(fromEnd[k] == found[k]);
  for (std::size_t k = 0; k < 4; ++k) {
    check(found[k].name.empty() != task.has(names[k]));
    if (!found[k].name.empty() && found[k].literal())
      check(found[k].value == task.get_ref(names[k]));
  }
  std::string written;
  try {
    written = task.composeF4();
  } catch (const std::string&) {
    check(!composed && !task.composesTo(text));
    return;
  }
  check(!composed || written == text);
  check(task.composesTo(text) == (written == text));
}

void checkLine(const std::string& text) {
  checkScans(text);
  Task task;
  try {
    task.parse(text);
  } catch (const std::string&) {
    return;
  }
  checkJSON(task);
  if (text.empty() || text[0] != '[') return;

  std::string line;
  try {
    line = task.composeF4();
  } catch (const std::string&) {
    check(nonEmpty(task).empty());
    return;
  }
  Task again;
  try {
    again.parse(line);
  } catch (const std::string&) {
    check(false);
  }
  check(again.data == nonEmpty(task));
  check(again.composeF4() == line);
}

void checkObject(const std::string& text) {
  Task task;
  try {
    task.parseJSON(text);
  } catch (const std::string&) {
    return;
  }
  checkJSON(task);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  registerAttributes();
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkLine(text);
  checkObject(text);
  return 0;
}
