// The column of the task's status: the word, or its first letter.
#pragma once

#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnStatus : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Style long, label Status, the styles long and short.
  ColumnStatus();

  /// Stores the style unchecked; the label Status becomes St for the short style.
  void setStyle(const std::string& style) override;
  using Column::measure;
  /// The width of the status word, or 1. Throws what `Task::getStatus` throws, then
  /// "Unrecognized column format '{1}.{2}'" for an unknown style.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The word or letter left-justified to width and coloured; nothing for an unknown style.
  /// Throws what `Task::getStatus` throws.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
  /// As measure, keeping the text render draws.
  void measureCell(Task& task, std::string& text, unsigned int& minimum,
                   unsigned int& ideal) override;
  /// Left in the known styles.
  KeptLine keptLine() const override;
};
