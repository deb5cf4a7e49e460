/*
 * Ties together the objects one run shares, queues its messages, and works out verbosity, colour,
 * terminal size and row limits from the settings. The constructor builds the parts behind one
 * pointer, binds references to them and installs services for the foundation layer; the destructor
 * withdraws these before anything is freed. Verbosity, colour use and terminal size are kept once
 * worked out, so the settings have to be loaded before the first question about them. color() also
 * writes settings that getWidth() and getHeight() read, so the order of those calls can matter.
 */
#include "app/Context.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "app/CLI2.h"
#include "app/Config.h"
#include "app/Hooks.h"
#include "commands/Command.h"
#include "expressions/DOM.h"
#include "foundation/FS.h"
#include "foundation/Timer.h"
#include "foundation/runtime.h"
#include "foundation/text.h"
#include "tasks/TDB2.h"
#include "views/FileDump.h"
#include "views/UndoDiff.h"
#include "views/columns/Column.h"

// What the context owns; the header only declares it, so that its users do not depend on it.
struct Context::Owned {
  CLI2 cli2;
  File rcFile{"~/.orvrc"};
  Path dataDir{"~/.orv"};
  Config config;
  TDB2 tdb2;
  Hooks hooks;
  DOM dom;
  Timer timerTotal;
  Timer timerInit;
  Timer timerLoad;
  Timer timerGc;
  Timer timerFilter;
  Timer timerCommit;
  Timer timerSort;
  Timer timerRender;
  Timer timerHooks;
};

Context context;

namespace {

// The size has to match the list: a larger one would leave null entries, which knownToken would
// then compare with a string.
constexpr std::array<const char*, 15> kVerbosityTokens = {
    "affected", "blank",   "edit",    "filter", "footnote", "header", "label", "new-id",
    "new-uuid", "nothing", "project", "recur",  "special",  "sync",   "unwait"};

bool knownToken(const std::string& token) {
  for (const char* known : kVerbosityTokens)
    if (token == known) return true;
  return false;
}

// A row limit read as a count: a negative one, like 0, limits nothing (as negative indents and
// paddings count as 0), and one past the largest count is as good as none.
int rowLimit(const std::string& text) {
  // Text without leading digits reads as 0, hence no limit, and "25x" reads as 25. strtoll
  // saturates on overflow, so the clamp below still holds for huge numbers.
  const long long rows = std::strtoll(text.c_str(), nullptr, 10);
  if (rows <= 0) return 0;
  return static_cast<int>(std::min<long long>(rows, std::numeric_limits<int>::max()));
}

// The set only answers whether a message was seen; the vector keeps the order of first arrival.
void queueUnique(std::vector<std::string>& queue, std::unordered_set<std::string>& seen,
                 const std::string& message) {
  if (message.empty()) return;
  if (seen.insert(message).second) queue.push_back(message);
}

// The debug queue and verbosity of a context, offered to the foundation layer.
class ContextServices : public runtime::Services {
 public:
  explicit ContextServices(Context& owner) : _owner(owner) {}
  void debug(const std::string& message) override { _owner.debug(message); }
  bool verbose(const std::string& token) override { return _owner.verbose(token); }

 private:
  Context& _owner;
};

}  // namespace

// Members initialise in the order the class declares them, so _owned must be declared ahead of the
// references bound to its contents.
Context::Context()
    : _owned(std::make_unique<Owned>()),
      cli2(_owned->cli2),
      rcFile(_owned->rcFile),
      dataDir(_owned->dataDir),
      config(_owned->config),
      tdb2(_owned->tdb2),
      hooks(_owned->hooks),
      dom(_owned->dom),
      timerTotal(_owned->timerTotal),
      timerInit(_owned->timerInit),
      timerLoad(_owned->timerLoad),
      timerGc(_owned->timerGc),
      timerFilter(_owned->timerFilter),
      timerCommit(_owned->timerCommit),
      timerSort(_owned->timerSort),
      timerRender(_owned->timerRender),
      timerHooks(_owned->timerHooks) {
  // Function-local statics outlive the global context that constructs them first.
  static ContextServices services(*this);
  runtime::install(&services);
  static const ColumnCatalogue catalogue(columns);
  installAttributeCatalogue(&catalogue);
  static const UndoDiffTable undoDiff;
  installChangeDisplay(&undoDiff);
  static const FileDump fileDump;
  installFileDisplay(&fileDump);
}

Context::~Context() {
  // The members' stopwatches report on destruction; by then nothing reads the queues.
  runtime::install(nullptr);
  installAttributeCatalogue(nullptr);
  installChangeDisplay(nullptr);
  installFileDisplay(nullptr);
  // Both maps own their raw pointers, so each entry must come from new and be deleted nowhere
  // else.
  for (auto& entry : commands) delete entry.second;
  for (auto& entry : columns) delete entry.second;
}

std::vector<std::string> Context::getColumns() const {
  std::vector<std::string> names;
  names.reserve(columns.size());
  for (const auto& entry : columns) names.push_back(entry.first);
  return names;
}

// Repeats are kept here, unlike in the three queues below.
void Context::debug(const std::string& message) {
  if (!message.empty()) debugMessages.push_back(message);
}

void Context::header(const std::string& message) { queueUnique(headers, _headerSet, message); }

void Context::footnote(const std::string& message) {
  queueUnique(footnotes, _footnoteSet, message);
}

void Context::error(const std::string& message) { queueUnique(errors, _errorSet, message); }

void Context::clearMessages() {
  headers.clear();
  footnotes.clear();
  errors.clear();
  debugMessages.clear();
  // The sets must be emptied along with the queues, or queueUnique would drop a message that was
  // queued before the clearing.
  _headerSet.clear();
  _footnoteSet.clear();
  _errorSet.clear();
}

void Context::readVerbosity() {
  verbosityAll = config.getBoolean("verbose");
  auto found = config.find("verbose");
  split(verbosity, found == config.end() ? std::string() : found->second, ',');

  // An unknown smallest token (such as "no") means the setting is not a token list.
  if (!verbosityAll && !verbosity.empty() && !knownToken(*verbosity.begin()))
    verbosity = {"blank", "label", "new-id", "edit"};

  // These tokens bring "footnote" with them. With verbose=no, the fallback above supplies
  // "new-id", so the final set is blank, edit, footnote, label and new-id.
  if (!verbosity.count("footnote")) {
    for (const char* implies : {"affected", "new-id", "new-uuid", "project", "unwait", "recur"}) {
      if (verbosity.count(implies)) {
        verbosity.insert("footnote");
        break;
      }
    }
  }
}

bool Context::verbose(const std::string& token) {
  // Read on first use; an empty set counts as not yet read.
  if (verbosity.empty()) readVerbosity();
  if (verbosityAll) return true;
  if (verbosity.size() == 1 && *verbosity.begin() == "nothing") return false;
  return verbosity.count(token) != 0;
}

// Decided once, while determineColorUse is set; later changes to the colour settings do not alter
// the answer.
bool Context::color() {
  if (!determineColorUse) return useColor;
  useColor = config.getBoolean("color");
  if (!isatty(STDOUT_FILENO)) {
    // Written back so that other readers of the settings agree; with detection off, getWidth and
    // getHeight return the configured sizes.
    config.set("detection", "off");
    config.set("color", "off");
    useColor = false;
  }
  // Tested after the terminal check so that it wins over it; detection stays off all the same.
  if (config.getBoolean("_forcecolor")) {
    config.set("color", "on");
    useColor = true;
  }
  determineColorUse = false;
  return useColor;
}

bool Context::querySize() {
  // One nonzero dimension counts as an earlier success, so later resizing goes unnoticed. After a
  // failure both stay 0 and the next call asks again.
  if (terminalWidth != 0 || terminalHeight != 0) return true;
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return false;
  terminalHeight = size.ws_row;
  terminalWidth = size.ws_col;
  return true;
}

int Context::getWidth() {
  int width = config.getInteger("defaultwidth");
  // A configured 0 means practically unbounded, and the terminal is not consulted.
  if (width == 0) return 65536;
  if (!config.getBoolean("detection")) return width;
  querySize();
  // A terminal whose size cannot be read, or reads as 0, is laid out at the configured width.
  int detected = terminalWidth > 0 ? terminalWidth : width;
  // Applies to the fallback width too: with defaultwidth 80, a 120-column terminal gives 119 and
  // an unreadable one 79.
  if (config.getBoolean("avoidlastcolumn")) --detected;
  return detected;
}

int Context::getHeight() {
  int height = config.getInteger("defaultheight");
  if (height == 0) return 65536;
  if (!config.getBoolean("detection")) return height;
  querySize();
  return terminalHeight > 0 ? terminalHeight : height;
}

// At most one result is nonzero, and 0 means no limit: "page" sets lines from getHeight, while
// "25" sets rows to 25.
void Context::getLimits(int& rows, int& lines) {
  rows = 0;
  lines = 0;
  auto found = config.find("limit");
  const std::string limit = found == config.end() ? std::string() : found->second;
  if (limit.empty()) return;
  if (limit == "page")
    lines = getHeight();
  else
    rows = rowLimit(limit);
}

// Splits a name, an optional sign and an optional final slash: "due-/" gives key "due",
// descending, with a break. The slash counts only at the very end, so "due/+" keeps it in the key.
// Without a sign the order is ascending.
void Context::decomposeSortField(const std::string& field, std::string& key, bool& ascending,
                                 bool& breakIndicator) {
  breakIndicator = !field.empty() && field.back() == '/';
  std::string::size_type length = field.length() - (breakIndicator ? 1 : 0);
  // The length test keeps an empty field, or a lone "/", from indexing before the start; both give
  // an empty key.
  char sign = length > 0 ? field[length - 1] : '\0';
  if (sign == '+' || sign == '-') {
    ascending = sign == '+';
    key = field.substr(0, length - 1);
  } else {
    ascending = true;
    key = field.substr(0, length);
  }
}
