// Attribute lookup by name: turns a dotted reference such as due, tags.home,
// annotations.1.description, 12.due, rc.weekstart or context.width into a typed value. Filters
// and modification expressions reach task attributes through it; the context owns the one
// instance (`context.dom`).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tasks/Task.h"

class Attribute;
class Variant;

class DOM {
 public:
  /// Nothing to set up.
  DOM();
  /// Nothing to release.
  ~DOM();
  DOM(const DOM&) = delete;
  DOM& operator=(const DOM&) = delete;

  /// Resolves a name that needs no task (rc.NAME, context.*, system.*) into value. Returns false,
  /// value untouched, for a name it does not know; throws
  /// "DOM: Cannot get unrecognized name '{1}'." for an unknown context. or system. name.
  bool get(const std::string& name, Variant& value);
  /// Resolves a name about the task (attributes, tags.TAG, date parts, annotations, and names
  /// that first select another task by id or uuid); what it cannot resolve goes to the first
  /// form with the whole name. A reference to a task that does not exist stays unresolved.
  /// Returns false, value untouched, when unresolved; throws as the first form and as the date
  /// parser and the virtual tags do.
  bool get(const std::string& name, const Task& task, Variant& value);

  /// How get(name, task, value) reads a name that is one attribute of the task itself.
  enum class Own {
    /// Anything else: a reference, a dotted name, id, urgency, or no attribute.
    none,
    /// The attribute's text, as a string value ("" when absent).
    text,
    /// The attribute as a date, or "" when absent or 0.
    date,
    /// Another type (duration, number): read by get alone.
    other
  };
  /// For a task with attributes, whether get(name, task, value) reads nothing but the one
  /// attribute it names, and how; canonical then holds the attribute's full name. Depends on
  /// the settings and the registries only, not on the task.
  Own ownAttribute(const std::string& name, std::string& canonical);

  /// While one lives, the DOM keeps what it looked up: the task a name references by id or
  /// uuid (12.due) and the attribute an element names (descr is description), so that a filter
  /// pass over many tasks does each lookup once. Only for spans in which the database, the
  /// settings and the registries do not change. Scopes nest; the outermost one forgets
  /// everything when it ends.
  class Cache {
   public:
    /// Starts keeping lookups in the DOM.
    explicit Cache(DOM& dom);
    /// Forgets them when this is the outermost scope.
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

   private:
    DOM& _dom;
  };

 private:
  /// An attribute name resolved from an exact name or an abbreviation.
  struct Attribute {
    /// The full attribute name.
    std::string name;
    /// Its entry in the attribute catalogue; null when it has none.
    const ::Attribute* column{nullptr};
  };

  /// The task that the reference text selects, by uuid prefix when byUuid, else by the working
  /// id; null when none has it. The pointer is into the cache, or to scratch when no cache scope
  /// is open.
  const Task* referenced(std::string_view reference, bool byUuid, int id, Task& scratch);
  /// The attribute the element names, exactly or as an abbreviation of at least the minimum
  /// length; null when it names none. The pointer is into the cache, or to scratch.
  const Attribute* attribute(std::string_view element, Attribute& scratch);

  /// Open Cache scopes.
  int _cacheScopes{0};
  /// Reference text to the task it selected, or nothing when none did.
  std::map<std::string, std::optional<Task>, std::less<>> _references;
  /// Element text to the attribute it names, or nothing when it names none.
  std::map<std::string, std::optional<Attribute>, std::less<>> _attributes;
};
