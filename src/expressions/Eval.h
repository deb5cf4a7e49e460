// The expression compiler and evaluator: rewrites unary signs in an infix token list, converts
// it to postfix order with a fixed operator table, and evaluates the postfix list on a stack of
// Variants. Names are resolved through value sources asked in the order they were added. A
// compiled expression keeps its literals already converted, so evaluating it once per task
// does no lexing, parsing or text-to-value conversion.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "expressions/Lexer.h"
#include "expressions/Variant.h"
#include "foundation/RX.h"

class Eval {
 public:
  /// A value source: fills the value and returns true when it knows the name; else false.
  using Source = bool (*)(const std::string& name, Variant& value);
  /// Token texts with their lexical types, in expression order.
  using Tokens = std::vector<std::pair<std::string, Lexer::Type>>;

  /// An evaluator whose only source is the built-in constants; debug off, nothing compiled.
  Eval();
  /// Releases the sources and the compiled form.
  virtual ~Eval();

  /// Appends a source; sources are asked in the order added, the constants first.
  void addSource(bool (*source)(const std::string&, Variant&));
  /// Switches the debug lines (queued with Context::debug) on or off.
  void debug(bool enabled);
  /// Lets the compiled form compare a name of the task under evaluation with a literal by
  /// reading the task's attribute in place, with the same results. The names are resolved when
  /// compiling, so only for a span in which the settings and the registries do not change (a
  /// filter pass), and only when domSource is the first source added. Set before compiling.
  void readTasksInPlace();

  /// Lexes, rewrites and converts the infix text, then evaluates it into result. Throws the
  /// evaluator's texts, and what the lexer, the sources and the Variant operators throw; the
  /// result is untouched on failure. The compiled form is not touched.
  void evaluateInfixExpression(const std::string& expression, Variant& result) const;
  /// Lexes the text, takes the tokens as postfix already and evaluates them; throws as above.
  void evaluatePostfixExpression(const std::string& expression, Variant& result) const;

  /// Replaces the compiled form with the tokens rewritten and converted to postfix. Throws
  /// "Mismatched parentheses in expression".
  void compileExpression(const Tokens& tokens);
  /// Lexes the text and appends its tokens to the compiled form (not cleared first), then
  /// rewrites and converts the whole compiled list; throws as above.
  void compileExpression(const std::string& expression);
  /// Evaluates the compiled form into result; may be called any number of times. Throws as
  /// evaluateInfixExpression; "No expression to evaluate." when nothing was compiled.
  void evaluateCompiledExpression(Variant& result);
  /// evaluateCompiledExpression(result), giving result.get_bool() without copying the result.
  bool evaluateCompiledBoolean();

  /// Working storage of evaluatePure, one per thread: the stack, and a compiled copy of each
  /// pattern the form matches with, since one compiled pattern serialises its matches.
  struct PureScratch {
    /// The truth values under evaluation.
    std::vector<char> stack;
    /// The patterns, in the order pure() found them.
    std::vector<RX> patterns;
  };

  /// True when the compiled form is nothing but comparisons that read a task in place and no
  /// shared state (texts compared or matched, tags looked up, virtual ones included, dates
  /// compared with a literal), joined by the logical operators, so that evaluatePure may run on
  /// several threads at once. Converts the date literals at now() and compiles the patterns
  /// first, giving false where either throws so that the ordinary evaluation throws it at its
  /// step. False while debug lines are on. Calling thread only.
  bool pure();
  /// Storage for evaluatePure after pure() held; may be made on any thread.
  PureScratch pureScratch() const;
  /// For a pure form: what evaluateCompiledBoolean gives with the task under evaluation; sets
  /// known to false, and gives nothing meaningful, for a task that needs the ordinary
  /// evaluation (no attributes, a missing date, a clock moved on since pure()). Never touches
  /// the context task or the evaluator.
  bool evaluatePure(const Task& task, PureScratch& scratch, bool& known) const;

  /// The 26 operator texts in table order, parentheses included.
  static std::vector<std::string> getOperators();
  /// The texts of the binary operators, in table order.
  static std::vector<std::string> getBinaryOperators();

  /// Fills kind ('b', 'u' or 'c'), precedence and associativity ('l', 'r' or '_') from the
  /// operator's row and returns true; false, outputs untouched, for an unknown text.
  bool identifyOperator(const std::string& op, char& kind, unsigned int& precedence,
                        char& associativity) const;
  /// Runs the infix check from the first token, rewriting unary "-" and "+" to "_neg_" and
  /// "_pos_" in place; returns whether the whole chain of rules matched.
  bool infixParse(Tokens& tokens) const;

 private:
  /// What one postfix step does: an operand, or one of the operators.
  enum class Code : unsigned char {
    operand,
    logicalNot,
    negate,
    plus,
    logicalAnd,
    logicalOr,
    less,
    lessEqual,
    greater,
    greaterEqual,
    equal,
    notEqual,
    partial,
    noPartial,
    add,
    subtract,
    multiply,
    divide,
    power,
    modulo,
    logicalXor,
    match,
    noMatch,
    hasTag,
    noTag,
    unsupported
  };

  /// How an operand step and the two after it (a literal and a comparison) run at once.
  enum class Shortcut : unsigned char {
    /// One by one.
    none,
    /// A text attribute compared or matched.
    text,
    /// A text attribute whose value the tag operators do not read.
    tag,
    /// A date attribute compared.
    date
  };

  /// One token of a postfix list, resolved once: its operator code, or for an operand its
  /// literal value (or, for names, the token text that sources are asked with).
  struct Step {
    /// The operator, or operand.
    Code code{Code::operand};
    /// The token's lexical type.
    Lexer::Type type{Lexer::Type::word};
    /// The token's text.
    std::string text;
    /// The converted literal; for names, the token text as a string.
    Variant value;
    /// False until value holds the converted literal; a conversion that threw is redone (and
    /// throws again) at its place in each evaluation.
    bool ready{false};
    /// For date literals, the now() the value was converted at; a date text may be relative.
    time_t stamp{0};
    /// For a name: how it runs with the next two steps.
    Shortcut shortcut{Shortcut::none};
    /// For a shortcut, the attribute's full name.
    std::string attribute;
    /// For a date shortcut, the next step's literal as a date operand, converted at dateStamp.
    Variant::DateOperand dateLiteral;
    /// The now() of dateLiteral; valid while dateReady.
    time_t dateStamp{0};
    /// False until dateLiteral is converted.
    bool dateReady{false};
    /// For a text shortcut that matches with a compiled pattern, its place in _patterns.
    std::size_t pattern{0};
    /// For a date shortcut in a pure form: the comparison's result for a task without the
    /// date, which reads as an empty text.
    bool missingTruth{false};
  };

  // The infix recogniser, lowest binding first. Each rule starts at token i, moves i past
  // what it matched and returns whether it matched.

  /// Operands joined by "and", "or" or "xor".
  bool parseLogical(Tokens& tokens, unsigned int& i) const;
  /// Operands joined by "~" or "!~".
  bool parseRegex(Tokens& tokens, unsigned int& i) const;
  /// Operands joined by "==", "=", "!==" or "!=".
  bool parseEquality(Tokens& tokens, unsigned int& i) const;
  /// Operands joined by "<=", "<", ">=" or ">".
  bool parseComparative(Tokens& tokens, unsigned int& i) const;
  /// Operands joined by "+" or "-".
  bool parseArithmetic(Tokens& tokens, unsigned int& i) const;
  /// Operands joined by "*", "/" or "%".
  bool parseGeometric(Tokens& tokens, unsigned int& i) const;
  /// Operands joined by "_hastag_" or "_notag_".
  bool parseTag(Tokens& tokens, unsigned int& i) const;
  /// At most one sign, rewriting "-" and "+" to "_neg_" and "_pos_", then an exponent.
  bool parseUnary(Tokens& tokens, unsigned int& i) const;
  /// Primitives joined by "^".
  bool parseExponent(Tokens& tokens, unsigned int& i) const;
  /// A parenthesised expression, a name a source knows, or any token that is not an operator.
  bool parsePrimitive(Tokens& tokens, unsigned int& i) const;

  /// Rewrites the list in place into postfix order; throws on mismatched parentheses.
  void infixToPostfix(Tokens& tokens) const;
  /// Evaluates a postfix list into result.
  void evaluatePostfixStack(const Tokens& tokens, Variant& result) const;
  /// The token texts joined by blanks, each coloured by its type, for debug lines.
  std::string dump(const Tokens& tokens) const;

  /// Rewrites and converts the compiled list, then resolves it into the program.
  void compile();
  /// The infix check and rewrite, then the conversion to postfix, with their debug lines.
  void toPostfix(Tokens& tokens) const;
  /// Every token of the text, by a fresh lexer.
  static Tokens lex(const std::string& expression);
  /// Resolves each postfix token into a step, converting literals where that cannot throw.
  static std::vector<Step> buildProgram(const Tokens& tokens);
  /// Makes the step's value the converted literal, unless it is still valid.
  static void prepareLiteral(Step& step);
  /// Runs the steps, using scratch (one value per step) and stack as working storage.
  void run(std::vector<Step>& program, std::vector<Variant>& scratch,
           std::vector<const Variant*>& stack, Variant& result) const;
  /// As run, leaving the result on the stack, and returning it.
  const Variant& runToStack(std::vector<Step>& program, std::vector<Variant>& scratch,
                            std::vector<const Variant*>& stack) const;
  /// Marks the steps that may run as a shortcut, when readTasksInPlace allows it.
  void prepareShortcuts(std::vector<Step>& program) const;
  /// Runs a name step, its literal and its comparison at once into out, reading the task
  /// under evaluation in place; false, nothing done, where the task asks for the steps one by
  /// one. Throws what the comparison throws.
  bool shortcut(Step& name, const Step& literal, Code code, Variant& out) const;
  /// The comparison's result for a task's date (not 0) and a converted date literal.
  static bool dateTruth(Code code, time_t date, const Variant::DateOperand& other);
  /// Resolves an operand step to the value it pushes, asking the sources for names.
  const Variant* operand(Step& step, Variant& scratch) const;
  /// Applies a binary operator; the result goes into out.
  void binary(Code code, const Variant& left, const Variant& right, Variant& out) const;
  /// Asks the sources in order; true when one knew the name.
  bool ask(const std::string& name, Variant& value) const;

  /// The value sources, asked in this order.
  std::vector<Source> _sources;
  /// Whether debug lines are queued.
  bool _debug{false};
  /// Whether readTasksInPlace was asked for.
  bool _inPlace{false};
  /// The compiled postfix token list.
  Tokens _compiled;
  /// The compiled list resolved into steps; valid only while _programReady is set.
  std::vector<Step> _program;
  /// False while _program may not match _compiled.
  bool _programReady{false};
  /// The compiled patterns of the pure form's matches, in the shared table; valid while the
  /// last pure() that held.
  std::vector<const RX*> _patterns;
  /// Working storage of evaluateCompiledExpression, kept between evaluations.
  std::vector<Variant> _scratch;
  /// The evaluation stack: pointers into literals and scratch values, never copies.
  std::vector<const Variant*> _stack;
};
