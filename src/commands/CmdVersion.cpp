#include "commands/CmdVersion.h"

#include <vector>

#include "app/Context.h"
#include "foundation/text.h"
#include "views/Color.h"

namespace {

constexpr const char* kProgram = "orv";
constexpr const char* kPlatform = "linux";
constexpr const char* kNote =
    "Documentation for Orvane can be found using 'man orv', 'man orvrc', 'man orv-color', "
    "'man orv-sync'";

// The note is laid out as a table of one unlabelled, left-aligned text column would lay it
// out: as wide as its longest line when that fits, never narrower than its longest word, and
// without trailing blanks.
std::string layOut(const std::string& text, int available) {
  const int narrowest = longestWord(text);
  const int widest = longestLine(text);
  int width = available >= widest ? widest : available;
  if (width < narrowest) width = narrowest;

  const bool obfuscate = context.config.getBoolean("obfuscate");
  std::vector<std::string> lines;
  wrapText(lines, text, width, context.config.getBoolean("hyphenate"));
  std::string result;
  for (const auto& line : lines) {
    std::string shown = leftJustify(line, width);
    if (obfuscate) shown = obfuscateText(shown);
    result += trimRight(shown, " ") + "\n";
  }
  return result;
}

}  // namespace

CmdVersion::CmdVersion() : Command("version") {}

int CmdVersion::execute(std::string& output) {
  std::string name = kProgram;
  std::string version = kVersion;
  if (context.color()) {
    const Color bold("bold");
    name = bold.colorize(name);
    version = bold.colorize(version);
  }
  output = "\n" + format("{1} {2} built for ", name, version) + kPlatform + "\n\n" +
           layOut(kNote, context.getWidth()) + "\n";
  return 0;
}

CmdCompletionVersion::CmdCompletionVersion() : Command("_version") {}

int CmdCompletionVersion::execute(std::string& output) {
  output = std::string(kVersion) + "\n";
  return 0;
}
