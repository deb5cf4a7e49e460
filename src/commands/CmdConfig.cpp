#include "commands/CmdConfig.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "foundation/FS.h"
#include "foundation/JSON.h"
#include "foundation/text.h"
#include "foundation/util.h"

namespace {

constexpr const char* kBlanks = " \t";

std::string reason(int error) { return std::strerror(error); }

// A file that is missing is an empty list: the first edit creates it. Any other failure throws,
// so an edit never replaces a file it could not read with a list built from nothing.
std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    if (errno == ENOENT) return lines;
    throw format("Could not read the configuration file '{1}': {2}.", path, reason(errno));
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(descriptor);
      throw format("Could not read the configuration file '{1}': {2}.", path, reason(error));
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(descriptor);

  std::string::size_type start = 0;
  while (start < text.size()) {
    auto newline = text.find('\n', start);
    if (newline == std::string::npos) newline = text.size();
    lines.push_back(text.substr(start, newline - start));
    start = newline + 1;
  }
  return lines;
}

// Holds a write lock on the open copy for as long as the writing process lives: a copy nobody
// holds locked was left by a run that died before its rename.
bool lockCopy(int descriptor) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(descriptor, F_SETLK, &lock) == 0;
}

// Removes the copies ".BASE.XXXXXX" in the folder that killed rewrites left behind; one that a
// running rewrite holds stays.
void removeStaleCopies(const std::string& folder, const std::string& base) {
  forEachTemporaryCopy(folder, {base}, [](int directory, const char* name) {
    const int copy = ::openat(directory, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (copy < 0) return;
    struct stat status;
    if (::fstat(copy, &status) == 0 && S_ISREG(status.st_mode) && lockCopy(copy))
      ::unlinkat(directory, name, 0);
    ::close(copy);
  });
}

// The file may hold sync credentials and users keep it under version control through links,
// so it is replaced the way the data files are: a complete, synced copy renamed over the file
// a link names, with the old permissions (owner-only for a new file). Until the rename the
// old file is untouched; any failure removes the copy and says why.
void writeLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";

  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  struct stat old;
  const bool existed = ::stat(target.c_str(), &old) == 0;

  const auto slash = target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string pattern = folder + "/." + base + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');

  auto fail = [&](int error) {
    return format("Could not write the configuration file '{1}': {2}.", path, reason(error));
  };
  removeStaleCopies(folder, base);
  const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) throw fail(errno);
  lockCopy(descriptor);

  int error = 0;
  if (::fchmod(descriptor, existed ? (old.st_mode & 07777) : (S_IRUSR | S_IWUSR)) != 0 ||
      !writeAll(descriptor, text.data(), text.size()) || ::fsync(descriptor) != 0)
    error = errno;
  // The copy stays locked until it has its name: closing it drops the lock, and another run's
  // sweep would take an unlocked copy for a leftover.
  if (error == 0 && ::rename(name.data(), target.c_str()) != 0) error = errno;
  if (::close(descriptor) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(name.data());
    throw fail(error);
  }

  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}

// The name that the configuration reader takes from the line; empty when it holds none.
std::string settingName(const std::string& line) {
  std::string content = line.substr(0, line.find('#'));
  content = trim(content, kBlanks);
  const auto equals = content.find('=');
  if (equals == std::string::npos) return {};
  return trim(content.substr(0, equals), kBlanks);
}

bool holds(const std::string& line, const std::string& name) {
  // Cheap rejection first: most lines of a long file cannot hold the name at all.
  return line.find(name) != std::string::npos && settingName(line) == name;
}

// The reader cuts a line at its first "#" and trims the value's ends before undoing the JSON
// escapes, so those characters are written as escapes it undoes too.
std::string encodeValue(const std::string& value) {
  const std::string encoded = json::encode(value);
  const auto first = encoded.find_first_not_of(' ');
  const auto last = encoded.find_last_not_of(' ');
  std::string out;
  out.reserve(encoded.size());
  for (std::string::size_type i = 0; i < encoded.size(); ++i) {
    const bool outer = first == std::string::npos || i < first || i > last;
    if (encoded[i] == '#')
      out += "\\u0023";
    else if (encoded[i] == ' ' && outer)
      out += "\\u0020";
    else
      out += encoded[i];
  }
  return out;
}

std::string settingLine(const std::string& name, const std::string& value,
                        const std::string& oldLine) {
  std::string line = name + "=" + encodeValue(value);
  const auto comment = oldLine.find('#');
  if (comment != std::string::npos) line += " " + oldLine.substr(comment);
  return line;
}

}  // namespace

CmdConfig::CmdConfig() : Command("config") {}

void CmdConfig::checkName(const std::string& name, const std::string& what) {
  bool bad = name.find_first_of("=#") != std::string::npos || name.find_first_of(kBlanks) == 0 ||
             (!name.empty() && name.find_last_of(kBlanks) == name.size() - 1);
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) bad = true;
  if (bad)
    throw format(
        "The {1} name '{2}' cannot be stored: a name may not hold '=', '#' or control "
        "characters, nor begin or end with a blank.",
        what, json::encode(name));
}

bool CmdConfig::setConfigVariable(const std::string& name, const std::string& value,
                                  bool confirmation) {
  checkName(name);
  const std::string& path = context.rcFile.expanded;
  std::vector<std::string> lines = readLines(path);

  bool found = false;
  bool changed = false;
  for (auto& line : lines) {
    if (!holds(line, name)) continue;
    found = true;
    if (confirmation &&
        !confirm(format("Are you sure you want to change the value of '{1}' from '{2}' to '{3}'?",
                        name, context.config.get(name), value)))
      continue;
    line = settingLine(name, value, line);
    changed = true;
  }

  if (!found) {
    if (confirmation &&
        !confirm(format("Are you sure you want to add '{1}' with a value of '{2}'?", name, value)))
      return false;
    lines.push_back(settingLine(name, value, ""));
    changed = true;
  }

  if (changed) writeLines(path, lines);
  return changed;
}

int CmdConfig::unsetConfigVariable(const std::string& name, bool confirmation) {
  checkName(name);
  const std::string& path = context.rcFile.expanded;
  std::vector<std::string> lines = readLines(path);

  bool declined = false;
  bool removed = false;
  std::vector<std::string> kept;
  kept.reserve(lines.size());
  for (auto& line : lines) {
    if (holds(line, name)) {
      if (!confirmation || confirm(format("Are you sure you want to remove '{1}'?", name))) {
        removed = true;
        continue;
      }
      declined = true;
    }
    kept.push_back(std::move(line));
  }

  if (removed) {
    writeLines(path, kept);
    return 0;
  }
  return declined ? 1 : 2;
}

int CmdConfig::execute(std::string& output) {
  const std::vector<std::string> words = context.cli2.getWords();
  if (words.empty() || words[0].empty())
    throw std::string("Specify the name of a config variable to modify.");

  const bool confirmation = context.config.getBoolean("confirmation");
  const std::string& name = words[0];
  checkName(name);
  const std::string modified = format("Config file {1} modified.", context.rcFile.expanded) + "\n";

  if (words.size() == 1) {
    const int result = unsetConfigVariable(name, confirmation);
    if (result == 2) throw format("No entry named '{1}' found.", name);
    output = result == 0 ? modified : "No changes made.\n";
    return result;
  }

  std::string value = words[1];
  for (std::size_t i = 2; i < words.size(); ++i) value += " " + words[i];
  output = setConfigVariable(name, value, confirmation) ? modified : "No changes made.\n";
  return 0;
}

CmdCompletionConfig::CmdCompletionConfig() : Command("_config") {}

int CmdCompletionConfig::execute(std::string& output) {
  std::vector<std::string> names;
  context.config.all(names);
  // The store is ordered already; sorting again costs nothing then and keeps the promise if
  // the store's order ever changes.
  if (!std::is_sorted(names.begin(), names.end())) std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    output += name;
    output += '\n';
  }
  return 0;
}
