/*
 * Shows the stored mask unchanged on one line, and both methods skip a task without a mask before
 * they look at the style.
 */
#include "views/columns/ColMask.h"

#include "foundation/text.h"
#include "tasks/Task.h"
#include "views/Color.h"

ColumnMask::ColumnMask() {
  _name = "mask";
  _type = "string";
  _style = "default";
  _label = "Mask";
  _modifiable = false;
  _styles = {"default"};
  _examples = {"++++---"};
}

void ColumnMask::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  if (!task.has("mask")) return;
  if (_style != "default") throw unknownStyle();
  // Minimum equals ideal because a mask has no place to wrap: "++++---" asks for 7 both times.
  minimum = ideal = static_cast<unsigned int>(task.get_ref("mask").size());
}

void ColumnMask::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (!task.has("mask") || _style != "default") return;
  lines.push_back(color.colorize(leftJustify(std::string(task.get_ref("mask")), width)));
}
