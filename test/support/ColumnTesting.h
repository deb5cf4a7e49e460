// The fixture of the column tests: the built-in settings on a clean context, a clock that a
// test may pin (unpinned afterwards), and the column calls with their results as values.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "foundation/clock.h"
#include "support/TestEnv.h"
#include "tasks/Task.h"
#include "views/Color.h"
#include "views/columns/Column.h"

class ColumnTest : public ::testing::Test {
 protected:
  using Lines = std::vector<std::string>;
  /// Minimum and ideal width.
  using Widths = std::pair<unsigned int, unsigned int>;

  void SetUp() override {
    resetContext();
    context.config.setDefaults();
  }
  void TearDown() override {
    clearNowForTesting();
    resetContext();
  }

  /// The column the factory makes of the specification for the report.
  static std::unique_ptr<Column> fromFactory(const std::string& spec,
                                             const std::string& report = "") {
    return std::unique_ptr<Column>(Column::factory(spec, report));
  }

  /// The column with its report set first and then the style after the first dot of the
  /// specification ("default" without one), as the factory does.
  static std::unique_ptr<Column> configure(std::unique_ptr<Column> column, const std::string& spec,
                                           const std::string& report) {
    const auto dot = spec.find('.');
    column->setReport(report);
    column->setStyle(dot == std::string::npos ? "default" : spec.substr(dot + 1));
    return column;
  }

  static Widths measure(Column& column, Task& task) {
    Widths widths{0, 0};
    column.measure(task, widths.first, widths.second);
    return widths;
  }
  static Widths measure(Column& column, const std::string& text) {
    Widths widths{0, 0};
    column.measure(text, widths.first, widths.second);
    return widths;
  }

  static Lines render(Column& column, Task& task, int width, Color color = Color()) {
    Lines lines;
    column.render(lines, task, width, color);
    return lines;
  }
  static Lines render(Column& column, const std::string& text, int width, Color color = Color()) {
    Lines lines;
    column.render(lines, text, width, color);
    return lines;
  }
};
