/*
 * Builds the whole text in a local string and assigns it to output only at the end, so a throw on
 * the way leaves output as it was. The first month comes from today, a given year or the earliest
 * due task, and is then moved by the configured offset. The day marks are gathered once and serve
 * each line of grids drawn by renderMonths. The legend, the details report and the holiday list
 * follow if the settings ask for them; the report comes from running this program again as a child
 * process.
 */
#include "commands/CmdCalendar.h"

// The calendar command: its arguments, the span of months, the lines of grids, the legend, the
// report of the due tasks and the holiday list.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "expressions/Lexer.h"
#include "foundation/FS.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "tasks/recur.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

// A month or year of 0 means that no argument gave one; execute tests for that before using
// either.
struct Request {
  int month{0};
  int year{0};
  bool wholeYear{false};
  bool due{false};
};

// Every word of the command as analysed, an alias's and the default command's included, but
// not a context's filter: its words are no calendar arguments.
std::vector<std::string> calendarWords() {
  std::vector<std::string> words;
  for (const auto& arg : context.cli2._args)
    if (arg.hasTag("MISCELLANEOUS") && !arg.hasTag("CONTEXT"))
      words.push_back(arg.attribute("raw"));
  return words;
}

// True when word completes to name under the configured minimum length. The list of matches is
// only needed for the call and is dropped.
bool abbreviates(const std::string& word, const std::string& name) {
  std::vector<std::string> matches;
  return autoComplete(word, {name}, matches, context.config.getInteger("abbreviation.minimum")) ==
         1;
}

// Takes the word as well as the number so that the message quotes what the user typed, such as
// "13" or "00".
void validateMonth(int month, const std::string& word) {
  if (month < 1 || month > 12) throw format("Argument '{1}' is not a valid month.", word);
}

// The first form that fits a word wins, and a later word of the same kind replaces an earlier one.
// "2024" is a year by its four digits, "7" and "07" are months, "13" is refused as a month, and a
// three-digit number falls through to the month names.
Request readArguments() {
  std::vector<std::string> monthNames;
  for (int month = 1; month <= 12; ++month)
    monthNames.push_back(lowerCase(ISO8601d::monthName(month)));

  Request request;
  for (const auto& word : calendarWords()) {
    const std::string lower = lowerCase(word);
    std::vector<std::string> matches;
    // An abbreviation of the command's own name is skipped here, or it would end in the throw for
    // unknown arguments.
    if (abbreviates(lower, "calendar")) continue;
    if (abbreviates(lower, "due")) {
      request.due = true;
    } else if (lower == "y") {
      request.wholeYear = true;
    } else if (Lexer::isAllDigits(word) && word.size() == 4) {
      request.year = std::atoi(word.c_str());
    } else if (Lexer::isAllDigits(word) && word.size() <= 2) {
      request.month = std::atoi(word.c_str());
      validateMonth(request.month, word);
    } else if (autoComplete(lower, monthNames, matches,
                            context.config.getInteger("abbreviation.minimum")) == 1) {
      // With exactly one match, matches[0] is the full month name, which monthOfYear can look up.
      // A beginning shared by several names, as "ju" is by june and july, does not get here and is
      // refused below.
      request.month = ISO8601d::monthOfYear(matches[0]);
      validateMonth(request.month, word);
    } else {
      throw format("Could not recognize argument '{1}'.", word);
    }
  }
  return request;
}

// A month takes 26 columns, so a width of 80 gives 80 / 26 = 3 months. The setting can only lower
// that number, and 0 means no limit.
int monthsPerLine() {
  int perLine = context.getWidth() / 26;
  const int limit = context.config.getInteger("monthsperline");
  if (limit != 0 && limit < perLine) perLine = limit;
  // Fewer than one month would leave every line empty and the line loop without progress.
  return std::max(1, perLine);
}

// Carries months outside 1 to 12 into the year: month 14 of 2024 becomes February 2025, month 0 of
// 2024 becomes December 2023.
void normalise(int& month, int& year) {
  while (month < 1) month += 12, --year;
  while (month > 12) month -= 12, ++year;
}

void earliestDue(const std::vector<Task>& tasks, int& month, int& year) {
  // The search starts from this date, which is therefore also the result when no task qualifies.
  ISO8601d earliest(12, 31, 2037);
  for (const Task& task : tasks) {
    if (task.getStatus() != Task::pending || !task.has("due") || task.hasTag("nocal")) continue;
    const ISO8601d due(task.get_date("due"));
    if (due < earliest) earliest = due;
  }
  month = earliest.month();
  year = earliest.year();
}

// Centres the heading in the 26 columns of a month; the 5 stands for the blank and a four-digit
// year. "June 2024" has length 9, so it gets 9 blanks on the left and 8 on the right, 26 in all.
std::string monthHeading(int month, int year) {
  const int length = static_cast<int>(ISO8601d::monthName(month).size()) + 5;
  const int left = std::max(0, 13 - length / 2);
  const int right = std::max(0, 13 - (length - length / 2));
  return std::string(left, ' ') + ISO8601d::monthName(month) + " " + std::to_string(year) +
         std::string(right, ' ');
}

std::string legend() {
  const char* words[][2] = {
      {"today", "color.calendar.today"},           {"due", "color.calendar.due"},
      {"due-today", "color.calendar.due.today"},   {"overdue", "color.calendar.overdue"},
      {"weekend", "color.calendar.weekend"},       {"holiday", "color.calendar.holiday"},
      {"weeknumber", "color.calendar.weeknumber"},
  };
  std::vector<std::string> parts;
  // Each word is painted with the setting it explains, so the legend follows the user's colours.
  for (const auto& word : words)
    parts.push_back(Color(context.config.get(word[1])).colorize(word[0]));
  std::string text;
  join(text, ", ", parts);
  return "Legend: " + text + "." + optionalBlankLine() + "\n";
}

// The program that is running now. Only a name of cal or calendar is rewritten, so a "cal"
// inside a folder name is left alone.
std::string runningProgram() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length. On 0 or
  // -1 the name the program was started with is used instead.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length > 0) return std::string(path, static_cast<std::size_t>(length));

  std::string program = context.cli2._original_args.front().attribute("raw");
  const auto slash = program.rfind('/');
  const std::string::size_type name = slash == std::string::npos ? 0 : slash + 1;
  const std::string base = program.substr(name);
  // For "/opt/cal/cal" the last slash is at 8, so "/opt/cal/" is kept and the result is
  // "/opt/cal/orv".
  if (base == "cal" || base == "calendar") program = program.substr(0, name) + "orv";
  return program;
}

std::string detailsReport(const std::string& lower, const std::string& upper) {
  const std::string report = context.config.get("calendar.details.report");
  // Only a configured report may run here: other commands, read-only ones included, may write
  // the rc file, run a shell or run the calendar itself again.
  if (context.commands.find(report) == context.commands.end() ||
      context.config.find("report." + report + ".columns") == context.config.end())
    throw std::string("The setting 'calendar.details.report' must contain a single report name.");

  // The child reads the same rc file as this run, and the rc. overrides hold for the child alone.
  // The two due limits keep the report to the calendar's span, and -nocal leaves out the tasks
  // that the grids leave out too.
  const std::vector<std::string> args = {
      "rc:" + std::string(context.rcFile),
      "rc.due:0",
      "rc.verbose:label,affected,blank",
      "due.after:" + lower,
      "due.before:" + upper,
      "-nocal",
      report,
  };
  std::string output;
  try {
    execute(runningProgram(), args, "", output);
  } catch (const std::string& error) {
    // The comparison needs the exact text: if the message changed where it is thrown, it would
    // pass through unaltered.
    if (error == "Error: Could not get Hook exit status!")
      throw std::string("The calendar's details report was ended by a signal.");
    throw;
  }
  return output;
}

std::string holidayList(const ISO8601d& lower, const ISO8601d& upper) {
  ViewText view;
  view.setWidth(context.getWidth());
  view.setHeaderColor(Color(context.config.get("color.label")));
  view.addColumn(Column::factory("string", "Date"));
  view.addColumn(Column::factory("string", "Holiday"));

  const std::string holidayFormat = context.config.get("dateformat.holiday");
  std::vector<std::string> names;
  context.config.all(names);
  std::map<time_t, std::vector<std::string>> holidays;
  for (const auto& name : names) {
    // The 13 is the length of "holiday." plus ".name", and the size test keeps the subtraction
    // below from wrapping. For "holiday.eve1.name", 17 characters long, the id is the 4 characters
    // from position 8, "eve1".
    if (name.compare(0, 8, "holiday.") != 0 || name.size() < 13 ||
        name.compare(name.size() - 4, 4, "name") != 0)
      continue;
    const std::string id = name.substr(8, name.size() - 13);
    const std::string title = context.config.get("holiday." + id + ".name");
    const ISO8601d date(context.config.get("holiday." + id + ".date"), holidayFormat);
    // Both limits are exclusive, as they lie just outside the span. The map sorts the rows by
    // date, and the vector keeps several holidays that fall on the same day.
    if (lower < date && date < upper) holidays[date.toEpoch()].push_back(title);
  }

  // The first format that is not empty is used: the details report's own, then the one for
  // reports, then the general one.
  std::string dateFormat =
      context.config.get("report." + context.config.get("calendar.details.report") + ".dateformat");
  if (dateFormat.empty()) dateFormat = context.config.get("dateformat.report");
  if (dateFormat.empty()) dateFormat = context.config.get("dateformat");

  for (const auto& [when, titles] : holidays) {
    for (const auto& title : titles) {
      const int row = view.addRow();
      view.set(row, 0, ISO8601d(when).toString(dateFormat));
      view.set(row, 1, title);
    }
  }
  return optionalBlankLine() + view.render() + "\n";
}

}  // namespace

CmdCalendar::CmdCalendar() : Command("calendar") {}

int CmdCalendar::execute(std::string& output) {
  const int perLine = monthsPerLine();

  handleRecurrence();
  const std::vector<Task>& tasks = context.tdb2.pending.get_tasks();

  const ISO8601d today;
  int firstMonth = today.month();
  int firstYear = today.year();

  const Request request = readArguments();
  // A whole year, or a year without a month, shows twelve months, otherwise one line's worth.
  // "2024" runs from January to December; "7 2024" with three months per line runs from July to
  // September.
  const int shown = request.wholeYear || (request.year && !request.month) ? 12 : perLine;
  if (request.year) {
    firstYear = request.year;
    firstMonth = request.month ? request.month : 1;
  }
  // Comes after the year and month, so the earliest due date wins over them as the start, while
  // the number of months stays as chosen above.
  if (request.due) earliestDue(tasks, firstMonth, firstYear);

  if (context.config.getBoolean("calendar.offset")) {
    // Division and remainder both keep the sign. An offset of -14 takes off 2 months and 1 year:
    // January 2024 becomes month -1 of 2023, which normalise turns into November 2022.
    const int value = context.config.getInteger("calendar.offset.value");
    firstMonth += value % 12;
    firstYear += value / 12;
    normalise(firstMonth, firstYear);
  }

  // The first month counts, hence the - 1: three months from November end in month 13, which
  // becomes January of the next year.
  int endMonth = firstMonth + shown - 1;
  int endYear = firstYear;
  normalise(endMonth, endYear);

  const DayMarks marks = gatherMarks(tasks);

  std::string text = "\n";
  int month = firstMonth;
  int year = firstYear;
  while (year < endYear || (year == endYear && month <= endMonth)) {
    // The headings count on their own copies, because month and year must still name the line's
    // first month when renderMonths is called.
    int headingMonth = month;
    int headingYear = year;
    for (int i = 0; i < perLine; ++i) {
      text += monthHeading(headingMonth, headingYear);
      if (++headingMonth > 12) headingMonth = 1, ++headingYear;
    }
    text += "\n" + optionalBlankLine() + renderMonths(month, year, today, marks, perLine) + "\n";
    month += perLine;
    normalise(month, year);
  }

  if (context.color() && context.config.getBoolean("calendar.legend")) text += legend();

  const bool details = context.config.get("calendar.details") == "full";
  const bool holidays = context.config.get("calendar.holidays") == "full";
  if (details || holidays) {
    int lowerMonth = firstMonth - 1, lowerYear = firstYear;
    normalise(lowerMonth, lowerYear);
    int upperMonth = endMonth + 1, upperYear = endYear;
    normalise(upperMonth, upperYear);
    // The limits are the last day before the span and the first day after it: for January to March
    // 2024 they are 31 December 2023 and 1 April 2024.
    const ISO8601d lower(lowerMonth, ISO8601d::daysInMonth(lowerMonth, lowerYear), lowerYear);
    const ISO8601d upper(upperMonth, 1, upperYear);
    const std::string dateFormat = context.config.get("dateformat");

    if (details) text += detailsReport(lower.toString(dateFormat), upper.toString(dateFormat));
    if (holidays) text += holidayList(lower, upper);
  }

  output = text;
  return 0;
}
