/*
 * Joins the command line's words into one string and passes it on: calc to an evaluator, whose
 * value becomes the output, and execute to the shell, whose wait status is turned into an exit
 * status.
 */
#include "commands/CmdCalc.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/Context.h"
#include "expressions/Dates.h"
#include "expressions/Eval.h"
#include "expressions/Filter.h"
#include "expressions/Variant.h"
#include "foundation/text.h"

CmdCalc::CmdCalc() : Command("calc") {}

int CmdCalc::execute(std::string& output) {
  const bool postfix = context.config.get("expressions") == "postfix";

  Eval eval;
  eval.addSource(domSource);
  eval.addSource(namedDates);
  eval.debug(context.config.getBoolean("debug"));

  std::string expression;
  // The blank after each word keeps neighbours apart: 1, + and 2 become "1 + 2 ".
  for (const auto& word : context.cli2.getWords()) expression += word + " ";

  Variant result(false);
  if (postfix)
    eval.evaluatePostfixExpression(expression, result);
  else
    eval.evaluateInfixExpression(expression, result);

  output = std::string(result) + "\n";
  return 0;
}

// Call it directly after system, because the -1 case reads errno. An exit with 3 gives 3, an end
// by signal 9 gives 128 + 9 = 137.
int shellStatus(int waitStatus) {
  if (waitStatus == -1) throw format("The shell could not be started: {1}", std::strerror(errno));
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  throw format("The shell ended with the unexpected status {1}.", waitStatus);
}

CmdExec::CmdExec() : Command("execute") {}

int CmdExec::execute(std::string& output) {
  std::string command;
  join(command, " ", context.cli2.getWords());
  output.clear();
  // The raw wait status would turn a failing command into success once the operating system
  // keeps only its low eight bits.
  return shellStatus(std::system(command.c_str()));
}
