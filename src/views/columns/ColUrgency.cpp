/*
 * Formats a task's urgency as a right-justified cell, either as a short real number or cut to its
 * integer part. setStyle turns the style name into _kind, and text, render and keptLine then
 * branch on that. measureCell formats the number and hands the string back, and renderCell later
 * pads and colours that same string. An unknown style throws while measuring but draws nothing
 * while rendering.
 */
#include "views/columns/ColUrgency.h"

#include <charconv>
#include <cmath>
#include <string>

#include "foundation/text.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

// Printed from the truncated real rather than cast to int: an urgency beyond the range of int
// would make the cast undefined.
std::string integerText(float urgency) {
  double whole = std::trunc(static_cast<double>(urgency));
  // -0.4 truncates to -0.0, which compares equal to 0, so the assignment swaps in a positive zero.
  if (whole == 0) whole = 0;  // no "-0" for a small negative urgency
  char text[400];             // the widest double in fixed notation fits
  const auto written = std::to_chars(text, text + sizeof text, whole, std::chars_format::fixed, 0);
  return std::string(text, written.ptr);
}

}  // namespace

ColumnUrgency::ColumnUrgency() {
  _name = "urgency";
  _type = "numeric";
  _style = "real";
  _label = "Urgency";
  _styles = {"real", "integer"};
  _examples = {"4.6", "4"};
}

// The base call throws for a style it refuses, and then both _style and _kind keep their former
// values.
void ColumnUrgency::setStyle(const std::string& style) {
  Column::setStyle(style);
  if (_style == "default" || _style == "real")
    _kind = Kind::real;
  else if (_style == "integer")
    _kind = Kind::integer;
  else
    _kind = Kind::unknown;
}

std::string ColumnUrgency::text(Task& task) const {
  if (_kind == Kind::real) return format(task.urgency(), 4, 3);
  if (_kind == Kind::integer) return integerText(task.urgency());
  throw unknownStyle();
}

void ColumnUrgency::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  std::string shown;
  measureCell(task, shown, minimum, ideal);
}

void ColumnUrgency::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  // This test has to come before the call of text, which throws for an unknown style.
  if (_kind == Kind::unknown) return;
  renderCell(lines, task, text(task), width, color);
}

void ColumnUrgency::measureCell(Task& task, std::string& shown, unsigned int& minimum,
                                unsigned int& ideal) {
  shown = text(task);
  minimum = ideal = static_cast<unsigned int>(shown.size());
}

void ColumnUrgency::renderCell(std::vector<std::string>& lines, Task&, const std::string& shown,
                               int width, Color& color) {
  if (_kind == Kind::unknown) return;
  lines.push_back(color.colorize(rightJustify(shown, width)));
}

Column::KeptLine ColumnUrgency::keptLine() const {
  return _kind == Kind::unknown ? KeptLine::none : KeptLine::right;
}
