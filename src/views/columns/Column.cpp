#include "views/columns/Column.h"

#include <array>
#include <set>

#include "app/Context.h"
#include "foundation/text.h"

namespace {

// The built-in attributes, in registration order. The registry answers their types, labels
// and whether the command line may set them.
struct BuiltIn {
  const char* name;
  const char* type;
  const char* label;
  const char* style;
  bool modifiable;
};

constexpr std::array<BuiltIn, 20> kBuiltIns = {{
    {"depends", "string", "Depends", "list", true},
    {"description", "string", "Description", "combined", true},
    {"due", "date", "Due", "formatted", true},
    {"end", "date", "Completed", "formatted", true},
    {"entry", "date", "Added", "formatted", true},
    {"id", "numeric", "ID", "number", false},
    {"imask", "numeric", "Mask Index", "number", false},
    {"mask", "string", "Mask", "default", false},
    {"modified", "date", "Modified", "formatted", true},
    {"parent", "string", "Parent task", "long", false},
    {"project", "string", "Project", "full", true},
    {"recur", "string", "Recur", "duration", true},
    {"scheduled", "date", "Scheduled", "formatted", true},
    {"start", "date", "Started", "formatted", true},
    {"status", "string", "Status", "long", true},
    {"tags", "string", "Tags", "list", true},
    {"until", "date", "Until", "formatted", true},
    {"urgency", "numeric", "Urgency", "real", true},
    {"uuid", "string", "UUID", "long", false},
    {"wait", "date", "Wait", "formatted", true},
}};

class ColumnBuiltIn : public Column {
 public:
  explicit ColumnBuiltIn(const BuiltIn& row) {
    _name = row.name;
    _type = row.type;
    _label = row.label;
    _style = row.style;
    _styles = {row.style};
    _modifiable = row.modifiable;
  }
};

}  // namespace

ColumnUDA::ColumnUDA() {
  _is_uda = true;
  _styles = {"default"};
}

bool ColumnUDA::validate(std::string& value) {
  if (_values.empty()) return true;
  for (const auto& allowed : _values)
    if (allowed == value) return true;
  return false;
}

Column* Column::uda(const std::string& name) {
  auto* column = new ColumnUDA();
  column->_name = name;
  column->_type = context.config.get("uda." + name + ".type");
  const std::string& type = column->_type;
  if (type.empty())
    context.error(format("uda.{1}.type not found. The UDA '{1}' must have a type specified.", name));
  if (type != "string" && type != "date" && type != "duration" && type != "numeric")
    context.error(
        "User defined attributes may only be of type 'string', 'date', 'duration' or 'numeric'.");
  const std::string& label = context.config.get("uda." + name + ".label");
  if (!label.empty()) column->_label = label;
  const std::string& values = context.config.get("uda." + name + ".values");
  if (!values.empty()) split(column->_values, values, ',');
  return column;
}

void Column::uda(std::map<std::string, Column*>& registry) {
  std::set<std::string> names;
  for (const auto& setting : context.config) {
    const std::string& key = setting.first;
    if (key.compare(0, 4, "uda.") != 0) continue;
    auto dot = key.find('.', 4);
    if (dot == std::string::npos) continue;
    names.insert(key.substr(4, dot - 4));
  }
  for (const auto& name : names) {
    if (registry.count(name))
      throw format("The UDA named '{1}' is the same as a core attribute, and is not permitted.",
                   name);
    registry[name] = uda(name);
  }
}

void Column::factory(std::map<std::string, Column*>& registry) {
  for (const auto& row : kBuiltIns) registry[row.name] = new ColumnBuiltIn(row);
  uda(registry);
}
