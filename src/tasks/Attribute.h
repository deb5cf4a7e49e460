// What the task model knows of an attribute: its type, whether the command line may set it,
// whether it is user-defined, and which values it takes. The report columns are these
// attributes; the run-time context installs the catalogue of them.
#pragma once

#include <string>
#include <vector>

class Attribute {
 public:
  /// An attribute of type "string" that is modifiable and not user-defined.
  Attribute() = default;
  /// Catalogues delete attributes through a base pointer.
  virtual ~Attribute() = default;
  Attribute(const Attribute&) = delete;
  Attribute& operator=(const Attribute&) = delete;

  /// The attribute's name; its key in the catalogue.
  const std::string& name() const { return _name; }
  /// The value type: "string", "numeric", "date" or "duration".
  const std::string& type() const { return _type; }
  /// False for the attributes that may not be set from the command line.
  bool modifiable() const { return _modifiable; }
  /// True only for a user-defined attribute.
  bool is_uda() const { return _is_uda; }

  /// Whether a value is allowed for the attribute.
  virtual bool validate(std::string& value) = 0;
  /// Whether `modify` rewrites values.
  virtual bool can_modify() = 0;
  /// The value to store in place of the given one.
  virtual std::string modify(std::string& value) = 0;

 protected:
  /// The attribute name; set by each subclass constructor.
  std::string _name;
  /// The value type.
  std::string _type{"string"};
  /// False for attributes the command line may not set.
  bool _modifiable{true};
  /// True only for user-defined attributes.
  bool _is_uda{false};
};

/// The attributes the run knows, by exact name.
class AttributeCatalogue {
 public:
  virtual ~AttributeCatalogue() = default;
  /// The attribute of exactly that name; null when there is none.
  virtual Attribute* find(const std::string& name) const = 0;
  /// Every attribute name, in name order.
  virtual std::vector<std::string> names() const = 0;
};

/// The catalogue in use: the installed one, else one that knows no attribute.
const AttributeCatalogue& attributeCatalogue();
/// Makes the catalogue the one in use; null restores the empty one. Returns the one installed
/// before. The caller keeps ownership and uninstalls it before it is destroyed.
const AttributeCatalogue* installAttributeCatalogue(const AttributeCatalogue* catalogue);
