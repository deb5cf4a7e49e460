// Attribute names of earlier versions that are still understood when tasks are read.
#pragma once

#include <string>
#include <string_view>

/// Replaces the old attribute name "modification" by "modified" in place; no message.
inline void legacyAttributeMap(std::string& name) {
  // Called for every field of every task read: the length settles almost every name.
  if (name.size() == 12 && name == "modification") name = "modified";
}

/// The name read for a stored name: "modified" for the old "modification", else the name.
inline std::string_view legacyAttributeName(std::string_view name) {
  return name.size() == 12 && name == "modification" ? std::string_view("modified") : name;
}
