/*
 * Justifies arbitrary text in a table cell, either wrapped to the column width or kept on one
 * line. setStyle turns the style name into a kind, which measure and render then branch on for
 * each cell. Wrapped lines take the cell colour, whereas the fixed styles pass the text through
 * with whatever colours it carries.
 */
#include "views/columns/ColString.h"

#include <cstddef>
#include <utility>

#include "app/Context.h"
#include "foundation/text.h"
#include "views/Color.h"

ColumnString::ColumnString() {
  _name = "string";
  _type = "string";
  _style = "left";
  _label = "";
  _styles = {"left", "right", "left_fixed", "right_fixed"};
  _examples = {"Hello (wrapped)           ", "           Hello (wrapped)",
               "Hello (no-wrap)           ", "           Hello (no-wrap)"};
  _hyphenate = context.config.getBoolean("hyphenate");
}

void ColumnString::setStyle(const std::string& style) {
  // The base call may throw, and coming first it then leaves the recorded kind as it was.
  Column::setStyle(style);
  if (_style == "default" || _style == "left")
    _kind = Kind::left;
  else if (_style == "right")
    _kind = Kind::right;
  else if (_style == "left_fixed")
    _kind = Kind::leftFixed;
  else if (_style == "right_fixed")
    _kind = Kind::rightFixed;
  else
    _kind = Kind::unknown;
}

void ColumnString::setReport(const std::string& report) {
  _report = report;
  _label = report;
}

void ColumnString::measure(const std::string& value, unsigned int& minimum, unsigned int& ideal) {
  if (wraps()) {
    int word = 0;
    int line = 0;
    strippedLongestWordAndLine(value, word, line);
    minimum = static_cast<unsigned int>(word);
    ideal = static_cast<unsigned int>(line);
  } else if (_kind == Kind::leftFixed || _kind == Kind::rightFixed) {
    // Nothing may be broken here, so the least width equals the full one.
    minimum = ideal = static_cast<unsigned int>(strippedLength(value));
  } else {
    throw unknownStyle();
  }
}

void ColumnString::render(std::vector<std::string>& lines, const std::string& value, int width,
                          Color& color) {
  const bool left = _kind == Kind::left;
  if (wraps()) {
    // Most cells are one short line of printable text, which wrapping would give back whole.
    const int printable = printableWidth(value);
    // Zero goes the long way too, so empty text is left to wrapText. With width 8, "Hello" gets 3
    // blanks, behind it for left and before it for right.
    if (printable > 0 && printable <= width) {
      std::string line;
      line.reserve(static_cast<std::size_t>(width));
      if (!left) line.append(static_cast<std::size_t>(width - printable), ' ');
      line += value;
      if (left) line.append(static_cast<std::size_t>(width - printable), ' ');
      // An uncoloured line is moved out rather than passed through colorize.
      lines.push_back(color.nontrivial() ? color.colorize(line) : std::move(line));
      return;
    }
    std::vector<std::string> wrapped;
    wrapText(wrapped, value, width, _hyphenate);
    for (const auto& line : wrapped)
      lines.push_back(color.colorize(left ? leftJustify(line, width) : rightJustify(line, width)));
  } else if (_kind == Kind::leftFixed) {
    lines.push_back(leftJustify(value, width));
  } else if (_kind == Kind::rightFixed) {
    lines.push_back(rightJustify(value, width));
  }
}
