// Terminal colours: one 32-bit word describing a foreground, a background and attributes in
// either the 16-colour or the 256-colour palette, parsed from colour texts such as
// "bold white on red" or "rgb013", blended over each other and emitted as ANSI escapes.
#pragma once

#include <array>
#include <string>

class Color {
 public:
  /// The 16-colour palette ids; none means no colour.
  enum color_id { none = 0, black, red, green, yellow, blue, magenta, cyan, white };

  /// The empty colour: no colour and no attribute.
  Color() = default;
  /// Copies the word.
  Color(const Color&) = default;
  /// Copies the word.
  Color& operator=(const Color&) = default;
  /// A raw word; bits above 22 are dropped.
  Color(unsigned int word);
  /// A 16-colour foreground; none gives the empty colour.
  Color(color_id fg);
  /// A 16-colour foreground and background, each left out when it is none.
  Color(color_id fg, color_id bg);
  /// A 16-colour value with the underline, bold and bright flags.
  Color(color_id fg, color_id bg, bool underline, bool bold, bool bright);
  /// Parses a colour text; throws "The color '{1}' is not recognized." with the word as typed.
  Color(const std::string& text);
  /// Nothing to release.
  ~Color() = default;

  /// The raw word; 0 means empty.
  operator int() const;
  /// The colour as a colour text ("bold red on bright blue", "color9 on color100").
  operator std::string() const;

  /// True when the colour sets anything.
  bool nontrivial() const;

  /// Overlays the other colour: its foreground and background win, attributes accumulate, and
  /// a mix of the palettes ends in 256-colour mode.
  void blend(const Color& other);
  /// Converts this colour to 256-colour mode in place (bold and bright become bright indexes).
  void upgrade();

  /// The text wrapped in this colour's escape sequences; unchanged when the colour is empty.
  std::string colorize(const std::string& text) const;
  /// The text wrapped in the colour parsed from the colour text; throws as the parser does.
  static std::string colorize(const std::string& text, const std::string& color);
  /// The text without its escape sequences (escape up to and including the next "m").
  static std::string strip(const std::string& text);
  /// The row of allColors whose name equals the text exactly, or -1.
  static int find(const std::string& name);

  /// The name of the foreground colour ("red", "color100"); see bg.
  std::string fg() const;
  /// The name of the background colour: a palette name in 16-colour mode ("none" for 0, empty
  /// above 8), "color" and the index in 256-colour mode, empty when absent there.
  std::string bg() const;

 private:
  unsigned int _value{0};
};

/// One row of the basic colour table: palette id, name and row index (equal to the id).
struct ColorName {
  /// The palette id.
  Color::color_id id;
  /// The name as colour texts spell it, lower case.
  const char* name;
  /// The row in allColors.
  int index;
};

/// The nine basic colour names, "none" to "white", in palette order.
inline constexpr std::array<ColorName, 9> allColors{{
    {Color::none, "none", 0},
    {Color::black, "black", 1},
    {Color::red, "red", 2},
    {Color::green, "green", 3},
    {Color::yellow, "yellow", 4},
    {Color::blue, "blue", 5},
    {Color::magenta, "magenta", 6},
    {Color::cyan, "cyan", 7},
    {Color::white, "white", 8},
}};
