// The column of a recurring task's period: as an ISO 8601 duration, or the indicator of the
// setting recurrence.indicator.
#pragma once

#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnRecur : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Style duration, label Recur, the styles duration and indicator; reads
  /// recurrence.indicator.
  ColumnRecur();

  /// Stores the style unchecked; shortens the label Recur for the indicator style.
  void setStyle(const std::string& style) override;
  using Column::measure;
  /// The width of the formatted period or of the indicator; 0 and 0 without a recur
  /// attribute. Throws "Unrecognized column format '{1}.{2}'" for an unknown style when the
  /// task has one.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The period or indicator right-justified to width and coloured; nothing without a recur
  /// attribute or for an unknown style.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
  /// As measure, keeping the text render draws.
  void measureCell(Task& task, std::string& text, unsigned int& minimum,
                   unsigned int& ideal) override;
  /// Right in the known styles.
  KeptLine keptLine() const override;

 private:
  std::string _indicator;
};
