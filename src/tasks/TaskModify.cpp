// Modification from the command line: the MODIFICATION arguments of the analysed command line
// become attribute values, tag changes, substitutions and description or annotation text.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Context.h"
#include "expressions/Dates.h"
#include "expressions/Eval.h"
#include "expressions/Filter.h"
#include "expressions/Lexer.h"
#include "expressions/Variant.h"
#include "foundation/JSON.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "tasks/Attribute.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "tasks/feedback.h"

namespace {

const std::string kLabel = "  \033[1;37;43mMODIFICATION\033[0m ";
constexpr std::string::size_type kUuidLength = 36;

void trace(const std::string& text) { context.debug(kLabel + text); }

bool isEmptyValue(const std::string& value) {
  return value.empty() || value == "''" || value == "\"\"";
}

// Evaluates the text against the task; a text that does not evaluate stands for itself.
Variant evaluate(const Task& task, const std::string& text) {
  contextTask = task;
  Eval eval;
  eval.addSource(domSource);
  eval.addSource(namedDates);
  Variant result;
  try {
    eval.evaluateInfixExpression(text, result);
  } catch (...) {
    result = Variant(text);
  }
  return result;
}

// Whether the first token of the text is a DOM reference; a text that cannot be lexed is none.
bool startsWithDOM(const std::string& text) {
  Lexer lexer(text);
  std::string token;
  Lexer::Type type = Lexer::Type::word;
  try {
    return lexer.token(token, type) && type == Lexer::Type::dom;
  } catch (...) {
    return false;
  }
}

// Stores a text value decoded exactly once: a value that evaluation left as typed is outside
// text still carrying its escapes, anything evaluation produced is decoded already.
void storeText(Task& task, const std::string& name, const std::string& text,
               const std::string& typed) {
  if (text == typed)
    task.set(name, text);
  else
    task.setRaw(name, text);
}

// An epoch number beyond 32 bits would be clamped on its way to a date and land in 2038.
void refuseOversizedEpoch(const std::string& value) {
  if (!Lexer::isAllDigits(value)) return;
  const std::string digits = value.substr(std::min(value.find_first_not_of('0'), value.size()));
  if (digits.size() > 10 || (digits.size() == 10 && digits > "2147483647"))
    throw format("'{1}' is not a valid date in the '{2}' format.", value, Variant::dateFormat);
}

void modifyDependencies(Task& task, const std::string& value) {
  std::vector<std::string> elements;
  split(elements, value, ',');
  for (const auto& element : elements) {
    if (!element.empty() && element[0] == '-') {
      // By uuid the dependency goes even when its task is completed or deleted and so has no
      // working id.
      if (element.size() == kUuidLength + 1)
        task.removeDependency(element.substr(1));
      else
        task.removeDependency(static_cast<int>(std::strtol(element.c_str() + 1, nullptr, 10)));
    } else if (element.size() == kUuidLength) {
      task.addDependency(context.tdb2.pending.id(element));
    } else {
      task.addDependency(static_cast<int>(std::strtol(element.c_str(), nullptr, 10)));
    }
  }
}

void modifyTags(Task& task, const std::string& value) {
  task.setRaw("tags", "");
  std::vector<std::string> elements;
  split(elements, value, ',');
  for (const auto& element : elements) {
    // An empty piece would become an empty tag and miscount the list.
    if (element.empty()) continue;
    if (startsWithDOM(element)) {
      const std::string result = evaluate(task, element);
      // The result is a stored, decoded value; addTag decodes, so it gets it encoded.
      task.addTag(json::encode(result));
      trace("tags <-- '" + result + "' <-- '" + element + "'");
    } else {
      task.addTag(element);
      trace("tags <-- '" + element + "'");
    }
    feedback_special_tags(task, element);
  }
}

// The store steps of modifyAttribute, one per attribute type: each checks the evaluated value
// and stores it; `value` is the text as given, for messages.
void storeDate(Task& task, const std::string& name, Variant evaluated, const std::string& value) {
  refuseOversizedEpoch(value);
  if (evaluated.type() == Variant::type_duration) {
    trace(name + " <-- '" + std::to_string(evaluated.get_duration()) + "' <-- '" +
          std::string(evaluated) + "' <-- '" + value + "'");
    evaluated = Variant(static_cast<long>(now() + evaluated.get_duration()), Variant::type_date);
  } else {
    evaluated.cast(Variant::type_date);
    trace(name + " <-- '" + std::to_string(evaluated.get_date()) + "' <-- '" +
          std::string(evaluated) + "' <-- '" + value + "'");
  }
  if (evaluated.get_date() == 0)
    throw format("'{1}' is not a valid date in the '{2}' format.", value, Variant::dateFormat);
  task.set(name, static_cast<long long>(evaluated.get_date()));
}

// The recurrence keeps the text as typed, once it reads as a duration.
void storeRecurrence(Task& task, const std::string& name, const Variant& evaluated,
                     const std::string& value) {
  if (evaluated.type() != Variant::type_duration)
    throw format("The duration value '{1}' is not supported.", value);
  trace(name + " <-- '" + value + "'");
  task.set(name, value);
}

void storeDuration(Task& task, const std::string& name, const Variant& evaluated,
                   const std::string& value) {
  if (evaluated.type() != Variant::type_duration)
    throw format("The duration value '{1}' is not supported.", value);
  const std::string form = evaluated;
  trace(name + " <-- " + form + " <-- '" + value + "'");
  task.setRaw(name, form);
}

void storeNumeric(Task& task, const std::string& name, const Variant& evaluated,
                  const std::string& value) {
  const std::string form = evaluated;
  trace(name + " <-- '" + form + "' <-- '" + value + "'");
  if (evaluated.type() == Variant::type_string)
    throw format("The value '{1}' is not a valid numeric value.", form);
  task.setRaw(name, form);
}

void storeString(Task& task, const std::string& name, Attribute& attribute,
                 const Variant& evaluated, const std::string& value) {
  std::string form = evaluated;
  // Stored lines are read by the first letter of their status; what the user types must be a
  // whole status word, or status:done would delete the task.
  if (name == "status") Task::wordToStatus(form);
  if (!attribute.validate(form))
    throw format("The '{1}' attribute does not allow a value of '{2}'.", name, value);
  if (attribute.can_modify()) {
    const std::string modified = attribute.modify(form);
    trace(name + " <-- '" + modified + "' <-- '" + form + "' <-- '" + value + "'");
    storeText(task, name, modified, value);
  } else {
    trace(name + " <-- '" + form + "' <-- '" + value + "'");
    storeText(task, name, form, value);
  }
}

void modifyAttribute(Task& task, const std::string& name, const std::string& given) {
  Attribute* column = attributeCatalogue().find(name);

  std::string value = given;
  Lexer::dequote(value, "'\"");

  if (isEmptyValue(given)) {
    // Clearing is a modification too: attributes that may not be set may not be cleared. A name
    // without a column may be, which is how an orphaned attribute is removed.
    if (column && !column->modifiable())
      throw format("The '{1}' attribute does not allow a value of '{2}'.", name, value);
    trace(name + " <-- ''");
    task.setRaw(name, "");
    return;
  }

  if (!column || !column->modifiable())
    throw format("The '{1}' attribute does not allow a value of '{2}'.", name, value);

  if (name == "depends") return modifyDependencies(task, value);
  if (name == "tags") return modifyTags(task, value);

  const std::string& kind = column->type();
  // Text attributes other than the description are stored as typed; only a DOM reference is
  // resolved, so that a value such as 555-1234 is not taken for arithmetic.
  const bool literal =
      name == "project" || (kind == "string" && name != "description" && name != "recur");
  const Variant evaluated =
      literal && !Lexer::isDOM(value) ? Variant(value) : evaluate(task, value);

  if (kind == "date")
    storeDate(task, name, evaluated, value);
  else if (name == "recur")
    storeRecurrence(task, name, evaluated, value);
  else if (kind == "duration")
    storeDuration(task, name, evaluated, value);
  else if (kind == "numeric")
    storeNumeric(task, name, evaluated, value);
  else if (kind == "string")
    storeString(task, name, *column, evaluated, value);
  else
    throw format("Unrecognized column type '{1}' for column '{2}'", kind, name);
}

}  // namespace

void Task::modify(modType type, bool textRequired) {
  context.debug("Task::modify");
  std::string text;
  int modCount = 0;

  for (const A2& arg : context.cli2._args) {
    if (!arg.hasTag("MODIFICATION")) continue;

    if (arg._lexer_type == Lexer::Type::pair) {
      modifyAttribute(*this, arg.attribute("canonical"), arg.attribute("value"));
      ++modCount;
    } else if (arg._lexer_type == Lexer::Type::substitution) {
      trace("substitute " + arg.attribute("raw"));
      substitute(arg.attribute("from"), arg.attribute("to"), arg.attribute("flags"));
      ++modCount;
    } else if (arg._lexer_type == Lexer::Type::tag) {
      const std::string& name = arg.attribute("name");
      feedback_reserved_tags(name);
      if (arg.attribute("sign") == "+") {
        trace("tags <-- add '" + name + "'");
        addTag(name);
        feedback_special_tags(*this, name);
      } else {
        trace("tags <-- remove '" + name + "'");
        // addTag stores the tag decoded, so the one to remove is looked for decoded too.
        removeTag(json::decode(name));
      }
      ++modCount;
    } else {
      if (!text.empty()) text += ' ';
      text += arg.attribute("raw");
    }
  }

  if (!text.empty()) {
    Lexer::dequote(text, "'\"");
    switch (type) {
      case modReplace:
        trace("description <-- '" + text + "'");
        set("description", text);
        break;
      case modPrepend:
        trace("description <-- '" + text + "' + description");
        setRaw("description", json::decode(text) + " " + std::string(get_ref("description")));
        break;
      case modAppend:
        trace("description <-- description + '" + text + "'");
        setRaw("description", std::string(get_ref("description")) + " " + json::decode(text));
        break;
      case modAnnotate:
        trace("new annotation <-- '" + text + "'");
        addAnnotation(text);
        break;
    }
  } else if (modCount == 0 && textRequired) {
    throw std::string("Additional text must be provided.");
  }
}
