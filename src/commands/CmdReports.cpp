/*
 * Lists the names of reports with their descriptions in one sorted table. Names come from two
 * sources, the configuration and a fixed list of built-in commands, and are merged before drawing.
 * The descriptions come from the command registry, so it must be filled before this runs.
 */
#include "commands/CmdReports.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "app/Context.h"
#include "foundation/text.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

// Built-in commands that show task data as a report of their own.
constexpr const char* kReportLike[] = {
    "burndown.daily", "burndown.monthly", "burndown.weekly", "ghistory.annual", "ghistory.monthly",
    "history.annual", "history.monthly",  "information",     "projects",        "summary",
    "tags",
};

// The rule by which the registry names configured reports, so every name found has a command.
std::vector<std::string> configuredReports() {
  static const std::string prefix = "report.";
  std::vector<std::string> names;
  const Config& config = context.config;
  // The settings are ordered by name, so those with the prefix stand together and the scan stops
  // at the first one without it.
  for (auto it = config.lower_bound(prefix);
       it != config.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    // Only the columns setting yields a name, so a report with many settings is listed once. For
    // "report.next.columns" the search starts at 7 and finds 11, which leaves the 4 characters
    // "next".
    const auto columns = it->first.find(".columns", prefix.size());
    if (columns != std::string::npos)
      names.push_back(it->first.substr(prefix.size(), columns - prefix.size()));
  }
  return names;
}

}  // namespace

CmdReports::CmdReports() : Command("reports") {}

int CmdReports::execute(std::string& output) {
  std::vector<std::string> names = configuredReports();
  names.insert(names.end(), std::begin(kReportLike), std::end(kReportLike));
  std::sort(names.begin(), names.end());

  ViewText view;
  view.setWidth(context.getWidth());
  view.addColumn(Column::factory("string", "Report"));
  view.addColumn(Column::factory("string", "Description"));
  view.setHeaderColor(Color(context.config.get("color.label")));
  if (context.color()) {
    const Color alternate(context.config.get("color.alternate"));
    view.setOddRowColor(alternate);
    view.setColumnPaddingColors(alternate, Color());
  }

  for (const auto& name : names) {
    const int row = view.addRow();
    view.set(row, 0, name);
    const auto command = context.commands.find(name);
    // A name without a registered command keeps its row, with the description left unset.
    if (command != context.commands.end()) view.set(row, 1, command->second->description());
  }

  output = optionalBlankLine() + view.render() + optionalBlankLine() +
           format("{1} reports", names.size()) + "\n";
  return 0;
}
