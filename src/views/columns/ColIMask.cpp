/*
 * Shows the stored imask value unchanged, and both methods pass over a task without one before
 * they look at the style.
 */
#include "views/columns/ColIMask.h"

#include "foundation/text.h"
#include "tasks/Task.h"
#include "views/Color.h"

ColumnIMask::ColumnIMask() {
  _name = "imask";
  _type = "numeric";
  _style = "number";
  _label = "Mask Index";
  _modifiable = false;
  _styles = {"number"};
  _examples = {"12"};
}

void ColumnIMask::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  if (!task.has("imask")) return;
  if (_style != "default" && _style != "number") throw unknownStyle();
  // Minimum equals ideal, so the number is never offered a narrower column: "12" asks for 2 both
  // times.
  minimum = ideal = static_cast<unsigned int>(task.get_ref("imask").size());
}

void ColumnIMask::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (!task.has("imask") || (_style != "default" && _style != "number")) return;
  lines.push_back(color.colorize(rightJustify(std::string(task.get_ref("imask")), width)));
}
