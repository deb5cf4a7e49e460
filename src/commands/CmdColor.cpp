/*
 * Shows how colours look on the terminal in one of three views: a table of the colour settings in
 * use, a sample of the user's own words, or a palette. execute picks the view: a request for the
 * legend goes before other words, and the palette is what remains when there are none. The view
 * functions return finished strings, so output is not touched until a view is complete. With
 * colour off, a fixed message and a return of 1 replace them all.
 */
#include "commands/CmdColor.h"

#include <map>
#include <vector>

#include "app/Context.h"
#include "foundation/text.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

constexpr const char* kColorOff =
    "Color is currently turned off in your .orvrc file.  To enable color, remove the line "
    "'color=off', or change the 'off' to 'on'.\n";

std::string paint(const std::string& text, const std::string& spec) {
  return Color::colorize(text, spec);
}

// One swatch is two blanks on a background. The number rulers above the swatches rely on that
// width of two.
std::string cell(const std::string& background) { return paint("  ", background); }

// Paints the names twice, first with the colour as the text's own, then as the background under
// black or white text.
std::string basicColors() {
  struct Sample {
    const char* name;
    const char* background;
  };
  constexpr Sample kSamples[] = {
      {"black", "white on black"},   {"red", "white on red"},         {"blue", "white on blue"},
      {"green", "black on green"},   {"magenta", "black on magenta"}, {"cyan", "black on cyan"},
      {"yellow", "black on yellow"}, {"white", "black on white"},
  };
  std::string out = "\nBasic colors\n";
  for (const auto& sample : kSamples)
    out += " " + paint(std::string(" ") + sample.name + " ", sample.name);
  out += "\n";
  for (const auto& sample : kSamples)
    out += " " + paint(std::string(" ") + sample.name + " ", sample.background);
  return out + "\n\n";
}

std::string effects() {
  struct Effect {
    const char* text;
    const char* spec;
  };
  constexpr Effect kEffects[] = {
      {" red ", "red"},
      {" bold red ", "bold red"},
      {" underline on blue ", "underline on blue"},
      {" on green ", "black on green"},
      {" on bright green ", "black on bright green"},
      {" inverse ", "inverse"},
  };
  std::string out = "Effects\n";
  for (const auto& effect : kEffects) out += " " + paint(effect.text, effect.spec);
  return out + "\n\n";
}

std::string sixteen() {
  std::string out = "color0 - color15\n  0 1 2 . . .\n";
  // Two rows of eight swatches, 0 to 7 and 8 to 15.
  for (int first : {0, 8}) {
    out += "  ";
    for (int i = first; i < first + 8; ++i) out += cell("on color" + std::to_string(i));
    out += "\n";
  }
  return out + "          . . . 15\n\n";
}

std::string cube() {
  std::string out = "Color cube rgb" + paint("0", "bold red") + paint("0", "bold green") +
                    paint("0", "bold blue") + " - rgb" + paint("5", "bold red") +
                    paint("5", "bold green") + paint("5", "bold blue") +
                    " (also color16 - color231)\n";
  // The rulers must match the grid below: a block is six swatches of two columns plus a blank, 13
  // in all, so the red digits stand 13 apart. The two leading blanks cover the width of the green
  // row label.
  out += "  " +
         paint("0            1            2            3            4            5", "bold red") +
         "\n";
  out += "  " +
         paint("0 1 2 3 4 5  0 1 2 3 4 5  0 1 2 3 4 5  0 1 2 3 4 5  0 1 2 3 4 5  0 1 2 3 4 5",
               "bold blue") +
         "\n";
  // Green changes by row, red by block and blue within a block, while the name is spelled red,
  // green, blue: row 2, block 3, swatch 4 is rgb324.
  for (int g = 0; g < 6; ++g) {
    out += paint(" " + std::to_string(g), "bold green");
    for (int r = 0; r < 6; ++r) {
      for (int b = 0; b < 6; ++b)
        out += cell("on rgb" + std::to_string(r) + std::to_string(g) + std::to_string(b));
      out += " ";
    }
    out += "\n";
  }
  return out + "\n";
}

std::string grays() {
  std::string out =
      "Gray ramp gray0 - gray23 (also color232 - color255)\n"
      "  0 1 2 . . .                             . . . 23\n  ";
  for (int i = 0; i < 24; ++i) out += cell("on gray" + std::to_string(i));
  return out;
}

// The other sections end with their own blank line; grays ends right after its last swatch, so the
// line ends are added here.
std::string palette() {
  return basicColors() + effects() + sixteen() + cube() + grays() + "\n\n" +
         format("Try running '{1}'.", "orv color white on red") + "\n\n";
}

std::string legend() {
  ViewText view;
  view.setWidth(context.getWidth());
  view.addColumn(Column::factory("string", "Color"));
  view.addColumn(Column::factory("string", "Definition"));
  // The settings are name-ordered: every name beginning "color" follows "color" itself.
  const Config& config = context.config;
  for (auto it = config.lower_bound("color");
       it != config.end() && it->first.compare(0, 5, "color") == 0; ++it) {
    if (it->first == "color") continue;
    const Color color(it->second);
    const int row = view.addRow();
    // Name and definition are both drawn in the colour they describe.
    view.set(row, 0, it->first, color);
    view.set(row, 1, it->second, color);
  }
  return "\nHere are the colors currently in use:\n" + view.render() + "\n";
}

// The words white, on and red become the spec "white on red", and the last line shows "orv color
// white on red" painted that way.
std::string sample(const std::vector<std::string>& words) {
  // Parsed first: the examples are fixed, so only the user's words can fail.
  std::string spec;
  join(spec, " ", words);
  const Color mine(spec);

  // Each example is the command that would produce it, painted in its own colours.
  auto example = [](const char* exampleSpec) {
    return "  " + paint(std::string("orv color ") + exampleSpec, exampleSpec) + "\n";
  };
  std::string out = "\nUse this command to see how colors are displayed by your terminal.\n\n\n";
  out += "16-color usage (supports underline, bold text, bright background):\n";
  out += example("black on bright yellow") + example("underline cyan on bright blue") + "\n";
  out += "256-color usage (supports underline):\n";
  out += example("color214 on color202") + example("rgb150 on rgb020") +
         example("underline grey10 on grey3") + example("red on color173") + "\n";
  out += "Your sample:\n\n  " + mine.colorize("orv color " + spec) + "\n\n";
  return out;
}

}  // namespace

CmdColor::CmdColor() : Command("colors") {}

int CmdColor::execute(std::string& output) {
  const std::vector<std::string> words = context.cli2.getWords();
  bool showLegend = false;
  for (const auto& word : words)
    if (closeEnough("legend", word, 0)) showLegend = true;

  // Tested before a view is built, so with colour off the user's words are not parsed and a wrong
  // colour among them is not reported.
  if (!context.color()) {
    output = kColorOff;
    return 1;
  }

  if (showLegend)
    output = legend();
  else if (!words.empty())
    output = sample(words);
  else
    output = palette();
  return 0;
}
