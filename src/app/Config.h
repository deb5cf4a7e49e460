// The settings store of one run: an ordered map from setting name to text value, filled from
// the built-in defaults, the configuration file with its includes, and command-line overrides.
// It also writes the configuration file of a first run and creates a missing data folder.
#pragma once

#include <map>
#include <string>
#include <vector>

class Config : public std::map<std::string, std::string> {
 public:
  /// An empty store.
  Config() = default;
  /// The built-in defaults, then the named file as load(file, 1) reads it; throws as load does.
  explicit Config(const std::string& file);

  /// Removes every setting.
  void clear();
  /// Enters every built-in setting, replacing values of the same names.
  void setDefaults();
  /// Reads one configuration file at the given nesting level (callers pass 1); throws on a
  /// malformed line, a bad include or nesting deeper than 10 levels. A missing file is empty.
  void load(const std::string& file, int nest = 1);
  /// Applies a text in configuration-file syntax; throws as load does.
  void parse(const std::string& input, int nest = 1);

  /// True when the name is in the store.
  bool has(const std::string& name) const;
  /// The value; an absent name yields the empty text and is entered with an empty value.
  const std::string& get(const std::string& name);
  /// The value read as a decimal integer with strtol's rules; 0 when absent.
  int getInteger(const std::string& name) const;
  /// The value read with strtod's rules; 0.0 when absent.
  double getReal(const std::string& name) const;
  /// True exactly for t, true, 1, +, y, yes, on, enable, enabled (any case); false when absent.
  bool getBoolean(const std::string& name) const;

  /// Enters or replaces a value.
  void set(const std::string& name, const std::string& value);
  /// Enters or replaces a value, written in decimal.
  void set(const std::string& name, int value);
  /// Enters or replaces a value, written by format with width 1 and precision 8.
  void set(const std::string& name, double value);

  /// Appends every name, in store order, to the list.
  void all(std::vector<std::string>& names) const;

  /// Writes a first-run configuration file: a header line, the opening of the defaults up to
  /// "data.location=", the data folder and commented-out theme includes. The file is readable
  /// by its owner only and appears whole or not at all; throws "Could not write to '{1}'."
  void createDefaultRC(const std::string& rc, const std::string& data);
  /// Creates a missing data folder and its hooks folder (mode 0755, umask applies). Throws when
  /// the folder is missing and exit.on.missing.db is on, or when it cannot be created.
  void createDefaultData(const std::string& data);

  /// The file last loaded at nesting level 1; empty until then.
  std::string loadedFile;

  /// The built-in default settings in configuration-file syntax.
  static const std::string _defaults;

 private:
  // parse, with the folder that relative include names are read from (empty: refused).
  void parseIn(const std::string& input, int nest, const std::string& folder);
};
