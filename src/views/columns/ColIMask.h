// The column of an instance's position in its recurring parent's mask, right-justified.
#pragma once

#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnIMask : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Style number, label Mask Index, type numeric, read-only.
  ColumnIMask();

  using Column::measure;
  /// The byte length of the imask value; 0 and 0 without one. Throws "Unrecognized column format
  /// '{1}.{2}'" for an unknown style when the task has an imask.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The imask right-justified to width and coloured; nothing without one.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
};
