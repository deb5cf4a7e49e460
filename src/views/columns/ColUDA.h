// The column of a user-defined attribute. Its type, label, allowed values and indicator come
// from the settings uda.NAME.type, uda.NAME.label, uda.NAME.values and uda.NAME.indicator;
// it draws the value by type in the default style, or the indicator.
#pragma once

#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnUDA : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// A placeholder column "<uda>" of type string with the styles default and indicator;
  /// `Column::uda(name)` configures it.
  ColumnUDA();

  /// Stores the report and reads its date format.
  void setReport(const std::string& report) override;
  /// Any value when no values are listed; otherwise only a listed one, byte for byte.
  bool validate(std::string& value) override;
  using Column::measure;
  /// Widths of the task's value by type, or of the indicator; 0 when the task lacks it.
  /// Throws "Unrecognized column format '{1}.{2}'" for another style.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// The value by type, justified to width and coloured, or the indicator; nothing when the
  /// task lacks the attribute.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
  /// As measure, keeping the text render draws.
  void measureCell(Task& task, std::string& text, unsigned int& minimum,
                   unsigned int& ideal) override;
  /// As render, from the kept text.
  void renderCell(std::vector<std::string>& lines, Task& task, const std::string& text, int width,
                  Color& color) override;
  /// By type and style as render justifies; none for an unknown type or style.
  KeptLine keptLine() const override;

  /// The allowed values, in the order of the setting; empty means any.
  const std::vector<std::string>& values() const { return _values; }

 private:
  /// `Column::uda(name)` fills the fields from the settings.
  friend class Column;
  /// Reads the date format of date values for the report.
  void readDateFormat();

  /// The allowed values; empty allows any.
  std::vector<std::string> _values;
  /// String values always wrap with hyphenation.
  bool _hyphenate{true};
  /// The setting uda.NAME.indicator, read when the column is built.
  std::string _indicator;
  /// The format of date values, read once per report.
  std::string _dateFormat;
};
