/*
 * Shows the working id, or "-" when it is 0. The width is counted without building the text, and
 * measureCell then adds the text to what measure found.
 */
#include "views/columns/ColID.h"

#include <cmath>
#include <string>

#include "foundation/text.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

// Comparisons first: this runs for every row, and nearly every id is small.
unsigned int digits(int id) {
  // Also takes 0, whose "-" is one column wide as well.
  if (id <= 9) return 1;
  if (id <= 99) return 2;
  if (id <= 999) return 3;
  if (id <= 9999) return 4;
  if (id <= 99999) return 5;
  // The logarithm is rounded down before 1 is added: 123456 gives 5.09, then 5, then 6.
  return static_cast<unsigned int>(std::log10(static_cast<double>(id))) + 1;
}

}  // namespace

ColumnID::ColumnID() {
  _name = "id";
  _type = "numeric";
  _style = "number";
  _label = "ID";
  _modifiable = false;
  _styles = {"number"};
  _examples = {"123"};
}

void ColumnID::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  if (_style != "default" && _style != "number") throw unknownStyle();
  minimum = ideal = digits(task.id);
}

void ColumnID::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (_style != "default" && _style != "number") return;
  lines.push_back(
      color.colorize(task.id ? rightJustify(task.id, width) : rightJustify("-", width)));
}

void ColumnID::measureCell(Task& task, std::string& text, unsigned int& minimum,
                           unsigned int& ideal) {
  // Runs first, so an unknown style throws before any text is stored.
  measure(task, minimum, ideal);
  text = task.id ? std::to_string(task.id) : "-";
}

Column::KeptLine ColumnID::keptLine() const {
  // Must name the same justification as render uses.
  return _style == "default" || _style == "number" ? KeptLine::right : KeptLine::none;
}
