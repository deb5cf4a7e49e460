/*
 * Checks that an expression evaluator orders operators correctly, computes typed values and
 * reports errors with exact texts. Most tests build a token list from blank-separated words,
 * compile it into postfix order and then evaluate it into a Variant; the tests near the end hand
 * over raw text, which the evaluator lexes itself. Names are resolved through sources, functions
 * asked in turn at evaluation time, some of which read the global context task. The fixture pins
 * the clock, the date format, the context and the context task, because the evaluator and its
 * values read these as shared state. Compiling has to come before evaluating, and one compiled
 * expression may be evaluated many times.
 */
#include "expressions/Eval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "foundation/clock.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/Task.h"

namespace {

// The fixture sets the clock to this instant, so a relative date such as 1d has one exact expected
// value.
constexpr time_t kNow = 1425719100;  // 2015-03-07T09:05:00 UTC

using Type = Lexer::Type;

// Blank-separated words as tokens: operator texts are op, numbers are number, quoted words are
// string, anything else an identifier. Enough to build expressions without the lexer.
Eval::Tokens tokens(const std::string& text) {
  // Built once, on the first call. The three added texts are needed because the operator table
  // does not list && (a later test looks it up in vain); without them such a word would become an
  // identifier and never reach the evaluator as an operator.
  static const std::vector<std::string> ops = [] {
    std::vector<std::string> all = Eval::getOperators();
    all.insert(all.end(), {"&&", "||", "&"});
    return all;
  }();
  Eval::Tokens out;
  std::string::size_type start = 0;
  while (start < text.size()) {
    // The last word has no blank after it, so its end is the end of the text; start then becomes
    // size + 1 and the loop stops. Two blanks in a row give an empty word, which is skipped. A
    // quoted word cannot contain a blank, since the split ignores quotes.
    std::string::size_type end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    Type type = Type::identifier;
    // Operators are looked for first, so "and" is an op rather than an identifier. Numbers are
    // known by their first digit alone: "2.5" is a number, but "-5" would end up an identifier,
    // which is why the expressions here write "- 5" with a blank.
    if (std::find(ops.begin(), ops.end(), word) != ops.end())
      type = Type::op;
    else if (word[0] >= '0' && word[0] <= '9')
      type = Type::number;
    else if (word[0] == '\'')
      type = Type::string;
    out.emplace_back(word, type);
  }
  return out;
}

// The colour escapes removed, so a debug dump can be compared as plain text.
std::string plain(const std::string& text) {
  std::string out;
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    // Drops the text from the escape character up to its closing 'm'; the loop's ++i then steps
    // past the 'm'. The break matters when there is no 'm': i would be npos, ++i would wrap it to
    // 0 and the scan would start over without end.
    if (text[i] == '\033') {
      i = text.find('m', i);
      if (i == std::string::npos) break;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Log of the lookups, in the order they were made. Both sources below append to it, so it shows
// which was asked, for what name, and which was not asked at all.
std::vector<std::string> calls;

// Answers only "x", with 1. For other names it returns false and leaves value alone, which lets
// the evaluator go on to the next source.
bool firstSource(const std::string& name, Variant& value) {
  calls.push_back("first:" + name);
  if (name == "x") {
    value = Variant(1);
    return true;
  }
  return false;
}

// Overlaps on purpose with what should win over it: "x" is 2 here but 1 in the first source, and
// "true" is 2 here but a boolean constant in the evaluator. A wrong lookup order therefore changes
// the result instead of passing unnoticed.
bool secondSource(const std::string& name, Variant& value) {
  calls.push_back("second:" + name);
  if (name == "x" || name == "true") {
    value = Variant(2);
    return true;
  }
  if (name == "y") {
    value = Variant(3);
    return true;
  }
  return false;
}

// Attributes of the task under evaluation, as the attribute lookup will give them.
bool taskSource(const std::string& name, Variant& value) {
  // The context task is read at the moment of the lookup, so an expression compiled once sees
  // whichever task was assigned last. An attribute the task lacks is refused rather than answered
  // with an empty text.
  if (!contextTask->has(name)) return false;
  value = Variant(contextTask->get(name));
  value.source(name);
  return true;
}

// Gives each test the same global state and holds the helpers that compile and evaluate. The
// helpers are static because they need nothing from the fixture object; their state lives in the
// Eval they are given or create.
class EvalTest : public ::testing::Test {
 protected:
  // The context is reset before the other settings are made. The date format also appears in an
  // expected error text, so changing it here means changing that text in the Failures test.
  void SetUp() override {
    resetContext();
    setNowForTesting(kNow);
    Variant::dateFormat = "Y-M-D";
    contextTask = Task();
    calls.clear();
  }
  // These settings are global and outlive the test, so they are put back here; otherwise a later
  // test in the same program would run with a frozen clock or a leftover task.
  void TearDown() override {
    Variant::dateFormat = "";
    contextTask = Task();
    clearNowForTesting();
    resetContext();
  }

  // Compiles the tokens and evaluates them once.
  static Variant evaluate(const Eval::Tokens& list, Eval& eval) {
    // The evaluator comes from the caller, so sources and debug mode set on it beforehand apply to
    // this run and it can be used again afterwards.
    eval.compileExpression(list);
    Variant result;
    eval.evaluateCompiledExpression(result);
    return result;
  }
  static Variant evaluate(const std::string& text) {
    // A fresh evaluator without sources: a name that is not a constant, such as "tags", evaluates
    // to its own text.
    Eval eval;
    return evaluate(tokens(text), eval);
  }

  // The thrown text of compiling and evaluating the tokens; empty when nothing was thrown.
  static std::string failure(const Eval::Tokens& list) {
    Eval eval;
    return thrown([&] { evaluate(list, eval); });
  }

  // The postfix list the compiler produced, read from its debug line.
  static std::string postfix(const std::string& text) {
    Eval eval;
    eval.debug(true);
    context.debugMessages.clear();
    try {
      eval.compileExpression(tokens(text));
    } catch (const std::string&) {
    }
    // The searched prefix is exactly 20 characters long with its padding, hence substr(20); rfind
    // with position 0 tests only the start of the line. If the label or its padding changes, both
    // have to change together.
    for (const auto& line : context.debugMessages)
      if (plain(line).rfind("FILTER Postfix      ", 0) == 0) return plain(line).substr(20);
    return "<none>";
  }
};

// Checks the postfix order as well as the value, since different groupings can happen to give the
// same number.
TEST_F(EvalTest, PrecedenceAndAssociativity) {
  struct Case {
    const char* expression;
    const char* postfix;
    const char* value;
  };
  // Several rows are chosen so that the wrong grouping gives another value. 2 ^ 3 ^ 2 is 2 ^ 9 =
  // 512, where grouping from the left would give 64. - 2 ^ 2 is -4 because ^ binds tighter than
  // the sign. 1 xor 1 or 1 is 1 xor (1 or 1), false, where (1 xor 1) or 1 would be true.
  const Case cases[] = {
      {"2 + 3 * 4", "2 3 4 * +", "14"},
      {"( 2 + 3 ) * 4", "2 3 + 4 *", "20"},
      {"2 * 3 + 4 * 5", "2 3 * 4 5 * +", "26"},
      {"8 - 3 - 2", "8 3 - 2 -", "3"},
      {"2 ^ 3 ^ 2", "2 3 2 ^ ^", "512"},
      {"7 % 4 * 2", "7 4 % 2 *", "6"},
      {"- 2 ^ 2", "2 2 ^ _neg_", "-4"},
      {"1 + 2 < 4", "1 2 + 4 <", "true"},
      {"1 or 0 and 0", "1 0 0 and or", "true"},
      {"1 xor 1 or 1", "1 1 1 or xor", "false"},
      {"! 0 and 0", "0 ! 0 and", "false"},
      {"( ( 1 + 2 ) * ( 3 + 4 ) )", "1 2 + 3 4 + *", "21"},
      {"12", "12", "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(postfix(c.expression), c.postfix);
    EXPECT_EQ(std::string(evaluate(c.expression)), c.value);
  }
}

// One row or more per operator, compared as text. 'abc' = 'ab' holds because a partial match is
// enough, while == refuses it. 7 / 2 gives 3 because two integers divide as integers. The && and
// || rows are written with the operator last, already in postfix order, since && is not in the
// table that gives operators their precedence.
TEST_F(EvalTest, OperatorsMapToTheirVariantOperations) {
  struct Case {
    const char* expression;
    const char* value;
  };
  // "=" is the partial comparison and "!=" its negation; "==" and "!==" are exact.
  const Case cases[] = {
      {"'abc' = 'ab'", "true"},
      {"'abc' != 'ab'", "false"},
      {"'abc' == 'ab'", "false"},
      {"'abc' !== 'ab'", "true"},
      {"3 <= 3", "true"},
      {"3 < 3", "false"},
      {"3 >= 4", "false"},
      {"4 > 3", "true"},
      {"7 / 2", "3"},
      {"7 % 2", "1"},
      {"6 * 7", "42"},
      {"1 and 0", "false"},
      {"0 or 1", "true"},
      {"1 xor 0", "true"},
      {"1 0 &&", "false"},
      {"0 1 ||", "true"},
      {"2 - 5", "-3"},
      {"2 + 5", "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(std::string(evaluate(c.expression)), c.value);
  }
}

// Checks the type, which the text comparisons above cannot: a boolean and a string holding "true"
// read the same once converted to text.
TEST_F(EvalTest, ComparisonsAndLogicYieldBooleans) {
  for (const char* expression : {"1 < 2", "1 and 1", "'a' = 'a'", "1 xor 0", "! 1"}) {
    SCOPED_TRACE(expression);
    EXPECT_EQ(evaluate(expression).type(), Variant::type_boolean);
  }
}

// A sign standing where an operand is expected is renamed _neg_ or _pos_ before the postfix order
// is built. In "5 - - 3" the first minus follows a value and stays binary, the second becomes
// _neg_, and the result is 5 - (-3) = 8.
TEST_F(EvalTest, UnarySigns) {
  struct Case {
    const char* expression;
    const char* postfix;
    // The word enum is required here: Variant also has a method called type, which hides the
    // enumeration of the same name.
    enum Variant::type type;
    const char* value;
  };
  const Case cases[] = {
      {"- 5", "5 _neg_", Variant::type_integer, "-5"},
      {"+ 5", "5 _pos_", Variant::type_integer, "5"},
      {"- 2.5", "2.5 _neg_", Variant::type_real, "-2.5"},
      {"5 - - 3", "5 3 _neg_ -", Variant::type_integer, "8"},
      {"2 * - 3", "2 3 _neg_ *", Variant::type_integer, "-6"},
      {"! true", "true !", Variant::type_boolean, "false"},
      {"! 0", "0 !", Variant::type_boolean, "true"},
      {"( - 1 ) + 4", "1 _neg_ 4 +", Variant::type_integer, "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(postfix(c.expression), c.postfix);
    const Variant result = evaluate(c.expression);
    EXPECT_EQ(result.type(), c.type);
    EXPECT_EQ(std::string(result), c.value);
  }
}

// After the first sign is renamed, the second remains a binary minus of lower precedence. It
// therefore pushes _neg_ out to the postfix list before any operand is there, and evaluation fails
// because _neg_ finds nothing to work on.
TEST_F(EvalTest, OnlyTheFirstOfTwoSignsIsRewritten) {
  EXPECT_EQ(postfix("- - 5"), "_neg_ 5 -");
  EXPECT_EQ(failure(tokens("- - 5")), "The expression could not be evaluated.");
}

TEST_F(EvalTest, RewriteStopsAtTheFailingPoint) {
  // The recogniser gives up at the lone operator, so the later sign keeps its binary meaning.
  Eval::Tokens list = tokens("1 + * - 2");
  // infixParse changes the list it is given in place and returns whether the whole list was
  // recognised, so even after a false return the list may hold renamed signs from before the
  // failing point.
  Eval eval;
  EXPECT_FALSE(eval.infixParse(list));
  EXPECT_EQ(list[3].first, "-");

  list = tokens("1 + - 2");
  EXPECT_TRUE(eval.infixParse(list));
  EXPECT_EQ(list[2].first, "_neg_");
}

// Compares the exact error texts, which come from three places: the shape of the expression, its
// parentheses, and the values' own operations. A lone "(" counts as an expression that cannot be
// evaluated, not as mismatched parentheses. The last row lists its tokens by hand because the word
// splitter never produces a date token.
TEST_F(EvalTest, Failures) {
  struct Case {
    Eval::Tokens tokens;
    const char* error;
  };
  const Case cases[] = {
      {{}, "No expression to evaluate."},
      {tokens("1 2"), "The expression could not be evaluated."},
      {tokens("("), "The expression could not be evaluated."},
      {tokens("+"), "The expression could not be evaluated."},
      {tokens("1 +"), "The expression could not be evaluated."},
      {tokens("!"), "The expression could not be evaluated."},
      {tokens("- - 5"), "The expression could not be evaluated."},
      {tokens("( 1 + 2"), "Mismatched parentheses in expression"},
      {tokens("1 + 2 )"), "Mismatched parentheses in expression"},
      {tokens(") 1 ("), "Mismatched parentheses in expression"},
      {tokens("1 2 &"), "Unsupported operator '&'."},
      {tokens("1 / 0"), "Cannot divide by zero"},
      {tokens("1 % 0"), "Cannot modulo zero"},
      {tokens("'a' - 'b'"), "Cannot subtract strings"},
      {{{"1", Type::number}, {"x", Type::date}, {"+", Type::op}},
       "'x' is not a valid date in the 'Y-M-D' format."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(failure(c.tokens), c.error);
  }
}

// "1 &" lacks an operand and also uses an unsupported operator. The missing operand is what gets
// reported; with two operands, as in "1 2 &" above, the operator is named instead.
TEST_F(EvalTest, OperandCountIsCheckedBeforeTheOperator) {
  EXPECT_EQ(failure(tokens("1 &")), "The expression could not be evaluated.");
}

// A caller's variable is written only once an evaluation has succeeded. The rows fail in different
// ways: two values left over, an operation that throws midway, and an unclosed parenthesis.
TEST_F(EvalTest, FailureLeavesTheResultUntouched) {
  struct Refused {
    const char* expression;
    const char* message;
  };
  for (const auto& c : {Refused{"1 2", "The expression could not be evaluated."},
                        Refused{"1 / 0", "Cannot divide by zero"},
                        Refused{"( 1", "Mismatched parentheses in expression"}}) {
    SCOPED_TRACE(c.expression);
    Eval eval;
    Variant result("kept");
    EXPECT_EQ(thrown([&] {
                eval.compileExpression(tokens(c.expression));
                eval.evaluateCompiledExpression(result);
              }),
              c.message);
    EXPECT_EQ(result.type(), Variant::type_string);
    EXPECT_EQ(result.get_string(), "kept");
  }
}

// An evaluator that never compiled anything reports the same error as one given an empty token
// list.
TEST_F(EvalTest, NothingCompiled) {
  Eval eval;
  Variant result;
  EXPECT_EQ(thrown([&] { eval.evaluateCompiledExpression(result); }), "No expression to evaluate.");
}

// The token's type, not its text, decides the conversion. "1e3" becomes a real and prints as 1000,
// a date without a time means midnight, and a string literal keeps its quotes. No source is added
// here, so an unknown name falls back to a string holding the name itself.
TEST_F(EvalTest, Literals) {
  struct Case {
    Eval::Tokens tokens;
    enum Variant::type type;
    const char* value;
  };
  const Case cases[] = {
      {{{"12", Type::number}}, Variant::type_integer, "12"},
      {{{"1.5", Type::number}}, Variant::type_real, "1.5"},
      {{{"1e3", Type::number}}, Variant::type_real, "1000"},
      {{{"2015-03-08", Type::date}}, Variant::type_date, "2015-03-08T00:00:00"},
      {{{"3d", Type::duration}}, Variant::type_duration, "P3D"},
      {{{"'milk'", Type::string}}, Variant::type_string, "'milk'"},
      {{{"abc", Type::word}}, Variant::type_string, "abc"},
      {{{"nobody", Type::identifier}}, Variant::type_string, "nobody"},
      {{{"task.nothing", Type::dom}}, Variant::type_string, "task.nothing"},
      // Names are resolved only for dom and identifier tokens.
      {{{"pi", Type::string}}, Variant::type_string, "pi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tokens[0].first);
    Eval eval;
    const Variant result = evaluate(c.tokens, eval);
    EXPECT_EQ(result.type(), c.type);
    EXPECT_EQ(std::string(result), c.value);
  }
}

TEST_F(EvalTest, NamedConstants) {
  // The type checks carry the weight here: had the source been asked first, "true" would have come
  // back as the integer 2.
  Eval eval;
  eval.addSource(secondSource);  // also knows "true", but the constants are asked first
  Variant value = evaluate({{"pi", Type::identifier}}, eval);
  EXPECT_EQ(value.type(), Variant::type_real);
  EXPECT_DOUBLE_EQ(value.get_real(), 3.141592653589793);

  value = evaluate({{"true", Type::identifier}}, eval);
  EXPECT_EQ(value.type(), Variant::type_boolean);
  EXPECT_TRUE(value.get_bool());

  value = evaluate({{"false", Type::dom}}, eval);
  EXPECT_EQ(value.type(), Variant::type_boolean);
  EXPECT_FALSE(value.get_bool());
}

// The sum tells which source answered: 1 + 3 = 4 when the first wins for x, 2 + 3 = 5 if the
// second did. The log adds that the second source is not asked at all for x, but is asked for y
// after the first refuses it.
TEST_F(EvalTest, SourcesAreAskedInOrderAndTheFirstAnswerWins) {
  Eval eval;
  eval.addSource(firstSource);
  eval.addSource(secondSource);
  eval.compileExpression(tokens("x + y"));
  // Cleared after compiling, so the log compared below holds only the lookups made by the
  // evaluation.
  calls.clear();

  Variant result;
  eval.evaluateCompiledExpression(result);
  EXPECT_EQ(result.get_integer(), 4);
  EXPECT_EQ(calls, (std::vector<std::string>{"first:x", "first:y", "second:y"}));
}

// Compiles once and evaluates for each task, the way a filter is used over many tasks. The second
// row fails on the priority and the third on the description, so a value kept from an earlier task
// would show up as a wrong match.
TEST_F(EvalTest, CompiledExpressionReadsEachTaskAnew) {
  Eval eval;
  eval.addSource(taskSource);
  eval.compileExpression(tokens("priority = 'H' and description ~ 'milk'"));

  struct Case {
    const char* priority;
    const char* description;
    bool match;
  };
  const Case cases[] = {
      {"H", "buy milk", true},
      {"L", "buy milk", false},
      {"H", "buy bread", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    Task task;
    task.set("priority", c.priority);
    task.set("description", c.description);
    contextTask = task;
    Variant result;
    eval.evaluateCompiledExpression(result);
    EXPECT_EQ(result.type(), Variant::type_boolean);
    EXPECT_EQ(result.get_bool(), c.match);
  }
}

// The tag operators take the tags from the context task themselves. No source is registered, so
// the left operand is merely the text "tags"; likewise "description" stands for its own eleven
// letters, none of which is an x.
TEST_F(EvalTest, TagOperatorsReadTheContextTask) {
  Task task;
  task.set("tags", "home,next");
  contextTask = task;
  struct Case {
    const char* expression;
    bool value;
  };
  const Case cases[] = {
      {"tags _hastag_ home", true}, {"tags _hastag_ work", false}, {"tags _notag_ home", false},
      {"tags _notag_ work", true},  {"description !~ 'x'", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(evaluate(c.expression).get_bool(), c.value);
  }
}

TEST_F(EvalTest, DateLiteralsFollowTheClock) {
  // A date text may be relative to now; the compiled literal must not keep a stale value.
  Eval eval;
  // Compiling keeps the token's text, and the date is worked out on each evaluation: one day is
  // 86400 seconds after the clock's current value. Moving the clock below without compiling again
  // must move the result by the same 3600 seconds.
  eval.compileExpression(Eval::Tokens{{"1d", Type::date}});
  Variant result;
  eval.evaluateCompiledExpression(result);
  EXPECT_EQ(result.get_date(), kNow + 86400);

  setNowForTesting(kNow + 3600);
  eval.evaluateCompiledExpression(result);
  EXPECT_EQ(result.get_date(), kNow + 3600 + 86400);
}

// Evaluation must neither use up the compiled tokens nor leave values behind for the next run: (1
// + 2) * -3 has to give -9 three times.
TEST_F(EvalTest, CompiledExpressionEvaluatesRepeatedly) {
  Eval eval;
  eval.compileExpression(tokens("( 1 + 2 ) * - 3"));
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    Variant result;
    eval.evaluateCompiledExpression(result);
    EXPECT_EQ(result.get_integer(), -9);
  }
}

// With tokens, a second compile starts afresh. If the lists were joined, two values would be left
// over and the evaluation would fail. Compiling from text behaves differently, as a later test
// shows.
TEST_F(EvalTest, CompilingTokensReplacesTheEarlierExpression) {
  Eval eval;
  eval.compileExpression(tokens("1 + 1"));
  eval.compileExpression(tokens("5 * 5"));
  Variant result;
  eval.evaluateCompiledExpression(result);
  EXPECT_EQ(result.get_integer(), 25);
}

// Pins the size and order of the table. Its 26 entries are the 21 binary operators listed below,
// the three unary ones !, _neg_ and _pos_, and the two parentheses.
TEST_F(EvalTest, OperatorTable) {
  const std::vector<std::string> all = Eval::getOperators();
  ASSERT_EQ(all.size(), 26u);
  EXPECT_EQ(all.front(), "^");
  EXPECT_EQ(all[2], "_neg_");
  EXPECT_EQ(all[24], "(");
  EXPECT_EQ(all.back(), ")");

  EXPECT_EQ(Eval::getBinaryOperators(),
            (std::vector<std::string>{
                "^", "_hastag_", "_notag_", "*",  "/",   "%", "+",  "-",   "<=", ">=", ">",
                "<", "=",        "==",      "!=", "!==", "~", "!~", "and", "or", "xor"}));

  struct Case {
    const char* op;
    char kind;
    unsigned int precedence;
    char associativity;
  };
  const Case cases[] = {
      {"^", 'b', 16, 'r'},  {"!", 'u', 15, 'r'},  {"_pos_", 'u', 15, 'r'}, {"%", 'b', 13, 'l'},
      {"-", 'b', 12, 'l'},  {"!==", 'b', 9, 'l'}, {"!~", 'b', 8, 'l'},     {"and", 'b', 5, 'l'},
      {"xor", 'b', 3, 'l'}, {")", 'c', 0, '_'},
  };
  Eval eval;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    // Starting values that no row expects, so an output the lookup forgot to fill in fails the
    // comparison.
    char kind = 0;
    unsigned int precedence = 99;
    char associativity = 0;
    ASSERT_TRUE(eval.identifyOperator(c.op, kind, precedence, associativity));
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(precedence, c.precedence);
    EXPECT_EQ(associativity, c.associativity);
  }

  // A failed lookup must leave its three outputs as they were. && serves as the unknown operator,
  // although the evaluator can carry it out when it meets one.
  char kind = 'z';
  unsigned int precedence = 99;
  char associativity = 'z';
  EXPECT_FALSE(eval.identifyOperator("&&", kind, precedence, associativity));
  EXPECT_EQ(kind, 'z');
  EXPECT_EQ(precedence, 99u);
  EXPECT_EQ(associativity, 'z');
}

// Pins the debug output word for word. Compiling writes three lines: the tokens as given, the
// tokens with signs renamed, and the postfix order. Evaluating then writes one line per step,
// where ↓ marks a value taken and ↑ a value produced; _pos_ changes nothing and is logged as NOP.
TEST_F(EvalTest, DebugLines) {
  Eval eval;
  eval.addSource(firstSource);
  eval.debug(true);
  eval.compileExpression(tokens("x + - 2 * + 3"));
  const std::vector<std::string> compiled = context.debugMessages;
  ASSERT_EQ(compiled.size(), 3u);
  EXPECT_EQ(compiled[0],
            "\033[1;37;42mFILTER\033[0m Infix        "
            "\033[38;5;39m\033[48;5;238mx\033[0m "
            "\033[38;5;246m\033[48;5;238m+\033[0m "
            "\033[38;5;246m\033[48;5;238m-\033[0m "
            "\033[38;5;214m\033[48;5;238m2\033[0m "
            "\033[38;5;246m\033[48;5;238m*\033[0m "
            "\033[38;5;246m\033[48;5;238m+\033[0m "
            "\033[38;5;214m\033[48;5;238m3\033[0m");
  EXPECT_EQ(plain(compiled[1]), "FILTER Infix parsed x + _neg_ 2 * _pos_ 3");
  EXPECT_EQ(plain(compiled[2]), "FILTER Postfix      x 2 _neg_ 3 _pos_ * +");

  // The compile lines were copied above, so the list can be emptied to hold only the evaluation's
  // lines. x is 1 from the source, giving 1 + (-2 * 3) = -5.
  context.debugMessages.clear();
  Variant result;
  eval.evaluateCompiledExpression(result);
  EXPECT_EQ(result.get_integer(), -5);
  EXPECT_EQ(context.debugMessages, (std::vector<std::string>{
                                       "Eval identifier source 'x' → ↑'1'",
                                       "Eval literal number ↑'2'",
                                       "Eval _neg_ ↓'2' → ↑'-2'",
                                       "Eval literal number ↑'3'",
                                       "[3] eval op _pos_ NOP",
                                       "Eval ↓'-2' * ↓'3' → ↑'-6'",
                                       "Eval ↓'1' + ↓'-6' → ↑'-5'",
                                   }));

  eval.compileExpression(tokens("1.5 < 2 and ! 's'"));
  context.debugMessages.clear();
  eval.evaluateCompiledExpression(result);
  EXPECT_EQ(context.debugMessages, (std::vector<std::string>{
                                       "Eval literal decimal ↑'1.5'",
                                       "Eval literal number ↑'2'",
                                       "Eval ↓'1.5' < ↓'2' → ↑'true'",
                                       "Eval literal string ↑''s''",
                                       "Eval ! ↓''s'' → ↑'false'",
                                       "Eval ↓'true' and ↓'false' → ↑'false'",
                                   }));

  struct Case {
    Eval::Tokens tokens;
    const char* line;
  };
  const Case cases[] = {
      {{{"2015-03-08", Type::date}}, "Eval literal date ↑'2015-03-08T00:00:00'"},
      {{{"3d", Type::duration}}, "Eval literal duration ↑'P3D'"},
      {{{"nobody", Type::identifier}}, "Eval identifier source failed 'nobody'"},
      {{{"tags", Type::word}}, "Eval literal string ↑'tags'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    eval.compileExpression(c.tokens);
    context.debugMessages.clear();
    eval.evaluateCompiledExpression(result);
    EXPECT_EQ(context.debugMessages, std::vector<std::string>{c.line});
  }
}

// Compares the raw escapes rather than the plain text. Pair and word share one colour. The text
// "t" can serve for date and duration too, because compiling does not convert literals and this
// test never evaluates.
TEST_F(EvalTest, DumpColoursEachType) {
  struct Case {
    Type type;
    const char* colour;
  };
  const Case cases[] = {
      {Type::op, "\033[38;5;246m\033[48;5;238m"},
      {Type::number, "\033[38;5;214m\033[48;5;238m"},
      {Type::hex, "\033[38;5;127m\033[48;5;238m"},
      {Type::string, "\033[38;5;226m\033[48;5;238m"},
      {Type::dom, "\033[38;5;45m\033[48;5;238m"},
      {Type::identifier, "\033[38;5;39m\033[48;5;238m"},
      {Type::date, "\033[38;5;82m\033[48;5;238m"},
      {Type::duration, "\033[38;5;215m\033[48;5;238m"},
      {Type::pair, "\033[38;5;16m\033[48;5;238m"},
      {Type::word, "\033[38;5;16m\033[48;5;238m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Eval eval;
    eval.debug(true);
    context.debugMessages.clear();
    eval.compileExpression(Eval::Tokens{{"t", c.type}});
    ASSERT_FALSE(context.debugMessages.empty());
    EXPECT_EQ(context.debugMessages[0],
              std::string("\033[1;37;42mFILTER\033[0m Infix        ") + c.colour + "t\033[0m");
  }
}

// Switches debug on and off again, then goes through compiling, a source lookup and an evaluation,
// so a part that kept the earlier setting would leave a line.
TEST_F(EvalTest, NoDebugLinesWhenDebugIsOff) {
  Eval eval;
  eval.debug(true);
  eval.debug(false);
  Variant result;
  eval.addSource(firstSource);
  eval.compileExpression(tokens("1 + x"));
  eval.evaluateCompiledExpression(result);
  EXPECT_TRUE(context.debugMessages.empty());
}

// The entry points that lex their own text.

TEST_F(EvalTest, InfixAndPostfixTexts) {
  struct Case {
    const char* infix;
    const char* postfix;
    const char* value;
  };
  const Case cases[] = {
      {"2 + 3 * 4", "2 3 4 * +", "14"},
      {"(2 + 3) * 4", "2 3 + 4 *", "20"},
      {"2 ^ 3 ^ 2", "2 3 2 ^ ^", "512"},
      {"1.5 * 2", "1.5 2 *", "3"},
      {"pi > 3 and pi < 4", "pi 3 > pi 4 < and", "true"},
  };
  // One evaluator serves the whole loop, so tokens or values left over from one text would spoil
  // the next. The postfix result goes into its own Variant and cannot pass on the infix result.
  Eval eval;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.infix);
    Variant result;
    eval.evaluateInfixExpression(c.infix, result);
    EXPECT_EQ(std::string(result), c.value);
    Variant fromPostfix;
    eval.evaluatePostfixExpression(c.postfix, fromPostfix);
    EXPECT_EQ(std::string(fromPostfix), c.value);
  }
}

// The sign touches the digit here, unlike in the token tests, so splitting the text is left to the
// lexer; the result must still be an integer.
TEST_F(EvalTest, InfixNegation) {
  Eval eval;
  Variant result;
  eval.evaluateInfixExpression("-5", result);
  EXPECT_EQ(result.type(), Variant::type_integer);
  EXPECT_EQ(result.get_integer(), -5);
}

// Evaluating a text works on tokens of its own. The product compiled first still gives 42 after
// the sum has been evaluated in between.
TEST_F(EvalTest, EvaluatingTextLeavesTheCompiledExpression) {
  Eval eval;
  eval.compileExpression(tokens("6 * 7"));
  Variant result;
  eval.evaluateInfixExpression("1 + 1", result);
  EXPECT_EQ(result.get_integer(), 2);
  eval.evaluateCompiledExpression(result);
  EXPECT_EQ(result.get_integer(), 42);
}

TEST_F(EvalTest, EmptyTextHasNothingToEvaluate) {
  Eval eval;
  Variant result;
  for (const char* text : {"", "   "}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(thrown([&] { eval.evaluateInfixExpression(text, result); }),
              "No expression to evaluate.");
  }
}

// Compiling from text continues the tokens already held: "2 +" is incomplete alone, and the later
// "3" completes it to 5. Had the second call replaced the first, the result would be 3. The lexer
// lines come before the other debug lines, so the first two messages are the tokens of "2 +".
TEST_F(EvalTest, CompilingTextAppendsToTheCompiledTokens) {
  Eval eval;
  eval.debug(true);
  eval.compileExpression("2 +");
  eval.compileExpression("3");
  Variant result;
  eval.evaluateCompiledExpression(result);
  EXPECT_EQ(result.get_integer(), 5);
  ASSERT_FALSE(context.debugMessages.empty());
  EXPECT_EQ(context.debugMessages[0], "Lexer '2' " + Lexer::typeToString(Type::number));
  EXPECT_EQ(context.debugMessages[1], "Lexer '+' " + Lexer::typeToString(Type::op));
}

}  // namespace
