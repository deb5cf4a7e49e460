#include "app/Config.h"

#include <cstdlib>

std::string Config::_defaults;

void Config::clear() { std::map<std::string, std::string>::clear(); }

void Config::setDefaults() { parse(_defaults, 1); }

void Config::load(const std::string&, int) {}

void Config::parse(const std::string&, int) {}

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
  std::string value = found->second;
  for (auto& c : value)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return value == "t" || value == "true" || value == "1" || value == "+" || value == "y" ||
         value == "yes" || value == "on" || value == "enable" || value == "enabled";
}

void Config::set(const std::string& name, const std::string& value) { (*this)[name] = value; }

void Config::set(const std::string& name, int value) { (*this)[name] = std::to_string(value); }

void Config::set(const std::string& name, double value) {
  (*this)[name] = std::to_string(value);
}

void Config::all(std::vector<std::string>& names) const {
  for (const auto& entry : *this) names.push_back(entry.first);
}
