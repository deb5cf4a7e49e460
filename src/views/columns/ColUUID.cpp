/*
 * Shows a task's uuid left-justified, whole or cut to its first 8 display columns, and supplies
 * the width-based cut itself. The widths are constants chosen by style, so measure never touches
 * the task; render and measureCell fetch the value.
 */
#include "views/columns/ColUUID.h"

#include <algorithm>

#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

// 32 hexadecimal digits and 4 hyphens; the short width is the first group.
constexpr unsigned int kLong = 36;
constexpr unsigned int kShort = 8;

}  // namespace

std::string leadingColumns(std::string_view text, unsigned int width) {
  std::string::size_type offset = 0;
  std::string::size_type end = 0;
  unsigned int used = 0;
  while (offset < text.size()) {
    const unsigned int c = utf8_next_char_in(text, offset);
    if (c == 0) break;
    // Control characters report a negative width and count as 0, so they cannot win back room.
    used += static_cast<unsigned int>(std::max(mk_wcwidth(static_cast<wchar_t>(c)), 0));
    if (used > width) break;
    // end trails offset and moves only once a character has fitted: with width 8, the hyphen after
    // "f30cb9c3" raises used to 9 and stays out. A double-width character that would straddle the
    // limit is dropped whole.
    end = offset;
  }
  return std::string(text.substr(0, end));
}

ColumnUUID::ColumnUUID() {
  _name = "uuid";
  _type = "string";
  _style = "long";
  _label = "UUID";
  _modifiable = false;
  _styles = {"long", "short"};
  _examples = {"f30cb9c3-3fc0-483f-bfb2-3bf134f00694", "f30cb9c3"};
}

void ColumnUUID::measure(Task&, unsigned int& minimum, unsigned int& ideal) {
  // Fixed widths: the value's length is never read, which keeps this cheap for every row.
  if (_style == "default" || _style == "long")
    minimum = ideal = kLong;
  else if (_style == "short")
    minimum = ideal = kShort;
  else
    throw unknownStyle();
}

void ColumnUUID::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (_style == "default" || _style == "long")
    lines.push_back(color.colorize(leftJustify(std::string(task.get_ref("uuid")), width)));
  else if (_style == "short")
    lines.push_back(
        color.colorize(leftJustify(leadingColumns(task.get_ref("uuid"), kShort), width)));
}

void ColumnUUID::measureCell(Task& task, std::string& text, unsigned int& minimum,
                             unsigned int& ideal) {
  // Throws on an unknown style, so the else below can only mean the whole uuid.
  measure(task, minimum, ideal);
  const std::string_view uuid = task.get_ref("uuid");
  if (_style == "short")
    text = leadingColumns(uuid, kShort);
  else
    text = uuid;
}

Column::KeptLine ColumnUUID::keptLine() const {
  const bool known = _style == "default" || _style == "long" || _style == "short";
  return known ? KeptLine::left : KeptLine::none;
}
