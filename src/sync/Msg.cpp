/*
 * Holds one protocol message and converts it to and from text, with serialize writing the headers,
 * a blank line and the payload, and parse splitting at that blank line.
 */
#include "sync/Msg.h"

#include "foundation/text.h"
#include "foundation/version.h"

Msg::Msg() { header["client"] = std::string("orv ") + kVersion; }

void Msg::set(const std::string& name, const std::string& value) { header[name] = value; }

std::string Msg::get(const std::string& name) const {
  auto found = header.find(name);
  return found == header.end() ? std::string() : found->second;
}

void Msg::setPayload(const std::string& text) { payload = text; }

void Msg::all(std::vector<std::string>& names) const {
  for (const auto& entry : header) names.push_back(entry.first);
}

std::string Msg::serialize() const {
  // Two newlines frame the payload; each header adds three characters, a colon, a space and a
  // newline.
  std::size_t size = payload.size() + 2;
  for (const auto& [name, value] : header) size += name.size() + value.size() + 3;
  std::string text;
  text.reserve(size);
  for (const auto& [name, value] : header) {
    text += name;
    text += ": ";
    text += value;
    text += '\n';
  }
  text += '\n';
  text += payload;
  text += '\n';
  return text;
}

bool Msg::parse(const std::string& text) {
  header.clear();
  payload.clear();

  // The first blank line ends the headers, so the payload may contain blank lines of its own.
  const auto separator = text.find("\n\n");
  if (separator == std::string::npos) throw std::string("ERROR: Malformed message");

  std::vector<std::string> lines;
  split(lines, text.substr(0, separator), '\n');
  for (const auto& line : lines) {
    // Only the first colon separates: "info: a:70" gives info the value "a:70".
    const auto colon = line.find(':');
    if (colon == std::string::npos)
      throw std::string("ERROR: Malformed message header '") + line + "'";
    header[trim(line.substr(0, colon), " ")] = trim(line.substr(colon + 1), " ");
  }

  // The newline serialize puts after the payload is kept.
  payload = text.substr(separator + 2);
  return true;
}
