// The colour demonstration: a palette of what the terminal shows, the colour settings in use
// each in its own colour, or a sample of a colour the user spells out.
#pragma once

#include <string>

#include "commands/Command.h"

/// "colors": the palette, the legend or a sample, chosen by the words.
class CmdColor : public Command {
 public:
  /// Takes its row of the command table.
  CmdColor();
  /// Replaces output; returns 1 when colour output is off, else 0. Throws the colour parser's
  /// text for a word or a colour setting it does not recognise.
  int execute(std::string& output) override;
};
