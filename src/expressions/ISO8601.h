// Points in time and durations. ISO8601d holds epoch seconds read as local time: it parses the
// user's date format, ISO 8601 forms, epoch numbers and date names, and formats dates with the
// date-format letters. ISO8601p holds a duration in seconds: it parses ISO 8601 durations and
// unit words (weekly, 3days, 1.5h) and writes ISO 8601 and vague forms. Parsing works on a
// borrowed text from a position, so the lexer can try it at every position of a line.
#pragma once

#include <ctime>
#include <string>

/// A read position over a borrowed text, shared by the date and duration parsing steps. It
/// never copies the text; the text must outlive the cursor.
class DateCursor {
 public:
  /// Reads the text from the byte offset.
  DateCursor(const std::string& text, std::string::size_type position);

  /// The byte ahead bytes past the cursor as 0 to 255; 0 past the end.
  int peek(std::string::size_type ahead = 0) const;
  /// True when the cursor stands at the end of the text.
  bool depleted() const;
  /// The offset of the next unread byte.
  std::string::size_type cursor() const;
  /// Moves the cursor to an offset saved earlier from cursor().
  void moveTo(std::string::size_type position);
  /// The whole borrowed text.
  const std::string& text() const;

  /// Consumes c when it stands at the cursor.
  bool skip(char c);
  /// Moves past count bytes; false (not moving) when fewer remain.
  bool skipN(std::string::size_type count);
  /// Reads one ASCII digit.
  bool getDigit(int& value);
  /// Reads exactly count (1 to 9) digits; more may follow unread.
  bool getDigits(int count, int& value);
  /// Reads the longest run of digits; false, consuming nothing, when there is none or its value
  /// exceeds the largest int.
  bool getUnsignedInt(int& value);
  /// Consumes the literal of the given length when the text at the cursor begins with it.
  bool getLiteral(const char* literal, std::string::size_type length);

 private:
  const std::string& _text;
  std::string::size_type _position;
};

class ISO8601d {
 public:
  /// First day of the week for week numbers ("sunday" or "monday", any abbreviation or case);
  /// copied from the setting `weekstart`.
  static std::string weekstart;
  /// Shortest abbreviation the day and month name lookups accept; 0 is read as 3.
  static int minimumMatchLength;
  /// Whether the extended ISO 8601 date and time forms are parsed; from the setting `date.iso`.
  static bool isoEnabled;

  /// The current time, from now().
  ISO8601d();
  /// The given epoch seconds.
  ISO8601d(time_t epoch);
  /// Local midnight of the date; out-of-range values are normalised by mktime.
  ISO8601d(int month, int day, int year);
  /// That local time; out-of-range values are normalised by mktime.
  ISO8601d(int month, int day, int year, int hour, int minute, int second);
  /// Parses input from its start as parse() does. Throws "'{1}' is not a valid date in the
  /// '{2}' format." when it does not parse; passes on what the date names throw.
  ISO8601d(const std::string& input, const std::string& dateFormat);
  /// Nothing to release.
  ~ISO8601d();

  /// Parses the text that starts at position: the user's format, ISO 8601 forms, epoch
  /// seconds, then a date name. On success sets the date, moves position past the consumed
  /// text and returns true; on failure returns false with position unchanged. Passes on what
  /// the date names throw.
  bool parse(const std::string& input, std::string::size_type& position,
             const std::string& dateFormat);
  /// True when the parsing constructor accepts input with the format.
  static bool valid(const std::string& input, const std::string& dateFormat);
  /// Sets every member, the date included, to zero.
  void clear();

  /// The epoch seconds.
  operator time_t() const;
  /// The epoch seconds.
  time_t toEpoch() const;
  /// The epoch seconds in decimal.
  std::string toEpochString() const;
  /// The moment in UTC as YYYYMMDDTHHMMSSZ.
  std::string toISO() const;
  /// Appends the toISO text to `out`.
  void appendISO(std::string& out) const;
  /// The Julian day number.
  double toJulian() const;
  /// The local month (1-12), day of the month and four-digit year.
  void toMDY(int& month, int& day, int& year) const;
  /// The local time written by the date-format letters; other characters are copied. Throws
  /// the week-start message for "v" and "V" when `weekstart` is no valid start.
  std::string toString(const std::string& dateFormat = "Y-M-D") const;
  /// The widest display width toString gives for the format.
  static int length(const std::string& dateFormat);
  /// A one-line text of every member, for debugging.
  std::string dump() const;

  /// Local month, 1-12.
  int month() const;
  /// Local day of the month, 1-31.
  int day() const;
  /// Local four-digit year.
  int year() const;
  /// Local hour, 0-23.
  int hour() const;
  /// Local minute, 0-59.
  int minute() const;
  /// Local second, 0-60.
  int second() const;
  /// Local weekday, 0-6 with 0 = Sunday.
  int dayOfWeek() const;
  /// Local day of the year, 1-366.
  int dayOfYear() const;
  /// Week number by `weekstart`; throws the week-start message for any other start.
  int week() const;
  /// Week number with the week starting on Sunday (0) or Monday (1); throws the week-start
  /// message for any other value.
  int weekOfYear(int weekStart) const;

  /// Local midnight of the same day.
  ISO8601d startOfDay() const;
  /// Local midnight of the Sunday on or before the date.
  ISO8601d startOfWeek() const;
  /// Local midnight of the first of the month.
  ISO8601d startOfMonth() const;
  /// Local midnight of 1 January.
  ISO8601d startOfYear() const;

  /// True for a real date and time of day (seconds 0-59).
  static bool valid(int month, int day, int year, int hour, int minute, int second);
  /// True for a real date: month 1-12, day within the month, year at least 0.
  static bool valid(int month, int day, int year);
  /// True when the day of the year lies within the year (year at least 0).
  static bool valid(int dayOfYear, int year);
  /// Gregorian leap year.
  static bool leapYear(int year);
  /// Days of the month (1-12) in that year.
  static int daysInMonth(int month, int year);
  /// 365 or 366.
  static int daysInYear(int year);
  /// "January" ... "December" for 1-12.
  static std::string monthName(int month);
  /// Writes "Sunday" ... "Saturday" for 0-6 into name.
  static void dayName(int dow, std::string& name);
  /// "Sunday" ... "Saturday" for 0-6.
  static std::string dayName(int dow);
  /// 0-6 for a day name or its abbreviation (case ignored); -1 when none matches.
  static int dayOfWeek(const std::string& name);
  /// 1-12 for a month name or its abbreviation (case ignored); -1 when none matches.
  static int monthOfYear(const std::string& name);
  /// The weekday 0-6 (0 = Sunday) of a Gregorian date.
  static int dayOfWeek(int year, int month, int day);

  /// Same epoch seconds.
  bool operator==(const ISO8601d& other) const;
  /// Different epoch seconds.
  bool operator!=(const ISO8601d& other) const;
  /// Earlier.
  bool operator<(const ISO8601d& other) const;
  /// Later.
  bool operator>(const ISO8601d& other) const;
  /// Not later.
  bool operator<=(const ISO8601d& other) const;
  /// Not earlier.
  bool operator>=(const ISO8601d& other) const;
  /// Same local year, month, day and hour.
  bool sameHour(const ISO8601d& other) const;
  /// Same local calendar day.
  bool sameDay(const ISO8601d& other) const;
  /// Same local year and week number by `weekstart`.
  bool sameWeek(const ISO8601d& other) const;
  /// Same local year and month.
  bool sameMonth(const ISO8601d& other) const;
  /// Same local year.
  bool sameYear(const ISO8601d& other) const;

  /// A date that many seconds later.
  ISO8601d operator+(time_t delta) const;
  /// A date that many seconds later.
  ISO8601d operator+(int delta) const;
  /// A date that many seconds earlier.
  ISO8601d operator-(int delta) const;
  /// Moves this date that many seconds later.
  ISO8601d& operator+=(int delta);
  /// Moves this date that many seconds earlier.
  ISO8601d& operator-=(int delta);
  /// This date minus the other, in seconds.
  time_t operator-(const ISO8601d& other) const;
  /// Moves to the same local time of day on the next calendar day.
  ISO8601d& operator++();
  /// As prefix ++; returns the date before the move.
  ISO8601d operator++(int);
  /// Moves to the same local time of day on the previous calendar day.
  ISO8601d& operator--();
  /// As prefix --; returns the date before the move.
  ISO8601d operator--(int);

 private:
  bool parse_formatted(DateCursor& n, const std::string& dateFormat);
  bool parse_date_time(DateCursor& n);
  bool parse_date_time_ext(DateCursor& n);
  bool parse_date_ext(DateCursor& n);
  bool parse_time_utc_ext(DateCursor& n);
  bool parse_time_off_ext(DateCursor& n);
  bool parse_time_ext(DateCursor& n);
  bool parse_off_ext(DateCursor& n);
  bool parse_epoch(DateCursor& n);
  bool parse_named(DateCursor& n);
  bool validate();
  time_t resolve();
  void clearFields();

  int _year{0};
  int _month{0};
  int _week{0};
  int _weekday{0};
  int _julian{0};
  int _day{0};
  int _seconds{0};
  int _offset{0};
  bool _utc{false};
  time_t _date{0};
};

class ISO8601p {
 public:
  /// Copied from the setting `date.iso`; no duration step reads it.
  static bool isoEnabled;

  /// Zero.
  ISO8601p();
  /// That many seconds.
  ISO8601p(time_t seconds);
  /// All digits of value 0 or above 60: that many seconds; otherwise parsed from the start.
  /// Text that does not parse gives zero; never throws.
  ISO8601p(const std::string& input);
  /// Nothing to release.
  ~ISO8601p();
  /// Copies every member.
  ISO8601p& operator=(const ISO8601p& other) = default;
  /// Copies every member.
  ISO8601p(const ISO8601p& other) = default;

  /// The seconds.
  operator time_t() const;
  /// The seconds in decimal.
  operator std::string() const;

  /// Parses an ISO 8601 duration, a unit word alone or a number with a unit, starting at
  /// position. On success sets the duration, moves position past it and returns true.
  bool parse(const std::string& input, std::string::size_type& position);
  /// True when any component of a P form is non-zero.
  bool validate();
  /// Computes the seconds from the components and returns them.
  time_t resolve();

  /// ISO 8601 text in days, hours, minutes and seconds ("PT0S" for zero).
  std::string format() const;
  /// Short approximate text such as 1.5y, 2mo, 3w, 4d, 5h, 6min, 7s; empty for zero or less.
  std::string formatVague() const;

  /// Shorter.
  bool operator<(const ISO8601p& other) const;
  /// Longer.
  bool operator>(const ISO8601p& other) const;
  /// Zeroes every member.
  void clear();
  /// A one-line text of every member, for debugging.
  std::string dump() const;

 private:
  bool parse_designated(DateCursor& n);

  int _year{0};
  int _month{0};
  int _day{0};
  int _hours{0};
  int _minutes{0};
  int _seconds{0};
  time_t _period{0};
};
