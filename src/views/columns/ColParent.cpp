#include "views/columns/ColParent.h"

#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/Color.h"
#include "views/columns/ColUUID.h"

namespace {

constexpr unsigned int kLong = 36;
constexpr unsigned int kShort = 8;
constexpr unsigned int kShortStart = 28;  // the last group of a 36-character uuid

}  // namespace

ColumnParent::ColumnParent() {
  _name = "parent";
  _type = "string";
  _style = "long";
  _label = "Parent task";
  _modifiable = false;
  _styles = {"long", "short"};
  _examples = {"f30cb9c3-3fc0-483f-bfb2-3bf134f00694", "34f00694"};
}

void ColumnParent::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  if (!task.has("parent")) return;
  if (_style == "default" || _style == "long")
    minimum = ideal = kLong;
  else if (_style == "short")
    minimum = ideal = kShort;
  else
    throw unknownStyle();
}

void ColumnParent::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (!task.has("parent")) return;
  const std::string parent(task.get_ref("parent"));
  if (_style == "default" || _style == "long") {
    lines.push_back(color.colorize(leftJustify(parent, width)));
  } else if (_style == "short") {
    // A value too short to reach the last group shows an empty cell of the column's width
    // rather than failing.
    const std::string tail = utf8_substr(parent, kShortStart);
    lines.push_back(color.colorize(leftJustify(leadingColumns(tail, kShort), width)));
  }
}
