// The column of the task's uuid: whole, or its first group. Also home of the cut to a display
// width that the short identifier styles share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "views/columns/Column.h"

/// The longest leading run of whole characters of the text that fits the display width.
std::string leadingColumns(std::string_view text, unsigned int width);

class ColumnUUID : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Style long, label UUID, the styles long and short, read-only.
  ColumnUUID();

  using Column::measure;
  /// 36 in the long style, 8 in the short one, whatever the value. Throws
  /// "Unrecognized column format '{1}.{2}'" for an unknown style.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The uuid, or its first 8 columns, left-justified to width and coloured; a blank cell for a
  /// task without a uuid.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
  /// As measure, keeping the text render draws.
  void measureCell(Task& task, std::string& text, unsigned int& minimum,
                   unsigned int& ideal) override;
  /// Left in the known styles.
  KeptLine keptLine() const override;
};
