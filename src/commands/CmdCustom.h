// Reports made from settings: one command per report.NAME.columns setting, listing the tasks
// that match the report's filter as a table of its columns, sorted by its sort fields.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "commands/Command.h"

class Task;
class ViewTask;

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

 private:
  /// The report's settings, legacy names replaced.
  struct Settings {
    std::vector<std::string> columns;
    std::vector<std::string> labels;
    std::vector<std::string> sortOrder;
    /// The sort setting as written.
    std::string sort;
    std::string filter;
  };

  /// Reads and checks the report's settings; throws on mismatched labels.
  Settings readSettings();
  /// The tasks the report's and the command line's filters select, recurrences made first.
  std::vector<Task*> select(const Settings& settings);
  /// The order to show the tasks in, its first `sorted` rows in their final places; the sort
  /// "none" keeps the typed uuids' order and clears the sort fields, so that no column is
  /// marked sorted.
  std::vector<int> order(Settings& settings, std::vector<Task*>& filtered, std::size_t& sorted);
  /// The selection's order by the sort fields; with `rows` above 0 only that many rows are
  /// sure to be placed, which `sorted` tells.
  std::vector<int> sortedOrder(const Settings& settings, std::vector<Task*>& filtered,
                               std::size_t rows, std::size_t& sorted);
  /// Gives the table its layout settings, colours, breaks and columns.
  void setUpView(const Settings& settings, ViewTask& view) const;
  /// Renders the table and the count line into output, sorting the rest of `sequence` when
  /// the drawing reaches past its `sorted` rows; returns 0, or 1 with "No matches."
  int renderView(const Settings& settings, std::vector<Task*>& filtered, std::vector<int>& sequence,
                 std::size_t sorted, std::string& output);
};
