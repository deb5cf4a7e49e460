// The column of a recurring instance's parent uuid: whole, or its last group of 8.
#pragma once

#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnParent : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Style long, label Parent task, the styles long and short, read-only.
  ColumnParent();

  using Column::measure;
  /// 36 in the long style, 8 in the short one; 0 and 0 without a parent. Throws
  /// "Unrecognized column format '{1}.{2}'" for an unknown style when the task has a parent.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The parent, or its characters from the 29th on cut to 8 columns, left-justified to width
  /// and coloured; nothing without a parent.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
};
