/*
 * Turns a task's date attribute into a table cell in one of several styles, as a base for the
 * columns that each show a single attribute. The style name is resolved once into an enum, which
 * measuring and drawing branch on, so the two must be updated together. measureCell hands back the
 * text along with the widths, and renderCell justifies and colours such a text; measure and render
 * work from the task alone. The derived columns set the attribute name and label, and the start
 * column adds an indicator style of its own.
 */
#include "views/columns/ColDate.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

using DateStyle = ColumnDate::Style;

// Rows of this type feed both styleOf and the constructor's list of style names. A style added to
// the table also needs its example at the same position in _examples.
struct StyleName {
  const char* name;
  DateStyle style;
};

// The styles in display order; the first is the default.
constexpr std::array<StyleName, 7> kStyles = {{
    {"formatted", DateStyle::formatted},
    {"julian", DateStyle::julian},
    {"epoch", DateStyle::epoch},
    {"iso", DateStyle::iso},
    {"age", DateStyle::age},
    {"remaining", DateStyle::remaining},
    {"countdown", DateStyle::countdown},
}};

// Maps "default" to formatted and a name outside the table to unknown, which includes the start
// column's "active".
DateStyle styleOf(const std::string& style) {
  if (style == "default") return DateStyle::formatted;
  for (const auto& entry : kStyles)
    if (style == entry.name) return entry.style;
  return DateStyle::unknown;
}

// The stored date as Task::get_date reads it; the bare digits of every stored date are read
// here without the library's locale-aware conversion.
time_t storedDate(const AttributeValue& value) {
  // Eighteen digits cannot overflow the unsigned long long sum; longer or empty values go to
  // strtoull, which gives 0 for an empty one.
  bool digits = !value.empty() && value.size() <= 18;
  unsigned long long date = 0;
  for (std::size_t i = 0; digits && i < value.size(); ++i) {
    digits = value[i] >= '0' && value[i] <= '9';
    // A byte that is no digit is still added here before the loop stops, so the sum is then thrown
    // away: "12a" is read again by strtoull, which gives 12.
    date = date * 10 + static_cast<unsigned long long>(value[i] - '0');
  }
  if (!digits) date = std::strtoull(value.c_str(), nullptr, 10);
  return static_cast<time_t>(date);
}

std::string julian(const ISO8601d& date) { return format(date.toJulian(), 13, 12); }

// How long ago the date was; empty when it is now or later.
std::string since(const ISO8601d& date) { return ISO8601p(ISO8601d() - date).formatVague(); }

}  // namespace

ColumnDate::ColumnDate() {
  _type = "date";
  _style = "formatted";
  for (const auto& entry : kStyles) _styles.push_back(entry.name);

  ISO8601d moment;
  moment -= 125;
  // The examples stand in the order of kStyles. The one for remaining is empty because the moment
  // lies in the past, where that style has no text.
  _examples = {moment.toString(context.config.get("dateformat")),
               julian(moment),
               moment.toEpochString(),
               moment.toISO(),
               ISO8601p(ISO8601d() - moment).formatVague(),
               "",
               ISO8601p(ISO8601d() - moment).format()};
  // The format and its width are worked out here and again in setReport, not per cell, so both
  // must follow _report.
  _dateFormat = reportDateFormat(_report);
  _formatWidth = ISO8601d::length(_dateFormat);
}

void ColumnDate::setReport(const std::string& report) {
  _report = report;
  _dateFormat = reportDateFormat(_report);
  _formatWidth = ISO8601d::length(_dateFormat);
}

void ColumnDate::setStyle(const std::string& style) {
  Column::setStyle(style);
  _dateStyle = styleOf(_style);
}

// Resolves the style without calling Column::setStyle. Derived columns that use it must still go
// through here, or _dateStyle would lag behind _style.
void ColumnDate::keepStyle(const std::string& style) {
  _style = style;
  _dateStyle = styleOf(_style);
}

// Age and countdown share one text and differ only in the side they are justified to. An empty
// result means an unknown style or a date on the wrong side of now for a relative style.
std::string ColumnDate::dateText(time_t epoch, Style style) const {
  const ISO8601d date(epoch);
  switch (style) {
    case DateStyle::formatted:
      return date.toString(_dateFormat);
    case DateStyle::countdown:
    case DateStyle::age:
      return since(date);
    case DateStyle::julian:
      return julian(date);
    case DateStyle::epoch:
      return date.toEpochString();
    case DateStyle::iso:
      return date.toISO();
    case DateStyle::remaining: {
      const ISO8601d current;
      return date > current ? ISO8601p(date - current).formatVague() : std::string();
    }
    case DateStyle::unknown:
      break;
  }
  return std::string();
}

void ColumnDate::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  std::string text;
  ColumnDate::measureCell(task, text, minimum, ideal);
}

// A task without the date gives zero widths and an empty text, and returns before the style is
// checked, so an unknown style throws only once a task has the date.
void ColumnDate::measureCell(Task& task, std::string& text, unsigned int& minimum,
                             unsigned int& ideal) {
  minimum = ideal = 0;
  text.clear();
  // One lookup serves both the presence test and the value.
  const AttributeValue* value = valueOf(task, _name);
  if (!value) return;

  const DateStyle style = _dateStyle;
  if (style == DateStyle::unknown) throw unknownStyle();
  text = dateText(storedDate(*value), style);
  // Every formatted date takes the format's full width, whatever this one prints.
  const std::size_t width =
      style == DateStyle::formatted ? static_cast<std::size_t>(_formatWidth) : text.length();
  // With minimum equal to ideal, tableLayout::grow has nothing to add to this cell's width. If
  // _formatWidth is 10, a formatted date that prints 8 characters still measures 10.
  minimum = ideal = static_cast<unsigned int>(width);
}

// Unlike measureCell, drawing an unknown style adds no line instead of throwing.
void ColumnDate::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (!task.has(_name)) return;
  if (_dateStyle == DateStyle::unknown) return;
  ColumnDate::renderCell(lines, task, dateText(task.get_date(_name), _dateStyle), width, color);
}

// A date whose text is empty, such as the age of a future date, still gets a line of padding in
// the cell's colour; only remaining adds no line then.
void ColumnDate::renderCell(std::vector<std::string>& lines, Task& task, const std::string& text,
                            int width, Color& color) {
  // Only a task with the date has a text, so most cells need no second lookup.
  if (text.empty() && !task.has(_name)) return;

  std::string cell;
  switch (_dateStyle) {
    case DateStyle::formatted:
    case DateStyle::iso:
    case DateStyle::age:
      cell = leftJustify(text, width);
      break;
    case DateStyle::countdown:
    case DateStyle::julian:
    case DateStyle::epoch:
      cell = rightJustify(text, width);
      break;
    case DateStyle::remaining:
      // Only a date still ahead has a text.
      if (text.empty()) return;
      cell = rightJustify(text, width);
      break;
    case DateStyle::unknown:
      return;
  }
  lines.push_back(color.colorize(cell));
}

// The sides must match the justification in renderCell, so a style moved in one switch has to move
// in the other.
Column::KeptLine ColumnDate::keptLine() const {
  switch (_dateStyle) {
    case DateStyle::formatted:
    case DateStyle::iso:
    case DateStyle::age:
      return KeptLine::left;
    case DateStyle::countdown:
    case DateStyle::julian:
    case DateStyle::epoch:
    case DateStyle::remaining:
      return KeptLine::right;
    case DateStyle::unknown:
      break;
  }
  return KeptLine::none;
}

ColumnDue::ColumnDue() {
  _name = "due";
  _label = "Due";
}

// The label changes only while it is still the default, so a label already customised survives the
// countdown style.
void ColumnDue::setStyle(const std::string& style) {
  ColumnDate::setStyle(style);
  if (_style == "countdown" && _label == "Due") _label = "Count";
}

ColumnEnd::ColumnEnd() {
  _name = "end";
  _label = "Completed";
}

ColumnEntry::ColumnEntry() {
  _name = "entry";
  _label = "Added";
}

void ColumnEntry::setStyle(const std::string& style) {
  keepStyle(style);
  if (_style == "age" && _label == "Added") _label = "Age";
}

ColumnModified::ColumnModified() {
  _name = "modified";
  _label = "Modified";
}

ColumnScheduled::ColumnScheduled() {
  _name = "scheduled";
  _label = "Scheduled";
}

void ColumnScheduled::setStyle(const std::string& style) {
  keepStyle(style);
  if (_style == "countdown" && _label == "Scheduled") _label = "Count";
}

// The base constructor has already filled both lists, so adding "active" and the indicator to
// their ends keeps names and examples in step.
ColumnStart::ColumnStart() {
  _name = "start";
  _label = "Started";
  _indicator = context.config.get("active.indicator");
  _styles.push_back("active");
  _examples.push_back(_indicator);
}

// The base resolves "active" to DateStyle::unknown, which would throw when measured and draw
// nothing. That is why the methods below test _active before handing over to ColumnDate.
void ColumnStart::setStyle(const std::string& style) {
  keepStyle(style);
  _active = _style == "active";
  if (_style == "active" && _label == "Started") _label = "A";
}

// The indicator's width is reserved even for a task that has ended, although render draws nothing
// for it.
void ColumnStart::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  minimum = ideal = 0;
  if (!task.has(_name)) return;
  if (!_active) return ColumnDate::measure(task, minimum, ideal);
  minimum = ideal = utf8_width(_indicator);
}

void ColumnStart::measureCell(Task& task, std::string& text, unsigned int& minimum,
                              unsigned int& ideal) {
  if (!_active) return ColumnDate::measureCell(task, text, minimum, ideal);
  text.clear();
  measure(task, minimum, ideal);
  // What render draws: the indicator for a task started and not yet ended.
  if (task.has(_name) && !task.has("end")) text = _indicator;
}

void ColumnStart::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (!task.has(_name)) return;
  if (!_active) return ColumnDate::render(lines, task, width, color);
  if (task.has("end")) return;
  lines.push_back(color.colorize(rightJustify(_indicator, width)));
}

// In the active style the text is ignored and render decides again from the task. This cannot
// loop, as render calls no renderCell while _active is set.
void ColumnStart::renderCell(std::vector<std::string>& lines, Task& task, const std::string& text,
                             int width, Color& color) {
  if (!_active) return ColumnDate::renderCell(lines, task, text, width, color);
  render(lines, task, width, color);
}

Column::KeptLine ColumnStart::keptLine() const {
  return _active ? KeptLine::right : ColumnDate::keptLine();
}

ColumnUntil::ColumnUntil() {
  _name = "until";
  _label = "Until";
}

ColumnWait::ColumnWait() {
  _name = "wait";
  _label = "Wait";
}
