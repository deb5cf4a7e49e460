// The base of every report column. The column registry (`Context::columns`) doubles as the
// catalogue of attributes: it answers an attribute's type, label, whether it may be set from
// the command line, whether it is user-defined, and which values it allows.
#pragma once

#include <map>
#include <string>
#include <vector>

class Column {
 public:
  Column() = default;
  virtual ~Column() = default;
  Column(const Column&) = delete;
  Column& operator=(const Column&) = delete;

  /// The attribute the column shows; its key in the registry.
  const std::string& name() const { return _name; }
  /// The value type: "string", "numeric", "date" or "duration".
  const std::string& type() const { return _type; }
  /// The header text.
  const std::string& label() const { return _label; }
  /// False for the attributes that may not be set from the command line.
  bool modifiable() const { return _modifiable; }
  /// True only for a user-defined attribute's column.
  bool is_uda() const { return _is_uda; }
  /// The styles the column accepts; the first is its default.
  const std::vector<std::string>& styles() const { return _styles; }
  /// One sample rendering per style.
  const std::vector<std::string>& examples() const { return _examples; }

  /// Sets the style the column is drawn in.
  virtual void setStyle(const std::string& style) { _style = style; }
  /// Sets the header text.
  virtual void setLabel(const std::string& label) { _label = label; }
  /// Sets the name of the report the column belongs to.
  virtual void setReport(const std::string& report) { _report = report; }
  /// Whether a value is allowed for the attribute: any non-empty text.
  virtual bool validate(std::string& value) { return !value.empty(); }
  /// Whether `modify` rewrites values: never.
  bool can_modify() { return false; }
  /// The value to store in place of the given one: the same value.
  std::string modify(std::string& value) { return value; }

  /// Fills the registry with one column per built-in and per user-defined attribute.
  static void factory(std::map<std::string, Column*>& registry);
  /// Adds one column per user-defined attribute named in the settings; throws when one has a
  /// built-in attribute's name.
  static void uda(std::map<std::string, Column*>& registry);
  /// A new column for the user-defined attribute, configured from its settings; the caller owns
  /// it. Queues an error when its type is missing or not supported.
  static Column* uda(const std::string& name);

 protected:
  std::string _name;
  std::string _type{"string"};
  std::string _style{"default"};
  std::string _label;
  std::string _report;
  bool _modifiable{true};
  bool _is_uda{false};
  std::vector<std::string> _styles;
  std::vector<std::string> _examples;
};

/// The column of a user-defined attribute: its type, label and allowed values come from the
/// settings uda.NAME.type, uda.NAME.label and uda.NAME.values.
class ColumnUDA : public Column {
 public:
  ColumnUDA();
  /// Any value when no values are listed; otherwise only a listed one.
  bool validate(std::string& value) override;
  /// The allowed values, in the order of the setting.
  const std::vector<std::string>& values() const { return _values; }

 private:
  friend class Column;
  std::vector<std::string> _values;
};
