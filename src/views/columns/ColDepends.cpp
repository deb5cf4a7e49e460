/*
 * Shows which open tasks block a task, as ids, as a count or as a fixed indicator. setStyle
 * reduces the style name to a kind, and measuring and drawing both branch on it. measureCell works
 * out widths and text together, so renderCell can draw the text without a second lookup. It goes
 * back to render only when that text is empty.
 */
#include "views/columns/ColDepends.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/Context.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "tasks/dependency.h"
#include "views/Color.h"

namespace {

// A minus sign would count as a column too; 120 gives 3.
unsigned int digits(long number) {
  return static_cast<unsigned int>(std::to_string(number).size());
}

}  // namespace

ColumnDepends::ColumnDepends() {
  _name = "depends";
  _type = "string";
  _style = "list";
  _label = "Depends";
  _styles = {"list", "count", "indicator"};
  _hyphenate = context.config.getBoolean("hyphenate");
  _indicator = context.config.get("dependency.indicator");
  _examples = {"1 2 10", "[3]", _indicator};
}

void ColumnDepends::setStyle(const std::string& style) {
  // Stored without a check, so an unknown style is not refused here but when the first cell is
  // measured.
  _style = style;
  if (style == "default" || style == "list")
    _kind = Kind::list;
  else if (style == "count")
    _kind = Kind::count;
  else if (style == "indicator")
    _kind = Kind::indicator;
  else
    _kind = Kind::unknown;
  // Read once per column here rather than once per cell.
  _indicator = context.config.get("dependency.indicator");
  // Only the untouched default label is shortened, so a label set otherwise stays. A one-byte
  // indicator leaves "D".
  if (style == "indicator" && _label == "Depends")
    _label = _label.substr(0, _indicator.size());
  else if (style == "count" && _label == "Depends")
    _label = "Dep";
}

void ColumnDepends::blockingIds(const Task& task, std::vector<int>& ids) {
  // The positions come from an index of pending.data built once per run, so a report does not
  // scan every pending task for every row.
  std::vector<std::size_t> positions;
  // The positions are indexes into pending.tasks, so that vector must keep its order between this
  // lookup and the loop below.
  dependencyBlockingPositions(task.get_ref("depends"), positions);
  const std::vector<Task>& pending = context.tdb2.pending.tasks;
  ids.clear();
  ids.reserve(positions.size());
  for (std::size_t position : positions) ids.push_back(pending[position].id);
}

void ColumnDepends::prepareConcurrent() {
  // The indicator style looks nothing up, so it does not pay for the index.
  if (_kind != Kind::list && _kind != Kind::count) return;
  std::vector<std::size_t> positions;
  dependencyBlockedPositions("", positions);
}

void ColumnDepends::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  std::string text;
  measureCell(task, text, minimum, ideal);
}

void ColumnDepends::measureCell(Task& task, std::string& text, unsigned int& minimum,
                                unsigned int& ideal) {
  // Comes before the attribute test, so a bad style fails even when no task has dependencies.
  if (_kind == Kind::unknown) throw unknownStyle();
  // Widths and text stay as passed in, so the caller must start them at zero and empty.
  if (!task.has("depends")) return;

  if (_kind == Kind::indicator) {
    minimum = ideal = utf8_width(_indicator);
    text = _indicator;
    return;
  }

  std::vector<int> ids;
  blockingIds(task, ids);
  if (_kind == Kind::count) {
    // The 2 is for the brackets: 12 blocking tasks give "[12]", 4 columns.
    minimum = ideal = 2 + digits(static_cast<long>(ids.size()));
    text = "[" + std::to_string(ids.size()) + "]";
    return;
  }

  unsigned int widest = 0;
  unsigned int joined = 0;
  for (int id : ids) {
    const unsigned int width = digits(id);
    widest = std::max(widest, width);
    // A blank is counted before each id but the first: ids 1, 2 and 10 give 1, 3, then 6, the
    // width of "1 2 10".
    joined += width + (joined ? 1 : 0);
  }
  minimum = widest;
  ideal = joined;
  join(text, " ", ids);
}

void ColumnDepends::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (!task.has("depends")) return;

  if (_kind == Kind::indicator) {
    lines.push_back(color.colorize(rightJustify(_indicator, width)));
    return;
  }
  if (_kind == Kind::unknown) return;

  std::vector<int> ids;
  blockingIds(task, ids);
  if (_kind == Kind::count) {
    lines.push_back(color.colorize(rightJustify("[" + std::to_string(ids.size()) + "]", width)));
    return;
  }

  // With no blocking task left the list draws no line, while the count style above still draws
  // "[0]".
  if (ids.empty()) return;
  std::string joined;
  join(joined, " ", ids);
  appendWrapped(lines, joined, width, _hyphenate, color);
}

void ColumnDepends::renderCell(std::vector<std::string>& lines, Task& task, const std::string& text,
                               int width, Color& color) {
  // Only a cell that draws nothing or blanks keeps no text.
  if (text.empty()) return render(lines, task, width, color);
  if (_kind == Kind::indicator || _kind == Kind::count)
    lines.push_back(color.colorize(rightJustify(text, width)));
  else
    appendWrapped(lines, text, width, _hyphenate, color);
}

Column::KeptLine ColumnDepends::keptLine() const {
  if (_kind == Kind::list) return wrapping(_hyphenate);
  if (_kind == Kind::indicator || _kind == Kind::count) return KeptLine::right;
  return KeptLine::none;
}
