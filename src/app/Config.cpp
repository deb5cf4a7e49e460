#include "app/Config.h"

#include <cstdlib>

#include "foundation/FS.h"
#include "foundation/JSON.h"
#include "foundation/Timer.h"
#include "foundation/text.h"

std::string Config::_defaults;

void Config::clear() { std::map<std::string, std::string>::clear(); }

void Config::setDefaults() { parse(_defaults, 1); }

void Config::load(const std::string& file, int nest) {
  Timer timer("Config::load (" + file + ")");

  if (nest > 10)
    throw std::string(
        "Configuration file nested to more than 10 levels deep - this has to be a mistake.");

  if (nest == 1) {
    setDefaults();
    loadedFile = file;
  }

  std::string contents;
  if (File::read(file, contents) && !contents.empty()) parse(contents, nest);
}

void Config::parse(const std::string& input, int nest) {
  if (input.empty()) return;

  std::string::size_type start = 0;
  while (start < input.size()) {
    auto newline = input.find('\n', start);
    std::string line = input.substr(start, newline == std::string::npos ? std::string::npos
                                                                          : newline - start);
    start = newline == std::string::npos ? input.size() : newline + 1;

    auto comment = line.find('#');
    if (comment != std::string::npos) line.resize(comment);
    line = trim(line, " \t");
    if (line.empty()) continue;

    auto equals = line.find('=');
    if (equals != std::string::npos) {
      std::string name = trim(line.substr(0, equals), " \t");
      std::string value = trim(line.substr(equals + 1), " \t");
      (*this)[name] = json::decode(value);
      continue;
    }

    auto include = line.find("include");
    if (include == std::string::npos)
      throw format("Malformed entry '{1}' in config file.", line);

    // A relative name would be resolved against whatever folder orv happens to run in, so only
    // absolute names and names under a home directory are accepted.
    const std::string name = trim(line.substr(include + 7), " \t");
    if (name.empty() || (name[0] != '/' && name[0] != '~'))
      throw format("Can only include files with absolute paths, not '{1}'", name);
    Path included(name);
    if (!included.is_absolute())
      throw format("Can only include files with absolute paths, not '{1}'", included.expanded);
    if (!included.readable())
      throw format("Could not read include file '{1}'.", included.expanded);
    load(included.expanded, nest + 1);
  }
}

bool Config::has(const std::string& name) const { return find(name) != end(); }

const std::string& Config::get(const std::string& name) { return (*this)[name]; }

int Config::getInteger(const std::string& name) const {
  auto found = find(name);
  if (found == end()) return 0;
  return static_cast<int>(std::strtol(found->second.c_str(), nullptr, 10));
}

double Config::getReal(const std::string& name) const {
  if (name == "urgency.user.tag.next.coefficient" && has("urgency.next.coefficient"))
    return getReal("urgency.next.coefficient");
  auto found = find(name);
  if (found == end()) return 0.0;
  return std::strtod(found->second.c_str(), nullptr);
}

bool Config::getBoolean(const std::string& name) const {
  auto found = find(name);
  if (found == end()) return false;
  const std::string value = lowerCase(found->second);
  return value == "t" || value == "true" || value == "1" || value == "+" || value == "y" ||
         value == "yes" || value == "on" || value == "enable" || value == "enabled";
}

void Config::set(const std::string& name, const std::string& value) { (*this)[name] = value; }

void Config::set(const std::string& name, int value) { (*this)[name] = format(value); }

void Config::set(const std::string& name, double value) { (*this)[name] = format(value, 1, 8); }

void Config::all(std::vector<std::string>& names) const {
  for (const auto& entry : *this) names.push_back(entry.first);
}
