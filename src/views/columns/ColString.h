// The generic text column of the text tables: cells are texts, left or right justified,
// wrapped or kept on one line with their own colours.
#pragma once

#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnString : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// Name and type string, style left, an empty label, the styles left, right, left_fixed and
  /// right_fixed; reads hyphenate.
  ColumnString();

  /// Sets the style as the base does (and throws as it does).
  void setStyle(const std::string& style) override;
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

  /// True in the wrapping styles (left, right): there a text of printable ASCII bytes only
  /// measures as its longest blank-free stretch and its length, and draws as nothing when empty
  /// and otherwise, when no longer than the width, as one line of itself justified to the width
  /// and wrapped whole in the colour.
  bool wraps() const { return _kind == Kind::left || _kind == Kind::right; }
  /// True when the style justifies to the right.
  bool justifiesRight() const { return _kind == Kind::right || _kind == Kind::rightFixed; }

 private:
  enum class Kind { left, right, leftFixed, rightFixed, unknown };

  bool _hyphenate{true};
  // The style, read once when it is set rather than compared as text for every cell.
  Kind _kind{Kind::left};
};
