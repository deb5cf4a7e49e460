/*
 * Supplies the behaviour columns share and builds them by name, from a table of built-in
 * attributes or from the "uda." settings. One factory makes a single column for a report
 * specification; the other fills the registry, built-in attributes first and user-defined ones
 * after, so that a clash of names shows up as a key already taken. Both read the settings of the
 * global context, which must be loaded by then. ColumnCatalogue looks at a registry through a
 * reference and must not outlive it.
 */
#include "views/columns/Column.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "tasks/Task.h"
#include "views/Color.h"
#include "views/columns/ColDate.h"
#include "views/columns/ColDepends.h"
#include "views/columns/ColDescription.h"
#include "views/columns/ColID.h"
#include "views/columns/ColIMask.h"
#include "views/columns/ColMask.h"
#include "views/columns/ColParent.h"
#include "views/columns/ColProject.h"
#include "views/columns/ColRecur.h"
#include "views/columns/ColStatus.h"
#include "views/columns/ColString.h"
#include "views/columns/ColTags.h"
#include "views/columns/ColUDA.h"
#include "views/columns/ColUUID.h"
#include "views/columns/ColUrgency.h"

namespace {

// Gives each column class a plain function address, which a constexpr table can hold. The caller
// owns the new object.
template <typename T>
Column* make() {
  return new T();
}

struct Maker {
  const char* name;
  Column* (*create)();
};

// The built-in attributes in registration order; "string" last, as it is no attribute and is
// left out of the registry.
constexpr std::array<Maker, 21> kColumns = {{
    {"depends", make<ColumnDepends>},
    {"description", make<ColumnDescription>},
    {"due", make<ColumnDue>},
    {"end", make<ColumnEnd>},
    {"entry", make<ColumnEntry>},
    {"id", make<ColumnID>},
    {"imask", make<ColumnIMask>},
    {"mask", make<ColumnMask>},
    {"modified", make<ColumnModified>},
    {"parent", make<ColumnParent>},
    {"project", make<ColumnProject>},
    {"recur", make<ColumnRecur>},
    {"scheduled", make<ColumnScheduled>},
    {"start", make<ColumnStart>},
    {"status", make<ColumnStatus>},
    {"tags", make<ColumnTags>},
    {"until", make<ColumnUntil>},
    {"urgency", make<ColumnUrgency>},
    {"uuid", make<ColumnUUID>},
    {"wait", make<ColumnWait>},
    {"string", make<ColumnString>},
}};
// Cuts off the last entry, so the 21 entries give 20 attributes. A new attribute goes in its
// sorted place, never after "string".
constexpr std::size_t kAttributeColumns = kColumns.size() - 1;

// Walks each neighbouring pair to its first differing byte: "end" comes before "entry" as 'd' is
// less than 't'. Equal names both stop at the terminating zero and fail the test, so duplicates
// are refused too.
constexpr bool sortedByName() {
  for (std::size_t i = 1; i < kAttributeColumns; ++i) {
    const char* a = kColumns[i - 1].name;
    const char* b = kColumns[i].name;
    while (*a && *a == *b) ++a, ++b;
    if (static_cast<unsigned char>(*a) >= static_cast<unsigned char>(*b)) return false;
  }
  return true;
}
static_assert(sortedByName(), "the attribute columns register in name order");

// A setting's value without entering an absent name into the store.
std::string setting(const std::string& name) {
  auto found = context.config.find(name);
  return found == context.config.end() ? std::string() : found->second;
}

}  // namespace

// _style changes only after the check, so a throw leaves the former style. "default" is stored as
// it stands, and subclasses have to treat it as their first style.
void Column::setStyle(const std::string& style) {
  if (style != "default" && std::find(_styles.begin(), _styles.end(), style) == _styles.end())
    throw format("Unrecognized column format '{1}.{2}'", _name, style);
  _style = style;
}

void Column::setLabel(const std::string& label) { _label = label; }

void Column::setReport(const std::string& report) { _report = report; }

bool Column::validate(std::string& value) { return !value.empty(); }

void Column::measure(const std::string&, unsigned int&, unsigned int&) {}

void Column::measure(Task&, unsigned int&, unsigned int&) {}

void Column::renderHeader(std::vector<std::string>& lines, int width, const Color& color) {
  if (!context.verbose("label") || !nontrivial(_label)) return;

  // blend changes the colour it is called on, so the header works on a copy of the caller's.
  Color header(color);
  if (context.color() && context.config.getBoolean("fontunderline")) {
    header.blend(Color(Color::none, Color::none, true, false, false));
    lines.push_back(header.colorize(leftJustify(_label, width)));
  } else {
    lines.push_back(header.colorize(leftJustify(_label, width)));
    // A negative width would turn into a huge count in the string constructor, hence the lower
    // limit of 0.
    lines.push_back(header.colorize(std::string(std::max(width, 0), '-')));
  }
}

void Column::render(std::vector<std::string>&, const std::string&, int, Color&) {}

void Column::render(std::vector<std::string>&, Task&, int, Color&) {}

// Together with the base renderCell this lets a column override just measure and render: no text
// is kept, and the cell is formatted again when drawn.
void Column::measureCell(Task& task, std::string&, unsigned int& minimum, unsigned int& ideal) {
  measure(task, minimum, ideal);
}

void Column::renderCell(std::vector<std::string>& lines, Task& task, const std::string&, int width,
                        Color& color) {
  render(lines, task, width, color);
}

Column::KeptLine Column::keptLine() const { return KeptLine::none; }

const AttributeValue* Column::valueOf(const Task& task, const std::string& name) {
  // An empty name has no first byte for the walk below to compare.
  if (name.empty()) {
    const auto found = task.data.find(name);
    return found == task.data.end() ? nullptr : &found->second;
  }
  // The names are in order of their first byte, and few share one.
  const auto first = static_cast<unsigned char>(name[0]);
  for (const auto& entry : task.data) {
    const std::string& key = entry.first;
    if (key.empty()) continue;
    const auto lead = static_cast<unsigned char>(key[0]);
    if (lead < first) continue;
    // The keys are sorted, so nothing further on can match: a search for "due" passes over
    // "depends" and stops at "end".
    if (lead > first) break;
    if (key.size() == name.size() && std::memcmp(key.data(), name.data(), name.size()) == 0)
      return &entry.second;
  }
  return nullptr;
}

bool Column::can_modify() { return false; }

std::string Column::modify(std::string& value) { return value; }

void Column::appendWrapped(std::vector<std::string>& lines, std::string_view text, int width,
                           bool hyphenate, const Color& color) {
  std::string line;
  unsigned int offset = 0;
  while (extractLine(line, text, width, hyphenate, offset)) {
    if (width > 0) {
      const unsigned int used = utf8_text_width(line);
      const auto target = static_cast<unsigned int>(width);
      // The comparison guards an unsigned subtraction: a line of 12 columns for a width of 10
      // would otherwise ask for billions of blanks.
      if (used < target) line.append(target - used, ' ');
    }
    // The move leaves line unspecified, so nothing may read it before extractLine has filled it
    // again.
    lines.push_back(color.nontrivial() ? color.colorize(line) : std::move(line));
  }
}

std::string Column::unknownStyle() const {
  return format("Unrecognized column format '{1}.{2}'", _name, _style);
}

std::string Column::reportDateFormat(const std::string& report) {
  // Each later setting is looked up only while the result is empty, so a setting that is present
  // but blank counts as absent.
  std::string format;
  if (!report.empty()) format = setting("report." + report + ".dateformat");
  if (format.empty()) format = setting("dateformat.report");
  if (format.empty()) format = setting("dateformat");
  return format;
}

Column* Column::factory(const std::string& spec, const std::string& report) {
  std::string name = spec;
  std::string style = "default";
  // Only the first dot splits: "due.a.b" gives the name "due" and the style "a.b".
  auto dot = spec.find('.');
  if (dot != std::string::npos) {
    name = spec.substr(0, dot);
    style = spec.substr(dot + 1);
  }

  Column* column = nullptr;
  for (const auto& maker : kColumns)
    if (name == maker.name) {
      column = maker.create();
      break;
    }
  if (!column) {
    // Checked before uda is called, because uda merely queues an error for a missing type and
    // still returns a column.
    if (setting("uda." + name + ".type").empty())
      throw format("Unrecognized column name '{1}'.", name);
    column = uda(name);
  }

  // The column belongs to this function until it is returned, so a refused style must delete it
  // before the error travels on.
  try {
    column->setReport(report);
    column->setStyle(style);
  } catch (...) {
    delete column;
    throw;
  }
  return column;
}

void Column::factory(std::map<std::string, Column*>& registry) {
  for (std::size_t i = 0; i < kAttributeColumns; ++i) {
    Column* column = kColumns[i].create();
    registry[column->name()] = column;
  }
  uda(registry);
}

void Column::uda(std::map<std::string, Column*>& registry) {
  // One attribute has several settings, and the set reduces them to one name: "uda.size.type" and
  // "uda.size.label" both give "size".
  std::set<std::string> names;
  for (const auto& entry : context.config) {
    const std::string& key = entry.first;
    if (key.compare(0, 4, "uda.") != 0) continue;
    auto dot = key.find('.', 4);
    if (dot == std::string::npos) continue;
    names.insert(key.substr(4, dot - 4));
  }

  for (const auto& name : names) {
    // The attributes added before a clash stay in the registry when this throws.
    if (registry.count(name))
      throw format("The UDA named '{1}' is the same as a core attribute, and is not permitted.",
                   name);
    registry[name] = uda(name);
  }
}

Column* Column::uda(const std::string& name) {
  auto* column = new ColumnUDA();
  column->_name = name;
  column->_type = setting("uda." + name + ".type");
  const std::string& type = column->_type;
  // Problems are reported without stopping, so the caller gets a column in any case. An empty type
  // also fails the next test and reports both messages.
  if (type.empty())
    context.error(
        format("uda.{1}.type not found. The UDA '{1}' must have a type specified.", name));
  if (type != "string" && type != "date" && type != "duration" && type != "numeric")
    context.error(
        "User defined attributes may only be of type 'string', 'date', 'duration' or 'numeric'.");

  const std::string label = setting("uda." + name + ".label");
  // Without a label setting the column keeps the label it was constructed with.
  if (!label.empty()) column->_label = label;

  const std::string values = setting("uda." + name + ".values");
  if (!values.empty()) split(column->_values, values, ',');

  column->_indicator = setting("uda." + name + ".indicator");
  return column;
}

ColumnCatalogue::ColumnCatalogue(const std::map<std::string, Column*>& registry)
    : _registry(registry) {}

// The registry keeps ownership of the column returned; an unknown name gives null.
Attribute* ColumnCatalogue::find(const std::string& name) const {
  const auto found = _registry.find(name);
  return found == _registry.end() ? nullptr : found->second;
}

std::vector<std::string> ColumnCatalogue::names() const {
  std::vector<std::string> names;
  names.reserve(_registry.size());
  for (const auto& entry : _registry) names.push_back(entry.first);
  return names;
}
