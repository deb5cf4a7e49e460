/*
 * Draws a user-defined attribute according to its configured type: dates to the left, durations
 * and numbers to the right, strings wrapped, or a marker in place of the value. measureCell
 * computes the widths and keeps the finished text, and renderCell justifies that text as keptLine
 * directs. render works from the task alone and serves as the fallback when no text was kept. The
 * type rules thus appear in measureCell, render and keptLine, and these must agree or a cell would
 * look different depending on the path.
 */
#include "views/columns/ColUDA.h"

#include <algorithm>

#include "expressions/ISO8601.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/Color.h"

ColumnUDA::ColumnUDA() {
  _name = "<uda>";
  _is_uda = true;
  _styles = {"default", "indicator"};
  readDateFormat();
}

void ColumnUDA::setReport(const std::string& report) {
  _report = report;
  // The format depends on the report, so a new report needs it read again.
  readDateFormat();
}

void ColumnUDA::readDateFormat() { _dateFormat = reportDateFormat(_report); }

bool ColumnUDA::validate(std::string& value) {
  return _values.empty() || std::find(_values.begin(), _values.end(), value) != _values.end();
}

void ColumnUDA::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  std::string text;
  measureCell(task, text, minimum, ideal);
}

void ColumnUDA::measureCell(Task& task, std::string& text, unsigned int& minimum,
                            unsigned int& ideal) {
  minimum = ideal = 0;
  const AttributeValue* found = valueOf(task, _name);
  if (!found) return;

  if (_style == "default") {
    // Present but empty: the widths stay 0 and no text is kept, which matches render adding no
    // line.
    if (found->empty()) return;
    // The value is measured in the cell's text, its copy.
    if (_type == "date") {
      // The width comes from the format, not from this date's text, so dates in one column all get
      // the same width.
      minimum = ideal = static_cast<unsigned int>(ISO8601d::length(_dateFormat));
      text = ISO8601d(task.get_date(_name)).toString(_dateFormat);
    } else if (_type == "duration") {
      text = found->view();
      text = ISO8601p(text).format();
      minimum = ideal = utf8_width(text);
    } else if (_type == "string") {
      text = found->view();
      int word = 0;
      int line = 0;
      // Printable ASCII holds no colour to strip and no line break: one pass measures it.
      if (plainLineWidth(text) == static_cast<int>(text.size())) {
        longestWordAndWidth(text, word, line);
      } else {
        // Colour codes take no room on screen, so they are removed before anything is counted.
        const std::string stripped = Color::strip(text);
        word = longestWord(stripped);
        line = longestLine(stripped);
      }
      minimum = static_cast<unsigned int>(word);
      ideal = static_cast<unsigned int>(line);
    } else if (_type == "numeric") {
      text = found->view();
      minimum = ideal = utf8_width(text);
    }
  } else if (_style == "indicator") {
    minimum = ideal = utf8_width(_indicator);
    text = _indicator;
  } else {
    throw unknownStyle();
  }
}

void ColumnUDA::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (!task.has(_name)) return;

  if (_style == "default") {
    const std::string_view value = task.get_ref(_name);
    // An empty value measures 0; drawing it as a date or a zero duration would invent one.
    if (value.empty()) return;
    if (_type == "date") {
      const ISO8601d date(task.get_date(_name));
      lines.push_back(color.colorize(leftJustify(date.toString(_dateFormat), width)));
    } else if (_type == "duration") {
      lines.push_back(color.colorize(rightJustify(ISO8601p(std::string(value)).format(), width)));
    } else if (_type == "string") {
      appendWrapped(lines, value, width, _hyphenate, color);
    } else if (_type == "numeric") {
      lines.push_back(color.colorize(rightJustify(std::string(value), width)));
    }
  } else if (_style == "indicator") {
    lines.push_back(color.colorize(rightJustify(_indicator, width)));
  }
}

void ColumnUDA::renderCell(std::vector<std::string>& lines, Task& task, const std::string& text,
                           int width, Color& color) {
  // Only a cell that draws nothing or blanks keeps no text.
  if (text.empty()) return render(lines, task, width, color);
  switch (keptLine()) {
    case KeptLine::left:
      lines.push_back(color.colorize(leftJustify(text, width)));
      break;
    case KeptLine::right:
      lines.push_back(color.colorize(rightJustify(text, width)));
      break;
    // Both wrapping results share one branch because appendWrapped learns about hyphenation from
    // _hyphenate.
    case KeptLine::wrap:
    case KeptLine::wrapHyphenated:
      appendWrapped(lines, text, width, _hyphenate, color);
      break;
    case KeptLine::none:
      render(lines, task, width, color);
      break;
  }
}

Column::KeptLine ColumnUDA::keptLine() const {
  // Checked before the type, since the marker is drawn the same way for all of them.
  if (_style == "indicator") return KeptLine::right;
  if (_style != "default") return KeptLine::none;
  if (_type == "string") return wrapping(_hyphenate);
  if (_type == "date") return KeptLine::left;
  if (_type == "duration" || _type == "numeric") return KeptLine::right;
  // A type with no rule: measureCell keeps no text for it and render adds no line.
  return KeptLine::none;
}
