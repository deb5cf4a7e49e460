// The report table: one row per task, one column per configured report column, fitted to the
// terminal width with the text table's layout. Columns with nothing to show are left out, rows
// take their colour from the colour rules, and a change of a break attribute starts a group.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "views/Color.h"
#include "views/columns/Column.h"

class Task;
namespace tableLayout {
struct Padding;
}

class ViewTask {
 public:
  /// An empty table: no columns, width 0 (unlimited), column padding 1, no limits.
  ViewTask() = default;
  /// Deletes the owned columns.
  ~ViewTask() = default;
  ViewTask(const ViewTask&) = delete;
  ViewTask& operator=(const ViewTask&) = delete;

  /// Appends a column, which the table then owns, and whether the report sorts by it.
  void addColumn(Column* column, bool sort);
  /// Appends an attribute whose change between neighbouring rows puts an empty line between.
  void addBreak(const std::string& attribute) { _breaks.push_back(attribute); }
  /// Sets the available width; 0 means unlimited.
  void setWidth(int width) { _width = width; }
  /// Sets the spaces of left margin before every line; a negative value counts as 0.
  void setIndent(int indent) { _indent = std::max(indent, 0); }
  /// Sets the header colour of ordinary columns.
  void setHeaderColor(const Color& color) { _headerColor = color; }
  /// Sets the header colour of the columns the report sorts by.
  void setSortHeaderColor(const Color& color) { _sortHeaderColor = color; }
  /// Sets the base colour of the rows at odd positions.
  void setOddRowColor(const Color& color) { _oddColor = color; }
  /// Sets the base colour of the rows at even positions.
  void setEvenRowColor(const Color& color) { _evenColor = color; }
  /// Sets the spaces between adjacent columns; a negative value counts as 0.
  void setColumnPadding(int padding) { _columnPadding = std::max(padding, 0); }
  /// Sets the colours of the spaces between columns on odd and on even rows.
  void setColumnPaddingColors(const Color& odd, const Color& even);
  /// Sets the spaces at both ends of every line; a negative value counts as 0.
  void setRowPadding(int padding) { _rowPadding = std::max(padding, 0); }
  /// Sets the colours of the row padding on odd and on even rows.
  void setRowPaddingColors(const Color& odd, const Color& even);
  /// Sets the most lines, header and group lines included; 0 means no limit.
  void setLineLimit(int limit) { _lineLimit = limit; }
  /// Sets the most task rows; 0 means no limit.
  void setRowLimit(int limit) { _rowLimit = limit; }

  /// The table of the tasks that `sequence` names (valid indexes into `data`), in its order;
  /// every line ends with a newline and carries no trailing uncoloured spaces. Drops the columns
  /// with nothing to show unless print.empty.columns is on, queues an error when the minimum
  /// width does not fit, and counts its time in the render stopwatch. Tasks are used in place.
  std::string render(std::vector<Task>& data, const std::vector<int>& sequence);
  /// As above, over tasks held elsewhere.
  std::string render(const std::vector<Task*>& data, const std::vector<int>& sequence);
  /// The task rows the last render drew in full; a row cut by the line limit is not counted.
  int rowsDrawn() const { return _rowsProduced; }

 private:
  // How many of that many rows the line and row limits could ever let through: no more tasks are
  // measured or cleaned for drawing than that.
  std::size_t drawable(std::size_t rows) const;
  // How many chunks the drawable rows are measured and drawn in on the pool: 1 below its
  // threshold and whenever a column or a colour rule could not run on a worker. Fills first
  // what the workers would otherwise fill on first use.
  std::size_t rowChunks(const std::vector<Task*>& data, const std::vector<int>& sequence,
                        bool color);
  void measureColumns(const std::vector<Task*>& data, const std::vector<int>& sequence,
                      std::vector<unsigned int>& minimum, std::vector<unsigned int>& ideal);
  // Measures the rows in chunks, each into texts of its own, merged in row order; false when a
  // cell threw, which leaves everything as it was.
  bool measureInChunks(const std::vector<Task*>& data, const std::vector<int>& sequence,
                       std::size_t measured, std::vector<unsigned int>& minimum,
                       std::vector<unsigned int>& ideal);
  std::vector<int> fitColumns(const std::vector<Task*>& data, const std::vector<int>& sequence,
                              bool printEmpty);
  bool startsGroup(const Task& task, const Task& previous) const;

  std::vector<std::unique_ptr<Column>> _columns;
  std::vector<bool> _sort;
  /// The texts one column's cells print, row after row in one buffer: a string per cell would
  /// cost several times the memory on long lists.
  struct KeptTexts {
    std::string pool;
    /// Where each row's text ends in the pool; empty for a column that keeps none.
    std::vector<std::size_t> ends;
    /// Per row, the text's plainLineWidth; filled only where `line` is not none.
    std::vector<int> widths;
    /// What the column promises for a kept plain line; none when obfuscation rewrites it.
    Column::KeptLine line{Column::KeptLine::none};
  };
  // Reserves room for `rows` rows in the texts that keep a line of every row.
  static void reserveTexts(std::vector<KeptTexts>& texts, std::size_t rows);
  // The one measuring loop of both paths: measures the cells of columns [first, last) of the
  // rows at [begin, end) of the sequence into `texts` (whose row 0 is `begin`), raising
  // `minimum` and `ideal` to each cell's. Throws what a column throws.
  void measureRows(const std::vector<Task*>& data, const std::vector<int>& sequence,
                   std::size_t begin, std::size_t end, std::size_t first, std::size_t last,
                   std::vector<KeptTexts>& texts, std::vector<unsigned int>& minimum,
                   std::vector<unsigned int>& ideal) const;
  /// How a row's cell is drawn.
  enum class CellDraw : unsigned char { lines, keptLine, wrapped, blank };
  /// What drawing a row works in, kept from row to row; one per thread that draws.
  struct RowScratch {
    explicit RowScratch(std::size_t columns) : cells(columns), draw(columns), pieces(columns) {}
    std::vector<std::vector<std::string>> cells;
    std::vector<CellDraw> draw;
    std::vector<std::vector<WrapPiece>> pieces;
    std::string text;
    std::string open;
    std::string gap;
  };
  /// Writes one row: cells drawn from their kept text (whole or in the wrapped pieces) straight
  /// into the output, the others from their lines. Counts its lines in `produced`, stops at
  /// `limit` (0: none) and then returns false; records where each line ends when asked.
  bool appendRow(std::string& out, std::size_t row,
                 const std::vector<std::vector<std::string>>& lines,
                 const std::vector<std::vector<WrapPiece>>& pieces,
                 const std::vector<CellDraw>& draw, const std::vector<int>& widths,
                 std::string_view gap, const std::string& open, int parity,
                 const tableLayout::Padding& padding, int& produced, int limit,
                 std::vector<std::size_t>* lineEnds) const;
  /// Writes the row at position s of the sequence, with the group line before it, as appendRow
  /// counts and stops.
  bool drawRow(std::string& out, const std::vector<Task*>& data, const std::vector<int>& sequence,
               std::size_t s, const std::vector<int>& widths, const tableLayout::Padding& padding,
               bool color, RowScratch& scratch, int& produced, int limit,
               std::vector<std::size_t>* lineEnds) const;
  /// Draws the measured rows in chunks, each into a text of its own, and appends them in order,
  /// cut where the limits stop; false when a limit stopped them.
  bool drawInChunks(std::string& out, const std::vector<Task*>& data,
                    const std::vector<int>& sequence, const std::vector<int>& widths,
                    const tableLayout::Padding& padding, bool color);
  /// Per column, the texts measuring kept for rendering.
  std::vector<KeptTexts> _texts;
  /// The rows measured, whose texts are kept.
  std::size_t _measuredRows{0};
  std::vector<std::string> _breaks;
  int _width{0};
  int _indent{0};
  Color _headerColor;
  Color _sortHeaderColor;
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
  bool _obfuscate{false};
  int _rowsProduced{0};
  std::size_t _chunks{1};
};
