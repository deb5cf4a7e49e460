// The text table: columns of text cells fitted into a width from each column's minimum and
// ideal width, with headers, wrapped cells, alternating row colours and padded gaps. Most
// commands that print a table go through it; the task table reuses its layout helpers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "views/Color.h"
#include "views/columns/Column.h"

/// Layout steps shared by the text table and the task table.
namespace tableLayout {

/// Widens the columns from their minimum towards their ideal widths: one display column per
/// pass to every column still below its ideal, left to right, until the spare width is used up
/// or a pass grows nothing.
void grow(std::vector<int>& widths, const std::vector<int>& ideals, long long spare);

/// Appends the line without its trailing uncoloured spaces, then a newline.
void appendLine(std::string& out, const std::string& line);

/// The spaces put around and between cells: the margin, and the row and column padding in an
/// uncoloured form and in one form per row parity (index 0 even rows, 1 odd rows).
struct Padding {
  /// Builds the texts; the parity forms are coloured only when `color` is true.
  Padding(int indent, int rowPadding, int columnPadding, const Color& rowOdd, const Color& rowEven,
          const Color& columnOdd, const Color& columnEven, bool color);

  /// Spaces of left margin.
  std::string margin;
  /// Row padding, uncoloured.
  std::string row;
  /// Column padding, uncoloured.
  std::string column;
  /// Row padding for even (0) and odd (1) rows.
  std::string rowByParity[2];
  /// Column padding for even (0) and odd (1) rows.
  std::string columnByParity[2];
};

/// Writes the lines of one row in place at the end of a text; every row writer of both tables
/// goes through it. The row is laid out in blanks large enough for all its lines and the texts
/// are copied over them: padding costs nothing, and each line is trimmed and ended where it
/// stands. Every byte ahead of the writing position is a blank, as trimming only steps back over
/// blanks. Destruction cuts the text after the last line ended.
class RowWriter {
 public:
  /// Lays out `height` lines of `cells` cells whose own bytes (texts, escapes and the blanks
  /// that fill them to their widths) take at most `cellBytes` in any line, between the margin
  /// and the row padding of `parity`, with `gap` between cells. The texts must outlive the
  /// writer, and `out` must not change meanwhile.
  RowWriter(std::string& out, const Padding& padding, int parity, std::string_view gap,
            std::size_t cells, std::size_t cellBytes, std::size_t height)
      : _out(out), _margin(padding.margin), _row(padding.rowByParity[parity]), _gap(gap) {
    const std::size_t line =
        _margin.size() + 2 * _row.size() + (cells > 0 ? cells - 1 : 0) * gap.size() + cellBytes;
    const std::size_t start = out.size();
    out.resize(start + height * (line + 1), ' ');
    _at = out.data() + start;
    _line = _at;
  }
  ~RowWriter() { _out.resize(static_cast<std::size_t>(_at - _out.data())); }
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;

  /// Starts a line with the margin and the row padding.
  void startLine() {
    _line = _at;
    put(_margin);
    put(_row);
  }
  /// Starts cell `c` of the line: the gap, before every cell but the first.
  void startCell(std::size_t c) {
    if (c > 0) put(_gap);
  }
  /// Copies the bytes.
  void put(const char* text, std::size_t size) {
    copyBytes(_at, text, size);
    _at += size;
  }
  void put(std::string_view text) { put(text.data(), text.size()); }
  void put(char byte) { *_at++ = byte; }
  /// Leaves that many blanks.
  void skip(std::size_t blanks) { _at += blanks; }
  /// Ends the line with the row padding, without its trailing blanks and with a newline; counts
  /// it in `lines` and, when given, records in `lineEnds` where it ends. False once the line
  /// limit (0: none) is reached.
  bool endLine(int limit, int& lines, std::vector<std::size_t>* lineEnds = nullptr) {
    put(_row);
    while (_at > _line && _at[-1] == ' ') --_at;
    *_at++ = '\n';
    if (lineEnds) lineEnds->push_back(static_cast<std::size_t>(_at - _out.data()));
    ++lines;
    return !(limit > 0 && lines >= limit);
  }

 private:
  // Cells are mostly a few bytes: the short ones are copied without a library call.
  static void copyBytes(char* to, const char* from, std::size_t size) {
    if (size > 16) {
      std::memcpy(to, from, size);
    } else if (size >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + size - 4, from + size - 4, 4);
    } else {
      for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
    }
  }

  std::string& _out;
  std::string_view _margin;
  std::string_view _row;
  std::string_view _gap;
  char* _at;
  // Where the line being written starts.
  char* _line;
};

/// Appends the header lines of all columns, padded at the top with blank cells in the header
/// colour; counts each line in `lines` and returns false once the line limit (0: none) stops
/// the rendering.
bool appendHeaders(std::string& out, const std::vector<std::vector<std::string>>& headers,
                   const std::vector<int>& widths, const Color& headerColor, const Padding& padding,
                   int lineLimit, int& lines);

/// Appends the lines of one row of rendered cells. A cell's missing lines are its width of
/// spaces in its fill colour; `gap` stands between cells (the column padding, in the row colour
/// when it has one). Counts lines like appendHeaders and returns false at the limit.
bool appendRow(std::string& out, const std::vector<std::vector<std::string>>& cells,
               const std::vector<int>& widths, const std::vector<Color>& fill, std::string_view gap,
               int parity, const Padding& padding, int lineLimit, int& lines);

}  // namespace tableLayout

/// The measures of a text of printable ASCII bytes (blank to tilde) and line breaks only.
struct AsciiMeasure {
  /// The minimum width a wrapping text column measures for it.
  int word{0};
  /// The ideal width a wrapping text column measures for it: its longest line.
  int line{0};
  /// The lines wrapping gives it at its longest line's width or more.
  int lines{0};
};

/// Fills `measure` and returns true for a text of printable ASCII bytes and line breaks only;
/// returns false for any other text.
bool measureAsciiText(const std::string& text, AsciiMeasure& measure);

class ColumnString;

class ViewText {
 public:
  /// An empty table: no columns or rows, width 0, column padding 1, no limits.
  ViewText() = default;
  /// Deletes the owned columns.
  ~ViewText() = default;
  ViewText(const ViewText&) = delete;
  ViewText& operator=(const ViewText&) = delete;

  /// Appends a column, which the table then owns; columns come before the first row.
  void addColumn(Column* column);
  /// Sets the available width in display columns.
  void setWidth(int width) { _width = width; }
  /// Sets the spaces of left margin before every line; a negative value counts as 0.
  void setIndent(int indent) { _indent = std::max(indent, 0); }
  /// Sets the colour the column headers are drawn in.
  void setHeaderColor(const Color& color) { _headerColor = color; }
  /// Sets the base colour of rows 1, 3, 5 ...
  void setOddRowColor(const Color& color) { _oddColor = color; }
  /// Sets the base colour of rows 0, 2, 4 ...
  void setEvenRowColor(const Color& color) { _evenColor = color; }
  /// Sets the spaces between adjacent columns; a negative value counts as 0.
  void setColumnPadding(int padding) { _columnPadding = std::max(padding, 0); }
  /// Sets the colours of the spaces between columns on odd and on even rows.
  void setColumnPaddingColors(const Color& odd, const Color& even);
  /// Sets the spaces at both ends of every line, inside the margin; a negative value counts as 0.
  void setRowPadding(int padding) { _rowPadding = std::max(padding, 0); }
  /// Sets the colours of the row padding on odd and on even rows.
  void setRowPaddingColors(const Color& odd, const Color& even);
  /// Sets the most lines to produce, header lines included; 0 means no limit.
  void setLineLimit(int limit) { _lineLimit = limit; }
  /// Sets the most rows to produce; 0 means no limit.
  void setRowLimit(int limit) { _rowLimit = limit; }
  /// Fixes whether string columns are drawn obfuscated, for a table rendered many times;
  /// without it every rendering reads the setting obfuscate.
  void setObfuscation(bool obfuscate) { _obfuscation = obfuscate ? 1 : 0; }

  /// Appends a row of empty cells and returns its index.
  int addRow();
  /// Drops every row, keeping the columns and settings, so that one table can be filled and
  /// rendered again without building its columns anew.
  void clearRows();
  /// Stores a cell's text, and its colour when that is non-empty and colour output is on. The
  /// text's complete colour sequences pass; every other control character shows as U+FFFD.
  void set(int row, int col, const std::string& value, Color color = Color());
  /// Stores text taken from tasks, as set does, but with colour sequences shown as U+FFFD too:
  /// a task's text never colours the terminal.
  void setText(int row, int col, const std::string& value, Color color = Color());
  /// Stores a cell's colour under the same condition.
  void set(int row, int col, Color color);
  /// Stores an integer as decimal text; the colour as above.
  void set(int row, int col, int value, Color color = Color());

  /// The whole table, every line ended by a newline and free of trailing uncoloured spaces.
  std::string render();
  /// Appends what render() returns to `out`.
  void render(std::string& out);

 private:
  struct Cell {
    std::string text;
    Color color;
    // Whether the text holds printable ASCII bytes and line breaks only, and its measures then,
    // found as it is stored. Such a cell in a wrapping text column is measured and drawn here
    // rather than through the column.
    bool ascii{true};
    AsciiMeasure measure;
  };

  void store(int row, int col, const std::string& value, const Color& color, bool keepColours);
  std::vector<int> fitColumns();
  // The columns that are text columns in a wrapping style, and which of them justify right.
  void findDirectColumns();
  enum class Direct { no, drawn, limit };
  // Appends the row's lines when every cell is a printable ASCII text that findDirectColumns'
  // columns draw as its own lines, and returns drawn, or limit when the line limit stopped it;
  // returns no, appending nothing, for any other row.
  Direct appendDirectRow(std::string& out, std::size_t r, const std::vector<int>& widths,
                         const tableLayout::Padding& padding, const std::string& gap,
                         const Color& rowColor, int parity, bool color);
  // The position in _openings of the escapes that open a text in the colour, worked out once
  // per colour.
  int opening(const Color& color);

  // Rows past _rowCount are storage kept from before the last clearRows.
  std::vector<std::vector<Cell>> _cells;
  std::size_t _rowCount{0};
  // Each column as a text column, or null; a column's kind never changes.
  std::vector<const ColumnString*> _textColumns;
  std::vector<char> _direct;
  std::vector<char> _directRight;
  // The escapes that open each colour drawn directly so far, by colour word: a table has few.
  std::vector<std::pair<int, std::string>> _openings;
  inline static const std::string kClosing = "\033[0m";
  // The opening escapes of each cell of the row being drawn directly, as positions in
  // _openings; -1 for none.
  std::vector<int> _fills;
  // Where each cell of the row being drawn directly has its next line.
  std::vector<std::size_t> _cursors;
  // 1 or 0 when fixed by setObfuscation, -1 to read the setting.
  int _obfuscation{-1};
  std::vector<std::unique_ptr<Column>> _columns;
  int _width{0};
  int _indent{0};
  Color _headerColor;
  Color _oddColor;
  Color _evenColor;
  int _columnPadding{1};
  Color _columnPaddingOdd;
  Color _columnPaddingEven;
  int _rowPadding{0};
  Color _rowPaddingOdd;
  Color _rowPaddingEven;
  int _lineLimit{0};
  int _rowLimit{0};
  int _linesProduced{0};
  int _rowsProduced{0};
};
