/*
 * Checks the Color class from text to escape codes and back: words are parsed into a packed
 * integer, which is then written as an escape sequence, as colour words or as one of its parts.
 * Tables of cases carry the bulk of the checks, with SCOPED_TRACE naming the row that fails. Two
 * forms of colour run through them, the 16-colour one and the 256-colour one marked by bit
 * 0x200000; blending with a 256-colour side or upgrading moves a colour from the first form to the
 * second.
 */
#include "views/Color.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Thrown.h"

namespace {

const std::string kReset = "\033[0m";

// Gives back the message thrown while parsing the text, or an empty string when the text parses,
// so a valid colour can be checked through the same helper.
std::string parseError(const std::string& text) {
  return thrown([&] { Color color(text); });
}

// The base is changed in place and read back as colour words, so expectations name the converted
// form and not its bits.
std::string blended(const std::string& base, const std::string& over) {
  Color color(base);
  color.blend(Color(over));
  return std::string(color);
}

}  // namespace

TEST(Color, EscapeSequences) {
  // The 256-colour codes can be worked out by hand: gray2 is 232 + 2 = 234, and rgb141 is 16 +
  // 1*36 + 4*6 + 1 = 77. One 256-colour word turns the whole colour into that form, so the red of
  // "bold red on color100" becomes 9, which is 1 for red plus 8 for bold.
  const struct {
    const char* text;
    const char* before;
  } cases[] = {
      {"red", "\033[31m"},
      {"bold red", "\033[1;31m"},
      {"underline white on red", "\033[4;37;41m"},
      {"red on bright blue", "\033[31;104m"},
      {"white on red", "\033[37;41m"},
      {"inverse black", "\033[7;30m"},
      {"bold red on color100", "\033[38;5;9m\033[48;5;100m"},
      {"on gray2", "\033[48;5;234m"},
      {"rgb013", "\033[38;5;25m"},
      {"black on rgb141", "\033[38;5;0m\033[48;5;77m"},
      {"underline inverse color5", "\033[4m\033[7m\033[38;5;5m"},
      // Bright belongs to the background part: without a background nothing shows.
      {"bright red", "\033[31m"},
      {"bright", "\033[m"},
      // Bold is kept but never emitted in 256-colour mode.
      {"bold on color100", "\033[48;5;100m"},
      {"grey", "\033[38;5;232m"},
      {"gray23", "\033[38;5;255m"},
      {"color", "\033[38;5;0m"},
      {"color255", "\033[38;5;255m"},
      {"rgb555", "\033[38;5;231m"},
      {"RED", "\033[31m"},
      {"  red  ", "\033[31m"},
      {"Bold  On  Blue", "\033[1;44m"},
      // A second colour word for the same part is ORed in: red (2) | blue (5) is cyan (7).
      {"red blue", "\033[36m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Color(c.text).colorize("x"), std::string(c.before) + "x" + kReset);
  }
}

TEST(Color, EmptyColours) {
  // These all parse to the integer 0, for which colorize hands the text back without even a reset
  // code.
  for (const char* text : {"", "none", "on", "   ", "none on none"}) {
    SCOPED_TRACE(text);
    const Color color(text);
    EXPECT_EQ(int(color), 0);
    EXPECT_FALSE(color.nontrivial());
    EXPECT_EQ(color.colorize("text"), "text");
  }
  EXPECT_EQ(Color().colorize("text"), "text");
}

TEST(Color, UnknownWordsThrowAsTyped) {
  // The word is the part of the text that the message must quote, in the case it was typed. The
  // last row has more digits than an integer can hold and must still give this same message.
  const struct {
    const char* text;
    const char* word;
  } cases[] = {
      {"grey24", "grey24"},         {"gray-1", "gray-1"},
      {"rgb600", "rgb600"},         {"rgb55", "rgb55"},
      {"rgb5555", "rgb5555"},       {"rgb-12", "rgb-12"},
      {"color256", "color256"},     {"color-1", "color-1"},
      {"chartreuse", "chartreuse"}, {"red on Chartreuse", "Chartreuse"},
      {"bold  GREY99", "GREY99"},   {"color99999999999999999999", "color99999999999999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseError(c.text), "The color '" + std::string(c.word) + "' is not recognized.");
  }
  // Here nothing is thrown: the digits of rgb500 all lie within 0 to 5, and bright may stand
  // before a 256-colour word.
  EXPECT_EQ(parseError("red on bright rgb500"), "");
}

TEST(Color, ConstructorsFromIdsAndWords) {
  EXPECT_EQ(int(Color(Color::none)), 0);
  EXPECT_EQ(int(Color(Color::red)), 0x80002);
  // The foreground index sits in the low bits with 0x80000 marking it as set; the background index
  // is shifted left by 8 with 0x100000 as its mark. Blue is 5, hence 0x500.
  EXPECT_EQ(int(Color(Color::red, Color::blue)), 0x80002 | 0x100000 | 0x500);
  EXPECT_EQ(int(Color(Color::none, Color::blue)), 0x100500);
  // The three switches after the colours are underline, bold and bright, in that order; bold alone
  // is bit 0x20000.
  EXPECT_EQ(int(Color(Color::none, Color::none, false, true, false)), 0x20000);
  EXPECT_EQ(Color(Color::none, Color::none, false, true, false).colorize("x"), "\033[1mx" + kReset);
  EXPECT_EQ(int(Color(Color::white, Color::red, true, false, true)),
            int(Color("underline white on bright red")));
  // A raw value is cut to its low 23 bits.
  EXPECT_EQ(int(Color(0xFFFFFFFFu)), 0x7FFFFF);
  EXPECT_EQ(int(Color("red")), int(Color(Color::red)));

  Color copy = Color("bold red");
  // Going through a reference makes the next line a self-assignment, which must leave the colour
  // intact.
  const Color& self = copy;
  copy = self;
  EXPECT_EQ(std::string(copy), "bold red");
}

TEST(Color, Blending) {
  const struct {
    const char* base;
    const char* over;
    const char* expected;
  } cases[] = {
      {"red", "on blue", "red on blue"},
      {"red on blue", "green", "green on blue"},
      {"red", "bold", "bold red"},
      {"on blue", "bright", "on bright blue"},
      {"underline red", "inverse", "underline inverse red"},
      {"red", "", "red"},
      {"", "red", "red"},
      // Any mix of the palettes ends in 256 colours, the 16-colour side converted.
      {"red", "on color100", "color1 on color100"},
      {"bold red", "on color100", "color9 on color100"},
      {"color100", "bold red", "color9"},
      {"on color100", "blue on bright green", "color4 on color10"},
      {"rgb013", "underline", "underline color25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.over);
    EXPECT_EQ(blended(c.base, c.over), c.expected);
  }

  // Blending the same colour in a second time must change nothing; comparing the integers also
  // covers bits that the words would not show.
  Color once("red on blue");
  once.blend(Color("underline green"));
  Color twice = once;
  twice.blend(Color("underline green"));
  EXPECT_EQ(int(once), int(twice));
}

TEST(Color, Upgrade) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"red", "color1"},
      {"bold red", "color9"},
      {"red on bright blue", "color1 on color12"},
      {"white on black", "color7 on color0"},
      {"color100 on rgb013", "color100 on color25"},
      // Bold without a foreground stays, as bright without a background does.
      {"bold", "bold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Color color(c.text);
    color.upgrade();
    EXPECT_EQ(std::string(color), c.expected);
    // The 256-colour bit must be set even where the words stay the same, as for bold.
    EXPECT_NE(int(color) & 0x200000, 0);
  }
  Color empty;
  empty.upgrade();
  EXPECT_EQ(int(empty), 0x200000);
}

TEST(Color, ColourTextsAndNames) {
  const struct {
    const char* text;
    const char* expected;
    const char* fg;
    const char* bg;
  } cases[] = {
      {"bold underline red on bright blue", "bold underline red on bright blue", "red", "blue"},
      {"inverse white", "inverse white", "white", "none"},
      {"bold red on color100", "color9 on color100", "color9", "color100"},
      {"on gray2", "on color234", "", "color234"},
      {"", "", "none", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Color color(c.text);
    EXPECT_EQ(std::string(color), c.expected);
    // An unset part reads "none" in 16 colours but is an empty string in 256 colours, as "on
    // gray2" shows.
    EXPECT_EQ(color.fg(), c.fg);
    EXPECT_EQ(color.bg(), c.bg);
  }
  // A 16-colour field above 8 has no name.
  EXPECT_EQ(Color(0x80000u | 12u).fg(), "");
}

TEST(Color, ClassWideHelpers) {
  EXPECT_EQ(Color::colorize("x", "red"), "\033[31mx" + kReset);
  EXPECT_EQ(Color::colorize("x", ""), "x");
  EXPECT_EQ(thrown([] { Color::colorize("x", "chartreuse"); }),
            "The color 'chartreuse' is not recognized.");

  EXPECT_EQ(Color::strip("\033[1;31mA\033[0mB"), "AB");
  EXPECT_EQ(Color::strip("\033[38;5;9m\033[48;5;100mtext\033[0m"), "text");
  EXPECT_EQ(Color::strip("plain"), "plain");
  // A sequence that ends before its closing m is dropped up to the end of the text.
  EXPECT_EQ(Color::strip("A\033[31"), "A");
  EXPECT_EQ(Color::strip(""), "");

  EXPECT_EQ(Color::find("red"), 2);
  // Unlike parsing, find minds the case. Not found is -1, since 0 is the entry for none.
  EXPECT_EQ(Color::find("Red"), -1);
  EXPECT_EQ(Color::find("none"), 0);
  EXPECT_EQ(Color::find("white"), 8);
  EXPECT_EQ(Color::find(""), -1);
  // An index doubles as the position in the table, from 0 for none to 8 for white, so rows can't
  // be reordered on their own.
  for (int row = 0; row < 9; ++row) EXPECT_EQ(allColors[row].index, row);
}
