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
  // Each line is put together in place at the end of the output, then trimmed there.
  for (std::size_t l = 0; l < height; ++l) {
    const std::size_t start = out.size();
    out += padding.margin;
    out += padding.rowByParity[parity];
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) out += gap;
      if (l < cells[c].size())
        out += cells[c][l];
      else if (fill[c].nontrivial())
        out += fill[c].colorize(std::string(static_cast<std::size_t>(widths[c]), ' '));
      else
        out.append(static_cast<std::size_t>(std::max(widths[c], 0)), ' ');
    }
    out += padding.rowByParity[parity];
    std::size_t end = out.size();
    while (end > start && out[end - 1] == ' ') --end;
    out.resize(end);
    out += '\n';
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
  // A row left by clearRows is emptied in place: its cells keep the storage they had.
  if (_rowCount < _cells.size()) {
    for (auto& cell : _cells[_rowCount]) cell.clear();
    for (auto& color : _cellColors[_rowCount]) color = Color();
  } else {
    _cells.emplace_back(_columns.size());
    _cellColors.emplace_back(_columns.size());
  }
  return static_cast<int>(_rowCount++);
}

void ViewText::clearRows() { _rowCount = 0; }

void ViewText::set(int row, int col, const std::string& value, Color color) {
  assert(row >= 0 && static_cast<std::size_t>(row) < _rowCount);
  assert(col >= 0 && static_cast<std::size_t>(col) < _columns.size());
  // Cells carry task text (a synced or imported task may hold terminal commands) and, from
  // some callers, colour sequences of their own: only the colours pass.
  _cells[row][col] = hasControls(value, true) ? visibleControls(value, true) : value;
  if (color.nontrivial() && context.color()) _cellColors[row][col] = color;
}

void ViewText::set(int row, int col, Color color) {
  assert(row >= 0 && static_cast<std::size_t>(row) < _rowCount);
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
    for (std::size_t r = 0; r < _rowCount; ++r) {
      unsigned int cellMin = 0;
      unsigned int cellIdeal = 0;
      _columns[c]->measure(_cells[r][c], cellMin, cellIdeal);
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
  for (std::size_t r = 0; r < _rowCount; ++r) {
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
