// The column of a task's tags: the tags themselves in byte order, their count in brackets, or
// the indicator character of the setting tag.indicator.
#pragma once

#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnTags : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Style list, label Tags, the styles list, indicator and count; reads hyphenate and
  /// tag.indicator.
  ColumnTags();

  /// Stores the style unchecked; shortens the label Tags for the indicator and count styles.
  void setStyle(const std::string& style) override;
  using Column::measure;
  /// Widths of the task's tags in the style; 0 and 0 without a tags attribute. Throws
  /// "Unrecognized column format '{1}.{2}'" for an unknown style when the task has tags.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The cell's lines, each padded to width and coloured; nothing without a tags attribute or
  /// for an unknown style.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
  /// As measure, keeping the list style's sorted tags for renderCell.
  void measureCell(Task& task, std::string& shown, unsigned int& minimum,
                   unsigned int& ideal) override;
  /// As render, from the text measureCell kept.
  void renderCell(std::vector<std::string>& lines, Task& task, const std::string& shown, int width,
                  Color& color) override;

  /// Wrapped for list, right for indicator and count.
  KeptLine keptLine() const override;

 private:
  enum class Kind { list, indicator, count, unknown };

  bool _hyphenate{true};
  std::string _indicator;
  /// The kind of _style, recorded whenever it is set: cells never compare style names.
  Kind _kind{Kind::list};
};
