// The data-file line of a task: writing it, reading it back, and refusing the old formats.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/Context.h"
#include "foundation/JSON.h"
#include "foundation/Parallel.h"
#include "foundation/bytescan.h"
#include "foundation/text.h"
#include "tasks/LineFormat.h"
#include "tasks/Task.h"
#include "tasks/legacy.h"

namespace {

constexpr char kAnnotationPrefix[] = "annotation_";
constexpr std::string::size_type kAnnotationPrefixLength = sizeof(kAnnotationPrefix) - 1;

// Appends the text with the brackets written as entities, so that a value can never end the
// record early.
void appendBracketsEncoded(std::string& out, const std::string& text) {
  for (char c : text) {
    if (c == '[')
      out += "&open;";
    else if (c == ']')
      out += "&close;";
    else
      out += c;
  }
}

// Appends the value JSON-encoded and then with its brackets as entities. Escapes never hold a
// bracket, so the value is encoded in place and only one that holds a bracket is redone.
void appendValue(std::string& out, std::string_view value) {
  const std::string::size_type start = out.size();
  json::appendEncoded(out, value);
  if (!std::memchr(value.data(), '[', value.size()) &&
      !std::memchr(value.data(), ']', value.size()))
    return;
  const std::string encoded = out.substr(start);
  out.resize(start);
  appendBracketsEncoded(out, encoded);
}

struct Entity {
  const char* name;
  std::string::size_type length;
  char replacement;
};

// Only the first two are written; the others are still read from older lines.
constexpr Entity kEntities[] = {
    {"&open;", 6, '['},   {"&close;", 7, ']'}, {"&dquot;", 7, '"'}, {"&quot;", 6, '\''},
    {"&squot;", 7, '\''}, {"&comma;", 7, ','}, {"&colon;", 7, ':'},
};

bool hasPrefix(const std::string& text, const char* prefix, std::string::size_type length) {
  return text.compare(0, length, prefix, length) == 0;
}

// Reads the body of a bracketed line (the text between "[" and its first "]") into the task's
// attributes. False when a field cannot be read whole. The fields are found first, so that the
// attributes get their room in one allocation.
bool readFields(Task& task, std::string_view line, std::string::size_type begin,
                std::string::size_type end) {
  // Reused from line to line: the data files are read a line at a time, tens of thousands of
  // them per run. One per thread, since loading parses on several.
  thread_local std::vector<lineFormat::Field> spans;
  spans.clear();
  if (!lineFormat::walkFields(line, begin, end, [](const lineFormat::Field& field) {
        spans.push_back(field);
        return true;
      }))
    return false;

  task.data.reserve(spans.size());
  for (const lineFormat::Field& span : spans) {
    const AttributeName name(legacyAttributeName(span.name));
    // Most values hold neither escapes nor entities, and go into the task as they stand.
    const std::string_view raw = span.value;
    std::string decoded;
    if (span.escaped || span.entities) {
      decoded.assign(raw);
      if (span.escaped) decoded = json::decode(decoded);
      if (span.entities && decoded.find('&') != std::string::npos) decoded = task.decode(decoded);
    }
    const std::string_view value = span.escaped || span.entities ? std::string_view(decoded) : raw;

    // Fields are written in name order, so appending at the end is the usual case and costs
    // no search; a line out of order or with a repeated name takes the general path.
    if (task.data.empty() || task.data.rbegin()->first < name) {
      if (name.size() >= kAnnotationPrefixLength &&
          std::memcmp(name.data(), kAnnotationPrefix, kAnnotationPrefixLength) == 0)
        ++task.annotationCount;
      task.data.append(name, AttributeValue(value));
      task.urgencyStale = true;
    } else {
      if (hasPrefix(name, kAnnotationPrefix, kAnnotationPrefixLength) && !task.has(name))
        ++task.annotationCount;
      task.setRaw(name, value);
    }
  }
  return true;
}

// Every read failure ends in one of the format messages, so the data-file reader only has to
// add where the line stood.
[[noreturn]] void refuseUnrecognized(const std::string& line) {
  // A worker leaves the note to the calling thread, which reads the line again to report it.
  if (!parallel::onWorker()) context.debug("Invalid fileformat at line '" + line + "'");
  throw std::string("Unrecognized Orvane file format.");
}

}  // namespace

std::string Task::composeF4() const {
  std::string::size_type size = 2;
  for (const auto& [name, value] : data)
    if (!value.empty()) size += name.size() + value.size() + 4;

  std::string line;
  line.reserve(size);
  line += '[';
  for (const auto& [name, value] : data) {
    if (value.empty()) continue;
    if (line.size() > 1) line += ' ';
    line += name;
    line += ":\"";
    appendValue(line, value);
    line += '"';
  }
  // "[]" would read back as a format-1 refusal, so such a task must not reach a data file.
  if (line.size() == 1) throw std::string("A task without attributes cannot be written.");
  line += ']';
  return line;
}

namespace {

// The length of what appendValue writes for the value when the line holds exactly that at
// `at`, or npos. Values that need no escape or entity are compared in one piece.
std::string_view::size_type composedValueAt(std::string_view value, std::string_view line,
                                            std::string_view::size_type at) {
  if (line.size() - at >= value.size() && line.compare(at, value.size(), value) == 0 &&
      !std::memchr(value.data(), '[', value.size()) &&
      !std::memchr(value.data(), ']', value.size()) && json::encodesAsIs(value))
    return value.size();
  static const char kHex[] = "0123456789abcdef";
  const std::string_view::size_type start = at;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    std::string_view expected;
    char escape[6];
    if (c == '[') {
      expected = "&open;";
    } else if (c == ']') {
      expected = "&close;";
    } else if (const char letter = json::escapeLetter(byte)) {
      escape[0] = '\\';
      escape[1] = letter;
      std::size_t length = 2;
      if (letter == 'u') {
        escape[2] = escape[3] = '0';
        escape[4] = kHex[byte >> 4];
        escape[5] = kHex[byte & 0xF];
        length = 6;
      }
      expected = std::string_view(escape, length);
    } else {
      if (at >= line.size() || line[at] != c) return std::string_view::npos;
      ++at;
      continue;
    }
    if (line.compare(at, expected.size(), expected) != 0) return std::string_view::npos;
    at += expected.size();
  }
  return at - start;
}

bool startsWith(std::string_view text, std::string_view::size_type at, const Entity& entity) {
  return text.compare(at, entity.length, entity.name) == 0;
}

// The position of the quote that ends the stored value starting at `at` when reading the value
// and writing it again gives these very bytes (only the escapes and entities the writer uses,
// nothing it would escape left bare, not empty); npos otherwise.
std::string_view::size_type composedValueEnd(std::string_view line,
                                             std::string_view::size_type at) {
  const std::string_view::size_type start = at;
  const char* data = line.data();
  while (at < line.size()) {
    at = static_cast<std::string_view::size_type>(
        firstControlOr<'"', '\\', '/', '&', '[', ']'>(data + at, data + line.size()) - data);
    if (at == line.size()) break;
    const auto byte = static_cast<unsigned char>(line[at]);
    if (byte == '"') return at == start ? std::string_view::npos : at;
    if (byte == '\\') {
      const std::size_t length = json::writtenEscapeLength(line, at);
      if (length == 0) return std::string_view::npos;
      at += length;
      continue;
    }
    if (byte != '&') return std::string_view::npos;
    // The writer's two entities stand for brackets; the older ones it no longer writes.
    if (startsWith(line, at, kEntities[0])) {
      at += kEntities[0].length;
      continue;
    }
    if (startsWith(line, at, kEntities[1])) {
      at += kEntities[1].length;
      continue;
    }
    for (const auto& entity : kEntities)
      if (startsWith(line, at, entity)) return std::string_view::npos;
    ++at;
  }
  return std::string_view::npos;
}

}  // namespace

bool Task::isComposedLine(std::string_view line, std::string_view& uuid) {
  uuid = std::string_view();
  // The walk itself refuses a bracket anywhere but at the ends, so the body is not searched.
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
  const std::size_t end = line.size() - 1;
  // The walk the parser makes over names the writer writes, with the stricter value end: only
  // what the writer writes.
  const auto composedEnd = [](std::string_view text, std::size_t from, std::size_t, bool&, bool&) {
    return composedValueEnd(text, from);
  };
  std::string_view previous;
  std::string_view found;
  const bool composed = lineFormat::walkFields<true>(
      line, 1, end,
      [&](const lineFormat::Field& field) {
        // Names stand in strict order, one blank apart, and the reader renames the old ones.
        if (!sortsAfter(field.name, previous) || lineFormat::legacyName(field.name) ||
            (field.close + 1 != end && (line[field.close + 1] != ' ' || field.close + 2 == end)))
          return false;
        if (lineFormat::sameName(field.name, "uuid")) found = field.value;
        previous = field.name;
        return true;
      },
      composedEnd);
  if (composed) uuid = found;
  return composed;
}

bool Task::composesTo(std::string_view line) const {
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  std::string_view::size_type at = 1;
  bool first = true;
  for (const auto& [name, value] : data) {
    if (value.empty()) continue;
    if (!first) {
      if (at >= line.size() || line[at] != ' ') return false;
      ++at;
    }
    first = false;
    // name, then :" value ", with the value as appendValue writes it.
    if (line.size() - at < name.size() + 3 || line.compare(at, name.size(), name) != 0 ||
        line[at + name.size()] != ':' || line[at + name.size() + 1] != '"')
      return false;
    at += name.size() + 2;
    const std::string_view::size_type length = composedValueAt(value, line, at);
    if (length == std::string_view::npos) return false;
    at += length;
    if (at >= line.size() || line[at] != '"') return false;
    ++at;
  }
  // An empty task composes to nothing: composeF4 refuses it.
  return !first && at + 1 == line.size();
}

bool Task::parseBracketed(std::string_view input) {
  data.clear();
  annotationCount = 0;
  urgencyStale = true;

  std::size_t begin = 0;
  std::size_t end = 0;
  if (lineFormat::body(input, begin, end) && readFields(*this, input, begin, end)) return true;
  data.clear();
  annotationCount = 0;
  return false;
}

void Task::parse(const std::string& input) {
  // The bracketed form is read in place; only the rarer paths need the line without its end.
  if (parseBracketed(input)) return;
  std::string::size_type length = input.size();
  if (length && input[length - 1] == '\n') --length;
  if (length && input[length - 1] == '\r') --length;
  const std::string line = input.substr(0, length);
  if (length && line[0] == '{') {
    try {
      parseJSON(line);
      return;
    } catch (const std::string&) {
      // The classification below names the problem instead.
    }
  }

  data.clear();
  annotationCount = 0;
  parseLegacy(line);
  // Only a line that looks like format 4 but could not be read whole gets here.
  refuseUnrecognized(line);
}

void Task::parseLegacy(const std::string& line) {
  switch (determineVersion(line)) {
    case 1:
      throw std::string(
          "Orvane no longer supports file format 1, originally used between 27 November 2006 "
          "and 31 December 2007.");
    case 2:
      throw std::string(
          "Orvane no longer supports file format 2, originally used between 1 January 2008 and "
          "12 April 2009.");
    case 3:
      throw std::string(
          "Orvane no longer supports file format 3, originally used between 23 March 2009 and "
          "16 May 2009.");
    case 4:
      urgencyStale = true;
      return;
    default:
      refuseUnrecognized(line);
  }
}

int Task::determineVersion(const std::string& line) {
  const auto size = line.size();
  // A uuid, a blank and a status mark open the lines of formats 2 and 3.
  if (size >= 38 && line[8] == '-' && line[13] == '-' && line[18] == '-' && line[23] == '-' &&
      line[36] == ' ' && line[37] != '\0' && std::strchr("-+Xr", line[37])) {
    const auto first = line.find("] [");
    if (first != std::string::npos) {
      const auto second = line.find("] [", first + 1);
      if (second != std::string::npos && line.find("] ", second + 1) != std::string::npos) return 3;
    }
    return 2;
  }

  const bool opens = size && line[0] == '[';
  const bool closes = size && line[size - 1] == ']';
  if (opens && closes && line.find("uuid:\"") != std::string::npos) return 4;
  if (line.compare(0, 3, "X [") == 0) return 1;
  if (line.find("uuid") == std::string::npos) return 1;
  if (!opens) return 0;
  if (!closes) return 1;
  return 0;
}

std::string Task::encode(const std::string& text) const {
  std::string out;
  out.reserve(text.size());
  appendBracketsEncoded(out, text);
  return out;
}

std::string Task::decode(const std::string& text) const {
  if (text.find('&') == std::string::npos) return text;

  // One pass does what the replacements one after the other would: an entity holds neither
  // "&" nor ";" inside, so occurrences never overlap, and no replacement character can be
  // part of an entity, so no replacement forms a new one.
  std::string out;
  out.reserve(text.size());
  std::string::size_type i = 0;
  while (i < text.size()) {
    if (text[i] == '&') {
      const Entity* match = nullptr;
      for (const auto& entity : kEntities)
        if (text.compare(i, entity.length, entity.name) == 0) {
          match = &entity;
          break;
        }
      if (match) {
        out += match->replacement;
        i += match->length;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}
