/*
 * Builds the description cell, with annotations added, counted or left out as the style says.
 * measureCell computes the widths by arithmetic and puts the whole text together on the way, and
 * renderCell only wraps that text. render builds the same text again from the task, so a change to
 * the layout must be made in both. The truncating styles are the exception: their text depends on
 * the final column width, so they are cut in render.
 */
#include "views/columns/ColDescription.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

// Must equal the length of kAnnotationStart, as it serves both to test for the prefix and to strip
// it.
constexpr std::size_t kAnnotationPrefix = 11;  // "annotation_"
constexpr std::string_view kAnnotationStart = "annotation_";

bool isAnnotationName(const std::string& name) {
  // compare stops at the end of a shorter name, so "due" is simply unequal and no length test is
  // needed.
  return name.compare(0, kAnnotationPrefix, kAnnotationStart) == 0;
}

// The length of the longest prefix of the text that fits the display width, ending on a
// character boundary.
std::string::size_type fitWidth(const std::string& text, int width) {
  std::string::size_type offset = 0;
  // Trails offset, which has already moved past a character before its width is known. With width
  // 3 and two double-width characters, used goes 2, then 4, and end stays after the first.
  std::string::size_type end = 0;
  int used = 0;
  while (offset < text.size()) {
    const unsigned int c = utf8_next_char(text, offset);
    if (c == 0) break;
    // Control characters have width -1 and are counted as 0. A combining mark adds nothing either,
    // so it stays with its letter even when the width is used up.
    used += std::max(mk_wcwidth(static_cast<wchar_t>(c)), 0);
    if (used > width) break;
    end = offset;
  }
  return end;
}

// The text cut with "..." and the suffix when text and suffix do not fit the width together.
std::string truncate(std::string_view value, const std::string& suffix, int width) {
  // The copy is the result, cut in place.
  std::string text(value);
  const int suffixWidth = static_cast<int>(utf8_width(suffix));
  if (static_cast<int>(utf8_width(text)) + suffixWidth > width) {
    // The 3 is for the dots: width 20 and suffix " [4]" leave 20 - 4 - 3 = 13 columns of text. The
    // lower bound of 0 keeps the budget from going negative in a very narrow column.
    text.resize(fitWidth(text, std::max(width - suffixWidth - 3, 0)));
    text += "...";
  }
  text += suffix;
  return text;
}

// The leading blank belongs to the suffix, so a task without annotations gets no trailing blank.
std::string countText(int count) { return count ? " [" + std::to_string(count) + "]" : ""; }

}  // namespace

ColumnDescription::ColumnDescription() {
  _name = "description";
  _type = "string";
  _style = "combined";
  _label = "Description";
  _styles = {"combined", "desc", "oneline", "truncated", "count", "truncated_count"};

  _hyphenate = context.config.getBoolean("hyphenate");
  _dateformat = context.config.get("dateformat.annotation");
  if (_dateformat.empty()) _dateformat = context.config.get("dateformat");
  // A negative indent would ask for a negative number of blanks.
  _indent = std::max(context.config.getInteger("indent.annotation"), 0);
  // Must follow the fallback above, since measuring takes this as the width of every annotation
  // date.
  _dateWidth = ISO8601d::length(_dateformat);

  const std::string d = "Move your clothes down on to the lower peg";
  const std::string e = ISO8601d().toString(_dateformat);
  const std::vector<std::string> annotations = {
      "Immediately before your lunch", "If you are playing in the match this afternoon",
      "Before you write your letter home", "If you're not getting your hair cut"};
  std::string combined = d;
  std::string oneline = d;
  for (const auto& a : annotations) {
    combined += "\n  " + e + " " + a;
    oneline += " " + e + " " + a;
  }
  const std::string cut = d.substr(0, 20);
  _examples = {combined, d, oneline, cut + "...", d + " [4]", cut + "... [4]"};
}

void ColumnDescription::setStyle(const std::string& style) {
  Column::setStyle(style);
  static const std::pair<const char*, Kind> kKinds[] = {
      {"default", Kind::combined},
      {"combined", Kind::combined},
      {"desc", Kind::desc},
      {"oneline", Kind::oneline},
      {"truncated", Kind::truncated},
      {"count", Kind::count},
      {"truncated_count", Kind::truncatedCount},
  };
  // Reset first, so that a name missing from the table does not keep the kind of the previous
  // style.
  _kind = Kind::unknown;
  for (const auto& [name, kind] : kKinds)
    if (_style == name) _kind = kind;
}

std::string ColumnDescription::annotationDate(const std::string& attribute) const {
  // The min keeps substr from throwing on a name shorter than the prefix. From
  // "annotation_1700000000" the part "1700000000" is left to be read as the date.
  const std::string_view digits =
      std::string_view(attribute).substr(std::min(attribute.size(), kAnnotationPrefix));
  return ISO8601d(Task::storedDate(digits)).toString(_dateformat);
}

void ColumnDescription::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  std::string text;
  measureCell(task, text, minimum, ideal);
}

void ColumnDescription::measureCell(Task& task, std::string& text, unsigned int& minimum,
                                    unsigned int& ideal) {
  const AttributeValue* stored = valueOf(task, _name);
  const int count = task.annotationCount;
  int low = 0;
  int high = 0;
  // Measured in the cell's text, a copy of the description so far.
  text = stored ? stored->view() : std::string_view();
  longestWordAndWidth(text, low, high);

  // The annotations are read where they are stored, in name order as a map would give them.
  const auto first = count ? task.data.lower_bound(kAnnotationStart) : task.data.end();
  auto annotations = [&](auto&& each) {
    for (auto it = first; it != task.data.end() && isAnnotationName(it->first); ++it)
      each(it->first, it->second);
  };
  if (_kind == Kind::combined) {
    if (count) {
      // Keeps indent and date together on a line: indent 2 and a date of 10 need at least 12
      // columns. Words of the annotations do not raise the minimum.
      low = std::max(low, _indent + _dateWidth);
      const std::string lead = "\n" + std::string(_indent, ' ');
      annotations([&](const std::string& name, const AttributeValue& value) {
        // Each annotation has its own line, so the widest one counts, not the sum. Indent 2, date
        // 10, one blank and a text of 29 columns give 42.
        high = std::max(high, _indent + _dateWidth + 1 + static_cast<int>(utf8_width_in(value)));
        text += lead + annotationDate(name) + " ";
        text += value.view();
      });
    }
  } else if (_kind == Kind::desc) {
  } else if (_kind == Kind::oneline) {
    if (count)
      annotations([&](const std::string& name, const AttributeValue& value) {
        // Everything shares one line here, so widths add up; the 2 is for the blanks before and
        // after the date.
        high += _dateWidth + 2 + static_cast<int>(utf8_width_in(value));
        text += " " + annotationDate(name) + " ";
        text += value.view();
      });
  } else if (_kind == Kind::truncated) {
    // Replaces the longest word as the minimum, since a cut cell need not keep words whole: 4
    // columns hold one narrow character and "...". The ideal stays the full width.
    low = 4;
  } else if (_kind == Kind::count || _kind == Kind::truncatedCount) {
    if (_kind == Kind::truncatedCount) low = 4;
    const std::string suffix = countText(count);
    // The suffix widens only the ideal; " [4]" adds 4 columns.
    high += static_cast<int>(utf8_width(suffix));
    text += suffix;
  } else {
    throw unknownStyle();
  }
  minimum = static_cast<unsigned int>(low);
  ideal = static_cast<unsigned int>(high);
}

void ColumnDescription::wrap(std::vector<std::string>& lines, std::string_view text, int width,
                             const Color& color) const {
  appendWrapped(lines, text, width, _hyphenate, color);
}

void ColumnDescription::render(std::vector<std::string>& lines, Task& task, int width,
                               Color& color) {
  const std::string_view description = task.get_ref(_name);
  const int count = task.annotationCount;

  if (_kind == Kind::combined || _kind == Kind::oneline) {
    if (!count) return wrap(lines, description, width, color);
    const bool combined = _kind == Kind::combined;
    std::string text(description);
    std::map<std::string, std::string> annotations;
    // The map yields the annotations in name order, the same order in which measureCell walks
    // them.
    task.getAnnotations(annotations);
    const std::string lead = combined ? "\n" + std::string(_indent, ' ') : " ";
    for (const auto& a : annotations) text += lead + annotationDate(a.first) + " " + a.second;
    wrap(lines, text, width, color);
  } else if (_kind == Kind::desc) {
    wrap(lines, description, width, color);
  } else if (_kind == Kind::count) {
    if (!count) return wrap(lines, description, width, color);
    std::string text(description);
    wrap(lines, text += countText(count), width, color);
  } else if (_kind == Kind::truncated || _kind == Kind::truncatedCount) {
    const std::string suffix = _kind == Kind::truncated ? "" : countText(count);
    // Gives exactly one line, however long the description is.
    lines.push_back(color.colorize(leftJustify(truncate(description, suffix, width), width)));
  }
}

void ColumnDescription::renderCell(std::vector<std::string>& lines, Task& task,
                                   const std::string& text, int width, Color& color) {
  // measureCell does not know the final width, so for the truncating styles it kept the uncut
  // text. These start again from the task, and an unknown style draws nothing.
  if (_kind == Kind::truncated || _kind == Kind::truncatedCount || _kind == Kind::unknown)
    return render(lines, task, width, color);
  wrap(lines, text, width, color);
}

Column::KeptLine ColumnDescription::keptLine() const {
  // A truncated cell is cut with "..." rather than wrapped.
  if (_kind == Kind::unknown || _kind == Kind::truncated || _kind == Kind::truncatedCount)
    return KeptLine::none;
  return wrapping(_hyphenate);
}
