// The date columns: `ColumnDate` draws a date attribute in one of seven styles (formatted,
// julian, epoch, iso, age, remaining, countdown), and one small subclass per date attribute
// binds it to due, end, entry, modified, scheduled, start, until or wait.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "views/columns/Column.h"

class ColumnDate : public Column {
 public:
  /// Its cells read only the task and the column's settings.
  bool concurrent() const override { return true; }
  /// The styles a date is drawn in; unknown for a stored style that is none of them.
  enum class Style { formatted, julian, epoch, iso, age, remaining, countdown, unknown };

  /// Type "date", style formatted, the seven styles and their examples for a moment 125
  /// seconds ago.
  ColumnDate();

  /// Stores the report and reads its date format.
  void setReport(const std::string& report) override;
  /// The base style check, then the style's kind is recorded.
  void setStyle(const std::string& style) override;
  using Column::measure;
  /// Both widths of the task's date in the style; 0 when the task lacks it. Throws
  /// "Unrecognized column format '{1}.{2}'" for a style it does not know.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using Column::render;
  /// One line of the task's date in the style, justified to width and coloured; nothing when
  /// the task lacks it, for remaining when the date is past, and for an unknown style.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
  /// As measure, keeping the date's text for renderCell.
  void measureCell(Task& task, std::string& text, unsigned int& minimum,
                   unsigned int& ideal) override;
  /// As render, from the text measureCell kept.
  void renderCell(std::vector<std::string>& lines, Task& task, const std::string& text, int width,
                  Color& color) override;
  /// Left for formatted, iso and age, right for the others; none for an unknown style.
  KeptLine keptLine() const override;

 protected:
  /// Stores the style unchecked and records its kind.
  void keepStyle(const std::string& style);
  /// The text of the date in the style, before justification.
  std::string dateText(time_t date, Style style) const;

  /// The kind of _style, recorded whenever it is set: cells never compare style names.
  Style _dateStyle{Style::formatted};

  /// The format of the formatted style, read once per report.
  std::string _dateFormat;
  /// The width every date of that format takes.
  int _formatWidth{0};
};

/// The due date; countdown relabels "Due" to "Count".
class ColumnDue : public ColumnDate {
 public:
  /// Name due, label Due.
  ColumnDue();
  /// The base style check, then the relabelling.
  void setStyle(const std::string& style) override;
};

/// The completion date.
class ColumnEnd : public ColumnDate {
 public:
  /// Name end, label Completed.
  ColumnEnd();
};

/// The creation date; any style is taken, age relabels "Added" to "Age".
class ColumnEntry : public ColumnDate {
 public:
  /// Name entry, label Added.
  ColumnEntry();
  /// Stores the style unchecked, then relabels.
  void setStyle(const std::string& style) override;
};

/// The date of the last change.
class ColumnModified : public ColumnDate {
 public:
  /// Name modified, label Modified.
  ColumnModified();
};

/// The scheduled date; any style is taken, countdown relabels "Scheduled" to "Count".
class ColumnScheduled : public ColumnDate {
 public:
  /// Name scheduled, label Scheduled.
  ColumnScheduled();
  /// Stores the style unchecked, then relabels.
  void setStyle(const std::string& style) override;
};

/// The start date, with the extra style active that shows active.indicator for a started
/// task that has not ended; any style is taken, active relabels "Started" to "A".
class ColumnStart : public ColumnDate {
 public:
  /// Name start, label Started, the styles plus active.
  ColumnStart();
  /// Stores the style unchecked, then relabels.
  void setStyle(const std::string& style) override;
  using ColumnDate::measure;
  /// The indicator's width for active, else as the date column.
  void measure(Task& task, unsigned int& minimum, unsigned int& ideal) override;
  using ColumnDate::render;
  /// The indicator for active (nothing once ended), else as the date column.
  void render(std::vector<std::string>& lines, Task& task, int width, Color& color) override;
  /// The indicator for active, else as the date column.
  void measureCell(Task& task, std::string& text, unsigned int& minimum,
                   unsigned int& ideal) override;
  /// The indicator for active, else as the date column.
  void renderCell(std::vector<std::string>& lines, Task& task, const std::string& text, int width,
                  Color& color) override;
  /// Right for active, else as the date column.
  KeptLine keptLine() const override;

 private:
  /// The setting active.indicator, read when the column is built.
  std::string _indicator;
  /// Whether the style is active, recorded whenever it is set.
  bool _active{false};
};

/// The date after which a recurring task stops.
class ColumnUntil : public ColumnDate {
 public:
  /// Name until, label Until.
  ColumnUntil();
};

/// The date until which a task waits.
class ColumnWait : public ColumnDate {
 public:
  /// Name wait, label Wait.
  ColumnWait();
};
