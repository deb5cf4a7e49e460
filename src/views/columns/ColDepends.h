// The column of a task's dependencies: the working ids of the open tasks that block it, their
// count in brackets, or the indicator character of the setting dependency.indicator.
#pragma once

#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnDepends : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Builds the dependency index, which the list and count styles look up.
  void prepareConcurrent() override;
  /// Style list, label Depends, the styles list, count and indicator; reads hyphenate and
  /// dependency.indicator.
  ColumnDepends();

  /// Stores the style unchecked; shortens the label Depends for the indicator and count styles.
  void setStyle(const std::string& style) override;
  using Column::measure;
  /// Widths of the cell in the style; 0 and 0 without a depends attribute. Throws
  /// "Unrecognized column format '{1}.{2}'" for an unknown style, for every task.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The cell's lines, each padded to width and coloured; nothing without a depends attribute,
  /// for an empty list in the list style, or for an unknown style.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
  /// As measure, keeping the text render draws.
  void measureCell(Task& task, std::string& text, unsigned int& minimum,
                   unsigned int& ideal) override;
  /// As render, from the kept text.
  void renderCell(std::vector<std::string>& lines, Task& task, const std::string& text, int width,
                  Color& color) override;
  /// Wrapped for list, right for count and indicator.
  KeptLine keptLine() const override;

 private:
  /// The working ids of the open tasks the task depends on, in pending.data order.
  static void blockingIds(const Task& task, std::vector<int>& ids);

  enum class Kind { list, count, indicator, unknown };

  bool _hyphenate{true};
  std::string _indicator;
  /// The kind of _style, recorded whenever it is set: cells never compare style names.
  Kind _kind{Kind::list};
};
