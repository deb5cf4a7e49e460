#include "views/ViewTask.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "app/Context.h"
#include "foundation/Timer.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/ViewText.h"
#include "views/rules.h"

namespace {

bool holdsControls(const Task& task) {
  for (const auto& attribute : task.data)
    if (hasControls(attribute.second)) return true;
  return false;
}

// The tasks to draw: a task whose text holds control characters is drawn from a copy with them
// made visible, so that every column is covered and the stored task stays as it is. Tasks
// without any, the usual case, are drawn from where they are.
const std::vector<Task*>& displayable(const std::vector<Task*>& data,
                                      const std::vector<int>& sequence, std::deque<Task>& copies,
                                      std::vector<Task*>& replaced) {
  for (int index : sequence) {
    const Task& task = *data[static_cast<std::size_t>(index)];
    if (!holdsControls(task)) continue;
    if (replaced.empty()) replaced = data;
    copies.push_back(task);
    for (auto& attribute : copies.back().data)
      if (hasControls(attribute.second)) attribute.second = visibleControls(attribute.second);
    replaced[static_cast<std::size_t>(index)] = &copies.back();
  }
  return replaced.empty() ? data : replaced;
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

void ViewTask::measureColumns(const std::vector<Task*>& data, const std::vector<int>& sequence,
                              std::vector<unsigned int>& minimum,
                              std::vector<unsigned int>& ideal) {
  // No more tasks are measured than the limits could ever show: paging a long report stays
  // cheap.
  std::size_t measured = sequence.size();
  if (_lineLimit > 0) measured = std::min(measured, static_cast<std::size_t>(_lineLimit));
  if (_rowLimit > 0) measured = std::min(measured, static_cast<std::size_t>(_rowLimit));

  const std::size_t count = _columns.size();
  minimum.assign(count, 0);
  ideal.assign(count, 0);
  // The texts measuring builds are kept for rendering, per column and only for the columns
  // that build any, so that no cell is formatted twice.
  _texts.assign(count, {});
  _measuredRows = measured;
  std::string text;
  auto measureOne = [&](std::size_t c, std::size_t i) {
    unsigned int taskMinimum = 0;
    unsigned int taskIdeal = 0;
    text.clear();
    _columns[c]->measureCell(*data[static_cast<std::size_t>(sequence[i])], text, taskMinimum,
                             taskIdeal);
    KeptTexts& kept = _texts[c];
    if (!text.empty() || !kept.ends.empty()) {
      if (kept.ends.empty()) kept.ends.assign(i, 0);
      kept.pool += text;
      kept.ends.push_back(kept.pool.size());
    }
    minimum[c] = std::max(minimum[c], taskMinimum);
    ideal[c] = std::max(ideal[c], taskIdeal);
  };
  // Task by task, so that each task's attributes are read while they are in cache: on long
  // lists this is markedly faster than a pass per column.
  try {
    for (std::size_t i = 0; i < measured; ++i)
      for (std::size_t c = 0; c < count; ++c) measureOne(c, i);
  } catch (...) {
    // Measured again column by column, so that the error passed on is the one the first
    // failing column gives, whatever task it fails on.
    _texts.assign(count, {});
    for (std::size_t c = 0; c < count; ++c)
      for (std::size_t i = 0; i < measured; ++i) measureOne(c, i);
    throw;
  }
}

std::vector<int> ViewTask::fitColumns(const std::vector<Task*>& data,
                                      const std::vector<int>& sequence, bool printEmpty) {
  std::vector<unsigned int> measuredMinimum;
  std::vector<unsigned int> measuredIdeal;
  measureColumns(data, sequence, measuredMinimum, measuredIdeal);

  std::vector<std::unique_ptr<Column>> kept;
  std::vector<bool> keptSort;
  std::vector<KeptTexts> keptTexts;
  std::vector<int> minimum;
  std::vector<int> ideal;
  for (std::size_t c = 0; c < _columns.size(); ++c) {
    if (measuredMinimum[c] == 0 && !printEmpty) continue;

    const unsigned int label = utf8_width(_columns[c]->label());
    minimum.push_back(static_cast<int>(std::max(measuredMinimum[c], label)));
    ideal.push_back(static_cast<int>(std::max(measuredIdeal[c], label)));
    kept.push_back(std::move(_columns[c]));
    keptSort.push_back(_sort[c]);
    keptTexts.push_back(std::move(_texts[c]));
  }
  _columns = std::move(kept);
  _sort = std::move(keptSort);
  _texts = std::move(keptTexts);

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

std::string ViewTask::render(std::vector<Task>& data, const std::vector<int>& sequence) {
  std::vector<Task*> tasks;
  tasks.reserve(data.size());
  for (auto& task : data) tasks.push_back(&task);
  return render(tasks, sequence);
}

std::string ViewTask::render(const std::vector<Task*>& given, const std::vector<int>& sequence) {
  ScopedTimer timing(context.timerRender);
  const bool obfuscate = context.config.getBoolean("obfuscate");
  const bool printEmpty = context.config.getBoolean("print.empty.columns");
  const bool color = context.color();
  assert(std::all_of(sequence.begin(), sequence.end(), [&given](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < given.size();
  }));
  std::deque<Task> copies;
  std::vector<Task*> replaced;
  const std::vector<Task*>& data = displayable(given, sequence, copies, replaced);

  const std::vector<int> widths = fitColumns(data, sequence, printEmpty);
  const std::size_t count = _columns.size();

  std::vector<std::vector<std::string>> cells(count);
  for (std::size_t c = 0; c < count; ++c)
    _columns[c]->renderHeader(cells[c], widths[c], _sort[c] ? _sortHeaderColor : _headerColor);

  const tableLayout::Padding padding(_indent, _rowPadding, _columnPadding, _rowPaddingOdd,
                                     _rowPaddingEven, _columnPaddingOdd, _columnPaddingEven, color);
  std::string out;
  _linesProduced = 0;
  if (!tableLayout::appendHeaders(out, cells, widths, _headerColor, padding, _lineLimit,
                                  _linesProduced))
    return out;

  _rowsProduced = 0;
  std::vector<Color> fill(count);
  std::string text;
  for (std::size_t s = 0; s < sequence.size(); ++s) {
    Task& task = *data[static_cast<std::size_t>(sequence[s])];
    // The group line counts against the line limit like any other, so no limit is stepped
    // over by it.
    if (s > 0 && startsGroup(task, *data[static_cast<std::size_t>(sequence[s - 1])])) {
      out += '\n';
      ++_linesProduced;
      if (_lineLimit > 0 && _linesProduced >= _lineLimit) return out;
    }

    const int parity = static_cast<int>(s % 2);
    Color rowColor;
    if (color) {
      Color rule;
      autoColorize(task, rule);
      rowColor = parity ? _oddColor : _evenColor;
      rowColor.blend(rule);
    }
    for (std::size_t c = 0; c < count; ++c) {
      fill[c] = rowColor;
      cells[c].clear();
      Color cellColor = rowColor;
      if (s < _measuredRows) {
        const KeptTexts& kept = _texts[c];
        text.clear();
        if (!kept.ends.empty()) {
          const std::size_t begin = s ? kept.ends[s - 1] : 0;
          text.assign(kept.pool, begin, kept.ends[s] - begin);
        }
        _columns[c]->renderCell(cells[c], task, text, widths[c], cellColor);
      } else {
        _columns[c]->render(cells[c], task, widths[c], cellColor);
      }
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
