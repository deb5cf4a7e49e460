/*
 * Turns the bars and maxima left by scan into the finished text. The canvas is a single string of
 * equally long lines, which write addresses by row and column, and bars and legend are first drawn
 * as two-letter markers. The rates are computed halfway through render because the lines under the
 * chart print them. Trimming and marker replacement end the fixed line length, so they come after
 * the last write.
 */
#include "commands/Chart.h"

// Drawing a scanned chart on a text canvas, and the rates and estimate under it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/Context.h"
#include "foundation/text.h"
#include "views/Color.h"

namespace {

// The last second of year 9999: dates beyond it cannot be written in a date format.
constexpr int64_t kLatestDate = 253402300799;

// A rate of exactly zero, which is also what remains when calculateRates returns early, shows as a
// dash. The buffer holds even the largest float, which takes 39 digits before the point.
std::string rate(float value) {
  if (value == 0) return "-";
  char text[64];
  std::snprintf(text, sizeof(text), "%.1f/d", value);
  return text;
}

// Right-aligned in `width` columns, as "%*ld" prints it.
std::string number(int width, long value) {
  std::string text = std::to_string(value);
  // A number wider than the field is returned whole, not cut.
  if (width > static_cast<int>(text.size()))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace

void Chart::write(int row, int column, const std::string& text) {
  if (row < 0 || row >= height) return;
  // Each line is width characters plus its newline, hence the stride of width + 1. With a width of
  // 80, row 2 and column 5 give index 167. Stopping at width keeps the newlines from being
  // overwritten.
  const std::size_t line = static_cast<std::size_t>(row) * (width + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long at = column + static_cast<long>(i);
    // Text starting left of the canvas loses only the part that falls outside it, as a title
    // longer than the line does.
    if (at < 0) continue;
    if (at >= width) break;
    grid[line + at] = text[i];
  }
}

std::string Chart::render() {
  if (graph_height < 5 || graph_width < 2) return "Terminal window too small to draw a graph.\n";
  if (graph_height > 1000 || graph_width > 1000)
    return "Terminal window too large to draw a graph.\n";

  // The empty chart is still drawn. Its scale is burndown_size(0) = 2, so the divisions by scale
  // below hold.
  if (max_value == 0) context.footnote("No matches.");

  const int gh = graph_height;
  grid.clear();
  for (int i = 0; i < height; ++i) grid += std::string(width, ' ') + '\n';

  const std::string name = std::string(period == 'D'   ? "Daily"
                                       : period == 'W' ? "Weekly"
                                                       : "Monthly") +
                           " Burndown";
  const long together = static_cast<long>(name.size()) + 1 + static_cast<long>(title.size());
  // Name and title share the first row only if a column is left over; otherwise each is centred on
  // a row of its own.
  if (together < width) {
    write(0, static_cast<int>((width - together) / 2), name + " " + title);
  } else {
    write(0, (width - static_cast<int>(name.size())) / 2, name);
    write(1, (width - static_cast<int>(title.size())) / 2, title);
  }

  // Marker, blank and a word of seven letters fill exactly the last ten columns. The markers here
  // go through the same replacement as those in the bars, so the legend matches them.
  write(gh / 2 - 1, width - 10, "DD " + leftJustify("Done", 7));
  write(gh / 2, width - 10, "SS " + leftJustify("Started", 7));
  write(gh / 2 + 1, width - 10, "PP " + leftJustify("Pending", 7));

  std::vector<int> labels;
  yLabels(labels);
  // The largest bound, 4294967295, does not fit the int label; going back through unsigned int
  // restores it before widening.
  const int64_t scale = static_cast<unsigned int>(labels[2]);
  // The scale can have more digits than the largest total: 99 gives a scale of 100, so the axis
  // needs three columns, not two. graph_width and actual_bars keep the values set by scan.
  max_label = std::max(1, static_cast<int>(std::log10(static_cast<double>(scale))) + 1);
  const int ml = max_label;

  for (int row = 1; row <= gh; ++row) write(row, ml + 1, "|");
  write(1, 0, number(ml, scale));
  write(gh / 2 + 1, 0, number(ml, scale / 2));
  write(gh + 1, ml - 1, "0");
  write(gh + 1, ml + 1, "+" + std::string(std::max(0, graph_width), '-'));

  std::vector<long> periods;
  // The map is ordered by start time, so periods runs from oldest to newest, as the major labels
  // and calculateRates need.
  for (const auto& entry : bars) periods.push_back(entry.first);

  std::string lastMajor;
  bool anyMajor = false;
  for (const long start : periods) {
    const Bar& bar = bars[start];
    // Bars too old for the available columns are not drawn, but they stay in periods and so still
    // count for the rates.
    if (bar.offset >= actual_bars) continue;
    // Each bar takes two columns and a gap, with the current period at the right. With ml = 2 and
    // actual_bars = 20, offset 0 lands in column 62 and offset 19 in column 5.
    const int column = ml + 3 * (actual_bars - bar.offset);
    write(gh + 2, column, bar.minor_label);
    if (!anyMajor || bar.major_label != lastMajor) {
      // The leading blank separates this label from a previous one that is wider than its bar and
      // would otherwise run into it.
      write(gh + 3, column - 1, " " + bar.major_label);
      lastMajor = bar.major_label;
      anyMajor = true;
    }

    // 64 bits: a total near the 32-bit scale times the bar height overflows an int.
    const int64_t p = bar.pending * int64_t{gh} / scale;
    // Heights are cumulative, so rounding is applied to the running sums and not to each part.
    // With gh = 16, scale = 20, 5 pending, 6 started, 4 done and 1 carried over, p = 4, s = 8 and
    // d = 12: four rows of each kind.
    const int64_t s = (int64_t{bar.pending} + bar.started) * gh / scale;
    const int64_t d = (int64_t{bar.pending} + bar.started + bar.done + carryover_done) * gh / scale;
    // Row gh is the lowest bar row, just above the axis, so r counts upwards through pending,
    // started and done.
    for (int64_t r = 0; r < d; ++r)
      write(gh - static_cast<int>(r), column, r < p ? "PP" : r < s ? "SS" : "DD");
  }

  // Must run before the lines below, which print the rates and the completion text it sets.
  calculateRates(periods);
  write(gh + 5, ml + 3, "Add rate:         " + rate(find_rate));
  write(gh + 6, ml + 3, "Done/Delete rate: " + rate(fix_rate));
  if (!completion.empty()) write(gh + 5, ml + 32, "Estimated completion: " + completion);

  // Trimming first means that blanks brought in by the replaced markers are not mistaken for
  // trailing ones.
  optimizeGrid();
  replaceMarkers();
  return grid;
}

void Chart::yLabels(std::vector<int>& labels) const {
  const unsigned int top = burndown_size(static_cast<unsigned int>(max_value));
  labels.push_back(0);
  labels.push_back(static_cast<int>(top / 2));
  labels.push_back(static_cast<int>(top));
}

// One pass: each run of blanks before a newline goes, the newline stays.
void Chart::optimizeGrid() {
  std::string trimmed;
  trimmed.reserve(grid.size());
  std::size_t blanks = 0;
  for (const char c : grid) {
    // Blanks are held back as a count until the next character shows whether they end the line.
    if (c == ' ') {
      ++blanks;
      continue;
    }
    if (c != '\n') trimmed.append(blanks, ' ');
    blanks = 0;
    trimmed += c;
  }
  trimmed.append(blanks, ' ');
  grid = std::move(trimmed);
}

// One left-to-right pass gives what replacing the first remaining marker, one kind after the
// other, gives: the two letters of a marker are equal, so markers of different kinds never
// overlap.
void Chart::replaceMarkers() {
  std::string pending = " X";
  std::string started = " +";
  std::string done = " .";
  // The colour settings are read only when colour is on; otherwise the two-character marks above
  // keep the bars aligned.
  if (context.color()) {
    pending = Color(context.config.get("color.burndown.pending")).colorize("  ");
    done = Color(context.config.get("color.burndown.done")).colorize("  ");
    started = Color(context.config.get("color.burndown.started")).colorize("  ");
  }

  std::string out;
  out.reserve(grid.size());
  for (std::size_t i = 0; i < grid.size(); ++i) {
    const char c = grid[i];
    if (i + 1 < grid.size() && grid[i + 1] == c && (c == 'P' || c == 'S' || c == 'D')) {
      out += c == 'P' ? pending : c == 'S' ? started : done;
      // Skips the second letter of the marker, so a run such as PPPP becomes two blocks, not
      // three.
      ++i;
    } else {
      out += c;
    }
  }
  grid = std::move(out);
}

void Chart::calculateRates(std::vector<long>& periods) {
  const std::size_t n = periods.size();
  if (n == 0) return;
  const Bar& newest = bars[periods.back()];
  // With nothing pending there is nothing to estimate: the rates stay zero and the completion text
  // stays empty, so render omits it.
  if (newest.pending == 0) return;

  const std::size_t half = n / 2;
  const std::size_t quarter = n / 4;
  // Fewer than four bars make the quarter zero, which would be a division by zero further down.
  if (half == 0 || quarter == 0) {
    context.debug("Chart::calculateRates Insufficient data for rate calc");
    return;
  }

  const int perBar = period == 'M' ? 30 : period == 'W' ? 7 : 1;
  const int halfDays = static_cast<int>(half) * perBar;
  const int quarterDays = static_cast<int>(quarter) * perBar;

  int addedHalf = 0, removedHalf = 0, addedQuarter = 0, removedQuarter = 0;
  for (std::size_t i = half; i < n; ++i) {
    const Bar& bar = bars[periods[i]];
    addedHalf += bar.added;
    removedHalf += bar.removed;
    // The newest quarter lies within the newer half, so its bars enter both sums. With 20 bars the
    // half covers indexes 10 to 19 and the quarter 15 to 19.
    if (i >= half + quarter) {
      addedQuarter += bar.added;
      removedQuarter += bar.removed;
    }
  }

  const float bias = static_cast<float>(context.config.getReal("burndown.bias"));
  // The bias is the weight of the recent quarter against the half. For 20 daily bars, 20 tasks
  // added in the half and 15 in the quarter give 2.0 and 3.0 a day; a bias of 0.5 makes that 2.5.
  find_rate = static_cast<float>(addedHalf) / halfDays * (1.0f - bias) +
              static_cast<float>(addedQuarter) / quarterDays * bias;
  fix_rate = static_cast<float>(removedHalf) / halfDays * (1.0f - bias) +
             static_cast<float>(removedQuarter) / quarterDays * bias;

  std::ostringstream rates;
  rates << "Chart::calculateRates find rate: (" << addedHalf << " added / " << halfDays
        << " days) * (1.0 - " << bias << ") + (" << addedQuarter << " added / " << quarterDays
        << " days) * " << bias << ") = " << find_rate << "\nChart::calculateRates fix rate: ("
        << removedHalf << " removed / " << halfDays << " days) * (1.0 - " << bias << ") + ("
        << removedQuarter << " removed / " << quarterDays << " days) * " << bias
        << ") = " << fix_rate;
  context.debug(rates.str());

  // Written as a negation so that a NaN rate also ends here. Past this point the difference is
  // positive and can be divided by.
  if (!(fix_rate > find_rate)) {
    completion = "No convergence";
    return;
  }

  // Whole days in 64 bits; an estimate past what a date can show is no estimate at all.
  const double days =
      std::trunc(static_cast<double>(static_cast<float>(newest.pending) / (fix_rate - find_rate)));
  const double seconds = days * 86400.0;
  const int64_t start = ISO8601d().toEpoch();
  // Tested before the conversion below, since casting a double outside the range of int64_t is
  // undefined. With 30 pending, a fix rate of 2.5 and a find rate of 1.0, days is 20 and passes
  // easily.
  if (!(seconds <= static_cast<double>(kLatestDate - start))) {
    completion = "No convergence";
    return;
  }

  const int64_t delta = static_cast<int64_t>(seconds);
  std::string dateFormat = context.config.get("dateformat.report");
  if (dateFormat.empty()) dateFormat = context.config.get("dateformat");
  completion = ISO8601d(static_cast<time_t>(start + delta)).toString(dateFormat) + " (" +
               ISO8601p(static_cast<time_t>(delta)).format() + ")";

  std::ostringstream line;
  line << "Chart::calculateRates Completion: " << newest.pending << " tasks / (" << fix_rate
       << " - " << find_rate << ") = " << static_cast<int64_t>(days) << " days = " << completion;
  context.debug(line.str());
}
