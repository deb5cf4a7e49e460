// The base of every report column. A column knows one attribute's label, styles and widths,
// and draws a task's value (or a text cell) as lines of exactly the width it is given. The
// column registry (`Context::columns`) doubles as the catalogue of attributes that the task
// model consults: a column is the attribute it shows.
//
// Subclasses that override one `measure` or `render` form add `using Column::measure;` and
// `using Column::render;` so that the other form stays visible through them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tasks/Attribute.h"

class AttributeValue;
class Color;
class Task;

class Column : public Attribute {
 public:
  /// A column with the base field values: type "string", style "default", modifiable.
  Column() = default;
  /// The registry and the tables delete columns through a base pointer.
  virtual ~Column() = default;
  /// Columns are owned by one registry or table and never copied.
  Column(const Column&) = delete;
  /// Columns are never assigned.
  Column& operator=(const Column&) = delete;

  /// The header text.
  const std::string& label() const { return _label; }
  /// The styles the column accepts; the first is its default.
  const std::vector<std::string>& styles() const { return _styles; }
  /// One sample rendering per style, in the order of styles().
  const std::vector<std::string>& examples() const { return _examples; }

  /// Sets the style; throws "Unrecognized column format '{1}.{2}'" unless it is "default" or
  /// one of styles().
  virtual void setStyle(const std::string& style);
  /// Sets the header text.
  virtual void setLabel(const std::string& label);
  /// Sets the name of the report the column belongs to.
  virtual void setReport(const std::string& report);
  /// Whether a value is allowed for the attribute: any non-empty text.
  bool validate(std::string& value) override;
  /// Minimum and ideal display widths of a text cell; the base leaves both untouched.
  virtual void measure(const std::string& value, unsigned int& minimum, unsigned int& ideal);
  /// Minimum and ideal display widths of the task's value; the base leaves both untouched.
  virtual void measure(Task& task, unsigned int& minimum, unsigned int& ideal);
  /// Appends the header lines of exactly width columns: none without a label or without the
  /// verbosity token label, one underlined line with colour and fontunderline, else the label
  /// and a line of hyphens.
  virtual void renderHeader(std::vector<std::string>& lines, int width, const Color& color);
  /// Appends the lines of a text cell, each padded to width and coloured; the base none.
  virtual void render(std::vector<std::string>& lines, const std::string& value, int width,
                      Color& color);
  /// Appends the lines of the task's value, each padded to width and coloured; the base none.
  virtual void render(std::vector<std::string>& lines, Task& task, int width, Color& color);
  /// As measure of the task, keeping in `text` what rendering the cell prints, so that a
  /// report builds each cell's text once; the base keeps nothing.
  virtual void measureCell(Task& task, std::string& text, unsigned int& minimum,
                           unsigned int& ideal);
  /// As render of the task, from the text measureCell kept for it.
  virtual void renderCell(std::vector<std::string>& lines, Task& task, const std::string& text,
                          int width, Color& color);

  /// How renderCell draws a kept text that is one plain line (plainLineWidth): one line left
  /// or right justified to the width, or the lines wrapText cuts from it (hyphenated or not),
  /// each padded to the width; every line in the cell's colour. An empty kept text then draws
  /// at most one line, of blanks. `none` promises nothing: every cell goes through renderCell.
  enum class KeptLine { none, left, right, wrap, wrapHyphenated };
  /// The promise the column's cells keep in the present style; the base none.
  virtual KeptLine keptLine() const;
  /// Whether a report may measure and draw the column's cells on several threads at once:
  /// only when they read nothing but the task and the column's settings. The base says no, so
  /// that a column with state of its own is drawn on the calling thread.
  virtual bool concurrent() const { return false; }
  /// Fills what the column's cells would otherwise fill on first use, before they are drawn on
  /// several threads; the base has nothing to fill.
  virtual void prepareConcurrent() {}
  /// Whether `modify` rewrites values: never.
  bool can_modify() override;
  /// The value to store in place of the given one: the same value.
  std::string modify(std::string& value) override;

  /// A new column for a specification "name" or "name.style" of the report; the caller owns
  /// it. Throws "Unrecognized column name '{1}'." or the style check's text.
  static Column* factory(const std::string& spec, const std::string& report);
  /// Fills the registry with one column per built-in and per user-defined attribute; the
  /// registry owns them. Throws as uda(registry) does.
  static void factory(std::map<std::string, Column*>& registry);
  /// Adds one column per user-defined attribute named in the settings; throws "The UDA named
  /// '{1}' is the same as a core attribute, and is not permitted." when one has a taken name.
  static void uda(std::map<std::string, Column*>& registry);
  /// A new column for the user-defined attribute, configured from its settings; the caller owns
  /// it. Queues an error when its type is missing or not supported.
  static Column* uda(const std::string& name);

 protected:
  /// Appends the text wrapped to width, each line padded to it and coloured: what wrapText,
  /// leftJustify and colorize give line by line, without their intermediate copies.
  static void appendWrapped(std::vector<std::string>& lines, std::string_view text, int width,
                            bool hyphenate, const Color& color);
  /// The task's value of the attribute, or null when it has none: what Task::has and get_ref
  /// give in one walk along the task's few attributes, cheaper there than a binary search.
  static const AttributeValue* valueOf(const Task& task, const std::string& name);
  /// The wrapping kind of kept line, as the column hyphenates or not.
  static KeptLine wrapping(bool hyphenate) {
    return hyphenate ? KeptLine::wrapHyphenated : KeptLine::wrap;
  }
  /// The error text for a style the column does not know.
  std::string unknownStyle() const;
  /// The date format of the report's dates: the first non-empty of report.NAME.dateformat,
  /// dateformat.report and dateformat.
  static std::string reportDateFormat(const std::string& report);

  /// The style drawn; "default" means the first of _styles.
  std::string _style{"default"};
  /// The header text.
  std::string _label;
  /// The report the column belongs to; empty for the registry's columns.
  std::string _report;
  /// The accepted styles, default first.
  std::vector<std::string> _styles;
  /// One sample per style.
  std::vector<std::string> _examples;
};

/// The column registry seen as the catalogue of attributes; it owns nothing.
class ColumnCatalogue : public AttributeCatalogue {
 public:
  explicit ColumnCatalogue(const std::map<std::string, Column*>& registry);
  Attribute* find(const std::string& name) const override;
  std::vector<std::string> names() const override;

 private:
  const std::map<std::string, Column*>& _registry;
};
