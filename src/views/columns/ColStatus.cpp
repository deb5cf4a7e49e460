/*
 * Shows a task's status as a left-justified word or single letter taken from one constant table.
 * measure, render and measureCell each ask the task for its status and use the result directly as
 * the table index, so the table order and the enum must stay in step. The style is stored without
 * a check; an unknown one comes to light in measure, which throws, while render adds no line.
 */
#include "views/columns/ColStatus.h"

#include <array>

#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

struct StatusText {
  const char* word;
  const char* letter;
};

// Indexed by Task::status.
constexpr std::array<StatusText, 5> kStatusTexts{{
    {"Pending", "P"},
    {"Completed", "C"},
    {"Deleted", "D"},
    {"Recurring", "R"},
    {"Waiting", "W"},
}};
// A reordered enum would silently show the wrong word, so it stops the build here; a new status
// also needs its own row in the table.
static_assert(Task::pending == 0 && Task::completed == 1 && Task::deleted == 2 &&
                  Task::recurring == 3 && Task::waiting == 4,
              "kStatusTexts follows the order of Task::status");

}  // namespace

ColumnStatus::ColumnStatus() {
  _name = "status";
  _type = "string";
  _style = "long";
  _label = "Status";
  _styles = {"long", "short"};
  _examples = {"Pending", "P"};
}

void ColumnStatus::setStyle(const std::string& style) {
  _style = style;
  if (style == "short" && _label == "Status") _label = "St";
}

void ColumnStatus::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  // The status is read first, so a bad status is reported before a bad style.
  const Task::status status = task.getStatus();
  if (_style == "default" || _style == "long")
    minimum = ideal = utf8_width(kStatusTexts[status].word);
  else if (_style == "short")
    minimum = ideal = 1;
  else
    throw unknownStyle();
}

void ColumnStatus::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  const Task::status status = task.getStatus();
  if (_style == "default" || _style == "long")
    lines.push_back(color.colorize(leftJustify(kStatusTexts[status].word, width)));
  else if (_style == "short")
    lines.push_back(color.colorize(leftJustify(kStatusTexts[status].letter, width)));
}

void ColumnStatus::measureCell(Task& task, std::string& text, unsigned int& minimum,
                               unsigned int& ideal) {
  // Runs first because it throws on an unknown style; past it, whatever is not short can be taken
  // as the long word.
  measure(task, minimum, ideal);
  const StatusText& shown = kStatusTexts[task.getStatus()];
  text = _style == "short" ? shown.letter : shown.word;
}

Column::KeptLine ColumnStatus::keptLine() const {
  const bool known = _style == "default" || _style == "long" || _style == "short";
  return known ? KeptLine::left : KeptLine::none;
}
