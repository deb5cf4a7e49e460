// The column of the task's working id, right-justified, with "-" for a task without one.
#pragma once

#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnID : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Style number, label ID, read-only.
  ColumnID();

  using Column::measure;
  /// The number of digits of the id (1 for 0). Throws "Unrecognized column format '{1}.{2}'" for an
  /// unknown style.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The id right-justified to width and coloured; "-" for id 0.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
  /// As measure, keeping the text render draws.
  void measureCell(Task& task, std::string& text, unsigned int& minimum,
                   unsigned int& ideal) override;
  /// Right in the known style.
  KeptLine keptLine() const override;
};
