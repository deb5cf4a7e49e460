/*
 * Draws a symmetrical picture from blocks of terminal background colour. Only the left halves are
 * kept, as letters, and two compile-time checks fix the table's shape, so the drawing loop can
 * rely on its end row. The command refuses to run without colour, then draws each row forwards and
 * again backwards.
 */
#include "commands/CmdLogo.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "app/Context.h"
#include "foundation/text.h"

namespace {

// The left half of the picture, one text per row: "." is an empty cell, a letter one of the
// 24 greys ("A" darkest). The right half is the mirror image. The empty row ends the table.
constexpr const char* kPicture[] = {
    "..............",
    "..........VVUU",
    "........WWVVVU",
    "......WWWWVVVU",
    ".....WWWWWWVVU",
    "....WXWWWWWVVU",
    "...WWWXWWW....",
    "...WWWWXW.....",
    "..WWWWWW......",
    "..WWWWW.......",
    ".VVVWW......IJ",
    ".VVVVV.....JLM",
    ".UVVVV....ILNP",
    ".UUUUU....JMPR",
    ".TTTTT....JMPR",
    ".TTTTS....ILNP",
    ".SSSSS.....JLM",
    ".SRRRR......IJ",
    "..RRQQP.......",
    "..QQPPOO......",
    "...PPOONM.....",
    "...POONMML....",
    "....ONMMLKJIIH",
    ".....MMLLKJIHH",
    "......LLKJJIHH",
    "........KJJIHH",
    "..........IIHH",
    "..............",
    "",
};

constexpr bool wellFormed() {
  for (std::size_t row = 0; row + 1 < std::size(kPicture); ++row) {
    std::size_t length = 0;
    // An end row reached early fails the length test, since it holds no cells.
    for (const char* c = kPicture[row]; *c; ++c, ++length)
      if (*c != '.' && (*c < 'A' || *c > 'X')) return false;
    if (length != 14) return false;
  }
  return kPicture[std::size(kPicture) - 1][0] == '\0';
}

static_assert(std::size(kPicture) == 29, "28 picture rows and the empty end row");
static_assert(wellFormed(), "rows of 14 cells, each '.' or a grey from A to X");

// Two columns wide per cell. The letter becomes an index into the grey ramp of the 256-colour
// palette: 'A' is 65 and gives 232, 'X' is 88 and gives 255.
std::string cell(char c) {
  if (c == '.') return "  ";
  return "\033[48;5;" + std::to_string(c + 167) + "m  \033[0m";
}

}  // namespace

CmdLogo::CmdLogo() : Command("logo") {}

int CmdLogo::execute(std::string& output) {
  if (!context.color())
    throw std::string("The logo command requires that color support is enabled.");

  // A negative setting would become a huge length in the cast below, so it is raised to 0.
  const int indent = std::max(0, context.config.getInteger("indent.report"));
  const std::string margin(static_cast<std::size_t>(indent), ' ');
  std::string out = optionalBlankLine();
  for (const char* const* row = std::begin(kPicture); **row; ++row) {
    out += margin;
    const std::size_t length = std::strlen(*row);
    for (std::size_t i = 0; i < length; ++i) out += cell((*row)[i]);
    // Counts from 14 down to 1 and reads at i - 1, because an unsigned index could not pass below
    // 0 to end the loop.
    for (std::size_t i = length; i > 0; --i) out += cell((*row)[i - 1]);
    out += "\n";
  }
  out += optionalBlankLine();
  output = out;
  return 0;
}
