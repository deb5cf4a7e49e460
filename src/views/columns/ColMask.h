// The column of a recurring task's mask, one character per generated instance.
#pragma once

#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnMask : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Style default, label Mask, read-only.
  ColumnMask();

  using Column::measure;
  /// The byte length of the mask; 0 and 0 without one. Throws "Unrecognized column format
  /// '{1}.{2}'" for an unknown style when the task has a mask.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The mask left-justified to width and coloured; nothing without one.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
};
