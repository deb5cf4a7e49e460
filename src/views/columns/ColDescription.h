// The column of the task description, alone or with the task's annotations: on lines of
// their own, on the same line, left out, replaced by their count, or cut to the width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "views/columns/Column.h"

class ColumnDescription : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Style combined, label Description, the six styles; reads hyphenate,
  /// dateformat.annotation (else dateformat) and indent.annotation once.
  ColumnDescription();

  /// The base style check, then the style's kind is recorded.
  void setStyle(const std::string& style) override;

  using Column::measure;
  /// Widths of the task's cell in the style; throws "Unrecognized column format '{1}.{2}'"
  /// for a style it does not know.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The cell's lines at the width, each padded to it and coloured; nothing for an unknown
  /// style.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
  /// As measure, keeping the cell's whole text: the description with what the style adds.
  void measureCell(Task& task, std::string& text, unsigned int& minimum,
                   unsigned int& ideal) override;
  /// As render, wrapping the kept text; the truncating styles cut the task's own.
  void renderCell(std::vector<std::string>& lines, Task& task, const std::string& text, int width,
                  Color& color) override;
  /// Wrapped in the known styles but the truncating ones.
  KeptLine keptLine() const override;

 private:
  /// The styles' kinds: "default" draws as combined.
  enum class Kind { combined, desc, oneline, truncated, count, truncatedCount, unknown };

  /// Appends the text wrapped to width, each line padded and coloured.
  void wrap(std::vector<std::string>& lines, std::string_view text, int width,
            const Color& color) const;
  /// The annotation's entry date formatted with the annotation format.
  std::string annotationDate(const std::string& attribute) const;

  /// The kind of _style, recorded whenever it is set: cells never compare style names.
  Kind _kind{Kind::combined};
  /// Setting hyphenate: mark words cut at the column edge with "-".
  bool _hyphenate{true};
  /// The format of annotation dates.
  std::string _dateformat;
  /// Blanks before each annotation in the combined style; never negative.
  int _indent{0};
  /// The widest text the annotation date format gives.
  int _dateWidth{0};
};
