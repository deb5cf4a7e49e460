// The generic text column of the plain text tables: cells are texts, left or right justified,
// wrapped or kept on one line with their own colours.
#pragma once

#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnString : public Column {
 public:
  /// Name and type string, style left, an empty label, the styles left, right, left_fixed and
  /// right_fixed; reads hyphenate.
  ColumnString();

  /// Stores the text as both the label and the report name.
  void setReport(const std::string& report) override;
  using Column::measure;
  /// Widths of the text: its widest word and line without colour escapes, or in the fixed
  /// styles its visible byte count. Throws "Unrecognized column format '{1}.{2}'" for an
  /// unknown style.
  void measure(const std::string& value, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The text wrapped to width, each line justified and coloured; in the fixed styles one line
  /// justified and not coloured. Nothing for an unknown style.
  void render(std::vector<std::string>& lines, const std::string& value, int width,
              Color& color) override;

 private:
  bool _hyphenate{true};
};
