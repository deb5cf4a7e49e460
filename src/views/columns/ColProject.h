// The column of a task's project: the whole name, its top-level part, or its last component
// indented by its depth in the project hierarchy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "views/columns/Column.h"

class ColumnProject : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Style full, label Project, the styles full, parent and indented; reads hyphenate.
  ColumnProject();

  /// The base style check, then the style's kind is recorded.
  void setStyle(const std::string& style) override;
  using Column::measure;
  /// The widest word and the width of the shown project; 0 and 0 without a project. Throws
  /// "Unrecognized column format '{1}.{2}'" for an unknown style when the task has a project.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The shown project wrapped to width, each line padded and coloured; nothing without one.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
  /// As measure, keeping the project as shown for renderCell.
  void measureCell(Task& task, std::string& text, unsigned int& minimum,
                   unsigned int& ideal) override;
  /// As render, from the text measureCell kept.
  void renderCell(std::vector<std::string>& lines, Task& task, const std::string& text, int width,
                  Color& color) override;

  /// Wrapped in the known styles.
  KeptLine keptLine() const override;

 private:
  enum class Kind { full, parent, indented, unknown };

  /// The project as the style shows it.
  std::string shown(std::string_view project) const;

  bool _hyphenate{true};
  /// The kind of _style, recorded whenever it is set: cells never compare style names.
  Kind _kind{Kind::full};
};
