/*
 * Packs a terminal colour into one word and converts it to and from text. The text constructor
 * gathers the foreground and background halves separately, trying each colour word against the
 * basic names before paletteIndex, and joins the halves through blend. A field holds a palette id
 * until k256 is set and a 0 to 255 index afterwards, so code that reads a field must look at that
 * flag first. Moving to 256 colours folds bold and bright into the index of the colour they go
 * with.
 */
#include "views/Color.h"

#include <cstdlib>
#include <vector>

#include "foundation/text.h"

namespace {

constexpr unsigned int kFgField = 0xFFu;
constexpr unsigned int kBgField = 0xFF00u;
constexpr unsigned int kBright = 0x10000u;
constexpr unsigned int kBold = 0x20000u;
constexpr unsigned int kUnderline = 0x40000u;
// Presence needs its own bit, because index 0 is a real colour in 256-colour mode and a zero field
// cannot mean absent.
constexpr unsigned int kHasFg = 0x80000u;
constexpr unsigned int kHasBg = 0x100000u;
constexpr unsigned int k256 = 0x200000u;
constexpr unsigned int kInverse = 0x400000u;
constexpr unsigned int kAllBits = 0x7FFFFFu;

// fieldName indexes the table by id and the text constructor by the row that find returns, so a
// reordered table must not compile.
static_assert(allColors.size() == 9 && allColors[8].id == Color::white, "palette order");
static_assert(allColors[0].index == 0 && allColors[8].index == 8, "row index equals the id");

std::string notRecognized(const std::string& typed) {
  return format("The color '{1}' is not recognized.", typed);
}

// strtol, not atoi: an overlong number must land out of range, not overflow.
long readNumber(const std::string& digits) { return std::strtol(digits.c_str(), nullptr, 10); }

int readDigit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// The 256-colour index named by a grey, rgb or color word; throws for any other word.
unsigned int paletteIndex(const std::string& word, const std::string& typed) {
  if (word.compare(0, 4, "grey") == 0 || word.compare(0, 4, "gray") == 0) {
    const long n = readNumber(word.substr(4));
    if (n < 0 || n > 23) throw notRecognized(typed);
    // The 24 greys end the palette: grey0 is 232 and grey23 is 255.
    return static_cast<unsigned int>(232 + n);
  }
  if (word.compare(0, 3, "rgb") == 0) {
    if (word.size() != 6) throw notRecognized(typed);
    const long n = readNumber(word.substr(3));
    if (n < 0 || n > 555) throw notRecognized(typed);
    const int r = readDigit(word[3]);
    const int g = readDigit(word[4]);
    const int b = readDigit(word[5]);
    // The 555 limit alone would let 169 through, so each digit is checked as well; the formula
    // needs digits of 0 to 5 to stay within 16 to 231.
    if (r > 5 || g > 5 || b > 5) throw notRecognized(typed);
    // rgb013 gives 16 + 0 + 6 + 3 = 25, and rgb500 gives 16 + 180 = 196.
    return static_cast<unsigned int>(16 + 36 * r + 6 * g + b);
  }
  if (word.compare(0, 5, "color") == 0) {
    const long n = readNumber(word.substr(5));
    if (n < 0 || n > 255) throw notRecognized(typed);
    return static_cast<unsigned int>(n);
  }
  throw notRecognized(typed);
}

// In 16-colour mode a zero field reads as row 0, "none", while 256-colour mode has to ask the
// presence bit. The size check keeps a raw word's field of 9 or more from reading past the table.
std::string fieldName(unsigned int field, bool present, bool mode256) {
  if (mode256) return present ? "color" + std::to_string(field) : std::string();
  return field < allColors.size() ? allColors[field].name : "";
}

}  // namespace

Color::Color(unsigned int word) : _value(word & kAllBits) {}

Color::Color(color_id fg) : _value(fg == none ? 0u : (kHasFg | fg)) {}

Color::Color(color_id fg, color_id bg) : Color(fg) {
  if (bg != none) _value |= kHasBg | (static_cast<unsigned int>(bg) << 8);
}

Color::Color(color_id fg, color_id bg, bool underline, bool bold, bool bright) : Color(fg, bg) {
  if (underline) _value |= kUnderline;
  if (bold) _value |= kBold;
  if (bright) _value |= kBright;
}

Color::Color(const std::string& text) {
  unsigned int fgPart = 0;
  unsigned int bgPart = 0;
  bool on = false;

  std::vector<std::string> words;
  split(words, text, ' ');
  for (const auto& typed : words) {
    const std::string word = lowerCase(trim(typed, " "));
    if (word.empty()) continue;

    if (word == "bold") {
      fgPart |= kBold;
    } else if (word == "bright") {
      // Bright modifies the background only, so it joins that half even when it stands before
      // "on".
      bgPart |= kBright;
    } else if (word == "underline") {
      fgPart |= kUnderline;
    } else if (word == "inverse") {
      fgPart |= kInverse;
    } else if (word == "on") {
      on = true;
    } else if (const int row = find(word); row >= 0) {
      const auto id = static_cast<unsigned int>(allColors[row].id);
      // "none" leaves the presence bit unset, so "none on red" sets a background and nothing else.
      if (id == none) continue;
      if (on)
        bgPart |= kHasBg | (id << 8);
      else
        fgPart |= kHasFg | id;
    } else {
      const unsigned int index = paletteIndex(word, typed);
      if (on)
        bgPart |= k256 | kHasBg | (index << 8);
      else
        fgPart |= k256 | kHasFg | index;
    }
  }

  // The background part goes through blend so that a 16-colour part meeting a 256-colour
  // part is converted the one way upgrade defines.
  _value = fgPart;
  // For "bold red on rgb013" the left half is upgraded to index 9 and the background is already
  // 25, giving "color9 on color25".
  blend(Color(bgPart & kAllBits));
}

Color::operator int() const { return static_cast<int>(_value); }

Color::operator std::string() const {
  std::vector<std::string> words;
  if (_value & kBold) words.emplace_back("bold");
  if (_value & kUnderline) words.emplace_back("underline");
  if (_value & kInverse) words.emplace_back("inverse");
  if (_value & kHasFg) words.push_back(fg());
  if (_value & kHasBg) {
    // Without "on" the background name would be parsed back as a foreground.
    words.emplace_back("on");
    if (_value & kBright) words.emplace_back("bright");
    words.push_back(bg());
  }
  std::string result;
  for (const auto& word : words) {
    if (word.empty()) continue;
    if (!result.empty()) result += ' ';
    result += word;
  }
  return result;
}

bool Color::nontrivial() const { return _value != 0; }

void Color::blend(const Color& other) {
  if (!other.nontrivial()) return;

  // Works on a copy, since upgrade may rewrite it and the caller's colour must stay as it is.
  Color overlay = other;
  _value |= overlay._value & (kUnderline | kInverse);

  // Both sides must use the same palette before a field is copied, so the 16-colour side is
  // converted first. Bold and bright carry over as flags only when neither side is in 256-colour
  // mode.
  if (_value & k256) {
    overlay.upgrade();
  } else if (overlay._value & k256) {
    upgrade();
  } else {
    _value |= overlay._value & (kBold | kBright);
  }

  // The old field is cleared first: red (2) merged by OR into blue (5) would give 7, cyan.
  if (overlay._value & kHasFg) _value = (_value & ~kFgField) | kHasFg | (overlay._value & kFgField);
  if (overlay._value & kHasBg) _value = (_value & ~kBgField) | kHasBg | (overlay._value & kBgField);
}

void Color::upgrade() {
  if (_value & k256) return;

  if (_value & kHasFg) {
    const unsigned int id = _value & kFgField;
    // Ids start at 1 and indexes at 0, so red (2) becomes 1, or 9 when bold. The mask keeps an id
    // of 0 from a raw word, which wraps around, inside the field.
    const unsigned int index = ((_value & kBold) ? id + 7 : id - 1) & kFgField;
    _value = (_value & ~(kFgField | kBold)) | index;
  }
  if (_value & kHasBg) {
    const unsigned int id = (_value & kBgField) >> 8;
    const unsigned int index = ((_value & kBright) ? id + 7 : id - 1) & 0xFFu;
    _value = (_value & ~(kBgField | kBright)) | (index << 8);
  }
  // Set even when no colour is present, so that blend can then copy an index into a value that
  // held only attributes.
  _value |= k256;
}

std::string Color::colorize(const std::string& text) const {
  if (!_value) return text;

  std::string result;
  result.reserve(text.size() + 32);
  if (_value & k256) {
    if (_value & kUnderline) result += "\033[4m";
    if (_value & kInverse) result += "\033[7m";
    if (_value & kHasFg) result += "\033[38;5;" + std::to_string(_value & kFgField) + "m";
    if (_value & kHasBg) result += "\033[48;5;" + std::to_string((_value & kBgField) >> 8) + "m";
  } else {
    std::string codes;
    auto add = [&codes](unsigned int code) {
      if (!codes.empty()) codes += ';';
      codes += std::to_string(code);
    };
    if (_value & kBold) add(1);
    if (_value & kUnderline) add(4);
    if (_value & kInverse) add(7);
    if (_value & kHasFg) add(29 + (_value & kFgField));
    // Red (2) gives 31 as a foreground, and 41 as a background or 101 when bright.
    if (_value & kHasBg) add(((_value & kBright) ? 99 : 39) + ((_value & kBgField) >> 8));
    result += "\033[" + codes + "m";
  }
  result += text;
  // ViewTask cuts this reset off the end by its length to get the opening sequence alone, so it
  // must stay last and unchanged.
  result += "\033[0m";
  return result;
}

std::string Color::colorize(const std::string& text, const std::string& color) {
  return Color(color).colorize(text);
}

// An escape with no "m" after it swallows the rest of the text.
std::string Color::strip(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  bool inEscape = false;
  for (const char c : text) {
    if (inEscape) {
      if (c == 'm') inEscape = false;
    } else if (c == '\033') {
      inEscape = true;
    } else {
      result += c;
    }
  }
  return result;
}

// The match is case-sensitive, so the text constructor lowers the word first; -1 sends the word on
// to paletteIndex.
int Color::find(const std::string& name) {
  for (const auto& row : allColors)
    if (name == row.name) return row.index;
  return -1;
}

std::string Color::fg() const {
  return fieldName(_value & kFgField, (_value & kHasFg) != 0, (_value & k256) != 0);
}

std::string Color::bg() const {
  return fieldName((_value & kBgField) >> 8, (_value & kHasBg) != 0, (_value & k256) != 0);
}
