#include "app/Config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "expressions/ISO8601.h"
#include "foundation/FS.h"
#include "foundation/JSON.h"
#include "foundation/Timer.h"
#include "foundation/text.h"
#include "foundation/version.h"

namespace {

constexpr const char* kThemeFolder = "/usr/local/share/doc/orv/rc";
constexpr const char* kThemes[] = {
    "light-16.theme",
    "light-256.theme",
    "dark-16.theme",
    "dark-256.theme",
    "dark-red-256.theme",
    "dark-green-256.theme",
    "dark-blue-256.theme",
    "dark-violets-256.theme",
    "dark-yellow-green.theme",
    "dark-gray-256.theme",
    "dark-gray-blue-256.theme",
    "solarized-dark-256.theme",
    "solarized-light-256.theme",
    "no-color.theme",
};
static_assert(std::size(kThemes) == 14, "every shipped theme is offered in a first-run file");

// The configuration file is where sync credentials end up, so it is born owner-only (mkstemp
// creates 0600 whatever the umask) and renamed into place only once complete: no moment exists
// at which it is readable by others or holds half its text.
bool writePrivately(const std::string& path, const std::string& text) {
  std::string pattern = path + ".XXXXXX";
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  const int descriptor = mkstemp(temporary.data());
  if (descriptor == -1) return false;
  bool ok = fchmod(descriptor, S_IRUSR | S_IWUSR) == 0 &&
            writeAll(descriptor, text.data(), text.size()) && fsync(descriptor) == 0;
  ok = ::close(descriptor) == 0 && ok;
  if (ok && std::rename(temporary.data(), path.c_str()) == 0) return true;
  ::unlink(temporary.data());
  return false;
}

}  // namespace

Config::Config(const std::string& file) {
  setDefaults();
  load(file, 1);
}

namespace {

// Names Path would resolve against the working folder: "./x" and any name of two or more
// characters that begins with neither "." nor "/" (a leading "~" is the home folder).
bool isRelativeInclude(const std::string& name) {
  if (name.empty() || name[0] == '~' || name[0] == '/') return false;
  if (name.compare(0, 2, "./") == 0) return true;
  return name.size() >= 2 && name[0] != '.';
}

// The text without the blanks and tabs around it.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The absolute folder of a configuration file, or the empty text when it has none.
std::string folderOf(const std::string& file) {
  const std::string& expanded = Path(file).expanded;
  const auto slash = expanded.rfind('/');
  if (expanded.empty() || expanded[0] != '/' || slash == std::string::npos) return "";
  return expanded.substr(0, slash == 0 ? 1 : slash);
}

// A settings file is small text: a device would be read without end and a FIFO would wait for
// a writer, so only a regular file (or a link to one) of a sane size is included.
constexpr off_t kLargestInclude = 1 << 20;

// The include's text, read from the very descriptor its checks were made on, so that nothing
// put in its place between the check and the read is read.
std::string readInclude(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) throw format("Could not read include file '{1}'.", path);
  struct stat status;
  std::string problem;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    problem = format("Could not read include file '{1}': it is not a regular file.", path);
  else if (status.st_size > kLargestInclude)
    problem = format("Could not read include file '{1}': it is larger than 1 MiB.", path);
  std::string contents;
  if (problem.empty()) {
    contents.resize(static_cast<std::size_t>(status.st_size));
    std::size_t have = 0;
    ssize_t got = 1;
    while (have < contents.size() && got > 0) {
      got = readAt(descriptor, contents.data() + have, contents.size() - have, have);
      if (got > 0) have += static_cast<std::size_t>(got);
    }
    if (got < 0) problem = format("Could not read include file '{1}'.", path);
    contents.resize(have);
  }
  ::close(descriptor);
  if (!problem.empty()) throw problem;
  return contents;
}

}  // namespace

void Config::clear() { std::map<std::string, std::string>::clear(); }

void Config::setDefaults() { parse(_defaults, 1); }

void Config::load(const std::string& file, int nest) {
  Timer timer("Config::load (" + file + ")");
  // An include is checked, and read, before anything else is said of it.
  std::string contents;
  if (nest > 1) contents = readInclude(file);

  if (nest > 10)
    throw std::string(
        "Configuration file nested to more than 10 levels deep - this has to be a mistake.");

  if (nest == 1) {
    setDefaults();
    loadedFile = file;
  }

  if (nest == 1 && !File::read(file, contents)) return;
  if (!contents.empty()) parseIn(contents, nest, folderOf(file));
}

void Config::parse(const std::string& input, int nest) { parseIn(input, nest, ""); }

void Config::parseIn(const std::string& input, int nest, const std::string& folder) {
  // Read in place: every run parses the built-in defaults, hundreds of lines, before anything.
  const std::string_view text(input);
  std::string_view::size_type start = 0;
  while (start < text.size()) {
    const auto newline = text.find('\n', start);
    std::string_view line = text.substr(
        start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    start = newline == std::string_view::npos ? text.size() : newline + 1;

    line = line.substr(0, line.find('#'));
    line = trimmed(line);
    if (line.empty()) continue;

    auto equals = line.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view value = trimmed(line.substr(equals + 1));
      std::string& slot = (*this)[std::string(trimmed(line.substr(0, equals)))];
      if (value.find('\\') == std::string_view::npos)
        slot.assign(value);
      else
        slot = json::decode(std::string(value));
      continue;
    }

    auto include = line.find("include");
    if (include == std::string_view::npos)
      throw format("Malformed entry '{1}' in config file.", std::string(line));

    // A relative name is read beside the file that names it, never in whatever folder orv
    // happens to run in; text parsed without a file has nowhere to resolve it.
    std::string name(trimmed(line.substr(include + 7)));
    if (!folder.empty() && isRelativeInclude(name))
      name = folder + (folder.back() == '/' ? "" : "/") +
             (name.compare(0, 2, "./") == 0 ? name.substr(2) : name);
    if (name.empty() || (name[0] != '/' && name[0] != '~'))
      throw format("Can only include files with absolute paths, not '{1}'", name);
    Path included(name);
    if (!included.is_absolute())
      throw format("Can only include files with absolute paths, not '{1}'", included.expanded);
    load(included.expanded, nest + 1);
  }
}

bool Config::has(const std::string& name) const { return find(name) != end(); }

const std::string& Config::get(const std::string& name) { return (*this)[name]; }

int Config::getInteger(const std::string& name) const {
  auto found = find(name);
  if (found == end()) return 0;
  return static_cast<int>(std::strtol(found->second.c_str(), nullptr, 10));
}

double Config::getReal(const std::string& name) const {
  if (name == "urgency.user.tag.next.coefficient" && has("urgency.next.coefficient"))
    return getReal("urgency.next.coefficient");
  auto found = find(name);
  if (found == end()) return 0.0;
  return std::strtod(found->second.c_str(), nullptr);
}

bool Config::getBoolean(const std::string& name) const {
  auto found = find(name);
  if (found == end()) return false;
  const std::string value = lowerCase(found->second);
  return value == "t" || value == "true" || value == "1" || value == "+" || value == "y" ||
         value == "yes" || value == "on" || value == "enable" || value == "enabled";
}

void Config::set(const std::string& name, const std::string& value) { (*this)[name] = value; }

void Config::set(const std::string& name, int value) { (*this)[name] = format(value); }

void Config::set(const std::string& name, double value) { (*this)[name] = format(value, 1, 8); }

void Config::all(std::vector<std::string>& names) const {
  for (const auto& entry : *this) names.push_back(entry.first);
}

void Config::createDefaultRC(const std::string& rc, const std::string& data) {
  std::string contents = "# [Created by orv " + std::string(kVersion) + " " +
                         ISO8601d().toString("m/d/Y H:N:S") + "]\n";

  static const std::string kDataLine = "data.location=";
  const auto dataLine = _defaults.find(kDataLine + "~/.orv");
  contents += _defaults.substr(0, dataLine + kDataLine.size());
  contents += data;

  contents += "\n\n# Color theme (uncomment one to use)\n";
  for (const char* theme : kThemes)
    contents += "#include " + std::string(kThemeFolder) + "/" + theme + "\n";
  contents += "\n";

  if (!writePrivately(Path::expand(rc), contents)) throw format("Could not write to '{1}'.", rc);
}

void Config::createDefaultData(const std::string& data) {
  Directory folder(data);
  if (folder.exists()) return;

  if (getBoolean("exit.on.missing.db"))
    throw std::string(
        "Error: rc.data.location does not exist - exiting according to rc.exit.on.missing.db "
        "setting.");

  // Said here rather than left to surface later as a data file that cannot be opened.
  if (!folder.create(0755)) {
    const int reason = errno;
    throw format("Could not create the data directory '{1}': {2}.", folder.expanded,
                 std::strerror(reason));
  }

  Directory hooks(folder);
  hooks += "hooks";
  hooks.create(0755);
}
