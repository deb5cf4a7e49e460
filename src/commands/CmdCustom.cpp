#include "commands/CmdCustom.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/Context.h"
#include "app/legacy.h"
#include "commands/feedback.h"
#include "expressions/Filter.h"
#include "foundation/text.h"
#include "tasks/Task.h"
#include "tasks/recur.h"
#include "tasks/sort.h"
#include "views/Color.h"
#include "views/ViewTask.h"
#include "views/columns/Column.h"

namespace {

// Lines a page-limited table may use once headers, blank line, footnotes, the count line and
// the reserved lines are taken away. A short terminal or many footnotes could drive this to 0,
// which the table reads as "no limit", or below: it never goes under one task row.
int lineBudget(int lines, int headerLines) {
  if (lines == 0) return 0;
  lines -= headerLines + (context.verbose("blank") ? 1 : 0) +
           (context.verbose("footnote") ? static_cast<int>(context.footnotes.size()) : 0) +
           (context.verbose("affected") ? 1 : 0) + context.config.getInteger("reserved.lines");
  return std::max(lines, headerLines + 1);
}

int headerLineCount() {
  if (!context.verbose("label")) return 0;
  return context.color() && context.config.getBoolean("fontunderline") ? 1 : 2;
}

// The most task rows the limits let the table draw, as long as each row takes a line; 0 without
// a limit. A page of a long report only needs its first rows sorted. The budget is counted
// here as well as the height, as a negative reserved.lines raises it; footnotes queued later
// only lower it.
std::size_t drawnRows() {
  int maxrows = 0;
  int maxlines = 0;
  context.getLimits(maxrows, maxlines);
  if (maxrows > 0) return static_cast<std::size_t>(maxrows);
  if (maxlines > 0)
    return static_cast<std::size_t>(std::max(maxlines, lineBudget(maxlines, headerLineCount())));
  return 0;
}

// Rows for a report sorted "none": the tasks named by uuid, in the order the uuids were typed.
std::vector<int> orderByTypedUuids(const std::vector<Task*>& selection) {
  std::vector<int> order;
  for (const auto& uuid : context.cli2._uuid_list)
    for (std::size_t i = 0; i < selection.size(); ++i)
      if (selection[i]->get_ref("uuid") == uuid) order.push_back(static_cast<int>(i));
  return order;
}

void colorTable(ViewTask& view) {
  if (!context.color()) return;
  view.setHeaderColor(Color(context.config.get("color.label")));
  view.setSortHeaderColor(Color(context.config.get("color.label.sort")));
  const Color alternate(context.config.get("color.alternate"));
  if (alternate.nontrivial()) {
    view.setOddRowColor(alternate);
    view.setColumnPaddingColors(alternate, Color());
  }
}

std::string countLine(std::size_t matched, int rows, int lines, int headerLines) {
  const int n = static_cast<int>(matched);
  std::string line = n == 1 ? std::string("1 task") : format("{1} tasks", n);
  if (rows != 0 && rows < n) line += ", " + format("{1} shown", rows);
  if (lines != 0 && lines < n) line += ", " + format("truncated to {1} lines", lines - headerLines);
  return line + "\n";
}

}  // namespace

CmdCustom::CmdCustom(const std::string& keyword, const std::string& usage,
                     const std::string& description) {
  _keyword = keyword;
  _usage = usage;
  _description = description;
  _read_only = true;
  _displays_id = true;
  needs_confirmation = false;
  _needs_gc = true;
  _uses_context = true;
  _accepts_filter = true;
  _accepts_modifications = false;
  _accepts_miscellaneous = false;
  _category = Category::report;
}

int CmdCustom::execute(std::string& output) {
  Settings settings = readSettings();
  std::vector<Task*> filtered = select(settings);
  std::size_t sorted = 0;
  std::vector<int> sequence = order(settings, filtered, sorted);
  std::string table;
  const int rc = renderView(settings, filtered, sequence, sorted, table);
  feedback_backlog();
  // A long report's text is handed over, not copied.
  output.swap(table);
  return rc;
}

CmdCustom::Settings CmdCustom::readSettings() {
  const std::string prefix = "report." + _keyword;
  Settings settings;
  settings.sort = context.config.get(prefix + ".sort");
  settings.filter = context.config.get(prefix + ".filter");

  split(settings.columns, context.config.get(prefix + ".columns"), ',');
  validateReportColumns(settings.columns);

  split(settings.labels, context.config.get(prefix + ".labels"), ',');
  if (!settings.labels.empty() && settings.labels.size() != settings.columns.size())
    throw format("There are different numbers of columns and labels for report '{1}'.", _keyword);

  split(settings.sortOrder, settings.sort, ',');
  if (!settings.sortOrder.empty() && settings.sortOrder[0] != "none")
    validateSortColumns(settings.sortOrder);
  return settings;
}

std::vector<Task*> CmdCustom::select(const Settings& settings) {
  if (!settings.filter.empty()) context.cli2.addFilter(settings.filter);

  handleRecurrence();

  // The report only reads the tasks, so it works on them in place instead of on copies.
  Filter filter;
  std::vector<Task*> filtered;
  filter.subset(filtered);
  return filtered;
}

std::vector<int> CmdCustom::order(Settings& settings, std::vector<Task*>& filtered,
                                  std::size_t& sorted) {
  if (!settings.sortOrder.empty() && settings.sortOrder[0] == "none") {
    settings.sortOrder.clear();
    std::vector<int> sequence = orderByTypedUuids(filtered);
    sorted = sequence.size();
    return sequence;
  }
  return sortedOrder(settings, filtered, drawnRows(), sorted);
}

std::vector<int> CmdCustom::sortedOrder(const Settings& settings, std::vector<Task*>& filtered,
                                        std::size_t rows, std::size_t& sorted) {
  std::vector<int> sequence(filtered.size());
  for (std::size_t i = 0; i < filtered.size(); ++i) sequence[i] = static_cast<int>(i);
  sorted = sequence.size();
  if (settings.sortOrder.empty()) return sequence;
  // The fields as mapped from their legacy names, not as the setting spells them.
  std::string mappedSort;
  join(mappedSort, ",", settings.sortOrder);
  sort_tasks(filtered, sequence, mappedSort, rows);
  if (rows > 0) sorted = std::min(rows, sequence.size());
  return sequence;
}

void CmdCustom::setUpView(const Settings& settings, ViewTask& view) const {
  view.setWidth(context.getWidth());
  view.setIndent(context.config.getInteger("indent.report"));
  view.setRowPadding(context.config.getInteger("row.padding"));
  view.setColumnPadding(context.config.getInteger("column.padding"));
  colorTable(view);

  std::vector<std::string> sortColumns;
  for (const auto& field : settings.sortOrder) {
    std::string key;
    bool ascending = true;
    bool breakIndicator = false;
    Context::decomposeSortField(field, key, ascending, breakIndicator);
    if (breakIndicator) view.addBreak(key);
    sortColumns.push_back(key);
  }

  const std::vector<std::string>& columns = settings.columns;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    Column* column = Column::factory(columns[i], _keyword);
    if (i < settings.labels.size()) column->setLabel(settings.labels[i]);
    const std::string attribute = columns[i].substr(0, columns[i].find('.'));
    const bool sorted =
        std::find(sortColumns.begin(), sortColumns.end(), attribute) != sortColumns.end();
    view.addColumn(column, sorted);
  }
}

int CmdCustom::renderView(const Settings& settings, std::vector<Task*>& filtered,
                          std::vector<int>& sequence, std::size_t sorted, std::string& output) {
  ViewTask view;
  setUpView(settings, view);

  const int headerLines = headerLineCount();
  int maxrows = 0;
  int maxlines = 0;
  context.getLimits(maxrows, maxlines);
  maxlines = lineBudget(maxlines, headerLines);

  if (filtered.empty()) {
    context.footnote("No matches.");
    output.clear();
    return 1;
  }
  const auto draw = [&](ViewTask& on) {
    on.setRowLimit(maxrows);
    on.setLineLimit(maxlines);
    return on.render(filtered, sequence);
  };
  std::string table = draw(view);
  // A row that draws nothing takes no line, so a page can reach past the rows sorted (a row
  // limit counts such rows, a line limit does not): then all are sorted and the page is drawn
  // again, on a new table as drawing drops empty columns. The row the line limit cut is not
  // counted as drawn, hence the reach when as many as were sorted were drawn.
  if (maxrows <= 0 && sorted < sequence.size() &&
      static_cast<std::size_t>(view.rowsDrawn()) >= sorted) {
    sequence = sortedOrder(settings, filtered, 0, sorted);
    ViewTask again;
    setUpView(settings, again);
    table = draw(again);
  }
  // The table moves into the text around it: a long report is not copied.
  output = optionalBlankLine() + std::move(table) + optionalBlankLine();
  if (context.verbose("affected"))
    output += countLine(filtered.size(), maxrows, maxlines, headerLines);
  return 0;
}

void CmdCustom::validateReportColumns(std::vector<std::string>& columns) {
  for (auto& column : columns) legacyColumnMap(column);
}

void CmdCustom::validateSortColumns(std::vector<std::string>& sortFields) {
  for (auto& field : sortFields) legacySortColumnMap(field);
}
