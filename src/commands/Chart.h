// The burndown chart: periods of days, weeks or months counted from the selected tasks, and
// their drawing as stacked text bars with the add and done rates and an estimated completion.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "expressions/ISO8601.h"

class Task;

/// One period of a burndown chart.
class Bar {
 public:
  /// Periods between this one and the current one; 0 is the current period.
  int offset{0};
  /// The year, or for daily bars the three-letter month name.
  std::string major_label;
  /// Two digits: the month, the week number or the day of the month.
  std::string minor_label;
  /// Tasks waiting to be started during the period.
  int pending{0};
  /// Tasks started and not finished during the period.
  int started{0};
  /// Tasks completed by the period.
  int done{0};
  /// Tasks entered in the period.
  int added{0};
  /// Tasks completed or deleted in the period.
  int removed{0};
};

/// A burndown chart of one period kind: built, scanned once and rendered once.
class Chart {
 public:
  /// An empty chart for 'D', 'W' or 'M', sized to the terminal, titled by the command line's
  /// miscellaneous words.
  explicit Chart(char period);

  /// Generates the bars, counts the tasks into them and computes the maxima.
  void scan(std::vector<Task*>& tasks);
  /// The drawn chart (also kept in grid), or the too-small or too-large notice. Throws what the
  /// colour parser throws.
  std::string render();

  /// The top of the y axis for a largest total n; always above n.
  static unsigned int burndown_size(unsigned int n);
  /// The next multiple of step above n.
  static unsigned int round_up_to(unsigned int n, unsigned int step);

  /// Start of the period holding the date.
  ISO8601d quantize(const ISO8601d& date) const;
  /// Start of the next period.
  ISO8601d increment(const ISO8601d& date) const;
  /// Start of the previous period.
  ISO8601d decrement(const ISO8601d& date) const;

  /// Appends 0, S / 2 and S for S = burndown_size(max_value).
  void yLabels(std::vector<int>& labels) const;
  /// Sets the rates and the completion text from the bars of the period starts, oldest first.
  void calculateRates(std::vector<long>& periods);
  /// Drops the blanks that end each line of the grid.
  void optimizeGrid();

  int width;
  int height;
  int graph_width;
  int graph_height;
  int max_value{0};
  int max_label{1};
  int estimated_bars;
  int actual_bars{0};
  std::map<long, Bar> bars;
  ISO8601d earliest;
  int carryover_done{0};
  char period;
  std::string title;
  std::string grid;
  float find_rate{0};
  float fix_rate{0};
  std::string completion;

 private:
  void generateBars();
  void maxima();
  /// Writes text at the position, cut at the end of its line and of the canvas.
  void write(int row, int column, const std::string& text);
  /// Replaces the bar and legend markers by colour blocks or marker characters.
  void replaceMarkers();
};
