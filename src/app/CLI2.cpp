/*
 * Turns the program's argument list into typed, tagged arguments from which the command, filter,
 * modifications and plain words are read. _original_args holds the words as given plus inserted
 * ones; analyze rebuilds _args from it in a fixed sequence of passes. Both add overloads clear
 * _args, so analysis has to run again after them. Aliases are expanded before the command is
 * sought, and the command's abilities then decide how the remaining words are tagged. Separate
 * scans read raw argv for "rc:" and "rc." overrides without using either list.
 */
#include "app/CLI2.h"

#include <algorithm>

#include "app/Config.h"
#include "app/Context.h"
#include "commands/Command.h"
#include "foundation/FS.h"
#include "foundation/text.h"

// Shortest abbreviation that canonicalize accepts. A value of zero or less lifts the limit, though
// an empty word still matches nothing by prefix.
int CLI2::minimumMatchLength = 3;

namespace {

// The debug dumps use two fixed colours: "gray10 on gray4" for the user's words and
// "black on rgb311" for inserted ones, already in their 256-colour escape form.
std::string userColour(const std::string& text) {
  return "\033[38;5;242m\033[48;5;236m" + text + "\033[0m";
}

std::string insertedColour(const std::string& text) {
  return "\033[38;5;0m\033[48;5;131m" + text + "\033[0m";
}

struct TagColour {
  const char* tag;
  const char* sgr;
};

// Each sgr text is only the parameter part of an escape sequence; A2::dump puts the introducer
// before it and the closing "m" after it. Tags not listed here fall back to plain green in
// tagColour.
constexpr TagColour kTagColours[] = {
    {"BINARY", "1;37;44"},       {"CMD", "1;37;46"},           {"FILTER", "1;37;42"},
    {"MODIFICATION", "1;37;43"}, {"MISCELLANEOUS", "1;37;45"}, {"RC", "1;37;41"},
    {"CONFIG", "1;37;101"},
};

const char* tagColour(const std::string& tag) {
  for (const auto& entry : kTagColours)
    if (tag == entry.tag) return entry.sgr;
  return "32";
}

// Secrets given as overrides must not reach the terminal or a captured log.
bool secretSetting(const std::string& name) {
  return name == "orvd.credentials" || name == "orvd.key";
}

// The length must equal that of the prefix: compare sets the first length characters against the
// whole prefix, so any other number makes it fail for long texts. A text shorter than the prefix
// simply compares unequal.
bool startsWith(const std::string& text, const char* prefix, std::string::size_type length) {
  return text.compare(0, length, prefix) == 0;
}

// An override argument as the debug dumps may show it: the value of a secret setting masked.
std::string maskedArgument(const std::string& raw) {
  if (raw.size() <= 3 || !startsWith(raw, "rc.", 3)) return raw;
  auto separator = raw.find('=', 3);
  if (separator == std::string::npos) separator = raw.find(':', 3);
  if (separator == std::string::npos || !secretSetting(raw.substr(3, separator - 3))) return raw;
  // The name and separator stay readable, so "rc.orvd.key=abc" is shown as "rc.orvd.key=********".
  // The mask has a fixed width and does not reveal the length of the value.
  return raw.substr(0, separator + 1) + "********";
}

}  // namespace

// With masked false the result holds override values exactly as given, so text meant for display
// should ask for the masked form.
std::string CLI2::joinedArgs(bool masked) const {
  std::string args;
  for (const auto& arg : _original_args) {
    if (!args.empty()) args += ' ';
    const std::string raw = arg.attribute("raw");
    args += masked ? maskedArgument(raw) : raw;
  }
  return args;
}

// ---------------------------------------------------------------------------------------------
// A2

A2::A2(const std::string& raw, Lexer::Type type) : _lexer_type(type) { attribute("raw", raw); }

bool A2::hasTag(const std::string& tag) const {
  for (const auto& held : _tags)
    if (held == tag) return true;
  return false;
}

// Keeps the tags free of duplicates, which lets unTag stop after its first hit.
void A2::tag(const std::string& tag) {
  if (!hasTag(tag)) _tags.push_back(tag);
}

void A2::unTag(const std::string& tag) {
  for (auto it = _tags.begin(); it != _tags.end(); ++it) {
    if (*it == tag) {
      // Erasing invalidates the iterator, so the loop must end here.
      _tags.erase(it);
      return;
    }
  }
}

// Setting "raw" also refreshes the parts derived from it, according to the lexer type held at that
// moment. The constructor relies on this, so the type has to be initialised before raw is stored.
void A2::attribute(const std::string& name, const std::string& value) {
  _attributes[name] = value;
  if (name == "raw") decompose();
}

// A missing attribute reads as empty text and cannot be told from one stored empty. The static
// gives the returned reference something lasting to point to.
const std::string& A2::attribute(const std::string& name) const {
  static const std::string empty;
  auto found = _attributes.find(name);
  return found == _attributes.end() ? empty : found->second;
}

// Prefers the full name found by canonicalize, so an abbreviated command or attribute yields its
// registered spelling; otherwise the word as given.
const std::string& A2::getToken() const {
  auto canonical = _attributes.find("canonical");
  return canonical != _attributes.end() ? canonical->second : attribute("raw");
}

// Splits raw into named parts for tags, pairs, substitutions and patterns; other types have none.
// A text that the lexer helper refuses leaves the parts unset. Changing the lexer type later does
// not run this again, so parts from the earlier type remain.
void A2::decompose() {
  const std::string& raw = attribute("raw");
  if (_lexer_type == Lexer::Type::tag) {
    if (raw.empty()) return;
    // For "+home" the name is "home" and the sign is "+".
    _attributes["name"] = raw.substr(1);
    _attributes["sign"] = raw.substr(0, 1);
  } else if (_lexer_type == Lexer::Type::pair) {
    std::string name, modifier, separator, value;
    if (!Lexer::decomposePair(raw, name, modifier, separator, value)) return;
    _attributes["name"] = name;
    _attributes["modifier"] = modifier;
    _attributes["separator"] = separator;
    _attributes["value"] = value;
    // An override without a modifier, "rc:file", names a settings file and gets RC; "rc.color:off"
    // has the modifier "color" and gets CONFIG. categorizeArgs skips both tags, so overrides never
    // become filters or modifications.
    if (name == "rc") tag(modifier.empty() ? "RC" : "CONFIG");
  } else if (_lexer_type == Lexer::Type::substitution) {
    std::string from, to, flags;
    if (!Lexer::decomposeSubstitution(raw, from, to, flags)) return;
    _attributes["from"] = from;
    _attributes["to"] = to;
    _attributes["flags"] = flags;
  } else if (_lexer_type == Lexer::Type::pattern) {
    std::string pattern, flags;
    if (!Lexer::decomposePattern(raw, pattern, flags)) return;
    _attributes["pattern"] = pattern;
    _attributes["flags"] = flags;
  }
}

std::string A2::dump() const {
  std::string out = Lexer::typeToString(_lexer_type);
  // Decomposition stores an override's value a second time under "value", so masking raw alone
  // would still print the secret.
  const bool secret = attribute("name") == "rc" && secretSetting(attribute("modifier"));
  for (const auto& [name, value] : _attributes) {
    const std::string shown = name == "raw"               ? maskedArgument(value)
                              : secret && name == "value" ? "********"
                                                          : value;
    out += " " + name + "='\033[33m" + shown + "\033[0m'";
  }
  for (const auto& tag : _tags)
    out += std::string(" \033[") + tagColour(tag) + "m" + tag + "\033[0m";
  return out;
}

// ---------------------------------------------------------------------------------------------
// Registration and accessors

void CLI2::entity(const std::string& category, const std::string& name) {
  // A second copy of a name would count as a second match in canonicalize and make every
  // abbreviation of that name ambiguous.
  if (exactMatch(category, name)) return;
  _entities.emplace(category, name);
}

void CLI2::alias(const std::string& name, const std::string& value) {
  _aliases.emplace(name, value);
}

void CLI2::add(const std::string& argument) {
  A2 arg(trim(argument, " "), Lexer::Type::word);
  arg.tag("ORIGINAL");
  _original_args.push_back(std::move(arg));
  // The analysed list no longer reflects the originals, so it is dropped until analyze builds it
  // anew.
  _args.clear();
}

// Inserts the words directly after the program name and keeps their order: "orv list" with "a" and
// "b" added becomes "orv a b list". Unlike the single-word form, it does not trim them or tag them
// ORIGINAL, so dump shows them as inserted.
void CLI2::add(const std::vector<std::string>& arguments, const std::string& tag) {
  std::vector<A2> replacement;
  replacement.reserve(_original_args.size() + arguments.size());
  auto rest = _original_args.begin();
  if (rest != _original_args.end()) replacement.push_back(*rest++);
  for (const auto& word : arguments) {
    replacement.emplace_back(word, Lexer::Type::word);
    if (!tag.empty()) replacement.back().tag(tag);
  }
  replacement.insert(replacement.end(), rest, _original_args.end());
  _original_args = std::move(replacement);
  _args.clear();
}

bool CLI2::exactMatch(const std::string& category, const std::string& name) const {
  auto range = _entities.equal_range(category);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == name) return true;
  return false;
}

// The prefix scan runs over the table itself rather than a copied name list: attribute lookup
// canonicalizes names once per task while filtering.
bool CLI2::canonicalize(std::string& canonical, const std::string& category,
                        const std::string& value) const {
  // Exact names are tried over the whole category first, so a name that is also the beginning of a
  // longer one still resolves to itself. This pass ignores the minimum length.
  auto range = _entities.equal_range(category);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == value) {
      canonical = value;
      return true;
    }
  }
  // An empty value would be a prefix of every name. The max keeps a negative setting from turning
  // into a huge unsigned length that would reject every abbreviation.
  if (value.empty() ||
      value.size() < static_cast<std::string::size_type>(std::max(minimumMatchLength, 0)))
    return false;

  // The value must be the beginning of exactly one name; a second match ends the search as
  // ambiguous. With "list" and "log" registered and a minimum of 3, "lis" gives "list" while "lo"
  // is too short. On failure canonical keeps its earlier content.
  const std::string* match = nullptr;
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.compare(0, value.size(), value) != 0) continue;
    if (match) return false;
    match = &it->second;
  }
  if (!match) return false;
  canonical = *match;
  return true;
}

// Has words to return only after categorizeArgs has tagged them, and returns them in argument
// order.
std::vector<std::string> CLI2::getWords() const {
  std::vector<std::string> words;
  for (const auto& arg : _args)
    if (arg.hasTag("MISCELLANEOUS")) words.push_back(arg.attribute("raw"));

  if (context.config.getInteger("debug.parser") > 1) {
    std::string line = "CLI2::getWords ";
    for (const auto& word : words) line += userColour(word) + " ";
    context.debug(line);
  }
  return words;
}

std::string CLI2::getBinary() const {
  return _args.empty() ? std::string() : _args.front().attribute("raw");
}

// Depends on findCommand having tagged a word CMD; before that, the result is empty. The raw form
// is what the user typed, perhaps abbreviated, and the canonical form is the registered keyword.
std::string CLI2::getCommand(bool canonical) const {
  for (const auto& arg : _args)
    if (arg.hasTag("CMD")) return arg.attribute(canonical ? "canonical" : "raw");
  return {};
}

std::string CLI2::dump(const std::string& title) const {
  std::string out = "\033[1m" + title + "\033[0m\n  _original_args\n    ";
  bool first = true;
  for (const auto& arg : _original_args) {
    if (!first) out += ' ';
    first = false;
    const std::string raw = maskedArgument(arg.attribute("raw"));
    out += arg.hasTag("ORIGINAL") ? userColour(raw) : insertedColour(raw);
  }
  out += '\n';

  if (!_args.empty()) {
    out += "  _args\n";
    for (const auto& arg : _args) out += "    " + arg.dump() + '\n';
  }

  if (!_id_ranges.empty()) {
    out += "  _id_ranges\n    ";
    // A range whose ends are equal is printed as a single number, "5" rather than "5-5".
    for (const auto& range : _id_ranges)
      out +=
          userColour(range.first == range.second ? range.first : range.first + "-" + range.second) +
          " ";
    out += '\n';
  }

  if (!_uuid_list.empty()) {
    out += "  _uuid_list\n    ";
    for (const auto& uuid : _uuid_list) out += userColour(uuid) + " ";
    out += '\n';
  }
  return out;
}

// An absent setting and one set to empty text look the same to the caller. The result refers into
// the configuration itself, so copy it if the settings may change while it is in use.
const std::string& CLI2::setting(const std::string& name) {
  static const std::string empty;
  auto found = context.config.find(name);
  return found == context.config.end() ? empty : found->second;
}

// The tokens carry no ORIGINAL tag, which is how words from aliases and the default command stay
// distinguishable from the user's own.
std::vector<A2> CLI2::lexTokens(const std::string& text) {
  std::vector<A2> tokens;
  Lexer lexer(text);
  std::string token;
  Lexer::Type type = Lexer::Type::word;
  while (lexer.token(token, type)) tokens.emplace_back(token, type);
  return tokens;
}

// Their words describe the new task, so none of them is read as a filter.
bool CLI2::createsTask() const {
  const std::string command = getCommand();
  return command == "add" || command == "log";
}

void CLI2::trace(const std::string& title) const {
  // The level is checked first, so the dump is not built when parser debugging is off.
  if (context.config.getInteger("debug.parser") >= 2) context.debug(dump(title));
}

// ---------------------------------------------------------------------------------------------
// Scans of the raw program arguments

void CLI2::getOverride(int argc, const char** argv, std::string& home, File& rc) {
  for (int i = 0; i < argc; ++i) {
    const std::string raw = argv[i];
    // Everything after "--" is literal text, so an override written there is ignored. The other
    // two argv scans stop at the same point.
    if (raw == "--") return;
    if (raw.size() <= 3 || !startsWith(raw, "rc:", 3)) continue;

    // Each "rc:" argument replaces the previous choice, so the last one wins. Home becomes the
    // file's folder, or "." if the expanded path has no slash.
    rc = File(raw.substr(3));
    home = rc.expanded.find('/') != std::string::npos ? rc.parent() : ".";
    context.header(format("Using alternate .orvrc file {1}", rc.expanded));
  }
}

void CLI2::applyOverrides(int argc, const char** argv) {
  for (int i = 0; i < argc; ++i) {
    const std::string raw = argv[i];
    if (raw == "--") return;
    if (raw.size() <= 3 || !startsWith(raw, "rc.", 3)) continue;

    auto separator = raw.find('=', 3);
    if (separator == std::string::npos) separator = raw.find(':', 3);
    // An override without a separator has no value and is skipped. An empty value is accepted:
    // "rc.x=" sets x to empty text.
    if (separator == std::string::npos) continue;

    const std::string name = raw.substr(3, separator - 3);
    const std::string value = raw.substr(separator + 1);
    context.config.set(name, value);
    context.footnote(format("Configuration override rc.{1}:{2}", name,
                            secretSetting(name) ? std::string("********") : value));
  }
}

void CLI2::getDataLocation(int argc, const char** argv, Path& data) {
  // The configured location is read first so that a command-line override, handled below, replaces
  // it. With neither present, data keeps the caller's value.
  const std::string& location = setting("data.location");
  if (!location.empty()) data = Path(location);

  for (int i = 0; i < argc; ++i) {
    const std::string raw = argv[i];
    if (raw == "--") return;
    // The name "rc.data.location" takes 16 characters and the separator sits at index 16, so the
    // path starts at 17: "rc.data.location=/tmp/x" gives "/tmp/x". The size test demands at least
    // one character of path.
    if (raw.size() <= 17 || !startsWith(raw, "rc.data.location", 16)) continue;

    data = Path(raw.substr(17));
    context.header(format("Using alternate data.location {1}", data.expanded));
  }
}

// ---------------------------------------------------------------------------------------------
// Analysis

void CLI2::analyze() {
  trace("CLI2::analyze");
  _args.clear();

  handleArg0();
  lexArguments();
  aliasExpansion();
  // The second search is needed because defaultCommand only inserts words; tagging one CMD is left
  // to findCommand.
  if (!findCommand()) {
    defaultCommand();
    if (!findCommand()) throw std::string("You must specify a command or a task to modify.");
  }
  // Must come before canonicalizeNames, which would turn a pseudo-attribute pair such as "limit:5"
  // into a plain word unless its name also matches an attribute.
  demotion();
  canonicalizeNames();
  categorizeArgs();
  parenthesizeOriginalFilter();
}

void CLI2::handleArg0() {
  if (_original_args.empty()) return;

  const std::string& raw = _original_args.front().attribute("raw");
  A2 binary(raw, Lexer::Type::word);
  binary.tag("BINARY");

  const auto slash = raw.rfind('/');
  // A name without a path counts as "orv"; only a path such as "/usr/bin/cal" lets the base name
  // select the calendar.
  const std::string basename = slash == std::string::npos ? "orv" : raw.substr(slash + 1);
  binary.attribute("basename", basename);

  if (basename == "cal" || basename == "calendar") {
    _args.push_back(std::move(binary));
    // The inserted word is an ordinary argument, which findCommand later recognises like a typed
    // one.
    _args.emplace_back("calendar", Lexer::Type::word);
  } else if (basename == "orv" || basename == "ov" || basename == "o") {
    _args.push_back(std::move(binary));
  }
}

void CLI2::lexArguments() {
  bool terminated = false;
  for (std::size_t i = 1; i < _original_args.size(); ++i) {
    const A2& original = _original_args[i];
    const std::string& raw = original.attribute("raw");
    const bool quoted = Lexer::wasQuoted(raw);

    Lexer lexer(raw);
    std::string token;
    Lexer::Type type = Lexer::Type::word;
    // The argument keeps its type only if one token covers it entirely: "project:Home" stays a
    // pair, while "buy milk" stops after "buy" and falls through to the word case. A quoted pair
    // is accepted even when the lexer stops early, and keeps its full raw text.
    if (lexer.token(token, type) && (lexer.isEOS() || (quoted && type == Lexer::Type::pair))) {
      if (terminated)
        type = Lexer::Type::word;
      else if (type == Lexer::Type::separator)
        terminated = true;

      A2 arg(raw, type);
      if (terminated) arg.tag("TERMINATED");
      if (quoted) arg.tag("QUOTED");
      if (original.hasTag("ORIGINAL")) arg.tag("ORIGINAL");
      if (original.hasTag("CONTEXT")) arg.tag("CONTEXT");
      _args.push_back(std::move(arg));
      continue;
    }

    // Not one token: read the whole argument as one quoted word, decoding its escapes.
    const std::string escaped = "'" + str_replace(raw, "'", "\\'") + "'";
    std::string::size_type cursor = 0;
    std::string word;
    const bool read = Lexer::readWord(escaped, "'", cursor, word);
    if (read) Lexer::dequote(word, "'\"");

    // If the quoted reading fails, the argument is kept unchanged and tagged UNKNOWN rather than
    // lost.
    A2 arg(read ? word : raw, Lexer::Type::word);
    if (!read) arg.tag("UNKNOWN");
    if (quoted) arg.tag("QUOTED");
    if (original.hasTag("ORIGINAL")) arg.tag("ORIGINAL");
    if (original.hasTag("CONTEXT")) arg.tag("CONTEXT");
    _args.push_back(std::move(arg));
  }
  trace("CLI2::analyze lexArguments");
}

void CLI2::aliasExpansion() {
  if (_aliases.empty()) return;

  // Bounds aliases that lead back to themselves. An alias "loop" for "loop" is replaced on every
  // pass; after the eleventh, passes is 11, the loop condition fails and the limit is reported.
  constexpr int kNestingLimit = 10;
  bool changed = false;
  bool replaced = false;
  int passes = 0;
  do {
    replaced = false;

    std::vector<A2> args;
    args.reserve(_args.size());
    for (const auto& arg : _args) {
      auto alias = _aliases.find(arg.attribute("raw"));
      // The program name is never an alias: replacing it would lose the base name.
      if (arg.hasTag("TERMINATED") || arg.hasTag("BINARY") || alias == _aliases.end()) {
        args.push_back(arg);
        continue;
      }
      for (auto& token : lexTokens(alias->second)) args.push_back(std::move(token));
      replaced = true;
    }

    // The originals get the same replacement, so joinedArgs and dump show the expanded words. They
    // carry no TERMINATED or BINARY tags, hence the tests for "--" and for index 0 instead.
    std::vector<A2> originals;
    originals.reserve(_original_args.size());
    bool terminated = false;
    for (std::size_t i = 0; i < _original_args.size(); ++i) {
      const A2& arg = _original_args[i];
      const std::string& raw = arg.attribute("raw");
      if (raw == "--") terminated = true;
      auto alias = terminated || i == 0 ? _aliases.end() : _aliases.find(raw);
      if (alias == _aliases.end()) {
        originals.push_back(arg);
        continue;
      }
      for (auto& token : lexTokens(alias->second)) originals.push_back(std::move(token));
      replaced = true;
    }

    // Both lists are swapped in only after the pass is complete, as the loops above still read the
    // old ones. Words from an alias are looked up on the next pass, which allows nested aliases.
    _args = std::move(args);
    _original_args = std::move(originals);
    changed = changed || replaced;
    ++passes;
  } while (replaced && passes <= kNestingLimit);

  if (passes > kNestingLimit)
    context.debug(format("Nested alias limit of {1} reached.", kNestingLimit));
  if (changed) trace("CLI2::analyze aliasExpansion");
}

bool CLI2::findCommand() {
  for (auto& arg : _args) {
    // The program's own name is no command word: "ov" must not abbreviate a keyword.
    if (arg.hasTag("BINARY")) continue;

    const std::string& raw = arg.attribute("raw");
    std::string keyword;
    // An exact command name wins. Failing that, a word that is exactly an attribute name is passed
    // over, so it is not taken as an abbreviated command; only then are prefixes tried. The first
    // word that qualifies becomes the command, and later ones remain ordinary arguments.
    if (exactMatch("cmd", raw))
      keyword = raw;
    else if (exactMatch("attribute", raw) || !canonicalize(keyword, "cmd", raw))
      continue;

    arg.attribute("canonical", keyword);
    arg.tag("CMD");
    auto found = context.commands.find(keyword);
    if (found != context.commands.end() && found->second) {
      const Command& command = *found->second;
      if (command.read_only()) arg.tag("READONLY");
      if (command.displays_id()) arg.tag("SHOWSID");
      if (command.needs_gc()) arg.tag("RUNSGC");
      if (command.uses_context()) arg.tag("USESCONTEXT");
      if (command.accepts_filter()) arg.tag("ALLOWSFILTER");
      if (command.accepts_modifications()) arg.tag("ALLOWSMODIFICATIONS");
      if (command.accepts_miscellaneous()) arg.tag("ALLOWSMISC");
    }
    trace("CLI2::analyze findCommand");
    return true;
  }
  return false;
}

void CLI2::defaultCommand() {
  bool idOrUuid = false;
  for (const auto& arg : _args) {
    if (arg.hasTag("CMD")) return;
    if (arg._lexer_type == Lexer::Type::uuid || arg._lexer_type == Lexer::Type::number)
      idOrUuid = true;
  }

  // A bare ID or UUID asks for that task's details: "orv 12" is analysed as "orv 12 information".
  // The word joins _args only, and takes precedence over the configured default.
  if (idOrUuid) {
    A2 assumed("information", Lexer::Type::word);
    assumed.tag("ASSUMED");
    _args.push_back(std::move(assumed));
    trace("CLI2::analyze defaultCommand");
    return;
  }

  const std::string& defaultCommand = setting("default.command");
  // Leaves the list without a command, which analyze reports as an error.
  if (defaultCommand.empty()) return;

  // The default goes after the program name and before the user's words: with "list" configured,
  // "orv +home" becomes "orv list +home". Both lists receive the tokens, but only the copies in
  // _args are tagged DEFAULT.
  const std::vector<A2> tokens = lexTokens(defaultCommand);

  std::vector<A2> originals;
  originals.reserve(_original_args.size() + tokens.size());
  auto rest = _original_args.begin();
  if (rest != _original_args.end()) originals.push_back(*rest++);
  originals.insert(originals.end(), tokens.begin(), tokens.end());
  originals.insert(originals.end(), rest, _original_args.end());

  std::vector<A2> args;
  args.reserve(_args.size() + tokens.size());
  auto restArgs = _args.begin();
  if (restArgs != _args.end()) args.push_back(*restArgs++);
  for (A2 token : tokens) {
    token.tag("DEFAULT");
    args.push_back(std::move(token));
  }
  args.insert(args.end(), restArgs, _args.end());

  _original_args = std::move(originals);
  _args = std::move(args);
  trace("CLI2::analyze defaultCommand");
}

void CLI2::demotion() {
  const bool creates = createsTask();
  bool changed = false;
  std::vector<A2> args;
  args.reserve(_args.size());
  for (auto& arg : _args) {
    // In the description of a new task "-home" is just text, as there is no tag to remove yet;
    // "+home" stays a tag. Only the type changes, while raw keeps the sign.
    if (arg._lexer_type == Lexer::Type::tag && creates && arg.attribute("sign") == "-") {
      arg._lexer_type = Lexer::Type::word;
      changed = true;
    } else if (arg._lexer_type == Lexer::Type::pair) {
      std::string canonical;
      if (canonicalize(canonical, "pseudo", arg.attribute("name"))) {
        // The pair becomes a setting and is left out of the rebuilt list, so categorizeArgs never
        // sees it. Its name may be abbreviated, as canonicalize resolves it.
        context.config.set(canonical, arg.attribute("value"));
        changed = true;
        continue;
      }
    }
    args.push_back(std::move(arg));
  }
  _args = std::move(args);
  if (changed) trace("CLI2::analyze demotion");
}

void CLI2::canonicalizeNames() {
  bool seen = false;
  for (auto& arg : _args) {
    if (arg._lexer_type != Lexer::Type::pair) continue;
    const std::string& raw = arg.attribute("raw");
    // Overrides keep their pair type; their "rc" is not looked up as an attribute.
    if (startsWith(raw, "rc:", 3) || startsWith(raw, "rc.", 3)) continue;

    std::string canonical;
    // An unknown name means the text merely looks like a pair, so it becomes a word with its raw
    // text intact. A known one, even abbreviated, gets its full name for getToken.
    if (canonicalize(canonical, "attribute", arg.attribute("name")))
      arg.attribute("canonical", canonical);
    else
      arg._lexer_type = Lexer::Type::word;
    seen = true;
  }
  if (seen) trace("CLI2::analyze canonicalizeNames");
}

void CLI2::categorizeArgs() {
  const std::string keyword = getCommand();
  auto found = context.commands.find(keyword);
  const Command* command = found == context.commands.end() ? nullptr : found->second;
  // Runs ahead of the loop so that the loop also categorizes any arguments it contributes.
  if (command && command->uses_context()) addContextFilter();

  const bool filter = command && command->accepts_filter();
  const bool modifications = command && command->accepts_modifications();
  const bool miscellaneous = command && command->accepts_miscellaneous();

  bool afterCommand = false;
  bool changed = false;
  for (auto& arg : _args) {
    if (arg._lexer_type == Lexer::Type::separator) continue;
    if (arg.hasTag("CMD")) {
      afterCommand = true;
      continue;
    }
    if (arg.hasTag("BINARY") || arg.hasTag("RC") || arg.hasTag("CONFIG")) continue;

    // Words after the command could belong to either group, so a command that declares both cannot
    // be served. This and the next check are reached only when there is a word to place.
    if (modifications && miscellaneous) throw std::string("Unknown error. Please report.");
    if (!filter && !modifications && !miscellaneous)
      throw format("The '{1}' command does not allow '{2}'.", keyword, arg.attribute("raw"));

    // A command that takes only a filter claims words on both sides of it. If it also takes
    // modifications or plain words, the filter ends at the command: in "orv 3 modify +x", 3 is
    // FILTER and +x is MODIFICATION. Without a filter, words on either side go to the other group.
    if (filter && (!afterCommand || (!modifications && !miscellaneous)))
      arg.tag("FILTER");
    else if (modifications)
      arg.tag("MODIFICATION");
    else
      arg.tag("MISCELLANEOUS");
    changed = true;
  }
  if (changed) trace("CLI2::analyze categorizeArgs");
}

// Groups the user's own filter so that an "or" inside it cannot combine with filter terms from
// elsewhere. For "orv +a or +b list", first is 1 and last is 3, which gives "orv ( +a or +b )
// list".
void CLI2::parenthesizeOriginalFilter() {
  if (_args.size() < 2) return;

  // Zero can stand for "none found" because the scan starts at index 1.
  std::size_t first = 0;
  std::size_t last = 0;
  for (std::size_t i = 1; i < _args.size(); ++i) {
    if (!_args[i].hasTag("FILTER") || !_args[i].hasTag("ORIGINAL")) continue;
    if (first == 0) first = i;
    last = i;
  }
  if (first == 0) return;

  auto parenthesis = [](const char* text) {
    A2 arg(text, Lexer::Type::op);
    arg.tag("ORIGINAL");
    arg.tag("FILTER");
    return arg;
  };

  std::vector<A2> args;
  args.reserve(_args.size() + 2);
  // The opening parenthesis goes in before the element at first and the closing one after the
  // element at last, so a single filter word, where both indexes are equal, is still enclosed
  // correctly.
  for (std::size_t i = 0; i < _args.size(); ++i) {
    if (i == first) args.push_back(parenthesis("("));
    args.push_back(std::move(_args[i]));
    if (i == last) args.push_back(parenthesis(")"));
  }
  _args = std::move(args);
  trace("CLI2::analyze parenthesizeOriginalFilter");
}
