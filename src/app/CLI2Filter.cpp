/*
 * Turns the words tagged FILTER into one infix expression, after optional filter text and the
 * active context's filter are put in front of them. addFilter and addContextFilter change the
 * original words and analyse again, so they belong before prepareFilter, whose rewriting of
 * `_args` a new analysis would discard. prepareFilter runs a fixed chain over `_args`: it collects
 * ids and uuids in two lists, replaces them by a clause, rewrites the other terms as name,
 * operator and operand, and joins neighbours with "and". The steps pass their results on through
 * the arguments' tags and lexical types and those two lists.
 */
#include "app/CLI2.h"

// Filter text added to the command line, and the rewriting of the filter words into one infix
// expression: ids and uuids, pairs, tags, patterns and bare words, with the implied "and".
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/text.h"
#include "views/columns/Column.h"

// ---------------------------------------------------------------------------------------------
// Filter text added to the command line

void CLI2::addFilter(const std::string& text, const std::string& tag) {
  if (text.empty()) return;

  // The parentheses keep an "or" inside the text from reaching the user's own words: "a or b" in
  // front of c becomes ( a or b ) and c. The tokens are gathered in a local list, so a lexer error
  // leaves the command line unchanged.
  std::vector<std::string> words{"("};
  Lexer lexer(text);
  std::string token;
  Lexer::Type type = Lexer::Type::word;
  while (lexer.token(token, type)) words.push_back(token);
  words.push_back(")");

  // add changes the original words and empties `_args`; the analysis that follows is what fills
  // `_args` again, so the two calls belong together.
  add(words, tag);
  analyze();
}

void CLI2::addContextFilter() {
  if (_context_filter_added) return;

  const std::string name = setting("context");
  if (name.empty()) {
    context.debug("No context.");
    return;
  }

  // The tag is not looked at, so a number, set or uuid typed after the command keeps the context
  // out as well. findIDs and findUUIDs may later adopt such words as the filter.
  for (const auto& arg : _args) {
    if (arg._lexer_type == Lexer::Type::uuid || arg._lexer_type == Lexer::Type::number ||
        arg._lexer_type == Lexer::Type::set) {
      context.debug(
          format("UUID/ID argument found '{1}', not applying context.", arg.attribute("raw")));
      return;
    }
  }

  context.debug("Applying context: " + name);
  const std::string filter = setting("context." + name);
  if (filter.empty()) {
    context.debug("Context '" + name + "' not defined.");
    return;
  }

  // Set before the words are added, so the context counts as added even if the analysis throws.
  // The early returns above leave it false, and a later call looks again.
  _context_filter_added = true;
  addFilter(filter, "CONTEXT");
  if (context.verbose("context"))
    context.footnote(format("Context '{1}' set. Use 'orv context none' to remove.", name));
}

// ---------------------------------------------------------------------------------------------
// Filter preparation

namespace {

// The constructor decomposes the text, so a pair built here, such as id:3, has its name, modifier
// and value attributes at once. FILTER is the one tag given; tags of the word it replaces are not
// carried over.
A2 filterArg(const std::string& text, Lexer::Type type) {
  A2 arg(text, type);
  arg.tag("FILTER");
  return arg;
}

bool isOp(const A2& arg) { return arg._lexer_type == Lexer::Type::op; }

// An operator other than a parenthesis: a number right after one is a value, not an id.
bool isValueOperator(const A2& arg) {
  if (!isOp(arg)) return false;
  const std::string& raw = arg.attribute("raw");
  return raw != "(" && raw != ")";
}

// A neighbour that leaves a bare word a description match.
bool admitsPlainWord(const A2& arg) {
  if (!isOp(arg)) return true;
  const std::string& raw = arg.attribute("raw");
  return raw == "(" || raw == ")" || raw == "and" || raw == "or" || raw == "xor";
}

// Appends one pair per comma-separated element, and a single id becomes a range of itself: "1,3-5"
// gives (1, 1) and (3, 5). The ends stay text in the typed order; selectionClause sorts out which
// is lower.
void appendRanges(std::vector<std::pair<std::string, std::string>>& ranges,
                  const std::string& set) {
  std::vector<std::string> elements;
  split(elements, set, ',');
  for (const auto& element : elements) {
    const auto dash = element.find('-');
    if (dash == std::string::npos)
      ranges.emplace_back(element, element);
    else
      ranges.emplace_back(element.substr(0, dash), element.substr(dash + 1));
  }
}

// ( ( id == 3 ) or ( id >= 1 and id <= 2 ) or ( uuid = U ) ): one clause for every id range
// and uuid of the command line.
std::vector<A2> selectionClause(const std::vector<std::pair<std::string, std::string>>& ranges,
                                const std::vector<std::string>& uuids) {
  // At least one of the two lists must hold something, otherwise the clause would be an empty pair
  // of parentheses; insertIDExpr returns early in that case. The outer parentheses keep the "or"
  // chain whole when insertJunctions puts "and" beside it.
  std::vector<A2> clause;
  auto add = [&clause](const std::string& text, Lexer::Type type) {
    clause.push_back(filterArg(text, type));
  };
  auto comparison = [&add](const char* name, const char* op, const std::string& value,
                           Lexer::Type type) {
    add(name, Lexer::Type::dom);
    add(op, Lexer::Type::op);
    add(value, type);
  };

  add("(", Lexer::Type::op);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (i) add("or", Lexer::Type::op);
    const auto& [first, last] = ranges[i];
    add("(", Lexer::Type::op);
    // Compares the texts, so both a lone 3 and a typed 3-3 become id == 3. Ends that differ as
    // text are then ordered by numeric value, because as text 9 would come after 10 and 9-10 would
    // be turned round.
    if (first == last) {
      comparison("id", "==", first, Lexer::Type::number);
    } else {
      // A range typed downwards (5-2) selects the same tasks as 2-5.
      const bool upwards =
          std::strtoll(first.c_str(), nullptr, 10) <= std::strtoll(last.c_str(), nullptr, 10);
      comparison("id", ">=", upwards ? first : last, Lexer::Type::number);
      add("and", Lexer::Type::op);
      comparison("id", "<=", upwards ? last : first, Lexer::Type::number);
    }
    add(")", Lexer::Type::op);
  }
  // Links the id part to the uuid part; with one of them empty, an "or" here would lack an
  // operand.
  if (!ranges.empty() && !uuids.empty()) add("or", Lexer::Type::op);
  for (std::size_t i = 0; i < uuids.size(); ++i) {
    if (i) add("or", Lexer::Type::op);
    add("(", Lexer::Type::op);
    comparison("uuid", "=", uuids[i], Lexer::Type::string);
    add(")", Lexer::Type::op);
  }
  add(")", Lexer::Type::op);
  return clause;
}

// How a modifier shapes the right operand of its comparison.
enum class Operand { value, empty, prefix, suffix, word };

// One row of the table: the modifier as typed after the dot, the operator it stands for, and how
// the typed value is shaped into the right operand.
struct ModifierRule {
  const char* modifier;
  const char* op;
  Operand operand;
};

// The first row, with the empty modifier, serves a plain name:value pair. For example,
// due.before:x gives due < x, project.none: gives project == '' and description.startswith:foo
// gives description ~ ^foo.
constexpr ModifierRule kModifierRules[] = {
    {"", "=", Operand::value},
    {"before", "<", Operand::value},
    {"under", "<", Operand::value},
    {"below", "<", Operand::value},
    {"after", ">", Operand::value},
    {"over", ">", Operand::value},
    {"above", ">", Operand::value},
    {"none", "==", Operand::empty},
    {"any", "!==", Operand::empty},
    {"is", "==", Operand::value},
    {"equals", "==", Operand::value},
    {"isnt", "!==", Operand::value},
    {"not", "!=", Operand::value},
    {"has", "~", Operand::value},
    {"contains", "~", Operand::value},
    {"hasnt", "!~", Operand::value},
    {"startswith", "~", Operand::prefix},
    {"left", "~", Operand::prefix},
    {"endswith", "~", Operand::suffix},
    {"right", "~", Operand::suffix},
    {"word", "~", Operand::word},
    {"noword", "!~", Operand::word},
};
// Adding or dropping a row stops the build until the count here is changed with it.
static_assert(sizeof(kModifierRules) / sizeof(kModifierRules[0]) == 22,
              "the bare pair and the 21 attribute modifiers");

// The modifier must match a row in full: unlike attribute names, modifiers are not accepted in
// abbreviated form here. The returned reference points into the constant table and stays valid.
const ModifierRule& modifierRule(const std::string& modifier) {
  for (const auto& rule : kModifierRules)
    if (modifier == rule.modifier) return rule;
  throw format("Error: unrecognized attribute modifier '{1}'.", modifier);
}

std::string rightOperand(Operand operand, const std::string& value) {
  switch (operand) {
    case Operand::value:
      return value;
    // The typed value is ignored: none and any compare with the empty text, spelled as the same
    // two quotes that desugarFilterAttributes puts in for a missing value.
    case Operand::empty:
      return "''";
    case Operand::prefix:
      return "^" + value;
    case Operand::suffix:
      return value + "$";
    case Operand::word:
      return "\\b" + value + "\\b";
  }
  // Each enumerator returns above; this line gives the function a result on the remaining path the
  // compiler sees.
  return value;
}

// Appends the comparison of one name.modifier:value pair. The value stays one operand unless
// it lexes into several tokens and the attribute is not a text, when the tokens stand in its
// place as an expression. Throws on an unknown modifier.
void appendComparison(std::vector<A2>& args, const std::string& name, const std::string& canonical,
                      const std::string& modifier, const std::string& value,
                      std::vector<A2>& values) {
  // Looked up before anything is appended, so an unknown modifier throws without leaving half a
  // comparison behind.
  const ModifierRule& rule = modifierRule(modifier);
  auto column = context.columns.find(canonical);
  // Anything not known to be a text column counts as arithmetic, including a name without a
  // column. So a due value of several tokens becomes an expression, while a description value of
  // several words stays one operand.
  const bool arithmetic =
      column == context.columns.end() || !column->second || column->second->type() != "string";

  A2 lhs = filterArg(name, Lexer::Type::dom);
  // The raw text keeps the name as typed, while getToken prefers the canonical attribute and so
  // yields the full name even for an abbreviation.
  lhs.attribute("canonical", canonical);
  lhs.attribute("modifier", modifier);
  args.push_back(std::move(lhs));
  args.push_back(filterArg(rule.op, Lexer::Type::op));

  if (values.size() != 1 && arithmetic) {
    // lexExpression has already put parentheses around several tokens, so the comparison applies
    // to the result of the whole expression: due < ( a + b ), not (due < a) + b.
    for (auto& token : values) args.push_back(std::move(token));
    return;
  }
  A2 rhs = filterArg(rightOperand(rule.operand, value), Lexer::Type::string);
  // The test runs on the shaped operand, after any ^, $ or \b has been added. The number check
  // below comes later and has the last word on the type.
  if (Lexer::isDOM(rhs.attribute("raw"))) rhs._lexer_type = Lexer::Type::dom;
  // A number against a numeric attribute stays a number: as text, 9 would sort above 10.
  const bool ordered = std::string(rule.op).find('~') == std::string::npos;
  // Every condition is needed: an operand of ~ or !~ stays a string, as does a shaped or
  // multi-token value, and a missing or null column is ruled out before its type is read. On a
  // numeric attribute, over:9 gets a number and has:9 a string.
  if (ordered && rule.operand == Operand::value && values.size() == 1 &&
      values[0]._lexer_type == Lexer::Type::number && column != context.columns.end() &&
      column->second && column->second->type() == "numeric")
    rhs._lexer_type = Lexer::Type::number;
  args.push_back(std::move(rhs));
}

}  // namespace

// The order of the steps matters. Lexing comes first so that ids inside longer words become
// arguments of their own; the lists must be full before insertIDExpr reads them; junctions come
// last, when each term has its final shape. For example, project:home +work becomes project = home
// and tags _hastag_ work.
void CLI2::prepareFilter() {
  // The find steps append to both lists, so without clearing them a second preparation would still
  // select the ids of the first. Clearing the flag lets the context's filter be added again for a
  // later analysis.
  _id_ranges.clear();
  _uuid_list.clear();
  _context_filter_added = false;

  lexFilterArgs();
  findIDs();
  findUUIDs();
  insertIDExpr();
  desugarFilterPlainArgs();
  findStrayModifications();
  desugarFilterTags();
  desugarFilterAttributes();
  desugarFilterPatterns();
  insertJunctions();

  if (!context.verbose("filter")) return;
  std::string combined;
  for (const auto& arg : _args) {
    if (!arg.hasTag("FILTER")) continue;
    if (!combined.empty()) combined += ' ';
    // Uses the raw text, so the footnote shows attribute names as the user typed them, not their
    // canonical form.
    combined += arg.attribute("raw");
  }
  if (!combined.empty()) context.footnote("Filter: " + combined);
}

void CLI2::lexFilterArgs() {
  bool changed = false;
  std::vector<A2> args;
  args.reserve(_args.size());
  // Copies, not moves: the lexer may throw halfway and _args must stay whole.
  for (const auto& arg : _args) {
    if (arg._lexer_type != Lexer::Type::word || !arg.hasTag("FILTER")) {
      args.push_back(arg);
      continue;
    }
    // One word may become several arguments, each tagged FILTER alone; a tag such as CONTEXT on
    // the word ends here.
    for (const auto& token : lexTokens(arg.attribute("raw")))
      args.push_back(filterArg(token.attribute("raw"), token._lexer_type));
    changed = true;
  }

  if (!changed) return;
  _args = std::move(args);
  trace("CLI2::prepareFilter lexFilterArgs");
}

void CLI2::findIDs() {
  bool changed = false;

  // Without sugar, a bare number is rewritten in place as a pair, 3 as id:3, and `_id_ranges`
  // stays empty. desugarFilterAttributes later turns the pair into id = 3 like any other.
  if (!context.config.getBoolean("sugar")) {
    bool afterOperator = false;
    for (auto& arg : _args) {
      if (!arg.hasTag("FILTER")) continue;
      if (arg._lexer_type == Lexer::Type::number && !afterOperator) {
        arg = filterArg("id:" + arg.attribute("raw"), Lexer::Type::pair);
        changed = true;
      }
      // Taken from the argument just handled, for the next one. Arguments without FILTER are
      // skipped above, so they do not come between an operator and its value.
      afterOperator = isValueOperator(arg);
    }
    if (changed) trace("CLI2::prepareFilter findIDs");
    return;
  }

  bool afterOperator = false;
  int filterCount = 0;
  for (const auto& arg : _args) {
    if (!arg.hasTag("FILTER")) continue;
    // In urgency > 5 the 5 follows an operator and stays a value; in ( 5 ) it follows a
    // parenthesis and is taken as an id.
    if (arg._lexer_type == Lexer::Type::number && !afterOperator) {
      _id_ranges.emplace_back(arg.attribute("raw"), arg.attribute("raw"));
      changed = true;
    } else if (arg._lexer_type == Lexer::Type::set) {
      appendRanges(_id_ranges, arg.attribute("raw"));
      changed = true;
    }
    afterOperator = isValueOperator(arg);
    ++filterCount;
  }

  // With no filter at all, an id may follow the command: orv done 3, orv modify 3 priority:H.
  if (_id_ranges.empty() && filterCount == 0 && !createsTask()) {
    for (auto& arg : _args) {
      if (!arg.hasTag("MODIFICATION")) continue;
      const std::string& raw = arg.attribute("raw");
      // Ids are whole numbers, so forms such as 1.5, 1e3 or -3 remain part of the modification.
      if (arg._lexer_type == Lexer::Type::number && raw.find_first_of(".e-") == std::string::npos) {
        _id_ranges.emplace_back(raw, raw);
      } else if (arg._lexer_type == Lexer::Type::set) {
        appendRanges(_id_ranges, raw);
      } else {
        continue;
      }
      // The new tag is what makes insertIDExpr replace the word by the clause; without it the id
      // would also stay among the modifications.
      arg.unTag("MODIFICATION");
      arg.tag("FILTER");
      changed = true;
    }
  }

  if (changed) trace("CLI2::prepareFilter findIDs");
}

void CLI2::findUUIDs() {
  bool changed = false;

  // As with ids, without sugar the uuid becomes a uuid: pair for desugarFilterAttributes, and
  // `_uuid_list` stays empty.
  if (!context.config.getBoolean("sugar")) {
    for (auto& arg : _args) {
      if (!arg.hasTag("FILTER") || arg._lexer_type != Lexer::Type::uuid) continue;
      arg = filterArg("uuid:" + arg.attribute("raw"), Lexer::Type::pair);
      changed = true;
    }
    if (changed) trace("CLI2::prepareFilter findUUIDs");
    return;
  }

  for (const auto& arg : _args) {
    if (arg.hasTag("FILTER") && arg._lexer_type == Lexer::Type::uuid) {
      _uuid_list.push_back(arg.attribute("raw"));
      changed = true;
    }
  }

  // A word of a new task's description that happens to look like a uuid stays text.
  if (_uuid_list.empty() && !createsTask()) {
    for (auto& arg : _args) {
      if (!arg.hasTag("MODIFICATION") || arg._lexer_type != Lexer::Type::uuid) continue;
      _uuid_list.push_back(arg.attribute("raw"));
      arg.unTag("MODIFICATION");
      arg.tag("FILTER");
      changed = true;
    }
  }

  if (changed) trace("CLI2::prepareFilter findUUIDs");
}

// The clause takes the place of the first id, set or uuid, and the later ones are dropped because
// it already covers them. So 3 project:home 5-6 becomes ( ( id == 3 ) or ( id >= 5 and id <= 6 ) )
// project:home, and insertJunctions adds the "and" between the two terms.
void CLI2::insertIDExpr() {
  if (_id_ranges.empty() && _uuid_list.empty()) return;

  std::vector<A2> clause = selectionClause(_id_ranges, _uuid_list);
  bool inserted = false;
  bool afterOperator = false;
  std::vector<A2> args;
  args.reserve(_args.size() + clause.size());
  for (auto& arg : _args) {
    if (!arg.hasTag("FILTER")) {
      args.push_back(std::move(arg));
      continue;
    }
    // Must pick out the same arguments that findIDs and findUUIDs collected. If the rules drift
    // apart, an id could stay behind next to the clause, or a value could vanish from the
    // expression.
    const bool selector = arg._lexer_type == Lexer::Type::set ||
                          arg._lexer_type == Lexer::Type::uuid ||
                          (arg._lexer_type == Lexer::Type::number && !afterOperator);
    // Worked out after selector, which needs the state left by the previous argument, and before
    // the argument is moved away with its text.
    afterOperator = isValueOperator(arg);
    if (!selector) {
      args.push_back(std::move(arg));
    } else if (!inserted) {
      // Moves the parts out, so the clause can be used once; `inserted` guards that.
      for (auto& part : clause) args.push_back(std::move(part));
      inserted = true;
    }
  }

  _args = std::move(args);
  trace("CLI2::prepareFilter insertIDExpr");
}

void CLI2::desugarFilterPlainArgs() {
  // Works in two passes: the first marks words while their neighbours are still as typed, the
  // second replaces them. Replacing at once would let the moved or inserted arguments upset the
  // test of the next word.
  bool marked = false;
  for (std::size_t i = 0; i < _args.size(); ++i) {
    A2& arg = _args[i];
    if ((arg._lexer_type != Lexer::Type::identifier && arg._lexer_type != Lexer::Type::word) ||
        !arg.hasTag("FILTER"))
      continue;
    // In foo and bar both words are marked, since "and" admits them. In a = b neither is: each has
    // the comparison operator as a neighbour and is already an operand.
    if (i > 0 && !admitsPlainWord(_args[i - 1])) continue;
    if (i + 1 < _args.size() && !admitsPlainWord(_args[i + 1])) continue;
    arg.tag("PLAIN");
    marked = true;
  }
  if (!marked) return;

  std::vector<A2> args;
  args.reserve(_args.size() + 8);
  for (auto& arg : _args) {
    if (!arg.hasTag("PLAIN")) {
      args.push_back(std::move(arg));
      continue;
    }
    A2 lhs = filterArg("description", Lexer::Type::dom);
    lhs.attribute("canonical", "description");
    A2 op = filterArg("~", Lexer::Type::op);
    // A copy, because quotes are stripped for the pattern while the argument's own raw text stays
    // as it was.
    std::string pattern = arg.attribute("raw");
    Lexer::dequote(pattern, "'\"");
    A2 rhs = filterArg(pattern, Lexer::Type::string);
    for (A2* part : {&lhs, &op, &rhs}) {
      part->tag("PLAIN");
      args.push_back(std::move(*part));
    }
  }
  _args = std::move(args);
  trace("CLI2::prepareFilter desugarFilterPlainArgs");
}

// Once this has run under add or log, no FILTER tag is left, so the tag, attribute, pattern and
// junction steps after it pass the arguments through unchanged.
void CLI2::findStrayModifications() {
  if (!createsTask()) return;

  bool changed = false;
  for (auto& arg : _args) {
    if (!arg.hasTag("FILTER")) continue;
    arg.unTag("FILTER");
    arg.tag("MODIFICATION");
    changed = true;
  }
  if (changed) trace("CLI2::prepareFilter findStrayModifications");
}

void CLI2::desugarFilterTags() {
  bool changed = false;
  std::vector<A2> args;
  args.reserve(_args.size());
  for (auto& arg : _args) {
    if (arg._lexer_type != Lexer::Type::tag || !arg.hasTag("FILTER")) {
      args.push_back(std::move(arg));
      continue;
    }
    const std::string& raw = arg.attribute("raw");
    args.push_back(filterArg("tags", Lexer::Type::dom));
    // The sign picks the operator and is then cut off the operand: +work becomes tags _hastag_
    // work, -work becomes tags _notag_ work.
    args.push_back(
        filterArg(!raw.empty() && raw[0] == '+' ? "_hastag_" : "_notag_", Lexer::Type::op));
    args.push_back(filterArg(raw.empty() ? raw : raw.substr(1), Lexer::Type::string));
    changed = true;
  }

  // Assigned even when nothing changed, because the loop has moved the arguments out of the old
  // list; `changed` decides only about the trace.
  _args = std::move(args);
  if (changed) trace("CLI2::prepareFilter desugarFilterTags");
}

std::vector<A2> CLI2::lexExpression(const std::string& value) const {
  std::vector<A2> tokens;
  for (const auto& token : lexTokens(value))
    tokens.push_back(filterArg(token.attribute("raw"), token._lexer_type));
  // A single token stays bare, which lets appendComparison tell one operand from an expression by
  // the number of tokens.
  if (tokens.size() > 1) {
    tokens.insert(tokens.begin(), filterArg("(", Lexer::Type::op));
    tokens.push_back(filterArg(")", Lexer::Type::op));
  }
  return tokens;
}

void CLI2::desugarFilterAttributes() {
  // Read once before the loop, so the dump of each token is built only when it will be shown.
  const bool tracing = context.config.getInteger("debug.parser") >= 2;
  bool changed = false;
  std::vector<A2> args;
  args.reserve(_args.size() + 8);
  // Unhandled arguments are copied: an unknown modifier throws and must leave _args whole.
  for (auto& arg : _args) {
    if (arg._lexer_type != Lexer::Type::pair || !arg.hasTag("FILTER")) {
      args.push_back(arg);
      continue;
    }

    const std::string name = arg.attribute("name");
    const std::string modifier = arg.attribute("modifier");
    std::string value = arg.attribute("value");
    // A pair with nothing after its separator compares with the empty text, so project: becomes
    // project = ''.
    if (value.empty()) value = "''";

    std::vector<A2> values = lexExpression(value);
    if (tracing) {
      context.debug("CLI2::lexExpression " + name + ":" + value);
      for (const auto& token : values) context.debug("  " + token.dump());
      context.debug(" ");
    }

    std::string canonical;
    if (!canonicalize(canonical, "attribute", name)) {
      // A pair naming no attribute is plain text from here on.
      arg._lexer_type = Lexer::Type::word;
      // The step for bare words has already run, so this word stays a single argument and does not
      // become a description match.
      args.push_back(arg);
      continue;
    }

    // "!" binds tighter than any comparison, so a negated pair gets its own parentheses:
    // "! status:pending" must mean "not (status = pending)", not "(not status) = pending".
    const bool negated = !args.empty() && args.back()._lexer_type == Lexer::Type::op &&
                         args.back().attribute("raw") == "!";
    if (negated) args.push_back(filterArg("(", Lexer::Type::op));
    appendComparison(args, name, canonical, modifier, value, values);
    if (negated) args.push_back(filterArg(")", Lexer::Type::op));
    changed = true;
  }

  // Dropping the copy loses nothing: a pair demoted to a word had its type changed in `_args`
  // itself as well.
  if (!changed) return;
  _args = std::move(args);
  trace("CLI2::prepareFilter desugarFilterAttributes");
}

void CLI2::desugarFilterPatterns() {
  bool changed = false;
  std::vector<A2> args;
  args.reserve(_args.size());
  for (auto& arg : _args) {
    if (arg._lexer_type != Lexer::Type::pattern || !arg.hasTag("FILTER")) {
      args.push_back(std::move(arg));
      continue;
    }
    args.push_back(filterArg("description", Lexer::Type::dom));
    args.push_back(filterArg("~", Lexer::Type::op));
    // Takes the text between the slashes from the decomposed attribute, not the raw word. The
    // flags travel along as an attribute of the operand, so /foo/ becomes description ~ foo.
    A2 pattern = filterArg(arg.attribute("pattern"), Lexer::Type::string);
    pattern.attribute("flags", arg.attribute("flags"));
    args.push_back(std::move(pattern));
    changed = true;
  }

  _args = std::move(args);
  if (changed) trace("CLI2::prepareFilter desugarFilterPatterns");
}

void CLI2::insertJunctions() {
  bool changed = false;
  std::vector<A2> args;
  // At most one "and" is added per argument, so twice the size is enough.
  args.reserve(_args.size() * 2);
  // The previous filter argument is judged before any argument is moved out of _args.
  bool havePrev = false;
  bool prevOp = false;
  bool prevClose = false;
  for (auto& arg : _args) {
    if (arg.hasTag("FILTER")) {
      const bool argOp = isOp(arg);
      const bool argOpen = arg.attribute("raw") == "(";
      // An "and" belongs where one term ends, at an operand or ")", and the next begins, at an
      // operand or "(". So a = b c = d gets one between b and c, and ) ( gets one between the
      // parentheses, while ( a and a ) get none.
      if (havePrev && ((!prevOp && argOpen) || (!prevOp && !argOp) || (prevClose && !argOp) ||
                       (prevClose && argOpen))) {
        args.push_back(filterArg("and", Lexer::Type::op));
        changed = true;
      }
      // Updated for FILTER arguments alone, so a command or modification between two filter terms
      // does not hide the need for an "and"; it goes directly before the later term.
      havePrev = true;
      prevOp = argOp;
      prevClose = arg.attribute("raw") == ")";
    }
    args.push_back(std::move(arg));
  }

  _args = std::move(args);
  if (changed) trace("CLI2::prepareFilter insertJunctions");
}
