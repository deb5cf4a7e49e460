#include "views/ViewText.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "app/Context.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "views/columns/ColString.h"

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
               const std::vector<int>& widths, const std::vector<Color>& fill, std::string_view gap,
               int parity, const Padding& padding, int lineLimit, int& lines) {
  std::size_t height = 0;
  for (const auto& cell : cells) height = std::max(height, cell.size());
  if (height == 0) return true;

  // What a cell out of lines draws when it has a fill colour: its width of blanks in it.
  std::vector<std::string> filled(cells.size());
  std::size_t cellBytes = 0;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    std::size_t bound = static_cast<std::size_t>(std::max(widths[c], 0));
    if (cells[c].size() < height && fill[c].nontrivial()) {
      filled[c] = fill[c].colorize(std::string(bound, ' '));
      bound = std::max(bound, filled[c].size());
    }
    for (const auto& line : cells[c]) bound = std::max(bound, line.size());
    cellBytes += bound;
  }
  RowWriter writer(out, padding, parity, gap, cells.size(), cellBytes, height);
  for (std::size_t l = 0; l < height; ++l) {
    writer.startLine();
    for (std::size_t c = 0; c < cells.size(); ++c) {
      writer.startCell(c);
      if (l < cells[c].size())
        writer.put(cells[c][l]);
      else if (fill[c].nontrivial())
        writer.put(filled[c]);
      else
        writer.skip(static_cast<std::size_t>(std::max(widths[c], 0)));
    }
    if (!writer.endLine(lineLimit, lines)) return false;
  }
  return true;
}

}  // namespace tableLayout

void ViewText::addColumn(Column* column) {
  _columns.emplace_back(column);
  _textColumns.push_back(dynamic_cast<const ColumnString*>(column));
}

void ViewText::setColumnPaddingColors(const Color& odd, const Color& even) {
  _columnPaddingOdd = odd;
  _columnPaddingEven = even;
}

void ViewText::setRowPaddingColors(const Color& odd, const Color& even) {
  _rowPaddingOdd = odd;
  _rowPaddingEven = even;
}

bool measureAsciiText(const std::string& text, AsciiMeasure& measure) {
  // Cells are mostly a few bytes: one pass without calls beats a chunked scan and a search,
  // and only blanks and line breaks stop it. Measuring counts a line break inside a word as
  // -1 columns, as it does any control character, so a word's width is its other bytes less
  // its breaks.
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t wordStart = 0;
  std::size_t lineStart = 0;
  std::size_t breaksInWord = 0;
  long word = 0;
  std::size_t line = 0;
  int breaks = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char ch = data[i];
    if (ch > ' ' && ch <= '~') continue;
    if (ch == ' ') {
      word = std::max(word, static_cast<long>(i - wordStart) - 2 * static_cast<long>(breaksInWord));
      wordStart = i + 1;
      breaksInWord = 0;
    } else if (ch == '\n') {
      line = std::max(line, i - lineStart);
      lineStart = i + 1;
      ++breaksInWord;
      ++breaks;
    } else {
      return false;
    }
  }
  word = std::max(word, static_cast<long>(size - wordStart) - 2 * static_cast<long>(breaksInWord));
  measure.word = static_cast<int>(word);
  measure.line = static_cast<int>(std::max(line, size - lineStart));
  // Wrapping gives a line per break, and one after the last unless the text ends there.
  measure.lines = size == 0 ? 0 : breaks + (data[size - 1] != '\n' ? 1 : 0);
  return true;
}

int ViewText::addRow() {
  // A row left by clearRows is emptied in place: its cells keep the storage they had.
  if (_rowCount < _cells.size()) {
    for (auto& cell : _cells[_rowCount]) {
      cell.text.clear();
      cell.color = Color();
      cell.ascii = true;
      cell.measure = AsciiMeasure();
    }
  } else {
    _cells.emplace_back(_columns.size());
  }
  return static_cast<int>(_rowCount++);
}

void ViewText::clearRows() { _rowCount = 0; }

void ViewText::set(int row, int col, const std::string& value, Color color) {
  store(row, col, value, color, true);
}

void ViewText::setText(int row, int col, const std::string& value, Color color) {
  store(row, col, value, color, false);
}

void ViewText::store(int row, int col, const std::string& value, const Color& color,
                     bool keepColours) {
  assert(row >= 0 && static_cast<std::size_t>(row) < _rowCount);
  assert(col >= 0 && static_cast<std::size_t>(col) < _columns.size());
  Cell& cell = _cells[row][col];
  // Cells carry task text (a synced or imported task may hold terminal commands) and, from
  // some callers, colour sequences of their own. Printable ASCII holds neither, and the one
  // scan that shows it also measures the text.
  cell.ascii = measureAsciiText(value, cell.measure);
  if (cell.ascii || !hasControls(value, keepColours))
    cell.text = value;
  else
    cell.text = visibleControls(value, keepColours);
  if (color.nontrivial() && context.color()) cell.color = color;
}

void ViewText::set(int row, int col, Color color) {
  assert(row >= 0 && static_cast<std::size_t>(row) < _rowCount);
  assert(col >= 0 && static_cast<std::size_t>(col) < _columns.size());
  if (color.nontrivial() && context.color()) _cells[row][col].color = color;
}

void ViewText::set(int row, int col, int value, Color color) {
  set(row, col, format(value), color);
}

void ViewText::findDirectColumns() {
  const std::size_t count = _columns.size();
  _direct.assign(count, 0);
  _directRight.assign(count, 0);
  for (std::size_t c = 0; c < count; ++c) {
    const ColumnString* text = _textColumns[c];
    if (text == nullptr || !text->wraps()) continue;
    _direct[c] = 1;
    _directRight[c] = text->justifiesRight();
  }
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
    const bool direct = _direct[c] != 0;
    for (std::size_t r = 0; r < _rowCount; ++r) {
      const Cell& cell = _cells[r][c];
      unsigned int cellMin = 0;
      unsigned int cellIdeal = 0;
      if (direct && cell.ascii) {
        cellMin = static_cast<unsigned int>(cell.measure.word);
        cellIdeal = static_cast<unsigned int>(cell.measure.line);
      } else {
        _columns[c]->measure(cell.text, cellMin, cellIdeal);
      }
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

int ViewText::opening(const Color& color) {
  const int word = color;
  for (std::size_t i = 0; i < _openings.size(); ++i)
    if (_openings[i].first == word) return static_cast<int>(i);
  // Colouring wraps any text in the same two sequences; the closing one is kClosing.
  std::string text = color.colorize(std::string());
  text.resize(text.size() - kClosing.size());
  _openings.emplace_back(word, std::move(text));
  return static_cast<int>(_openings.size() - 1);
}

ViewText::Direct ViewText::appendDirectRow(std::string& out, std::size_t r,
                                           const std::vector<int>& widths,
                                           const tableLayout::Padding& padding,
                                           const std::string& gap, const Color& rowColor,
                                           int parity, bool color) {
  const std::vector<Cell>& row = _cells[r];
  const std::size_t count = row.size();
  int height = 0;
  std::size_t cellBytes = 0;
  for (std::size_t c = 0; c < count; ++c) {
    if (!_direct[c] || !row[c].ascii || row[c].measure.line > widths[c]) return Direct::no;
    height = std::max(height, row[c].measure.lines);
    cellBytes += static_cast<std::size_t>(widths[c]);
  }
  // A row of empty cells has no line at all.
  if (height == 0) return Direct::no;

  // The fill colours, and room for their escapes.
  _fills.assign(count, -1);
  bool filled = false;
  for (std::size_t c = 0; color && c < count; ++c) {
    Color fill = rowColor;
    fill.blend(row[c].color);
    if (!fill.nontrivial()) continue;
    _fills[c] = opening(fill);
    cellBytes += _openings[_fills[c]].second.size() + kClosing.size();
    filled = true;
  }

  // Where each cell's next line starts.
  _cursors.assign(count, 0);
  tableLayout::RowWriter writer(out, padding, parity, gap, count, cellBytes,
                                static_cast<std::size_t>(height));
  for (int l = 0; l < height; ++l) {
    writer.startLine();
    for (std::size_t c = 0; c < count; ++c) {
      writer.startCell(c);
      // A cell out of lines, or empty, is its width of blanks in the same colour, which is
      // what justifying an empty text gives.
      const std::string& text = row[c].text;
      std::size_t& from = _cursors[c];
      std::size_t size = 0;
      if (from < text.size()) {
        // A text of one line without a break is all of it; only others look for breaks.
        const void* found = row[c].measure.lines > 1 || text.back() == '\n'
                                ? std::memchr(text.data() + from, '\n', text.size() - from)
                                : nullptr;
        const std::size_t end =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
                  : text.size();
        size = end - from;
      }
      const bool fill = filled && _fills[c] >= 0;
      if (fill) writer.put(_openings[_fills[c]].second);
      const std::size_t pad = static_cast<std::size_t>(widths[c]) - size;
      if (_directRight[c]) writer.skip(pad);
      writer.put(text.data() + from, size);
      if (!_directRight[c]) writer.skip(pad);
      if (fill) writer.put(kClosing);
      if (from < text.size()) from += size + 1;
    }
    if (!writer.endLine(_lineLimit, _linesProduced)) return Direct::limit;
  }
  return Direct::drawn;
}

std::string ViewText::render() {
  std::string out;
  render(out);
  return out;
}

void ViewText::render(std::string& out) {
  const bool obfuscate =
      _obfuscation < 0 ? context.config.getBoolean("obfuscate") : _obfuscation != 0;
  const bool color = context.color();
  findDirectColumns();
  const std::vector<int> widths = fitColumns();
  const std::size_t count = _columns.size();

  // Callers set the header and row colours from the settings alone; a pipe gets none of them.
  const Color header = color ? _headerColor : Color();
  const Color rowColors[2] = {color ? _evenColor : Color(), color ? _oddColor : Color()};
  std::vector<std::vector<std::string>> cells(count);
  for (std::size_t c = 0; c < count; ++c) _columns[c]->renderHeader(cells[c], widths[c], header);

  const tableLayout::Padding padding(_indent, _rowPadding, _columnPadding, _rowPaddingOdd,
                                     _rowPaddingEven, _columnPaddingOdd, _columnPaddingEven, color);
  _linesProduced = 0;
  if (!tableLayout::appendHeaders(out, cells, widths, header, padding, _lineLimit, _linesProduced))
    return;

  // The gaps between cells of the rows drawn here, as appendRow puts them.
  const std::string gaps[2] = {
      rowColors[0].nontrivial() ? rowColors[0].colorize(padding.column) : padding.columnByParity[0],
      rowColors[1].nontrivial() ? rowColors[1].colorize(padding.column)
                                : padding.columnByParity[1]};

  _rowsProduced = 0;
  std::vector<Color> fill(count);
  for (std::size_t r = 0; r < _rowCount; ++r) {
    const int parity = static_cast<int>(r % 2);
    const Color& rowColor = rowColors[parity];
    // Obfuscation rewrites the drawn text, so it takes the columns' own drawing.
    const Direct direct =
        obfuscate ? Direct::no
                  : appendDirectRow(out, r, widths, padding, gaps[parity], rowColor, parity, color);
    if (direct == Direct::limit) return;
    if (direct == Direct::no) {
      for (std::size_t c = 0; c < count; ++c) {
        fill[c] = Color();
        if (color) {
          fill[c] = rowColor;
          fill[c].blend(_cells[r][c].color);
        }
        cells[c].clear();
        Color cellColor = fill[c];
        _columns[c]->render(cells[c], _cells[r][c].text, widths[c], cellColor);
        if (obfuscate && _columns[c]->type() == "string")
          for (auto& line : cells[c]) line = obfuscateText(line);
      }
      if (!tableLayout::appendRow(out, cells, widths, fill, gaps[parity], parity, padding,
                                  _lineLimit, _linesProduced))
        return;
    }
    ++_rowsProduced;
    if (_rowLimit > 0 && _rowsProduced >= _rowLimit) return;
  }
}
