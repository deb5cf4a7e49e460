#include "expressions/DOM.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "expressions/Variant.h"
#include "foundation/Nibbler.h"
#include "foundation/text.h"
#include "tasks/Attribute.h"
#include "tasks/TDB2.h"

namespace {

// Names are compared by length first: these comparisons run for every task a filter reads.
using namespace std::string_view_literals;

constexpr const char* kVersion = "2.5.0";
constexpr std::string_view kAnnotationPrefix = "annotation_";
const std::string kAttributeCategory = "attribute";

// The dot-separated elements of a name, as views into it. Only the first few are held: no rule
// reads more than a reference and four elements, and longer names fall through to the
// task-less form anyway.
struct Elements {
  static constexpr std::size_t kHeld = 5;
  std::array<std::string_view, kHeld> part;
  std::size_t count{0};
};

Elements splitName(std::string_view name) {
  Elements elements;
  std::string_view::size_type start = 0;
  for (;;) {
    const auto dot = name.find('.', start);
    const auto piece =
        name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (elements.count < Elements::kHeld) elements.part[elements.count] = piece;
    ++elements.count;
    if (dot == std::string_view::npos) return elements;
    start = dot + 1;
  }
}

struct DatePart {
  const char* name;
  int (ISO8601d::*read)() const;
};

constexpr DatePart kDateParts[] = {
    {"year", &ISO8601d::year}, {"month", &ISO8601d::month},       {"day", &ISO8601d::day},
    {"week", &ISO8601d::week}, {"weekday", &ISO8601d::dayOfWeek}, {"julian", &ISO8601d::dayOfYear},
    {"hour", &ISO8601d::hour}, {"minute", &ISO8601d::minute},     {"second", &ISO8601d::second},
};

// The named part of the date as an integer; false for a name that is no date part.
bool datePart(std::string_view part, time_t epoch, Variant& value) {
  for (const auto& candidate : kDateParts) {
    if (part != candidate.name) continue;
    value = Variant((ISO8601d(epoch).*candidate.read)());
    return true;
  }
  return false;
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

enum class Reference { none, uuid, id };

// Whether the whole element selects a task: a uuid prefix first, then a signed integer. The
// cheap checks up front keep the cursor reader, which copies its text, off ordinary attribute
// names, since every filter evaluation comes through here.
Reference classify(std::string_view element, int& id) {
  if (element.empty()) return Reference::none;
  if (element.size() >= 8 && std::all_of(element.begin(), element.begin() + 8, isHex)) {
    Nibbler reader{std::string(element)};
    std::string uuid;
    if (reader.getPartialUUID(uuid) && reader.depleted()) return Reference::uuid;
  }
  if (isDigit(element[0]) || element[0] == '+' || element[0] == '-') {
    Nibbler reader{std::string(element)};
    if (reader.getInt(id) && reader.depleted()) return Reference::id;
  }
  return Reference::none;
}

// The leading decimal digits as a position; 0 (which matches nothing) when there are none.
int position(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (!isDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

// The K-th annotation (from 1) in name order, or end.
AttributeMap::const_iterator annotation(const Task& task, int k) {
  const auto end = task.data.end();
  if (k < 1) return end;
  for (auto it = task.data.lower_bound(std::string(kAnnotationPrefix));
       it != end && it->first.compare(0, kAnnotationPrefix.size(), kAnnotationPrefix) == 0; ++it)
    if (--k == 0) return it;
  return end;
}

// annotations.K.entry, annotations.K.description and annotations.K.entry.PART.
bool annotationValue(const Task& task, const Elements& elements, std::size_t first,
                     std::size_t count, Variant& value) {
  if ((count != 3 && count != 4) || elements.part[first] != "annotations") return false;
  const auto found = annotation(task, position(elements.part[first + 1]));
  if (found == task.data.end()) return false;
  const std::string_view field = elements.part[first + 2];
  // The name's digits are the entry time's epoch seconds, whatever its year.
  const time_t entry =
      Task::storedDate(std::string_view(found->first).substr(kAnnotationPrefix.size()));

  if (count == 3) {
    if (field == "entry") {
      value = Variant(static_cast<long>(entry), Variant::type_date);
      return true;
    }
    if (field == "description") {
      value = Variant(found->second);
      return true;
    }
    return false;
  }
  if (field != "entry") return false;
  return datePart(elements.part[first + 3], entry, value);
}

// A duration from the start of the text, else what the text constructor makes of it.
Variant durationValue(std::string_view value) {
  // A duration's text is short enough to need no heap block.
  const std::string text(value);
  ISO8601p duration;
  std::string::size_type cursor = 0;
  if (!duration.parse(text, cursor)) duration = ISO8601p(text);
  return Variant(static_cast<long>(static_cast<time_t>(duration)), Variant::type_duration);
}

// The single attribute A of the task, by its column's type.
bool attributeValue(const Task& task, const std::string& name, const Attribute& column,
                    Variant& value) {
  if (column.is_uda() && !task.has(name)) {
    value = Variant("");
    return true;
  }
  const std::string& type = column.type();
  if (type == "date"sv) {
    const time_t epoch = task.get_date(name);
    value = epoch == 0 ? Variant("") : Variant(static_cast<long>(epoch), Variant::type_date);
  } else if (type == "duration"sv || name == "recur"sv) {
    value = durationValue(task.get_ref(name));
  } else if (type == "numeric"sv) {
    // Read in double precision: single precision loses digits of larger values.
    // A value's text is followed by a zero byte.
    value = Variant(std::strtod(task.get_ref(name).data(), nullptr));
  } else {
    value = Variant(task.get_ref(name));
  }
  return true;
}

// The rules for one or two elements naming an attribute of the task: its value, a tag, or a
// part of a date. False when none applies.
bool attributeRule(const Task& task, const std::string& name, const Attribute* column,
                   const Elements& elements, std::size_t first, std::size_t count, Variant& value) {
  if (count == 1) {
    if (name == "id"sv) {
      value = Variant(task.id);
      return true;
    }
    if (name == "urgency"sv) {
      value = Variant(static_cast<double>(task.urgency_c()));
      return true;
    }
  }
  if (count == 2 && name == "tags"sv) {
    const std::string tag(elements.part[first + 1]);
    value = task.hasTag(tag) ? Variant(tag) : Variant("");
    return true;
  }

  if (!column) return false;
  if (count == 1) return attributeValue(task, name, *column, value);
  if (column->type() != "date"sv) return false;
  return datePart(elements.part[first + 1], task.get_date(name), value);
}

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

DOM::DOM() = default;

DOM::~DOM() = default;

DOM::Cache::Cache(DOM& dom) : _dom(dom) { ++_dom._cacheScopes; }

DOM::Cache::~Cache() {
  if (--_dom._cacheScopes > 0) return;
  _dom._references.clear();
  _dom._attributes.clear();
}

bool DOM::get(const std::string& name, Variant& value) {
  if (name.size() > 3 && startsWith(name, "rc.")) {
    const auto found = context.config.find(name.substr(3));
    if (found == context.config.end()) return false;
    value = Variant(found->second);
    return true;
  }

  if (name == "context.program") {
    value = Variant(context.cli2.getBinary());
  } else if (name == "context.args") {
    value = Variant(context.cli2.joinedArgs(false));
  } else if (name == "context.width") {
    value = Variant(context.terminalWidth ? context.terminalWidth : context.getWidth());
  } else if (name == "context.height") {
    value = Variant(context.terminalHeight ? context.terminalHeight : context.getHeight());
  } else if (name == "system.version") {
    value = Variant(kVersion);
  } else if (name == "system.os") {
    value = Variant("Linux");
  } else if ((name.size() >= 9 && startsWith(name, "context.")) ||
             (name.size() >= 8 && startsWith(name, "system."))) {
    throw format("DOM: Cannot get unrecognized name '{1}'.", name);
  } else {
    return false;
  }
  return true;
}

bool DOM::get(const std::string& name, const Task& task, Variant& value) {
  if (name.empty()) return false;
  if (!task.data.empty()) {
    if (name == "id"sv) {
      value = Variant(task.id);
      return true;
    }
    if (name == "urgency"sv) {
      value = Variant(static_cast<double>(task.urgency_c()));
      return true;
    }
  }

  const Elements elements = splitName(name);
  const Task* subject = &task;
  std::size_t first = 0;
  Task scratch;
  int id = 0;
  switch (classify(elements.part[0], id)) {
    case Reference::uuid:
      if (elements.part[0] != task.get_ref("uuid"))
        subject = referenced(elements.part[0], true, id, scratch);
      first = 1;
      break;
    case Reference::id:
      if (id != task.id) subject = referenced(elements.part[0], false, id, scratch);
      first = 1;
      break;
    case Reference::none:
      break;
  }
  // A task that does not exist is not silently replaced by the one under evaluation.
  if (!subject) return get(name, value);

  const std::size_t count = elements.count - first;
  if ((count == 1 || count == 2) && !subject->data.empty()) {
    Attribute scratchAttribute;
    const Attribute* named = attribute(elements.part[first], scratchAttribute);
    if (named && attributeRule(*subject, named->name, named->column, elements, first, count, value))
      return true;
  }
  if (!subject->data.empty() && annotationValue(*subject, elements, first, count, value))
    return true;
  return get(name, value);
}

DOM::Own DOM::ownAttribute(const std::string& name, std::string& canonical) {
  // The same steps as get: the early id and urgency, a reference, the rules of one element.
  if (name.empty() || name == "id"sv || name == "urgency"sv) return Own::none;
  if (name.find('.') != std::string::npos) return Own::none;
  int id = 0;
  if (classify(name, id) != Reference::none) return Own::none;
  Attribute scratch;
  const Attribute* named = attribute(name, scratch);
  if (!named || !named->column || named->name == "id"sv || named->name == "urgency"sv)
    return Own::none;
  canonical = named->name;
  const std::string& type = named->column->type();
  if (type == "date"sv) return Own::date;
  if (type == "duration"sv || type == "numeric"sv || canonical == "recur"sv) return Own::other;
  return Own::text;
}

const Task* DOM::referenced(std::string_view reference, bool byUuid, int id, Task& scratch) {
  if (_cacheScopes > 0) {
    const auto found = _references.find(reference);
    if (found != _references.end()) return found->second ? &*found->second : nullptr;
  }
  const bool known =
      byUuid ? context.tdb2.get(std::string(reference), scratch) : context.tdb2.get(id, scratch);
  if (_cacheScopes == 0) return known ? &scratch : nullptr;

  auto& cached = _references[std::string(reference)];
  if (known) cached = std::move(scratch);
  return cached ? &*cached : nullptr;
}

const DOM::Attribute* DOM::attribute(std::string_view element, Attribute& scratch) {
  if (_cacheScopes > 0) {
    const auto found = _attributes.find(element);
    if (found != _attributes.end()) return found->second ? &*found->second : nullptr;
  }
  const bool known =
      context.cli2.canonicalize(scratch.name, kAttributeCategory, std::string(element));
  if (known) scratch.column = attributeCatalogue().find(scratch.name);
  if (_cacheScopes == 0) return known ? &scratch : nullptr;

  auto& cached = _attributes[std::string(element)];
  if (known) cached = std::move(scratch);
  return cached ? &*cached : nullptr;
}
