// The JSON form of a task, exchanged with the backlog, the sync server, hook scripts, export
// and import.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/JSON.h"
#include "foundation/text.h"
#include "tasks/Task.h"
#include "tasks/legacy.h"

namespace {

constexpr char kAnnotationPrefix[] = "annotation_";
constexpr std::string::size_type kAnnotationPrefixLength = sizeof(kAnnotationPrefix) - 1;
const std::string kString = "string";
const std::string kDate = "date";
const std::string kNumeric = "numeric";

bool isAnnotation(const std::string& name) {
  return name.size() >= kAnnotationPrefixLength && name[0] == kAnnotationPrefix[0] &&
         std::memcmp(name.data(), kAnnotationPrefix, kAnnotationPrefixLength) == 0;
}

// The registered types of a task's names, found in one walk along the registry, as both are in
// name order. Names that differ in their first byte, as most do, are ordered without a
// comparison call; the bytes compare unsigned, as the texts' own comparison does.
class TypeWalk {
 public:
  explicit TypeWalk(const std::map<std::string, std::string>& types)
      : _at(types.begin()), _end(types.end()) {}

  /// The type registered for the name, or null; the names asked for come in name order.
  const std::string* typeOf(const std::string& name) {
    while (_at != _end && before(_at->first, name)) ++_at;
    if (_at == _end || _at->first != name) return nullptr;
    return &_at->second;
  }

 private:
  static bool before(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty() || a[0] == b[0]) return a < b;
    return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
  }

  std::map<std::string, std::string>::const_iterator _at;
  std::map<std::string, std::string>::const_iterator _end;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The JSON number grammar exactly: a stored numeric text that is anything else goes out as a
// string, so that it cannot break the object or smuggle in members.
bool isJSONNumber(std::string_view text) {
  std::string::size_type i = 0;
  const auto size = text.size();
  if (i < size && text[i] == '-') ++i;
  if (i >= size) return false;
  if (text[i] == '0') {
    ++i;
  } else if (isDigit(text[i])) {
    while (i < size && isDigit(text[i])) ++i;
  } else {
    return false;
  }
  if (i < size && text[i] == '.') {
    if (++i >= size || !isDigit(text[i])) return false;
    while (i < size && isDigit(text[i])) ++i;
  }
  if (i < size && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= size || !isDigit(text[i])) return false;
    while (i < size && isDigit(text[i])) ++i;
  }
  return i == size;
}

// Names and values are escaped and made valid UTF-8 alike: a damaged stored name or bytes that
// are not UTF-8 must not make the output unreadable as JSON.
void appendKey(std::string& out, bool& first, std::string_view key) {
  if (!first) out += ',';
  first = false;
  out += '"';
  json::appendEncodedUTF8(out, key);
  out += "\":";
}

void appendString(std::string& out, std::string_view text) {
  out += '"';
  json::appendEncodedUTF8(out, text);
  out += '"';
}

void appendList(std::string& out, std::string_view value) {
  out += '[';
  // The pieces split gives: none for an empty value.
  bool first = true;
  if (!value.empty())
    forEachPiece(value, [&](std::string_view item) {
      if (!first) out += ',';
      first = false;
      appendString(out, item);
    });
  out += ']';
}

// Stored dates are epoch seconds written by this program; converting their digits directly
// keeps every 64-bit time writable, where the date parser reads epoch numbers only from 1980 to
// 2038. Any other text goes through the parser.
// The stored dates read without the date settings.
bool plainEpoch(std::string_view text) {
  return !text.empty() && text.size() <= 18 &&
         std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c); });
}

void appendIsoDate(std::string& out, std::string_view text) {
  if (plainEpoch(text)) {
    // At most eighteen digits: the exact value, as strtoll reads it.
    long long epoch = 0;
    std::from_chars(text.data(), text.data() + text.size(), epoch);
    ISO8601d(static_cast<time_t>(epoch)).appendISO(out);
  } else {
    ISO8601d(std::string(text), "").appendISO(out);
  }
}

std::string epochDate(const std::string& text) { return ISO8601d(text, "").toEpochString(); }

// The member's JSON text without one pair of surrounding quotes: for a string its raw text,
// escapes included.
std::string valueText(const json::value& value) {
  if (value.type() == json::j_string) return static_cast<const json::string&>(value).text;
  return unquoteText(value.dump());
}

const std::string& numberText(const json::value& value) {
  return static_cast<const json::number&>(value).text;
}

// Attributes that hold uuids: any letter case names the same task, and the stored form is the
// lower case every uuid is made in.
bool isUuidList(const std::string& key) {
  return key == "uuid" || key == "parent" || key == "depends";
}

const json::string* asString(const json::value* value) {
  return value && value->type() == json::j_string ? static_cast<const json::string*>(value)
                                                  : nullptr;
}

// A name that a data-file line could not hold would corrupt the file or read back as another
// attribute; a raw line break would split the line.
void checkName(const std::string& name) {
  bool valid = !name.empty();
  for (char c : name)
    if (c == ':' || c == '"' || c == ' ' || c == '[' || c == ']' ||
        static_cast<unsigned char>(c) < 0x20)
      valid = false;
  if (!valid)
    throw format(
        "The attribute name '{1}' is not valid: a name must not be empty or hold a colon, a "
        "double quote, a blank, a control character or a square bracket.",
        name);
}

// The raw texts of an array that must hold only strings.
std::vector<std::string> stringItems(const std::string& key, const json::value& value,
                                     const json::object& whole) {
  std::vector<std::string> texts;
  const auto& items = static_cast<const json::array&>(value).items;
  texts.reserve(items.size());
  for (const auto* item : items) {
    const json::string* text = asString(item);
    if (!text) throw format("Every element of '{1}' must be a JSON string: {2}", key, whole.dump());
    texts.push_back(text->text);
  }
  return texts;
}

std::map<std::string, std::string> readAnnotations(const json::value& value,
                                                   const json::object& whole) {
  if (value.type() != json::j_array)
    throw format("Annotations must be a JSON array of objects: {1}", whole.dump());

  std::map<std::string, std::string> annotations;
  for (const auto* item : static_cast<const json::array&>(value).items) {
    if (!item || item->type() != json::j_object)
      throw format("Annotation is not a JSON object: {1}", whole.dump());
    const auto& members = static_cast<const json::object*>(item)->members;
    const auto entry = members.find("entry");
    if (entry == members.end())
      throw format("Annotation is missing an entry date: {1}", whole.dump());
    const auto description = members.find("description");
    if (description == members.end())
      throw format("Annotation is missing a description: {1}", whole.dump());
    const json::string* entryText = asString(entry->second);
    const json::string* descriptionText = asString(description->second);
    if (!entryText || !descriptionText)
      throw format("Annotation entry and description must be JSON strings: {1}", whole.dump());

    // emplace keeps the first of two annotations made in the same second.
    annotations.emplace(kAnnotationPrefix + epochDate(entryText->text),
                        json::decode(descriptionText->text));
  }
  return annotations;
}

}  // namespace

bool Task::composesJSONConcurrently(bool inheriting) const {
  if (inheriting && blocking) return false;
  TypeWalk types(attributes);
  for (const auto& [name, value] : data) {
    if (isAnnotation(name)) {
      if (!plainEpoch(std::string_view(name).substr(kAnnotationPrefixLength))) return false;
      continue;
    }
    if (value.empty()) continue;
    const std::string* type = types.typeOf(name);
    if (type && *type == kDate && !plainEpoch(value)) return false;
  }
  return true;
}

std::string Task::composeJSON(bool decorate) const {
  std::string::size_type size = 64;
  for (const auto& [name, value] : data) size += name.size() + value.size() + 8;

  std::string out;
  out.reserve(size);
  out += '{';
  bool first = true;
  if (decorate) {
    appendKey(out, first, "id");
    out += std::to_string(id);
  }

  TypeWalk types(attributes);
  for (const auto& [name, value] : data) {
    if (value.empty() || isAnnotation(name)) continue;
    appendKey(out, first, name);
    const std::string* registered = types.typeOf(name);
    const std::string& type = registered ? *registered : kString;
    if (type == kDate) {
      out += '"';
      appendIsoDate(out, value);
      out += '"';
    } else if (type == kNumeric && isJSONNumber(value)) {
      out += value;
    } else if (name == "tags" ||
               (name == "depends" && context.config.getBoolean("json.depends.array"))) {
      appendList(out, value);
    } else {
      appendString(out, value);
    }
  }

  if (annotationCount) {
    appendKey(out, first, "annotations");
    out += '[';
    bool firstAnnotation = true;
    for (auto it = data.lower_bound(kAnnotationPrefix); it != data.end() && isAnnotation(it->first);
         ++it) {
      if (!firstAnnotation) out += ',';
      firstAnnotation = false;
      out += "{\"entry\":\"";
      appendIsoDate(out, it->first.substr(kAnnotationPrefixLength));
      out += "\",\"description\":";
      appendString(out, it->second);
      out += '}';
    }
    out += ']';
  }

  if (decorate) {
    appendKey(out, first, "urgency");
    // The six significant digits of "%g", which is what a default stream writes, without
    // building a stream per task.
    char urgency[32];
    const auto written =
        std::to_chars(urgency, urgency + sizeof urgency, static_cast<double>(urgency_c()),
                      std::chars_format::general, 6);
    out.append(urgency, written.ptr);
  }

  out += '}';
  return out;
}

void Task::parseJSON(const json::object* object) {
  for (const auto& [rawKey, value] : object->members) {
    if (!value) continue;
    std::string key = rawKey;
    legacyAttributeMap(key);
    if (key == "id" || key == "urgency") continue;

    if (key == "annotations" && attributes.find(key) == attributes.end()) {
      setAnnotations(readAnnotations(*value, *object));
      continue;
    }

    checkName(key);
    const auto registered = attributes.find(key);
    if (registered == attributes.end()) {
      context.debug("Task::parseJSON found orphan '" + key + "' with value '" + value->dump() +
                    "' --> preserved\n");
      setRaw(key, json::decode(valueText(*value)));
      continue;
    }

    const std::string& type = registered->second;
    const bool isArray = value->type() == json::j_array;
    if (type == "date") {
      setRaw(key, epochDate(valueText(*value)));
    } else if (key == "tags" && isArray) {
      for (const auto& tag : stringItems(key, *value, *object)) addTag(tag);
    } else if (key == "tags" && value->type() == json::j_string) {
      addTag(valueText(*value));
    } else if (key == "depends" && isArray) {
      // The keys come in name order, so the uuid is not known yet and no cycle can be found
      // here; whoever stores the task checks its links once it has its uuid.
      for (const auto& uuid : stringItems(key, *value, *object))
        extendDependencies(lowerCase(uuid));
    } else if (isUuidList(key)) {
      setRaw(key, lowerCase(json::decode(valueText(*value))));
    } else if (type == "string") {
      setRaw(key, json::decode(valueText(*value)));
    } else if (value->type() == json::j_number && !numberText(*value).empty()) {
      // The number as written, as export wrote the stored text: 0 stays 0, not 0.000000.
      setRaw(key, numberText(*value));
    } else {
      set(key, valueText(*value));
    }
  }
}

void Task::parseJSON(const std::string& text) {
  std::unique_ptr<json::value> root(json::parse(text));
  if (root && root->type() == json::j_object) parseJSON(static_cast<json::object*>(root.get()));
}
