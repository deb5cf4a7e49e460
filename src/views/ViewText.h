// The plain text table: columns of text cells fitted into a width from each column's minimum and
// ideal width, with headers, wrapped cells, alternating row colours and padded gaps. Most
// commands that print a table go through it; the task table reuses its layout helpers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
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

/// Appends the line without its trailing plain spaces, then a newline.
void appendLine(std::string& out, const std::string& line);

/// The spaces put around and between cells: the margin, and the row and column padding in a
/// plain form and in one form per row parity (index 0 even rows, 1 odd rows).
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

/// Appends the header lines of all columns, padded at the top with blank cells in the header
/// colour; counts each line in `lines` and returns false once the line limit (0: none) stops
/// the rendering.
bool appendHeaders(std::string& out, const std::vector<std::vector<std::string>>& headers,
                   const std::vector<int>& widths, const Color& headerColor, const Padding& padding,
                   int lineLimit, int& lines);

/// Appends the lines of one row of rendered cells. A cell's missing lines are its width of
/// spaces in its fill colour; gaps are spaces in the row colour, or the parity's column padding
/// when the row colour is empty. Counts lines like appendHeaders and returns false at the limit.
bool appendRow(std::string& out, const std::vector<std::vector<std::string>>& cells,
               const std::vector<int>& widths, const std::vector<Color>& fill,
               const Color& rowColor, int parity, const Padding& padding, int lineLimit,
               int& lines);

}  // namespace tableLayout

/// The measures of a text of printable ASCII bytes (blank to tilde) and line breaks only.
struct PlainMeasure {
  /// The minimum width a wrapping text column measures for it.
  int word{0};
  /// The ideal width a wrapping text column measures for it: its longest line.
  int line{0};
  /// The lines wrapping gives it at its longest line's width or more.
  int lines{0};
};

/// Fills `measure` and returns true for a text of printable ASCII bytes and line breaks only;
/// returns false for any other text.
bool measurePlainText(const std::string& text, PlainMeasure& measure);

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

  /// The whole table, every line ended by a newline and free of trailing plain spaces.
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
    bool plain{true};
    PlainMeasure measure;
  };

  void store(int row, int col, const std::string& value, const Color& color, bool keepColours);
  std::vector<int> fitColumns();
  // The columns that are text columns in a wrapping style, and which of them justify right.
  void findDirectColumns();
  enum class Direct { no, drawn, limit };
  // Appends the row's lines when every cell is a plain text that findDirectColumns' columns
  // draw as its own lines, and returns drawn, or limit when the line limit stopped it; returns
  // no, appending nothing, for any other row.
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
