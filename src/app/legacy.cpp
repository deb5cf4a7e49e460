/*
 * Swaps outdated column and sort names for current ones through lookup tables, and reports
 * outdated settings without changing them. The two mapping functions share one helper, which edits
 * the caller's string and leaves a footnote in the global context. The two checks walk
 * context.config, collect matching entries and only build text from them.
 */
#include "app/legacy.h"

#include <map>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/text.h"

namespace {

// Keys are compared whole: only "priority." itself is old, not "priority" or "priority.long".
const std::map<std::string, std::string>& legacyColumns() {
  static const std::map<std::string, std::string> table{{"priority.", "priority"}};
  return table;
}

const std::map<std::string, std::string>& legacySortColumns() {
  static const std::map<std::string, std::string> table{{"priority.", "priority"}};
  return table;
}

void mapName(const std::map<std::string, std::string>& table, std::string& name) {
  // A name that is not in the table is left untouched and causes no footnote, so current names can
  // be passed through freely.
  const auto found = table.find(name);
  if (found == table.end()) return;
  context.footnote(format("Legacy attribute found.  Please change '{1}' to '{2}'.", found->first,
                          found->second));
  name = found->second;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
  // The length test must come first: with a shorter text the unsigned subtraction would wrap and
  // compare would throw out_of_range.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isDeprecatedVariable(const std::string& name) {
  // The prefix has 7 characters and the suffix 12, so more than 19 demands a report name of at
  // least one character between them; "report.annotations", where the two would share a dot, does
  // not match.
  if (name.size() > 19 && startsWith(name, "report.") && endsWith(name, ".annotations"))
    return true;
  return name == "next" || name == "annotations" || name == "export.ical.class" ||
         name == "alias._query" || name == "urgency.inherit.coefficient";
}

bool hasDeprecatedColumn(const std::string& value) {
  // Searches for substrings, because the value can be a whole list of columns with the old name at
  // any position.
  return value.find("entry_time") != std::string::npos ||
         value.find("start_time") != std::string::npos ||
         value.find("end_time") != std::string::npos;
}

}  // namespace

void legacyColumnMap(std::string& name) { mapName(legacyColumns(), name); }

void legacySortColumnMap(std::string& name) { mapName(legacySortColumns(), name); }

std::string legacyCheckForDeprecatedVariables() {
  std::vector<std::string> found;
  for (const auto& setting : context.config)
    if (isDeprecatedVariable(setting.first)) found.push_back(setting.first);

  if (found.empty()) return "";

  std::string out = "Your .orvrc file contains variables that are deprecated:\n";
  for (const auto& name : found) out += "  " + name + "\n";
  return out + "\n";
}

std::string legacyCheckForDeprecatedColumns() {
  std::vector<std::string> found;
  for (const auto& setting : context.config)
    if (startsWith(setting.first, "report") && hasDeprecatedColumn(setting.second))
      found.push_back(setting.first + "=" + setting.second);

  std::string out = "\n";
  if (found.empty()) return out;

  out +=
      "Your .orvrc file contains reports with deprecated columns.  Please check for entry_time, "
      "start_time or end_time in:\n";
  for (const auto& line : found) out += "  " + line + "\n";
  return out + "\n";
}
