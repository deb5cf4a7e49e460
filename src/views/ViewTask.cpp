#include "views/ViewTask.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/Context.h"
#include "foundation/Parallel.h"
#include "foundation/Timer.h"
#include "foundation/pages.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/ViewText.h"
#include "views/rules.h"

namespace {

// What Color::colorize closes every coloured text with.
constexpr std::string_view kColorReset = "\033[0m";

bool holdsControls(const Task& task) {
  for (const auto& attribute : task.data)
    if (hasControls(attribute.second)) return true;
  return false;
}

// The tasks to draw: a task whose text holds control characters is drawn from a copy with them
// made visible, so that every column is covered and the stored task stays as it is. Tasks
// without any, the usual case, are drawn from where they are. Only the first `drawable` of the
// sequence can be drawn within the limits.
const std::vector<Task*>& displayable(const std::vector<Task*>& data,
                                      const std::vector<int>& sequence, std::size_t drawable,
                                      std::deque<Task>& copies, std::vector<Task*>& replaced) {
  // Looked for on the pool first: most reports have none.
  const bool any = parallel::anyOf(drawable, [&](std::size_t, std::size_t s) {
    return holdsControls(*data[static_cast<std::size_t>(sequence[s])]);
  });
  if (!any) return data;
  for (std::size_t s = 0; s < drawable; ++s) {
    const int index = sequence[s];
    const Task& task = *data[static_cast<std::size_t>(index)];
    if (!holdsControls(task)) continue;
    if (replaced.empty()) replaced = data;
    copies.push_back(task);
    for (auto& attribute : copies.back().data)
      if (hasControls(attribute.second)) attribute.second = visibleControls(attribute.second.str());
    replaced[static_cast<std::size_t>(index)] = &copies.back();
  }
  return replaced.empty() ? data : replaced;
}

}  // namespace

namespace {

// Adds a row's text to a column's kept texts, `row` counting from the first row they keep.
template <typename Kept>
void keepText(Kept& kept, const std::string& text, std::size_t row) {
  if (kept.line != Column::KeptLine::none) {
    kept.pool += text;
    kept.ends.push_back(kept.pool.size());
    kept.widths.push_back(text.empty() ? 0 : plainLineWidth(text));
  } else if (!text.empty() || !kept.ends.empty()) {
    if (kept.ends.empty()) kept.ends.assign(row, 0);
    kept.pool += text;
    kept.ends.push_back(kept.pool.size());
  }
}

}  // namespace

void ViewTask::addColumn(Column* column, bool sort) {
  _columns.emplace_back(column);
  _sort.push_back(sort);
}

void ViewTask::setColumnPaddingColors(const Color& odd, const Color& even) {
  _columnPaddingOdd = odd;
  _columnPaddingEven = even;
}

void ViewTask::setRowPaddingColors(const Color& odd, const Color& even) {
  _rowPaddingOdd = odd;
  _rowPaddingEven = even;
}

std::size_t ViewTask::drawable(std::size_t rows) const {
  if (_lineLimit > 0) rows = std::min(rows, static_cast<std::size_t>(_lineLimit));
  if (_rowLimit > 0) rows = std::min(rows, static_cast<std::size_t>(_rowLimit));
  return rows;
}

void ViewTask::measureColumns(const std::vector<Task*>& data, const std::vector<int>& sequence,
                              std::vector<unsigned int>& minimum,
                              std::vector<unsigned int>& ideal) {
  // No more tasks are measured than the limits could ever show: paging a long report stays
  // cheap.
  const std::size_t measured = drawable(sequence.size());

  const std::size_t count = _columns.size();
  minimum.assign(count, 0);
  ideal.assign(count, 0);
  // The texts measuring builds are kept for rendering, per column and only for the columns
  // that build any, so that no cell is formatted twice.
  _texts.assign(count, {});
  for (std::size_t c = 0; c < count; ++c) {
    // Obfuscation rewrites the lines of text columns, which only renderCell's lines can take.
    const bool rewritten = _obfuscate && _columns[c]->type() == "string";
    _texts[c].line = rewritten ? Column::KeptLine::none : _columns[c]->keptLine();
  }
  reserveTexts(_texts, measured);
  _measuredRows = measured;
  if (_chunks > 1 && measureInChunks(data, sequence, measured, minimum, ideal)) return;
  try {
    measureRows(data, sequence, 0, measured, 0, count, _texts, minimum, ideal);
  } catch (...) {
    // Measured again column by column, so that the error passed on is the one the first
    // failing column gives, whatever task it fails on.
    for (auto& kept : _texts) {
      kept.pool.clear();
      kept.ends.clear();
      kept.widths.clear();
    }
    for (std::size_t c = 0; c < count; ++c)
      measureRows(data, sequence, 0, measured, c, c + 1, _texts, minimum, ideal);
    throw;
  }
}

void ViewTask::reserveTexts(std::vector<KeptTexts>& texts, std::size_t rows) {
  for (auto& kept : texts)
    if (kept.line != Column::KeptLine::none) {
      kept.ends.reserve(rows);
      kept.widths.reserve(rows);
    }
}

void ViewTask::measureRows(const std::vector<Task*>& data, const std::vector<int>& sequence,
                           std::size_t begin, std::size_t end, std::size_t first, std::size_t last,
                           std::vector<KeptTexts>& texts, std::vector<unsigned int>& minimum,
                           std::vector<unsigned int>& ideal) const {
  std::string text;
  // Task by task, so that each task's attributes are read while they are in cache: on long
  // lists this is markedly faster than a pass per column.
  for (std::size_t i = begin; i < end; ++i) {
    Task& task = *data[static_cast<std::size_t>(sequence[i])];
    for (std::size_t c = first; c < last; ++c) {
      unsigned int taskMinimum = 0;
      unsigned int taskIdeal = 0;
      text.clear();
      _columns[c]->measureCell(task, text, taskMinimum, taskIdeal);
      keepText(texts[c], text, i - begin);
      minimum[c] = std::max(minimum[c], taskMinimum);
      ideal[c] = std::max(ideal[c], taskIdeal);
    }
  }
}

std::size_t ViewTask::rowChunks(const std::vector<Task*>& data, const std::vector<int>& sequence,
                                bool color) {
  const std::size_t rows = drawable(sequence.size());
  const std::size_t chunks = parallel::chunksFor(rows);
  if (chunks < 2) return 1;
  if (color && !colorRulesConcurrent()) return 1;
  bool urgency = false;
  for (const auto& column : _columns) {
    if (!column->concurrent()) return 1;
    urgency = urgency || column->name() == "urgency";
  }
  // A task caches its urgency on first use, and one that inherits reads the urgencies of the
  // tasks it blocks; a column may fill state of its own on first use. All that is filled here,
  // so that the workers only read it. Whatever fails here is left to the serial path, which
  // reports it as it always has.
  try {
    if (urgency) {
      const std::vector<int> shown(sequence.begin(),
                                   sequence.begin() + static_cast<std::ptrdiff_t>(rows));
      Task::computeUrgencies(data, shown);
      for (int index : shown) data[static_cast<std::size_t>(index)]->urgency();
    }
    for (const auto& column : _columns) column->prepareConcurrent();
  } catch (...) {
    return 1;
  }
  return chunks;
}

bool ViewTask::measureInChunks(const std::vector<Task*>& data, const std::vector<int>& sequence,
                               std::size_t measured, std::vector<unsigned int>& minimum,
                               std::vector<unsigned int>& ideal) {
  const std::size_t count = _columns.size();
  struct Part {
    std::size_t rows{0};
    std::vector<KeptTexts> texts;
    std::vector<unsigned int> minimum;
    std::vector<unsigned int> ideal;
  };
  std::vector<Part> parts(parallel::chunksFor(measured));
  try {
    parallel::forChunks(measured, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
      Part& part = parts[chunk];
      part.rows = end - begin;
      part.texts.resize(count);
      part.minimum.assign(count, 0);
      part.ideal.assign(count, 0);
      for (std::size_t c = 0; c < count; ++c) part.texts[c].line = _texts[c].line;
      reserveTexts(part.texts, part.rows);
      measureRows(data, sequence, begin, end, 0, count, part.texts, part.minimum, part.ideal);
    });
  } catch (...) {
    return false;
  }

  for (std::size_t c = 0; c < count; ++c) {
    KeptTexts& kept = _texts[c];
    std::size_t size = 0;
    bool keeps = kept.line != Column::KeptLine::none;
    for (const Part& part : parts) {
      size += part.texts[c].pool.size();
      keeps = keeps || !part.texts[c].ends.empty();
      minimum[c] = std::max(minimum[c], part.minimum[c]);
      ideal[c] = std::max(ideal[c], part.ideal[c]);
    }
    if (!keeps) continue;
    kept.pool.reserve(size);
    kept.ends.reserve(measured);
    for (Part& part : parts) {
      KeptTexts& own = part.texts[c];
      const std::size_t offset = kept.pool.size();
      // A chunk that kept no text for a column that keeps some held only empty texts.
      if (own.ends.empty())
        kept.ends.insert(kept.ends.end(), part.rows, offset);
      else
        for (std::size_t end : own.ends) kept.ends.push_back(offset + end);
      kept.pool += own.pool;
      kept.widths.insert(kept.widths.end(), own.widths.begin(), own.widths.end());
      own = KeptTexts();
    }
  }
  return true;
}

std::vector<int> ViewTask::fitColumns(const std::vector<Task*>& data,
                                      const std::vector<int>& sequence, bool printEmpty) {
  std::vector<unsigned int> measuredMinimum;
  std::vector<unsigned int> measuredIdeal;
  measureColumns(data, sequence, measuredMinimum, measuredIdeal);

  std::vector<std::unique_ptr<Column>> shown;
  std::vector<bool> shownSort;
  std::vector<KeptTexts> shownTexts;
  std::vector<int> minimum;
  std::vector<int> ideal;
  for (std::size_t c = 0; c < _columns.size(); ++c) {
    if (measuredMinimum[c] == 0 && !printEmpty) continue;

    const unsigned int label = utf8_width(_columns[c]->label());
    minimum.push_back(static_cast<int>(std::max(measuredMinimum[c], label)));
    ideal.push_back(static_cast<int>(std::max(measuredIdeal[c], label)));
    shown.push_back(std::move(_columns[c]));
    shownSort.push_back(_sort[c]);
    shownTexts.push_back(std::move(_texts[c]));
  }
  _columns = std::move(shown);
  _sort = std::move(shownSort);
  _texts = std::move(shownTexts);

  long long totalMinimum = 0;
  long long totalIdeal = 0;
  for (std::size_t c = 0; c < minimum.size(); ++c) {
    totalMinimum += minimum[c];
    totalIdeal += ideal[c];
  }
  const long long overhead = static_cast<long long>(_indent) + 2LL * _rowPadding +
                             (static_cast<long long>(_columns.size()) - 1) * _columnPadding;
  const long long minimumTotal = overhead + totalMinimum;
  const long long idealTotal = overhead + totalIdeal;
  const long long overage = _width - totalMinimum - overhead;
  context.debug(format("ViewTask::render min={1} ideal={2} overage={3} width={4}", minimumTotal,
                       idealTotal, overage, _width));

  if (_width == 0 || idealTotal <= _width) return ideal;
  if (overage < 0) {
    context.error(
        format("The report has a minimum width of {1} and does not fit in the available width "
               "of {2}.",
               minimumTotal, _width));
    return minimum;
  }
  tableLayout::grow(minimum, ideal, overage);
  return minimum;
}

bool ViewTask::startsGroup(const Task& task, const Task& previous) const {
  for (const auto& attribute : _breaks)
    if (task.get_ref(attribute) != previous.get_ref(attribute)) return true;
  return false;
}

bool ViewTask::appendRow(std::string& out, std::size_t row,
                         const std::vector<std::vector<std::string>>& lines,
                         const std::vector<std::vector<WrapPiece>>& pieces,
                         const std::vector<CellDraw>& draw, const std::vector<int>& widths,
                         std::string_view gap, const std::string& open, int parity,
                         const tableLayout::Padding& padding, int& produced, int limit,
                         std::vector<std::size_t>* lineEnds) const {
  const std::size_t count = lines.size();
  const std::size_t close = open.empty() ? 0 : kColorReset.size();
  std::size_t height = 0;
  std::size_t cellBytes = 0;
  for (std::size_t c = 0; c < count; ++c) {
    const auto width = static_cast<std::size_t>(std::max(widths[c], 0));
    std::size_t cellBound = open.size() + width + close;
    switch (draw[c]) {
      case CellDraw::keptLine:
        height = std::max<std::size_t>(height, 1);
        cellBound += _texts[c].ends[row] - (row ? _texts[c].ends[row - 1] : 0);
        break;
      case CellDraw::wrapped:
        height = std::max(height, pieces[c].size());
        cellBound += _texts[c].ends[row] - (row ? _texts[c].ends[row - 1] : 0) + 1;
        break;
      case CellDraw::lines:
        height = std::max(height, lines[c].size());
        for (const auto& line : lines[c]) cellBound = std::max(cellBound, line.size());
        break;
      case CellDraw::blank:
        break;
    }
    cellBytes += cellBound;
  }
  if (height == 0) return true;

  tableLayout::RowWriter writer(out, padding, parity, gap, count, cellBytes, height);
  for (std::size_t l = 0; l < height; ++l) {
    writer.startLine();
    for (std::size_t c = 0; c < count; ++c) {
      writer.startCell(c);
      const auto width = static_cast<std::size_t>(std::max(widths[c], 0));
      const CellDraw how = draw[c];
      if (how == CellDraw::lines && l < lines[c].size()) {
        writer.put(lines[c][l]);
        continue;
      }
      writer.put(open);
      if (how == CellDraw::wrapped && l < pieces[c].size()) {
        const WrapPiece& piece = pieces[c][l];
        const auto pieceWidth = static_cast<std::size_t>(piece.width);
        writer.put(_texts[c].pool.data() + (row ? _texts[c].ends[row - 1] : 0) + piece.begin,
                   piece.end - piece.begin);
        if (piece.hyphen) writer.put('-');
        writer.skip(width > pieceWidth ? width - pieceWidth : 0);
      } else if (how == CellDraw::keptLine && l == 0) {
        const KeptTexts& kept = _texts[c];
        const std::size_t begin = row ? kept.ends[row - 1] : 0;
        const std::size_t size = kept.ends[row] - begin;
        const auto textWidth = static_cast<std::size_t>(kept.widths[row]);
        const std::size_t pad = width > textWidth ? width - textWidth : 0;
        if (kept.line == Column::KeptLine::right) writer.skip(pad);
        writer.put(kept.pool.data() + begin, size);
        if (kept.line != Column::KeptLine::right) writer.skip(pad);
      } else {
        writer.skip(width);
      }
      writer.put(kColorReset.data(), close);
    }
    if (!writer.endLine(limit, produced, lineEnds)) return false;
  }
  return true;
}

std::string ViewTask::render(std::vector<Task>& data, const std::vector<int>& sequence) {
  std::vector<Task*> tasks;
  tasks.reserve(data.size());
  for (auto& task : data) tasks.push_back(&task);
  return render(tasks, sequence);
}

bool ViewTask::drawRow(std::string& out, const std::vector<Task*>& data,
                       const std::vector<int>& sequence, std::size_t s,
                       const std::vector<int>& widths, const tableLayout::Padding& padding,
                       bool color, RowScratch& scratch, int& produced, int limit,
                       std::vector<std::size_t>* lineEnds) const {
  const std::size_t count = _columns.size();
  std::vector<std::vector<std::string>>& cells = scratch.cells;
  std::vector<CellDraw>& draw = scratch.draw;
  std::vector<std::vector<WrapPiece>>& pieces = scratch.pieces;
  std::string& text = scratch.text;
  std::string& open = scratch.open;
  Task& task = *data[static_cast<std::size_t>(sequence[s])];
  // The group line counts against the line limit like any other, so no limit is stepped
  // over by it.
  if (s > 0 && startsGroup(task, *data[static_cast<std::size_t>(sequence[s - 1])])) {
    out += '\n';
    if (lineEnds) lineEnds->push_back(out.size());
    ++produced;
    if (limit > 0 && produced >= limit) return false;
  }

  const int parity = static_cast<int>(s % 2);
  Color rowColor;
  if (color) {
    Color rule;
    autoColorize(task, rule);
    rowColor = parity ? _oddColor : _evenColor;
    rowColor.blend(rule);
  }
  // No column changes the colour it is given, so every cell of the row opens with the row's.
  open.clear();
  if (rowColor.nontrivial()) {
    open = rowColor.colorize(std::string());
    open.resize(open.size() - kColorReset.size());
  }
  std::size_t height = 0;
  bool blanks = false;
  for (std::size_t c = 0; c < count; ++c) {
    cells[c].clear();
    draw[c] = CellDraw::lines;
    Color cellColor = rowColor;
    if (s < _measuredRows) {
      const KeptTexts& kept = _texts[c];
      text.clear();
      if (!kept.ends.empty()) {
        const std::size_t begin = s ? kept.ends[s - 1] : 0;
        const std::size_t size = kept.ends[s] - begin;
        if (kept.line != Column::KeptLine::none) {
          const int width = kept.widths[s];
          if (size == 0) {
            // At most a line of blanks, which the row's filling draws the same.
            draw[c] = CellDraw::blank;
            blanks = true;
            continue;
          }
          const bool wraps =
              kept.line == Column::KeptLine::wrap || kept.line == Column::KeptLine::wrapHyphenated;
          if (width >= 0 && (!wraps || width <= widths[c])) {
            draw[c] = CellDraw::keptLine;
            height = std::max<std::size_t>(height, 1);
            continue;
          }
          if (width >= 0) {
            pieces[c].clear();
            wrapPlainLine(std::string_view(kept.pool).substr(begin, size), widths[c],
                          kept.line == Column::KeptLine::wrapHyphenated, pieces[c]);
            draw[c] = CellDraw::wrapped;
            height = std::max(height, pieces[c].size());
            continue;
          }
        }
        text.assign(kept.pool, begin, size);
      }
      _columns[c]->renderCell(cells[c], task, text, widths[c], cellColor);
    } else {
      _columns[c]->render(cells[c], task, widths[c], cellColor);
    }
    if (_obfuscate && _columns[c]->type() == "string")
      for (auto& line : cells[c]) line = obfuscateText(line);
    height = std::max(height, cells[c].size());
  }
  // A row of nothing but blank cells is as high as what they really draw.
  if (height == 0 && blanks)
    for (std::size_t c = 0; c < count; ++c) {
      if (draw[c] != CellDraw::blank) continue;
      Color cellColor = rowColor;
      text.clear();
      _columns[c]->renderCell(cells[c], task, text, widths[c], cellColor);
      draw[c] = CellDraw::lines;
    }

  // The gap between cells is coloured as a cell is: the row's opening, the blanks, the reset.
  std::string_view gap = padding.columnByParity[parity];
  if (!open.empty()) {
    scratch.gap.assign(open).append(padding.column).append(kColorReset);
    gap = scratch.gap;
  }
  return appendRow(out, s, cells, pieces, draw, widths, gap, open, parity, padding, produced, limit,
                   lineEnds);
}

bool ViewTask::drawInChunks(std::string& out, const std::vector<Task*>& data,
                            const std::vector<int>& sequence, const std::vector<int>& widths,
                            const tableLayout::Padding& padding, bool color) {
  struct Part {
    std::string out;
    // Where each line ends in the text, group lines included.
    std::vector<std::size_t> lineEnds;
    // Per row, the lines it drew, its group line included.
    std::vector<int> rowLines;
  };
  std::vector<Part> parts(parallel::chunksFor(_measuredRows));
  parallel::forChunks(_measuredRows, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    Part& part = parts[chunk];
    part.rowLines.reserve(end - begin);
    part.lineEnds.reserve(end - begin);
    RowScratch scratch(_columns.size());
    int produced = 0;
    for (std::size_t s = begin; s < end; ++s) {
      const int before = produced;
      drawRow(part.out, data, sequence, s, widths, padding, color, scratch, produced, 0,
              &part.lineEnds);
      part.rowLines.push_back(produced - before);
    }
  });

  // The limits are applied in row order: the rows are counted, and the text is cut after the
  // line or the row that reaches one, as drawing row by row would stop there.
  std::size_t size = out.size();
  for (const Part& part : parts) size += part.out.size();
  out.reserve(size);
  for (Part& part : parts) {
    std::size_t line = 0;
    bool stop = false;
    for (const int rowLines : part.rowLines) {
      for (int l = 0; l < rowLines && !stop; ++l) {
        ++line;
        ++_linesProduced;
        stop = _lineLimit > 0 && _linesProduced >= _lineLimit;
      }
      if (stop) break;
      ++_rowsProduced;
      if (_rowLimit > 0 && _rowsProduced >= _rowLimit) {
        stop = true;
        break;
      }
    }
    if (stop) {
      out.append(part.out, 0, line ? part.lineEnds[line - 1] : 0);
      return false;
    }
    out += part.out;
    releaseText(part.out);
  }
  return true;
}

std::string ViewTask::render(const std::vector<Task*>& given, const std::vector<int>& sequence) {
  ScopedTimer timing(context.timerRender);
  _obfuscate = context.config.getBoolean("obfuscate");
  const bool printEmpty = context.config.getBoolean("print.empty.columns");
  const bool color = context.color();
  assert(std::all_of(sequence.begin(), sequence.end(), [&given](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < given.size();
  }));
  std::deque<Task> copies;
  std::vector<Task*> replaced;
  const std::vector<Task*>& data =
      displayable(given, sequence, drawable(sequence.size()), copies, replaced);

  _chunks = rowChunks(data, sequence, color);
  const std::vector<int> widths = fitColumns(data, sequence, printEmpty);
  const std::size_t count = _columns.size();

  // A pipe gets no header colour, whatever the caller set.
  const Color none;
  const Color& header = color ? _headerColor : none;
  const Color& sortHeader = color ? _sortHeaderColor : none;
  std::vector<std::vector<std::string>> cells(count);
  for (std::size_t c = 0; c < count; ++c)
    _columns[c]->renderHeader(cells[c], widths[c], _sort[c] ? sortHeader : header);

  const tableLayout::Padding padding(_indent, _rowPadding, _columnPadding, _rowPaddingOdd,
                                     _rowPaddingEven, _columnPaddingOdd, _columnPaddingEven, color);
  std::string out;
  _linesProduced = 0;
  if (!tableLayout::appendHeaders(out, cells, widths, header, padding, _lineLimit, _linesProduced))
    return out;

  _rowsProduced = 0;
  std::size_t s = 0;
  if (_chunks > 1) {
    const std::size_t headerSize = out.size();
    const int headerLines = _linesProduced;
    try {
      if (!drawInChunks(out, data, sequence, widths, padding, color)) return out;
      s = _measuredRows;
    } catch (...) {
      // Drawn again row by row, so that a failure is met only where drawing row by row meets
      // it, before the limits stop it or not at all.
      out.resize(headerSize);
      _linesProduced = headerLines;
      _rowsProduced = 0;
    }
  }
  RowScratch scratch(count);
  for (; s < sequence.size(); ++s) {
    if (!drawRow(out, data, sequence, s, widths, padding, color, scratch, _linesProduced,
                 _lineLimit, nullptr))
      return out;
    ++_rowsProduced;
    if (_rowLimit > 0 && _rowsProduced >= _rowLimit) return out;
  }
  return out;
}
