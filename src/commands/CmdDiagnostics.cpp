/*
 * Builds a plain-text report by appending sections in a fixed order: version, compiler, build
 * features, configuration, hooks and tests. The section helpers return finished lines, laid out by
 * detail so that the colons line up, and execute joins them under titles that are bold when colour
 * is on. Settings, files, hooks and stored tasks are read through the shared context. Output is
 * assigned at the end, so an exception from a helper leaves the caller's text as it was.
 */
#include "commands/CmdDiagnostics.h"

#include <gnutls/gnutls.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/Context.h"
#include "foundation/FS.h"
#include "foundation/text.h"
#include "foundation/version.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/Color.h"

// The build system passes these; a build without them still says what it can.
#ifndef ORV_BUILD_TOOL
#define ORV_BUILD_TOOL "unknown"
#endif
#ifndef ORV_BUILD_TOOL_VERSION
#define ORV_BUILD_TOOL_VERSION "unknown"
#endif
#ifndef ORV_BUILD_TYPE
#define ORV_BUILD_TYPE "unknown"
#endif

namespace {

// Thirteen spaces, the width of detail's label column plus its colon and space, so continued lines
// start under the values.
constexpr const char* kContinuation = "             ";

std::string detail(const std::string& label, const std::string& value) {
  return rightJustify(label, 11) + ": " + value + "\n";
}

// Takes the lowest three bits at each turn and puts the digit in front: 420 gives 4, then 4, then
// 6, so "644". The test comes after the body so that 0 yields "0" and not an empty text.
std::string octal(uint32_t value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + (value & 7u)));
    value >>= 3;
  } while (value);
  return digits;
}

std::string enabled(const char* setting) {
  return context.config.getBoolean(setting) ? "Enabled" : "Disabled";
}

// Widths are in bits, so a four-byte int shows as "+i32".
std::string caps() {
  std::string flags;
#ifdef __STDC__
  flags += " +stdc";
#endif
#if defined(__STDC_HOSTED__) && __STDC_HOSTED__
  flags += " +stdc_hosted";
#endif
#if defined(__LP64__) || defined(_LP64)
  flags += " +LP64";
#endif
  flags += " +c" + std::to_string(CHAR_BIT * sizeof(char));
  flags += " +i" + std::to_string(CHAR_BIT * sizeof(int));
  flags += " +l" + std::to_string(CHAR_BIT * sizeof(long));
  flags += " +vp" + std::to_string(CHAR_BIT * sizeof(void*));
  flags += " +time_t" + std::to_string(CHAR_BIT * sizeof(time_t));
  return flags;
}

// The checks run from newest to oldest, as a newer __cplusplus value would pass the older tests
// too; 201703 fails the first and stops at "C++17".
std::string compliance() {
#if __cplusplus >= 202002L
  return "C++20";
#elif __cplusplus >= 201703L
  return "C++17";
#elif __cplusplus >= 201402L
  return "C++14";
#elif __cplusplus >= 201103L
  return "C++11";
#else
  return "non-compliant";
#endif
}

// The form shared by the CA, certificate and key lines: a path, whether it is readable and
// its size; only the path is shown, never the file's contents.
std::string fileLine(const std::string& label, const std::string& setting) {
  const std::string value = context.config.get(setting);
  const File file(value);
  return detail(label, value + (file.readable() ? ", readable, " : ", not readable, ") +
                           std::to_string(file.size()) + " bytes");
}

// The setting must match one of three spellings exactly; an empty or differently cased value gets
// the hint.
std::string trust() {
  const std::string value = context.config.get("orvd.trust");
  if (value == "strict" || value == "ignore hostname" || value == "allow all") return value;
  return "Bad value - see 'man orvrc'";
}

// The first source found wins: setting, then VISUAL, then EDITOR. An empty setting is passed over,
// but a variable that exists with an empty value is still shown, as getenv gives no null for it.
// With none of them the line is left out.
std::string editorLine() {
  const std::string editor = context.config.get("editor");
  if (!editor.empty()) return detail("rc.editor", editor);
  if (const char* visual = std::getenv("VISUAL")) return detail("$VISUAL", visual);
  if (const char* fallback = std::getenv("EDITOR")) return detail("$EDITOR", fallback);
  return "";
}

std::string configuration() {
  std::string out;
  const File& rc = context.rcFile;
  out += detail("File", rc.expanded + (rc.exists() ? " (found)" : " (missing)") + ", " +
                            std::to_string(rc.size()) + " bytes, mode " + octal(rc.mode()));
  const File data(context.config.get("data.location"));
  out += detail("Data", data.expanded + (data.exists() ? " (found)" : " (missing)") + ", " +
                            (data.is_directory() ? "dir" : "?") + ", mode " + octal(data.mode()));
  if (const char* rcVariable = std::getenv("ORVRC")) out += detail("ORVRC", rcVariable);
  if (const char* dataVariable = std::getenv("ORVDATA")) out += detail("ORVDATA", dataVariable);
  out += detail("Locking", enabled("locking"));
  out += detail("GC", enabled("gc"));
  out += editorLine();
  out += detail("Server", context.config.get("orvd.server"));
  // An unset CA gets no line, while the certificate and key lines below appear even when their
  // settings are empty.
  if (!context.config.get("orvd.ca").empty()) out += fileLine("CA", "orvd.ca");
  out += detail("Trust", trust());
  out += fileLine("Certificate", "orvd.certificate");
  out += fileLine("Key", "orvd.key");
  out += detail("Ciphers", context.config.get("orvd.ciphers"));
  out += detail("Creds", maskCredentials(context.config.get("orvd.credentials")));
  return out;
}

// Compares the start of the name, so "on-add-log" counts as an on-add script; a name shorter than
// the event, such as "on-a", does not match.
bool recognisedHook(const std::string& name) {
  for (const char* event : {"on-add", "on-modify", "on-launch", "on-exit"})
    if (name.compare(0, std::string_view(event).size(), event) == 0) return true;
  return false;
}

std::string hooks() {
  std::string out = detail("Scripts", enabled("hooks"));
  const std::vector<std::string> entries = context.hooks.list();
  for (const auto& entry : entries) {
    const Path path(entry);
    out += kContinuation + entry +
           format(" ({1})", path.executable() ? "executable" : "not executable");
    // The notes add up: one script can be marked as not executable, a symlink and unrecognized at
    // once.
    if (path.is_link()) out += format(" ({1})", "symlink");
    if (!recognisedHook(path.name())) out += format(" ({1})", "unrecognized hook name");
    out += "\n";
  }
  if (entries.empty()) out += format("             ({1})\n", "-none-");
  return out;
}

// A uuid met before is a duplicate each further time; the set holds views into the task lists,
// which stay in place while the scan runs.
std::string duplicates() {
  const std::vector<Task>& pending = context.tdb2.pending.get_tasks();
  const std::vector<Task>& completed = context.tdb2.completed.get_tasks();
  std::unordered_set<std::string_view> seen;
  seen.reserve(pending.size() + completed.size());
  std::vector<std::string_view> found;
  for (const auto* list : {&pending, &completed})
    for (const Task& task : *list) {
      const std::string_view uuid = task.get_ref("uuid");
      if (!seen.insert(uuid).second) found.push_back(uuid);
    }

  std::string out =
      detail("Dups", format("Scanned {1} tasks for duplicate UUIDs:",
                            static_cast<unsigned long>(pending.size() + completed.size())));
  if (found.empty()) out += std::string(kContinuation) + "No duplicates found\n";
  for (const auto uuid : found)
    out += kContinuation + format("Found duplicate {1}", std::string(uuid)) + "\n";
  return out;
}

}  // namespace

std::string maskCredentials(const std::string& credentials) {
  const auto slash = credentials.rfind('/');
  const std::size_t kept = slash == std::string::npos ? 0 : slash + 1;
  return credentials.substr(0, kept) + std::string(credentials.size() - kept, '*');
}

CmdDiagnostics::CmdDiagnostics() : Command("diagnostics") {}

int CmdDiagnostics::execute(std::string& output) {
  const bool color = context.color();
  const Color bold("bold");
  auto title = [&](const std::string& text) { return (color ? bold.colorize(text) : text) + "\n"; };

  std::string out = "\n" + title(std::string("orv ") + kVersion);
  out += detail("Platform", "Linux") + "\n";

  out += title("Compiler");
  out += detail("Version", __VERSION__);
  out += detail("Caps", caps());
  out += detail("Compliance", compliance()) + "\n";

  out += title("Build Features");
  // The preprocessor fills these in when this file is compiled, so a build that recompiles only
  // other files keeps the earlier stamp.
  out += detail("Built", __DATE__ " " __TIME__);
  out += detail(ORV_BUILD_TOOL, ORV_BUILD_TOOL_VERSION);
  out += detail("libuuid", "libuuid + uuid_unparse_lower");
  // The macro comes from the header compiled against; the library loaded at run time may be
  // another release.
  out += detail("libgnutls", GNUTLS_VERSION);
  out += detail("Build type", ORV_BUILD_TYPE) + "\n";

  out += title("Configuration");
  out += configuration() + "\n";

  out += title("Hooks");
  out += hooks() + "\n";

  out += title("Tests");
  // TERM may be unset, and a std::string must not be built from a null pointer, hence the
  // replacement text.
  const char* term = std::getenv("TERM");
  out += detail("$TERM", std::string(term ? term : "-none-") + " (" +
                             std::to_string(context.getWidth()) + "x" +
                             std::to_string(context.getHeight()) + ")");
  out += duplicates() + "\n";

  output = out;
  return 0;
}
