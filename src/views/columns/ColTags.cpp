#include "views/columns/ColTags.h"

#include <algorithm>

#include "app/Context.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

unsigned int digits(std::size_t number) {
  return static_cast<unsigned int>(std::to_string(number).size());
}

}  // namespace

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
  // Read once per column here rather than once per cell.
  _indicator = context.config.get("tag.indicator");
  if (style == "indicator" && _label == "Tags")
    _label = _label.substr(0, _indicator.size());
  else if (style == "count" && _label == "Tags")
    _label = "Tag";
}

namespace {

// The tags as the list style shows them: sorted, blank-separated.
std::string sortedList(const std::string& tags, std::vector<std::string>& pieces) {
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
  if (!task.has("tags")) return;
  const std::string& tags = task.get_ref("tags");

  if (_style == "default" || _style == "list") {
    std::vector<std::string> pieces;
    split(pieces, tags, ',');
    unsigned int widest = 0;
    for (const auto& piece : pieces) widest = std::max(widest, utf8_width(piece));
    minimum = widest;
    ideal = utf8_width(tags);
    shown = sortedList(tags, pieces);
  } else if (_style == "indicator") {
    minimum = ideal = utf8_width(_indicator);
  } else if (_style == "count") {
    minimum = ideal = 2 + digits(static_cast<std::size_t>(task.getTagCount()));
  } else {
    throw unknownStyle();
  }
}

void ColumnTags::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (!task.has("tags")) return;
  std::string shown;
  if (_style == "default" || _style == "list") {
    const std::string& tags = task.get_ref("tags");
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

  if (_style == "default" || _style == "list") {
    appendWrapped(lines, shown, width, _hyphenate, color);
  } else if (_style == "indicator") {
    lines.push_back(color.colorize(rightJustify(_indicator, width)));
  } else if (_style == "count") {
    lines.push_back(
        color.colorize(rightJustify("[" + std::to_string(task.getTagCount()) + "]", width)));
  }
}
