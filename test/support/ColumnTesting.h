// Sets up a column object the way the column factory does, for tests of one column class.
#pragma once

#include <memory>
#include <string>

#include "views/columns/Column.h"

/// The column with its report set first and then the style after the first dot of the
/// specification ("default" without one).
inline std::unique_ptr<Column> configure(std::unique_ptr<Column> column, const std::string& spec,
                                         const std::string& report) {
  const auto dot = spec.find('.');
  column->setReport(report);
  column->setStyle(dot == std::string::npos ? "default" : spec.substr(dot + 1));
  return column;
}
