// The product's picture, drawn as rows of grey blocks with the 256-colour backgrounds.
#pragma once

#include <string>

#include "commands/Command.h"

/// "logo": the picture, mirrored about its middle.
class CmdLogo : public Command {
 public:
  /// Takes its row of the command table.
  CmdLogo();
  /// Replaces output with the picture; returns 0. Throws "The logo command requires that
  /// color support is enabled." when colour output is off.
  int execute(std::string& output) override;
};
