/*
 * Draws a task's recurrence period as a right-justified cell, either formatted as an ISO 8601
 * duration or replaced by a configured marker. The style stored by setStyle steers both measuring
 * and drawing, and measure is measureCell with the text thrown away. The attribute is looked up
 * before the style is judged, so an unknown style throws only when a task with the attribute is
 * measured, while render just adds no line.
 */
#include "views/columns/ColRecur.h"

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/Color.h"

ColumnRecur::ColumnRecur() {
  _name = "recur";
  _type = "string";
  _style = "duration";
  _label = "Recur";
  _styles = {"duration", "indicator"};
  _indicator = context.config.get("recurrence.indicator");
  _examples = {"weekly", _indicator};
}

void ColumnRecur::setStyle(const std::string& style) {
  _style = style;
  // Read once per column here rather than once per cell.
  _indicator = context.config.get("recurrence.indicator");
  // Only the untouched default label is cut, so a custom one survives; a one-byte indicator leaves
  // "R".
  if (style == "indicator" && _label == "Recur") _label = _label.substr(0, _indicator.size());
}

void ColumnRecur::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  std::string text;
  measureCell(task, text, minimum, ideal);
}

void ColumnRecur::measureCell(Task& task, std::string& text, unsigned int& minimum,
                              unsigned int& ideal) {
  minimum = ideal = 0;
  const AttributeValue* value = valueOf(task, _name);
  if (!value) return;
  if (_style == "default" || _style == "duration") {
    // Parsed from its copy in the cell's text.
    text = value->view();
    text = ISO8601p(text).format();
    // The formatted period is ASCII, so its byte count is also its display width.
    minimum = ideal = static_cast<unsigned int>(text.size());
  } else if (_style == "indicator") {
    text = _indicator;
    minimum = ideal = utf8_width(_indicator);
  } else {
    throw unknownStyle();
  }
}

Column::KeptLine ColumnRecur::keptLine() const {
  // Must name the same styles that render justifies to the right.
  const bool known = _style == "default" || _style == "duration" || _style == "indicator";
  return known ? KeptLine::right : KeptLine::none;
}

void ColumnRecur::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (!task.has("recur")) return;
  if (_style == "default" || _style == "duration")
    lines.push_back(
        color.colorize(rightJustify(ISO8601p(std::string(task.get_ref("recur"))).format(), width)));
  else if (_style == "indicator")
    lines.push_back(color.colorize(rightJustify(_indicator, width)));
}
