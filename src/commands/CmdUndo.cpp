/*
 * Hands the undo to the database and leaves output alone.
 */
#include "commands/CmdUndo.h"

#include "app/Context.h"
#include "tasks/TDB2.h"

CmdUndo::CmdUndo() : Command("undo") {}

int CmdUndo::execute(std::string&) {
  context.tdb2.revert();
  return 0;
}
