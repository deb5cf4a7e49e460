#include "views/ViewText.h"

#include <algorithm>
#include <cassert>

#include "app/Context.h"
#include "foundation/text.h"
#include "foundation/utf8.h"

namespace tableLayout {

void grow(std::vector<int>& widths, const std::vector<int>& ideals, long long spare) {
  while (spare > 0) {
    bool grew = false;
    for (std::size_t c = 0; c < widths.size() && spare > 0; ++c) {
      if (widths[c] < ideals[c]) {
        ++widths[c];
        --spare;
        grew = true;
      }
    }
    if (!grew) return;
  }
}

void appendLine(std::string& out, const std::string& line) {
  const auto last = line.find_last_not_of(' ');
  if (last != std::string::npos) out.append(line, 0, last + 1);
  out += '\n';
}

Padding::Padding(int indent, int rowPadding, int columnPadding, const Color& rowOdd,
                 const Color& rowEven, const Color& columnOdd, const Color& columnEven, bool color)
    : margin(static_cast<std::size_t>(std::max(indent, 0)), ' '),
      row(static_cast<std::size_t>(std::max(rowPadding, 0)), ' '),
      column(static_cast<std::size_t>(std::max(columnPadding, 0)), ' '),
      rowByParity{row, row},
      columnByParity{column, column} {
  if (!color) return;
  rowByParity[0] = rowEven.colorize(row);
  rowByParity[1] = rowOdd.colorize(row);
  columnByParity[0] = columnEven.colorize(column);
  columnByParity[1] = columnOdd.colorize(column);
}

bool appendHeaders(std::string& out, const std::vector<std::vector<std::string>>& headers,
                   const std::vector<int>& widths, const Color& headerColor, const Padding& padding,
                   int lineLimit, int& lines) {
  std::size_t height = 0;
  for (const auto& header : headers) height = std::max(height, header.size());

  std::string line;
  for (std::size_t h = 0; h < height; ++h) {
    line = padding.margin;
    line += padding.row;
    for (std::size_t c = 0; c < headers.size(); ++c) {
      if (c > 0) line += padding.column;
      // Short headers stand at the bottom, under blank cells.
      const std::size_t missing = height - headers[c].size();
      if (h < missing)
        line += headerColor.colorize(std::string(static_cast<std::size_t>(widths[c]), ' '));
      else
        line += headers[c][h - missing];
    }
    line += padding.row;
    appendLine(out, line);
    ++lines;
    if (lineLimit > 0 && lines >= lineLimit) return false;
  }
  return true;
}

bool appendRow(std::string& out, const std::vector<std::vector<std::string>>& cells,
               const std::vector<int>& widths, const std::vector<Color>& fill,
               const Color& rowColor, int parity, const Padding& padding, int lineLimit,
               int& lines) {
  std::size_t height = 0;
  for (const auto& cell : cells) height = std::max(height, cell.size());

  const std::string gap =
      rowColor.nontrivial() ? rowColor.colorize(padding.column) : padding.columnByParity[parity];
  std::string line;
  for (std::size_t l = 0; l < height; ++l) {
    line = padding.margin;
    line += padding.rowByParity[parity];
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) line += gap;
      if (l < cells[c].size())
        line += cells[c][l];
      else if (fill[c].nontrivial())
        line += fill[c].colorize(std::string(static_cast<std::size_t>(widths[c]), ' '));
      else
        line.append(static_cast<std::size_t>(widths[c]), ' ');
    }
    line += padding.rowByParity[parity];
    appendLine(out, line);
    ++lines;
    if (lineLimit > 0 && lines >= lineLimit) return false;
  }
  return true;
}

}  // namespace tableLayout

void ViewText::addColumn(Column* column) { _columns.emplace_back(column); }

void ViewText::setColumnPaddingColors(const Color& odd, const Color& even) {
  _columnPaddingOdd = odd;
  _columnPaddingEven = even;
}

void ViewText::setRowPaddingColors(const Color& odd, const Color& even) {
  _rowPaddingOdd = odd;
  _rowPaddingEven = even;
}

int ViewText::addRow() {
  _cells.emplace_back(_columns.size());
  _cellColors.emplace_back(_columns.size());
  return static_cast<int>(_cells.size()) - 1;
}

void ViewText::set(int row, int col, const std::string& value, Color color) {
  assert(row >= 0 && static_cast<std::size_t>(row) < _cells.size());
  assert(col >= 0 && static_cast<std::size_t>(col) < _columns.size());
  _cells[row][col] = value;
  if (color.nontrivial() && context.color()) _cellColors[row][col] = color;
}

void ViewText::set(int row, int col, Color color) {
  assert(row >= 0 && static_cast<std::size_t>(row) < _cells.size());
  assert(col >= 0 && static_cast<std::size_t>(col) < _columns.size());
  if (color.nontrivial() && context.color()) _cellColors[row][col] = color;
}

void ViewText::set(int row, int col, int value, Color color) {
  set(row, col, format(value), color);
}

std::vector<int> ViewText::fitColumns() {
  const std::size_t count = _columns.size();
  std::vector<int> minimum(count);
  std::vector<int> ideal(count);
  long long totalMinimum = 0;
  long long totalIdeal = 0;
  for (std::size_t c = 0; c < count; ++c) {
    unsigned int min = utf8_width(_columns[c]->label());
    unsigned int max = min;
    for (const auto& row : _cells) {
      unsigned int cellMin = 0;
      unsigned int cellIdeal = 0;
      _columns[c]->measure(row[c], cellMin, cellIdeal);
      min = std::max(min, cellMin);
      max = std::max(max, cellIdeal);
    }
    minimum[c] = static_cast<int>(min);
    ideal[c] = static_cast<int>(max);
    totalMinimum += minimum[c];
    totalIdeal += ideal[c];
  }

  const long long available = static_cast<long long>(_width) - _indent - 2LL * _rowPadding -
                              (static_cast<long long>(count) - 1) * _columnPadding;
  if (available >= totalIdeal) return ideal;
  if (available < totalMinimum || available < 0) return minimum;
  tableLayout::grow(minimum, ideal, available - totalMinimum);
  return minimum;
}

std::string ViewText::render() {
  const bool obfuscate = context.config.getBoolean("obfuscate");
  const bool color = context.color();
  const std::vector<int> widths = fitColumns();
  const std::size_t count = _columns.size();

  std::vector<std::vector<std::string>> cells(count);
  for (std::size_t c = 0; c < count; ++c)
    _columns[c]->renderHeader(cells[c], widths[c], _headerColor);

  const tableLayout::Padding padding(_indent, _rowPadding, _columnPadding, _rowPaddingOdd,
                                     _rowPaddingEven, _columnPaddingOdd, _columnPaddingEven, color);
  std::string out;
  _linesProduced = 0;
  if (!tableLayout::appendHeaders(out, cells, widths, _headerColor, padding, _lineLimit,
                                  _linesProduced))
    return out;

  _rowsProduced = 0;
  std::vector<Color> fill(count);
  for (std::size_t r = 0; r < _cells.size(); ++r) {
    const int parity = static_cast<int>(r % 2);
    const Color& rowColor = parity ? _oddColor : _evenColor;
    for (std::size_t c = 0; c < count; ++c) {
      fill[c] = Color();
      if (color) {
        fill[c] = rowColor;
        fill[c].blend(_cellColors[r][c]);
      }
      cells[c].clear();
      Color cellColor = fill[c];
      _columns[c]->render(cells[c], _cells[r][c], widths[c], cellColor);
      if (obfuscate && _columns[c]->type() == "string")
        for (auto& line : cells[c]) line = obfuscateText(line);
    }
    if (!tableLayout::appendRow(out, cells, widths, fill, rowColor, parity, padding, _lineLimit,
                                _linesProduced))
      return out;
    ++_rowsProduced;
    if (_rowLimit > 0 && _rowsProduced >= _rowLimit) return out;
  }
  return out;
}
