// Reports made from settings: one command per report.NAME.columns setting, listing the tasks
// that match the report's filter as a table of its columns, sorted by its sort fields.
#pragma once

#include <string>
#include <vector>

#include "commands/Command.h"

/// A configured report: report.NAME.columns, .labels, .sort and .filter decide what it shows.
class CmdCustom : public Command {
 public:
  /// Keyword, usage and description as given; read-only, shows ids, needs garbage collection,
  /// uses the context, accepts a filter; category report.
  CmdCustom(const std::string& keyword, const std::string& usage, const std::string& description);
  /// Replaces output with the table and the count line; returns 0, or 1 with the footnote
  /// "No matches." and empty output when nothing matches. Throws on mismatched labels and
  /// what the filter, sorting, colours, columns and the table throw.
  int execute(std::string& output) override;

  /// Replaces legacy column specifications by their current form, in place, with a footnote.
  void validateReportColumns(std::vector<std::string>& columns);
  /// Replaces legacy sort fields by their current form, in place, with a footnote.
  void validateSortColumns(std::vector<std::string>& sortFields);
};
