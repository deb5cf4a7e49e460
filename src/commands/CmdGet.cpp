#include "commands/CmdGet.h"

#include <vector>

#include "app/Context.h"
#include "expressions/DOM.h"
#include "expressions/Lexer.h"
#include "expressions/Variant.h"
#include "foundation/text.h"
#include "tasks/Task.h"

CmdGet::CmdGet() : Command("_get") {}

int CmdGet::execute(std::string& output) {
  std::vector<std::string> results;
  for (const auto& arg : context.cli2._args) {
    switch (arg._lexer_type) {
      case Lexer::Type::dom: {
        Variant value;
        // A reference that resolves to nothing still holds its place, so that the fields of
        // the answer line up with the references asked for.
        if (context.dom.get(arg.attribute("raw"), Task(), value))
          results.push_back(value);
        else
          results.push_back("");
        break;
      }
      case Lexer::Type::identifier:
      case Lexer::Type::word:
        if (arg.hasTag("BINARY") || arg.hasTag("CMD")) break;
        throw format("'{1}' is not a DOM reference.", arg.attribute("raw"));
      default:
        break;
    }
  }

  if (results.empty()) throw std::string("No DOM reference specified.");

  join(output, " ", results);
  output += "\n";
  return 0;
}
