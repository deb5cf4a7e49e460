/*
 * Evaluates expressions such as filters in three stages: the lexer's tokens are put from infix
 * into postfix order, turned into a list of steps, and the steps are run on a stack of operands.
 * Names are put to a list of sources, first match wins. A compiled expression is kept and run
 * again for many tasks, sharing scratch values between runs, while the one-off evaluations build
 * and drop their own steps. For a compiled expression made up of plain attribute tests, pure()
 * must have returned true before pureScratch() and evaluatePure() are used; these let threads
 * evaluate the same steps without changing them.
 */
#include "expressions/Eval.h"

#include <array>
#include <string_view>

#include "app/Context.h"
#include "expressions/DOM.h"
#include "expressions/Filter.h"
#include "foundation/clock.h"
#include "foundation/text.h"

namespace {

// A higher precedence binds tighter. The kind is 'b' for binary, 'u' for unary and 'c' for a
// parenthesis; the associativity is 'l', 'r', or '_' where it has no meaning.
struct OperatorRow {
  const char* text;
  unsigned int precedence;
  char kind;
  char associativity;
};

// Both parentheses have precedence 0, below every real operator, so that an operator arriving in
// infixToPostfix never pops an opening parenthesis that waits on the stack. The unary signs have
// names of their own because "-" and "+" already stand for the binary operators.
constexpr std::array<OperatorRow, 26> kOperators{{
    {"^", 16, 'b', 'r'},     {"!", 15, 'u', 'r'},        {"_neg_", 15, 'u', 'r'},
    {"_pos_", 15, 'u', 'r'}, {"_hastag_", 14, 'b', 'l'}, {"_notag_", 14, 'b', 'l'},
    {"*", 13, 'b', 'l'},     {"/", 13, 'b', 'l'},        {"%", 13, 'b', 'l'},
    {"+", 12, 'b', 'l'},     {"-", 12, 'b', 'l'},        {"<=", 10, 'b', 'l'},
    {">=", 10, 'b', 'l'},    {">", 10, 'b', 'l'},        {"<", 10, 'b', 'l'},
    {"=", 9, 'b', 'l'},      {"==", 9, 'b', 'l'},        {"!=", 9, 'b', 'l'},
    {"!==", 9, 'b', 'l'},    {"~", 8, 'b', 'l'},         {"!~", 8, 'b', 'l'},
    {"and", 5, 'b', 'l'},    {"or", 4, 'b', 'l'},        {"xor", 3, 'b', 'l'},
    {"(", 0, 'c', '_'},      {")", 0, 'c', '_'},
}};

// Debug line prefixes of the stages, each 34 characters long.
const std::string kInfixStage = "\033[1;37;42mFILTER\033[0m Infix        ";
const std::string kInfixParsedStage = "\033[1;37;42mFILTER\033[0m Infix parsed ";
const std::string kPostfixStage = "\033[1;37;42mFILTER\033[0m Postfix      ";

const OperatorRow* findOperator(const std::string& text) {
  for (const auto& row : kOperators)
    if (text == row.text) return &row;
  return nullptr;
}

// Asked for every name of every evaluation, so the comparisons are by view: length first.
bool namedConstants(const std::string& name, Variant& value) {
  // The comparison is case-sensitive, so "True" is no constant. For an unknown name the value
  // stays as it was, which lets the next source start from the same value.
  const std::string_view text(name);
  if (text == "true") {
    value = Variant(true);
  } else if (text == "false") {
    value = Variant(false);
  } else if (text == "pi") {
    value = Variant(3.141592653589793);
  } else {
    return false;
  }
  return true;
}

// Both type and text must agree, so that a string token whose text happens to be "(" stays an
// operand in the conversion.
bool isOp(const std::pair<std::string, Lexer::Type>& token, const char* text) {
  return token.second == Lexer::Type::op && token.first == text;
}

bool isOneOfOps(const std::pair<std::string, Lexer::Type>& token,
                std::initializer_list<const char*> texts) {
  if (token.second != Lexer::Type::op) return false;
  for (const char* text : texts)
    if (token.first == text) return true;
  return false;
}

// Colours of the debug dump, as 256-colour escapes of the fixed colour texts ("gray14 on
// gray6", "rgb530 on gray6" ...), which apply whatever the colour settings say.
const char* colourOf(Lexer::Type type) {
  switch (type) {
    case Lexer::Type::op:
      return "\033[38;5;246m\033[48;5;238m";
    case Lexer::Type::number:
      return "\033[38;5;214m\033[48;5;238m";
    case Lexer::Type::hex:
      return "\033[38;5;127m\033[48;5;238m";
    case Lexer::Type::string:
      return "\033[38;5;226m\033[48;5;238m";
    case Lexer::Type::dom:
      return "\033[38;5;45m\033[48;5;238m";
    case Lexer::Type::identifier:
      return "\033[38;5;39m\033[48;5;238m";
    case Lexer::Type::date:
      return "\033[38;5;82m\033[48;5;238m";
    case Lexer::Type::duration:
      return "\033[38;5;215m\033[48;5;238m";
    default:
      return "\033[38;5;16m\033[48;5;238m";
  }
}

}  // namespace

// The constants take the first place and so win over every source added later. prepareShortcuts
// relies on this order when it looks for domSource in the second place.
Eval::Eval() : _sources{namedConstants} {}

Eval::~Eval() = default;

// Sources are asked in the order they were added. Add them before compiling: the parser asks them
// too, and shortcuts are chosen from this list when the steps are built.
void Eval::addSource(bool (*source)(const std::string&, Variant&)) { _sources.push_back(source); }

void Eval::debug(bool enabled) { _debug = enabled; }

// The flag is read when the steps are built, so setting it has no effect on an expression that is
// already compiled.
void Eval::readTasksInPlace() { _inPlace = true; }

// Works on local tokens and steps and leaves the compiled expression alone, so a one-off
// evaluation may come between two runs of it.
void Eval::evaluateInfixExpression(const std::string& expression, Variant& result) const {
  Tokens tokens = lex(expression);
  toPostfix(tokens);
  evaluatePostfixStack(tokens, result);
}

// The tokens are taken as already in postfix order. No sign is rewritten here, so a "-" is the
// binary operator: "8 2 -" gives 6.
void Eval::evaluatePostfixExpression(const std::string& expression, Variant& result) const {
  const Tokens tokens = lex(expression);
  if (_debug) context.debug(kPostfixStage + dump(tokens));
  evaluatePostfixStack(tokens, result);
}

// Replaces the tokens of an earlier expression. After the conversion _compiled holds the postfix
// order, which is what a later rebuild of the steps starts from.
void Eval::compileExpression(const Tokens& tokens) {
  _programReady = false;
  _compiled = tokens;
  compile();
}

void Eval::compileExpression(const std::string& expression) {
  _programReady = false;
  Lexer lexer(expression);
  std::string token;
  Lexer::Type type;
  while (lexer.token(token, type)) {
    // The line is logged before the token's text is moved into the list, which would leave nothing
    // to print.
    if (_debug) context.debug("Lexer '" + token + "' " + Lexer::typeToString(type));
    _compiled.emplace_back(std::move(token), type);
  }
  compile();
}

void Eval::compile() {
  // While the conversion may still throw, the program would not match the compiled list, so
  // it stays marked stale and is rebuilt from the list on first use.
  _programReady = false;
  _program.clear();
  toPostfix(_compiled);
  _program = buildProgram(_compiled);
  // Shortcuts are set on the stored steps alone. The one-off evaluations skip this, as finding
  // them costs more than a single run would gain.
  prepareShortcuts(_program);
  _programReady = true;
}

// The parse has to come first, since it renames unary signs and the conversion ranks operators by
// name. "2 * - 3" becomes 2 * _neg_ 3 and then 2 3 _neg_ *; left as "-", the sign would rank 12,
// below "*", and take two operands.
void Eval::toPostfix(Tokens& tokens) const {
  if (_debug) context.debug(kInfixStage + dump(tokens));
  infixParse(tokens);
  if (_debug) context.debug(kInfixParsedStage + dump(tokens));
  infixToPostfix(tokens);
  if (_debug) context.debug(kPostfixStage + dump(tokens));
}

Eval::Tokens Eval::lex(const std::string& expression) {
  Tokens tokens;
  Lexer lexer(expression);
  std::string token;
  Lexer::Type type;
  while (lexer.token(token, type)) tokens.emplace_back(std::move(token), type);
  return tokens;
}

// Runs share _scratch and _stack and may refresh date literals inside the steps, so two of them
// must not overlap on one Eval. The steps are rebuilt first when the last compilation did not
// finish.
void Eval::evaluateCompiledExpression(Variant& result) {
  if (!_programReady) {
    _program = buildProgram(_compiled);
    prepareShortcuts(_program);
    _programReady = true;
  }
  run(_program, _scratch, _stack, result);
}

// Reads the truth straight from the value on the stack, which saves the copy into a result that
// evaluateCompiledExpression makes.
bool Eval::evaluateCompiledBoolean() {
  if (!_programReady) {
    _program = buildProgram(_compiled);
    prepareShortcuts(_program);
    _programReady = true;
  }
  return runToStack(_program, _scratch, _stack).get_bool();
}

// The list holds the whole table, so the internal names such as _neg_ and _hastag_ and both
// parentheses are in it.
std::vector<std::string> Eval::getOperators() {
  std::vector<std::string> all;
  all.reserve(kOperators.size());
  for (const auto& row : kOperators) all.emplace_back(row.text);
  return all;
}

std::vector<std::string> Eval::getBinaryOperators() {
  std::vector<std::string> all;
  for (const auto& row : kOperators)
    if (row.kind == 'b') all.emplace_back(row.text);
  return all;
}

// For an unknown operator the three outputs keep their old values; look at them only after a true
// result.
bool Eval::identifyOperator(const std::string& op, char& kind, unsigned int& precedence,
                            char& associativity) const {
  const OperatorRow* row = findOperator(op);
  if (!row) return false;
  kind = row->kind;
  precedence = row->precedence;
  associativity = row->associativity;
  return true;
}

// A recursive descent in which each level handles one group of operators and calls the next
// tighter one, from parseLogical down to parsePrimitive. All levels advance the same index. When a
// level fails, the walk ends there, and the signs behind that point keep their names.
bool Eval::infixParse(Tokens& tokens) const {
  unsigned int i = 0;
  return parseLogical(tokens, i);
}

// The recogniser's verdict is advisory: it only rewrites unary signs, and a malformed
// expression is reported by the conversion or the evaluation instead.
bool Eval::parseLogical(Tokens& tokens, unsigned int& i) const {
  if (i >= tokens.size() || !parseRegex(tokens, i)) return false;
  // The three share one level because the walk needs to know only where an operand begins. Their
  // real ranking, 5, 4 and 3, comes from the operator table during the conversion.
  while (i < tokens.size() && isOneOfOps(tokens[i], {"and", "or", "xor"})) {
    ++i;
    if (!parseRegex(tokens, i)) return false;
  }
  return true;
}

bool Eval::parseRegex(Tokens& tokens, unsigned int& i) const {
  if (i >= tokens.size() || !parseEquality(tokens, i)) return false;
  while (i < tokens.size() && isOneOfOps(tokens[i], {"~", "!~"})) {
    ++i;
    if (!parseEquality(tokens, i)) return false;
  }
  return true;
}

bool Eval::parseEquality(Tokens& tokens, unsigned int& i) const {
  if (i >= tokens.size() || !parseComparative(tokens, i)) return false;
  while (i < tokens.size() && isOneOfOps(tokens[i], {"==", "=", "!==", "!="})) {
    ++i;
    if (!parseComparative(tokens, i)) return false;
  }
  return true;
}

bool Eval::parseComparative(Tokens& tokens, unsigned int& i) const {
  if (i >= tokens.size() || !parseArithmetic(tokens, i)) return false;
  while (i < tokens.size() && isOneOfOps(tokens[i], {"<=", "<", ">=", ">"})) {
    ++i;
    if (!parseArithmetic(tokens, i)) return false;
  }
  return true;
}

bool Eval::parseArithmetic(Tokens& tokens, unsigned int& i) const {
  if (i >= tokens.size() || !parseGeometric(tokens, i)) return false;
  while (i < tokens.size() && isOneOfOps(tokens[i], {"+", "-"})) {
    ++i;
    if (!parseGeometric(tokens, i)) return false;
  }
  return true;
}

bool Eval::parseGeometric(Tokens& tokens, unsigned int& i) const {
  if (i >= tokens.size() || !parseTag(tokens, i)) return false;
  while (i < tokens.size() && isOneOfOps(tokens[i], {"*", "/", "%"})) {
    ++i;
    if (!parseTag(tokens, i)) return false;
  }
  return true;
}

bool Eval::parseTag(Tokens& tokens, unsigned int& i) const {
  if (i >= tokens.size() || !parseUnary(tokens, i)) return false;
  while (i < tokens.size() && isOneOfOps(tokens[i], {"_hastag_", "_notag_"})) {
    ++i;
    if (!parseUnary(tokens, i)) return false;
  }
  return true;
}

// The sign tests look at the text alone, whatever the token's type.
bool Eval::parseUnary(Tokens& tokens, unsigned int& i) const {
  if (i >= tokens.size()) return false;
  std::string& text = tokens[i].first;
  // A sign that gets here stands where an operand should begin, because the loop in
  // parseArithmetic has already consumed the binary ones. In "a - - b" the first "-" is taken
  // there and the second becomes _neg_. "!" needs no new name, as it has no binary meaning.
  if (text == "-") {
    text = "_neg_";
    ++i;
  } else if (text == "+") {
    text = "_pos_";
    ++i;
  } else if (text == "!") {
    ++i;
  }
  if (i >= tokens.size()) return false;
  return parseExponent(tokens, i);
}

bool Eval::parseExponent(Tokens& tokens, unsigned int& i) const {
  if (i >= tokens.size() || !parsePrimitive(tokens, i)) return false;
  while (i < tokens.size() && isOp(tokens[i], "^")) {
    ++i;
    if (!parsePrimitive(tokens, i)) return false;
  }
  return true;
}

bool Eval::parsePrimitive(Tokens& tokens, unsigned int& i) const {
  if (i >= tokens.size()) return false;
  // The parenthesis starts again at the loosest level, so an inner expression may hold any
  // operator. The matching ")" must follow directly, otherwise the walk fails and the conversion
  // judges the parentheses.
  if (tokens[i].first == "(") {
    ++i;
    if (i >= tokens.size() || !parseLogical(tokens, i)) return false;
    if (i >= tokens.size() || tokens[i].first != ")") return false;
    ++i;
    return true;
  }
  Variant scratch;
  // The value is thrown away; what counts is whether some source knows the text. The answer
  // matters for operator tokens, which are refused otherwise, while any other token is accepted
  // either way. A source that throws ends the compilation here.
  if (ask(tokens[i].first, scratch)) {
    ++i;
    return true;
  }
  if (tokens[i].second == Lexer::Type::op) return false;
  ++i;
  return true;
}

// Operands go straight to the output while operators wait on a stack until one that binds no
// tighter arrives. Parentheses are dropped, as the order of the output expresses the grouping: "(1
// + 2) * 3" becomes 1 2 + 3 *.
void Eval::infixToPostfix(Tokens& tokens) const {
  // One token is the same in both orders. A lone operator or parenthesis passes here too and is
  // refused when it is evaluated, for want of operands.
  if (tokens.size() == 1) return;

  Tokens output;
  output.reserve(tokens.size());
  Tokens stack;
  for (auto& token : tokens) {
    if (isOp(token, "(")) {
      stack.push_back(std::move(token));
    } else if (isOp(token, ")")) {
      while (!stack.empty() && stack.back().first != "(") {
        output.push_back(std::move(stack.back()));
        stack.pop_back();
      }
      // The stack ran empty without an opening parenthesis, so this closing one has no partner.
      // The loop at the end of the method finds the opposite case, an opening one never closed.
      if (stack.empty()) throw std::string("Mismatched parentheses in expression");
      stack.pop_back();
    } else if (const OperatorRow* row =
                   token.second == Lexer::Type::op ? findOperator(token.first) : nullptr) {
      while (!stack.empty()) {
        const OperatorRow* top = findOperator(stack.back().first);
        const unsigned int q = top ? top->precedence : 0;
        // A left-associative operator also pops its equals, so "9 - 4 - 2" becomes 9 4 - 2 - and
        // gives 3. A right-associative one pops only tighter operators, so "2 ^ 3 ^ 2" becomes 2 3
        // 2 ^ ^ and gives 512. With 15 for _neg_ against 16 for "^", "-2 ^ 2" negates the power.
        const bool pop = row->associativity == 'l'   ? q >= row->precedence
                         : row->associativity == 'r' ? q > row->precedence
                                                     : false;
        if (!pop) break;
        output.push_back(std::move(stack.back()));
        stack.pop_back();
      }
      stack.push_back(std::move(token));
    } else {
      output.push_back(std::move(token));
    }
  }

  while (!stack.empty()) {
    if (stack.back().first == "(" || stack.back().first == ")")
      throw std::string("Mismatched parentheses in expression");
    output.push_back(std::move(stack.back()));
    stack.pop_back();
  }
  tokens = std::move(output);
}

void Eval::evaluatePostfixStack(const Tokens& tokens, Variant& result) const {
  std::vector<Step> program = buildProgram(tokens);
  std::vector<Variant> scratch;
  std::vector<const Variant*> stack;
  run(program, scratch, stack, result);
}

// Makes one step for each token, in the same order, so that a step's neighbours are its neighbours
// in the postfix text. Literals are converted here in advance; names keep their text and are asked
// for at each evaluation, because their value may differ from task to task.
std::vector<Eval::Step> Eval::buildProgram(const Tokens& tokens) {
  // Operators are looked up once here, so evaluation never compares their texts. "&&" and
  // "||" are not in the operator table but are accepted as "and" and "or".
  struct Entry {
    const char* text;
    Code code;
  };
  static constexpr std::array<Entry, 26> kCodes{{
      {"!", Code::logicalNot},    {"_neg_", Code::negate},    {"_pos_", Code::plus},
      {"and", Code::logicalAnd},  {"or", Code::logicalOr},    {"&&", Code::logicalAnd},
      {"||", Code::logicalOr},    {"<", Code::less},          {"<=", Code::lessEqual},
      {">", Code::greater},       {">=", Code::greaterEqual}, {"==", Code::equal},
      {"!==", Code::notEqual},    {"=", Code::partial},       {"!=", Code::noPartial},
      {"+", Code::add},           {"-", Code::subtract},      {"*", Code::multiply},
      {"/", Code::divide},        {"^", Code::power},         {"%", Code::modulo},
      {"xor", Code::logicalXor},  {"~", Code::match},         {"!~", Code::noMatch},
      {"_hastag_", Code::hasTag}, {"_notag_", Code::noTag},
  }};

  std::vector<Step> program(tokens.size());
  for (std::size_t n = 0; n < tokens.size(); ++n) {
    Step& step = program[n];
    step.text = tokens[n].first;
    step.type = tokens[n].second;
    if (step.type == Lexer::Type::op) {
      // An operator without a code is no error yet. It is refused when the run reaches it, after
      // the steps before it have had their say.
      step.code = Code::unsupported;
      for (const auto& entry : kCodes)
        if (step.text == entry.text) {
          step.code = entry.code;
          break;
        }
      continue;
    }
    step.value = Variant(step.text);
    if (step.type == Lexer::Type::dom || step.type == Lexer::Type::identifier) {
      step.ready = true;
      continue;
    }
    try {
      prepareLiteral(step);
    } catch (...) {
      // Left unconverted: the same failure then surfaces at this step of each evaluation,
      // after the earlier steps' own checks, as it would without the cache.
      step.ready = false;
    }
  }
  return program;
}

// Converts a literal once, except a date, which may be relative to the present: its stamp holds
// the second it was converted in, and another second means converting again. The members are set
// after the cast has succeeded, so a failing cast leaves the step as it was.
void Eval::prepareLiteral(Step& step) {
  time_t when = 0;
  if (step.type == Lexer::Type::date) {
    when = now();
    if (step.ready && step.stamp == when) return;
  } else if (step.ready) {
    return;
  }
  // The text is the starting point each time, not the earlier value, so a date is read afresh.
  // Types without a branch below, such as strings, stay text.
  Variant value(step.text);
  if (step.type == Lexer::Type::number)
    value.cast(Lexer::isAllDigits(step.text) ? Variant::type_integer : Variant::type_real);
  else if (step.type == Lexer::Type::date)
    value.cast(Variant::type_date);
  else if (step.type == Lexer::Type::duration)
    value.cast(Variant::type_duration);
  step.value = std::move(value);
  step.stamp = when;
  step.ready = true;
}

// Tells whether evaluatePure can run this expression, and prepares the patterns and dates it will
// read. Every operand must start a shortcut of three steps, and apart from those only not, and, or
// and xor may occur. Call it again after each compilation, as it writes into the steps.
bool Eval::pure() {
  if (!_programReady) {
    _program = buildProgram(_compiled);
    prepareShortcuts(_program);
    _programReady = true;
  }
  // Steps refer to patterns by position, so the list has to start empty for the positions to hold.
  _patterns.clear();
  // The debug lines are written by the ordinary run, so debugging keeps to that.
  if (_debug || _program.empty()) return false;
  // Counts the truth values that would be on the stack. For "a = x and b = y", whose steps are a x
  // = b y = and, it goes 1, 2, 1. Checking it here, with exactly 1 at the end, is what lets
  // evaluatePure read and pop its stack without testing it.
  std::size_t depth = 0;
  for (std::size_t n = 0; n < _program.size(); ++n) {
    Step& step = _program[n];
    switch (step.code) {
      case Code::operand: {
        const Step& literal = _program[n + 1];
        const Code code = _program[n + 2].code;
        if (step.shortcut == Shortcut::text) {
          // evaluatePure reads the same setting to decide whether to use step.pattern, so
          // searchUsingRegex must keep its value from here until the last evaluation.
          if ((code == Code::match || code == Code::noMatch) && Variant::searchUsingRegex) {
            // The shared table is filled here, on the calling thread; workers match with
            // copies of what it holds.
            try {
              _patterns.push_back(&Variant::matchPattern(literal.value));
            } catch (...) {
              return false;
            }
            step.pattern = _patterns.size() - 1;
          }
        } else if (step.shortcut == Shortcut::date) {
          // A date literal depends on nothing but its text and now(): converted once here,
          // workers only read it.
          const time_t when = now();
          if (!step.dateReady || step.dateStamp != when) {
            step.dateReady = false;
            try {
              step.dateLiteral = literal.value.dateOperand();
            } catch (...) {
              return false;
            }
            step.dateStamp = when;
            step.dateReady = true;
          }
          // What the ordinary steps give for a missing date: an empty text named as written,
          // compared with the literal; the same for every such task.
          try {
            Variant missing("");
            missing.source(step.text);
            Variant truth;
            binary(code, missing, literal.value, truth);
            step.missingTruth = truth.get_bool();
          } catch (...) {
            return false;
          }
        } else if (step.shortcut != Shortcut::tag) {
          // A tag, virtual or not, reads the task, the clock, the settings and what loading
          // recorded, none of which a filter pass changes.
          return false;
        }
        // The literal and the comparison belong to this test and are stepped over; together the
        // three leave one truth value.
        n += 2;
        ++depth;
        break;
      }
      case Code::logicalNot:
        if (depth < 1) return false;
        break;
      case Code::logicalAnd:
      case Code::logicalOr:
      case Code::logicalXor:
        if (depth < 2) return false;
        --depth;
        break;
      default:
        return false;
    }
  }
  return depth == 1;
}

// Gives each thread its own stack and patterns. The patterns are copied in list order, so
// step.pattern finds the same one in every copy. Call it after pure(), which fills the list.
Eval::PureScratch Eval::pureScratch() const {
  PureScratch scratch;
  // A copy compiles its own expression on its first match, on the thread that uses it.
  scratch.patterns.reserve(_patterns.size());
  for (const RX* pattern : _patterns) scratch.patterns.push_back(*pattern);
  return scratch;
}

// Sets known to false when it cannot decide; the returned value then means nothing and the caller
// has to run the ordinary evaluation. The steps are only read, and everything that changes lies in
// the scratch, so threads need one scratch each.
bool Eval::evaluatePure(const Task& task, PureScratch& scratch, bool& known) const {
  known = !task.data.empty();
  if (!known) return false;
  std::vector<char>& stack = scratch.stack;
  stack.clear();
  // A virtual tag of a task with a damaged status throws: the ordinary evaluation then throws
  // it in order, after the matches before it are kept.
  try {
    for (std::size_t n = 0; n < _program.size(); ++n) {
      const Step& step = _program[n];
      switch (step.code) {
        case Code::operand: {
          const Step& literal = _program[n + 1];
          const Code code = _program[n + 2].code;
          n += 2;
          bool truth = false;
          if (step.shortcut == Shortcut::tag) {
            truth = step.value.operator_hastag(literal.value, task);
            if (code == Code::noTag) truth = !truth;
          } else if (step.shortcut == Shortcut::date) {
            const time_t date = task.get_date(step.attribute);
            // A literal converted at another second may name another date: the ordinary
            // evaluation decides.
            if (now() != step.dateStamp) {
              known = false;
              return false;
            }
            truth = date == 0 ? step.missingTruth : dateTruth(code, date, step.dateLiteral);
          } else if (code == Code::match || code == Code::noMatch) {
            const std::string_view text = task.get_ref(step.attribute);
            truth = Variant::searchUsingRegex
                        ? Variant::textMatches(step.text, text, literal.value, task,
                                               scratch.patterns[step.pattern])
                        : Variant::textMatches(step.text, text, literal.value, task);
            if (code == Code::noMatch) truth = !truth;
          } else {
            // The last argument separates the two pairs of operators: true for "=" and "!=", which
            // accept a partial match, and false for "==" and "!==".
            truth = Variant::textEquals(step.text, task.get_ref(step.attribute), literal.value,
                                        code == Code::partial || code == Code::noPartial);
            if (code == Code::notEqual || code == Code::noPartial) truth = !truth;
          }
          stack.push_back(truth);
          break;
        }
        case Code::logicalNot:
          stack.back() = !stack.back();
          break;
        default: {
          // The right operand was pushed last and comes off first. Both sides are already
          // computed, so nothing is cut short when the left one settles the answer.
          const bool right = stack.back() != 0;
          stack.pop_back();
          const bool left = stack.back() != 0;
          stack.back() = step.code == Code::logicalAnd  ? left && right
                         : step.code == Code::logicalOr ? left || right
                                                        : left != right;
          break;
        }
      }
    }
  } catch (...) {
    known = false;
    return false;
  }
  return stack.back() != 0;
}

// The six comparisons and two partial ones rest on two helpers, dateEquals and dateOrder. The
// order is compared with exact values, so a result other than -1, 0 or 1 makes all four orderings
// false.
bool Eval::dateTruth(Code code, time_t date, const Variant::DateOperand& other) {
  int order = 0;
  switch (code) {
    case Code::equal:
      return Variant::dateEquals(date, other, false);
    case Code::notEqual:
      return !Variant::dateEquals(date, other, false);
    case Code::partial:
      return Variant::dateEquals(date, other, true);
    case Code::noPartial:
      return !Variant::dateEquals(date, other, true);
    case Code::less:
      order = Variant::dateOrder(date, other);
      return order == -1;
    case Code::lessEqual:
      order = Variant::dateOrder(date, other);
      return order == -1 || order == 0;
    case Code::greater:
      order = Variant::dateOrder(date, other);
      return order == 1;
    case Code::greaterEqual:
      order = Variant::dateOrder(date, other);
      return order == 1 || order == 0;
    default:
      return false;
  }
}

// Marks a name when the next two steps are a string literal and a suitable operator, as in project
// 'home' =, so that the three can be done in one go on the task's own text or date. It is done
// only when domSource comes directly after the constants, since another source in between could
// answer for the name first.
void Eval::prepareShortcuts(std::vector<Step>& program) const {
  if (!_inPlace || _sources.size() < 2 || _sources[1] != domSource) return;
  for (std::size_t n = 0; n + 2 < program.size(); ++n) {
    Step& name = program[n];
    const Step& literal = program[n + 1];
    const Code code = program[n + 2].code;
    if (name.code != Code::operand ||
        (name.type != Lexer::Type::dom && name.type != Lexer::Type::identifier))
      continue;
    // A literal that is converted once and stays a string; a date literal moves with now().
    if (literal.code != Code::operand || literal.type == Lexer::Type::dom ||
        literal.type == Lexer::Type::identifier || literal.type == Lexer::Type::date ||
        !literal.ready || literal.value.type() != Variant::type_string)
      continue;
    // The constants are asked before the task.
    Variant constant;
    if (namedConstants(name.text, constant)) continue;
    std::string canonical;
    // The answer does not depend on the task, so the choice made here holds for every task the
    // steps are run on.
    const DOM::Own own = context.dom.ownAttribute(name.text, canonical);
    Shortcut kind = Shortcut::none;
    // Each operator accepts the kinds of attribute whose result the shortcut can give. Ordering
    // two texts, matching a pattern against a date, and attributes such as numbers and durations
    // stay with the ordinary steps.
    switch (code) {
      case Code::equal:
      case Code::notEqual:
      case Code::partial:
      case Code::noPartial:
        kind = own == DOM::Own::text   ? Shortcut::text
               : own == DOM::Own::date ? Shortcut::date
                                       : Shortcut::none;
        break;
      case Code::less:
      case Code::lessEqual:
      case Code::greater:
      case Code::greaterEqual:
        if (own == DOM::Own::date) kind = Shortcut::date;
        break;
      case Code::match:
      case Code::noMatch:
        if (own == DOM::Own::text) kind = Shortcut::text;
        break;
      case Code::hasTag:
      case Code::noTag:
        if (own == DOM::Own::text) kind = Shortcut::tag;
        break;
      default:
        break;
    }
    if (kind == Shortcut::none) continue;
    name.shortcut = kind;
    name.attribute = std::move(canonical);
  }
}

// Does a marked name, its literal and its operator in one go. False means that nothing was put
// into out and the caller must run the three steps one by one. contextTask must point to a task,
// as it is read without a test.
bool Eval::shortcut(Step& name, const Step& literal, Code code, Variant& out) const {
  const Task& task = *contextTask;
  // A task without attributes resolves no attribute name.
  if (task.data.empty()) return false;
  switch (name.shortcut) {
    case Shortcut::text: {
      // The value's source is the name as written, as domSource records it.
      const std::string_view text = task.get_ref(name.attribute);
      const Variant& other = literal.value;
      bool truth = false;
      switch (code) {
        case Code::equal:
        case Code::notEqual:
          truth = Variant::textEquals(name.text, text, other, false);
          break;
        case Code::partial:
        case Code::noPartial:
          truth = Variant::textEquals(name.text, text, other, true);
          break;
        case Code::match:
        case Code::noMatch:
          truth = Variant::textMatches(name.text, text, other, task);
          break;
        default:
          return false;
      }
      const bool negated =
          code == Code::notEqual || code == Code::noPartial || code == Code::noMatch;
      // The comparison flips the result for the negated operators: with "!==" and equal texts,
      // truth and negated are both true, which gives false.
      out = Variant(truth != negated);
      return true;
    }
    case Shortcut::tag:
      // The tag operators read the task and the right operand only.
      out = Variant(code == Code::hasTag ? name.value.operator_hastag(literal.value, task)
                                         : name.value.operator_notag(literal.value, task));
      return true;
    case Shortcut::date: {
      const time_t date = task.get_date(name.attribute);
      // A missing date reads as an empty text, compared by the text rules.
      if (date == 0) return false;
      const time_t when = now();
      if (!name.dateReady || name.dateStamp != when) {
        // Cleared before the conversion, so that if dateOperand throws, the next run converts
        // again and does not take the old date for a finished one.
        name.dateReady = false;
        name.dateLiteral = literal.value.dateOperand();
        name.dateStamp = when;
        name.dateReady = true;
      }
      switch (code) {
        case Code::equal:
        case Code::notEqual:
        case Code::partial:
        case Code::noPartial:
        case Code::less:
        case Code::lessEqual:
        case Code::greater:
        case Code::greaterEqual:
          out = Variant(dateTruth(code, date, name.dateLiteral));
          return true;
        default:
          return false;
      }
    }
    case Shortcut::none:
      break;
  }
  return false;
}

bool Eval::ask(const std::string& name, Variant& value) const {
  for (Source source : _sources)
    if (source(name, value)) return true;
  return false;
}

// Returns a pointer so that a literal is used where it lies, without a copy. A name's value is put
// into scratch, which must therefore stay untouched while the pointer is on the stack.
const Variant* Eval::operand(Step& step, Variant& scratch) const {
  if (step.type == Lexer::Type::dom || step.type == Lexer::Type::identifier) {
    // The value starts as the name's own text, so a name that no source resolves is evaluated as a
    // string of that text and is not an error.
    scratch = step.value;
    if (ask(step.text, scratch)) {
      if (_debug)
        context.debug(
            format("Eval identifier source '{1}' → ↑'{2}'", step.text, std::string(scratch)));
    } else if (_debug) {
      context.debug(format("Eval identifier source failed '{1}'", step.text));
    }
    return &scratch;
  }

  // A literal that could not be converted when the steps were built is tried again here, and its
  // error now reaches the caller.
  prepareLiteral(step);
  if (_debug) {
    const char* kind = "string";
    if (step.type == Lexer::Type::number)
      kind = step.value.type() == Variant::type_integer ? "number" : "decimal";
    else if (step.type == Lexer::Type::date)
      kind = "date";
    else if (step.type == Lexer::Type::duration)
      kind = "duration";
    context.debug(format("Eval literal {1} ↑'{2}'", kind, std::string(step.value)));
  }
  return &step.value;
}

// Each code maps to the Variant operator that holds the type rules. The match and tag codes also
// read *contextTask, so a task must be set before they run. Codes that are not binary leave out as
// it was; runToStack refuses an unsupported one before calling.
void Eval::binary(Code code, const Variant& left, const Variant& right, Variant& out) const {
  switch (code) {
    case Code::logicalAnd:
      out = Variant(left && right);
      break;
    case Code::logicalOr:
      out = Variant(left || right);
      break;
    case Code::less:
      out = Variant(left < right);
      break;
    case Code::lessEqual:
      out = Variant(left <= right);
      break;
    case Code::greater:
      out = Variant(left > right);
      break;
    case Code::greaterEqual:
      out = Variant(left >= right);
      break;
    case Code::equal:
      out = Variant(left == right);
      break;
    case Code::notEqual:
      out = Variant(left != right);
      break;
    case Code::partial:
      out = Variant(left.operator_partial(right));
      break;
    case Code::noPartial:
      out = Variant(left.operator_nopartial(right));
      break;
    case Code::add:
      out = left + right;
      break;
    case Code::subtract:
      out = left - right;
      break;
    case Code::multiply:
      out = left * right;
      break;
    case Code::divide:
      out = left / right;
      break;
    case Code::power:
      out = left ^ right;
      break;
    case Code::modulo:
      out = left % right;
      break;
    case Code::logicalXor:
      out = Variant(left.operator_xor(right));
      break;
    case Code::match:
      out = Variant(left.operator_match(right, *contextTask));
      break;
    case Code::noMatch:
      out = Variant(left.operator_nomatch(right, *contextTask));
      break;
    case Code::hasTag:
      out = Variant(left.operator_hastag(right, *contextTask));
      break;
    case Code::noTag:
      out = Variant(left.operator_notag(right, *contextTask));
      break;
    default:
      break;
  }
}

void Eval::run(std::vector<Step>& program, std::vector<Variant>& scratch,
               std::vector<const Variant*>& stack, Variant& result) const {
  result = runToStack(program, scratch, stack);
}

// The stack holds pointers to scratch values or to literals in the steps. For 2 3 + it holds
// pointers to both literals, then one to scratch[2] with the value 5. The returned reference
// points to such a value too, so it has to be read before the next run overwrites it.
const Variant& Eval::runToStack(std::vector<Step>& program, std::vector<Variant>& scratch,
                                std::vector<const Variant*>& stack) const {
  if (program.empty()) throw std::string("No expression to evaluate.");

  // One scratch value per step: a step's result never overwrites an operand still on the
  // stack, and the values keep their string capacity from one evaluation to the next.
  if (scratch.size() < program.size()) scratch.resize(program.size());
  // Pointers from the last run, or from one that threw halfway, are dropped here. New ones are
  // pushed only after the resize above, which may move the values.
  stack.clear();

  for (std::size_t n = 0; n < program.size(); ++n) {
    Step& step = program[n];
    Variant& out = scratch[n];
    switch (step.code) {
      case Code::operand:
        // With debugging on, the three steps run separately so that each writes its line. The
        // result goes into the operator's own scratch value, the place the ordinary steps would
        // use.
        if (step.shortcut != Shortcut::none && !_debug &&
            shortcut(step, program[n + 1], program[n + 2].code, scratch[n + 2])) {
          // The literal and the comparison are done: their result stands for all three.
          n += 2;
          stack.push_back(&scratch[n]);
          break;
        }
        stack.push_back(operand(step, out));
        break;

      // A unary plus leaves its operand on the stack unchanged and does not check that there is
      // one; the final count catches a missing operand.
      case Code::plus:
        if (_debug) context.debug(format("[{1}] eval op {2} NOP", stack.size(), step.text));
        break;

      case Code::logicalNot:
      case Code::negate: {
        if (stack.empty()) throw std::string("The expression could not be evaluated.");
        const Variant& value = *stack.back();
        if (step.code == Code::logicalNot) {
          out = Variant(!value);
        } else {
          // Negation is done as 0 minus the value and so follows the type rules of subtraction.
          out = Variant(0);
          out -= value;
        }
        if (_debug)
          context.debug(
              format("Eval {1} ↓'{2}' → ↑'{3}'", step.text, std::string(value), std::string(out)));
        stack.back() = &out;
        break;
      }

      default: {
        if (stack.size() < 2) throw std::string("The expression could not be evaluated.");
        if (step.code == Code::unsupported) throw format("Unsupported operator '{1}'.", step.text);
        // The right operand lies on top because it was pushed last: for 8 2 - the top is 2. The
        // left one keeps its place on the stack, which the result then takes over.
        const Variant& right = *stack.back();
        stack.pop_back();
        const Variant& left = *stack.back();
        binary(step.code, left, right, out);
        if (_debug)
          context.debug(format("Eval ↓'{1}' {2} ↓'{3}' → ↑'{4}'", std::string(left), step.text,
                               std::string(right), std::string(out)));
        stack.back() = &out;
        break;
      }
    }
  }

  // One value must remain. "1 2" leaves two, as no operator joins them, and a lone unary plus
  // leaves none.
  if (stack.size() != 1) throw std::string("The expression could not be evaluated.");
  return *stack.back();
}

std::string Eval::dump(const Tokens& tokens) const {
  std::string out;
  for (const auto& token : tokens) {
    if (!out.empty()) out += ' ';
    out += colourOf(token.second);
    out += token.first;
    // Resetting after each token keeps its background colour from running into the space that
    // follows.
    out += "\033[0m";
  }
  return out;
}
