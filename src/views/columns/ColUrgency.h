// The column of the task's urgency: a short real number, or its integer part.
#pragma once

#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnUrgency : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Style real, label Urgency, type numeric, the styles real and integer.
  ColumnUrgency();

  /// The base style check, then the style's kind is recorded.
  void setStyle(const std::string& style) override;
  using Column::measure;
  /// The length of the formatted urgency. Throws "Unrecognized column format '{1}.{2}'" for an
  /// unknown style.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The formatted urgency right-justified to width and coloured; nothing for an unknown style.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
  /// As measure, keeping the formatted urgency for renderCell.
  void measureCell(Task& task, std::string& shown, unsigned int& minimum,
                   unsigned int& ideal) override;
  /// As render, from the text measureCell kept.
  void renderCell(std::vector<std::string>& lines, Task& task, const std::string& shown, int width,
                  Color& color) override;

  /// Right in the known styles.
  KeptLine keptLine() const override;

 private:
  enum class Kind { real, integer, unknown };
  /// The kind of _style, recorded whenever it is set: cells never compare style names.
  Kind _kind{Kind::real};
  /// The urgency as the style writes it; the task keeps its cached urgency.
  std::string text(Task& task) const;
};
