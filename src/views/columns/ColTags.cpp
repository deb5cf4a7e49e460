/*
 * Shows a task's tags as a sorted, wrapped list, as a bracketed count or as a marker. setStyle
 * reduces the style name to a kind that measuring, drawing and keptLine branch on. measureCell
 * leaves the drawable text in the cell and renderCell draws the list from it; render has no such
 * text, so for the list style it rebuilds the same sorted text and then hands over to renderCell.
 * The stored value separates tags by commas, the shown one by blanks.
 */
#include "views/columns/ColTags.h"

#include <algorithm>

#include "app/Context.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/Color.h"

ColumnTags::ColumnTags() {
  _name = "tags";
  _type = "string";
  _style = "list";
  _label = "Tags";
  _styles = {"list", "indicator", "count"};
  _hyphenate = context.config.getBoolean("hyphenate");
  _indicator = context.config.get("tag.indicator");
  _examples = {"home @chore next", _indicator, "[2]"};
}

void ColumnTags::setStyle(const std::string& style) {
  _style = style;
  if (style == "default" || style == "list")
    _kind = Kind::list;
  else if (style == "indicator")
    _kind = Kind::indicator;
  else if (style == "count")
    _kind = Kind::count;
  else
    _kind = Kind::unknown;
  // Read once per column here rather than once per cell.
  _indicator = context.config.get("tag.indicator");
  // Only the default label is shortened, to the byte length of the indicator or to three letters,
  // the width of a count such as "[2]".
  if (style == "indicator" && _label == "Tags")
    _label = _label.substr(0, _indicator.size());
  else if (style == "count" && _label == "Tags")
    _label = "Tag";
}

namespace {

// The tags as the list style shows them: sorted, blank-separated.
std::string sortedList(const std::string& tags, std::vector<std::string>& pieces) {
  // Nothing to sort or separate, so the text is returned as it came.
  if (pieces.size() < 2) return tags;
  std::sort(pieces.begin(), pieces.end());
  std::string shown;
  join(shown, " ", pieces);
  return shown;
}

}  // namespace

void ColumnTags::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  std::string shown;
  measureCell(task, shown, minimum, ideal);
}

void ColumnTags::measureCell(Task& task, std::string& shown, unsigned int& minimum,
                             unsigned int& ideal) {
  const AttributeValue* value = valueOf(task, _name);
  if (!value) return;

  if (_kind == Kind::list && value->find(',') == std::string::npos) {
    // One tag, the usual case, is its own list.
    shown = value->view();
    minimum = ideal = utf8_width(shown);
  } else if (_kind == Kind::list) {
    // Read from a copy in the cell's text, which the list then replaces.
    shown = value->view();
    std::vector<std::string> pieces;
    split(pieces, shown, ',');
    // For "next,@chore,home" the widest piece is 6 and the whole 16. Each comma here becomes one
    // blank and sorting only moves the pieces, so the width taken from the stored text also holds
    // for the list "@chore home next".
    unsigned int widest = 0;
    for (const auto& piece : pieces) widest = std::max(widest, utf8_width(piece));
    minimum = widest;
    ideal = utf8_width(shown);
    shown = sortedList(shown, pieces);
  } else if (_kind == Kind::indicator) {
    minimum = ideal = utf8_width(_indicator);
    shown = _indicator;
  } else if (_kind == Kind::count) {
    shown = "[" + std::to_string(task.getTagCount()) + "]";
    minimum = ideal = static_cast<unsigned int>(shown.size());
  } else {
    throw unknownStyle();
  }
}

void ColumnTags::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (!task.has("tags")) return;
  std::string shown;
  // The other kinds draw without a kept text, so it stays empty for them.
  if (_kind == Kind::list) {
    const std::string tags(task.get_ref("tags"));
    std::vector<std::string> pieces;
    split(pieces, tags, ',');
    shown = sortedList(tags, pieces);
  }
  renderCell(lines, task, shown, width, color);
}

void ColumnTags::renderCell(std::vector<std::string>& lines, Task& task, const std::string& shown,
                            int width, Color& color) {
  // Only a task with tags has a text, so most cells need no second lookup.
  if (shown.empty() && !task.has("tags")) return;

  if (_kind == Kind::list) {
    appendWrapped(lines, shown, width, _hyphenate, color);
  } else if (_kind == Kind::indicator) {
    // Drawn from the column's own setting, so it works whether or not a text was kept.
    lines.push_back(color.colorize(rightJustify(_indicator, width)));
  } else if (_kind == Kind::count) {
    lines.push_back(
        color.colorize(rightJustify("[" + std::to_string(task.getTagCount()) + "]", width)));
  }
}

Column::KeptLine ColumnTags::keptLine() const {
  if (_kind == Kind::list) return wrapping(_hyphenate);
  if (_kind == Kind::indicator || _kind == Kind::count) return KeptLine::right;
  return KeptLine::none;
}
