#include "foundation/FS.h"

#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <ostream>

#include "foundation/Parallel.h"
#include "foundation/pages.h"
#include "foundation/text.h"

namespace {

bool isDotEntry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// HOME wins over the user database; false when neither gives a home directory.
bool homeDirectory(std::string& home) {
  if (const char* value = std::getenv("HOME")) {
    home = value;
    return true;
  }
  if (const passwd* entry = getpwuid(getuid())) {
    home = entry->pw_dir;
    return true;
  }
  return false;
}

std::string expandTilde(const std::string& text, size_t tilde) {
  std::string home;
  if (text.size() == 1) return homeDirectory(home) ? home : text;

  size_t rest = tilde + 1;
  if (text[rest] != '/') {
    const size_t slash = text.find('/', rest);
    if (slash == std::string::npos) return text;
    const passwd* entry = getpwnam(text.substr(rest, slash - rest).c_str());
    if (!entry) return text;
    home = entry->pw_dir;
    rest = slash;
  } else if (!homeDirectory(home)) {
    // No home directory at all: leaving the "~" is safer than rooting the path at "/".
    return text;
  }

  std::string result;
  result.reserve(text.size() + home.size());
  result.append(text, 0, tilde).append(home).append(text, rest, std::string::npos);
  return result;
}

// Appends the whole stream; a last line without a newline gains one.
void readAll(FILE* stream, std::string& contents) {
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) contents.append(buffer, got);
  if (!contents.empty() && contents.back() != '\n') contents.push_back('\n');
}

// Calls visit with each line of the rest of the stream, newline dropped (a final newline adds
// no empty line), until it returns true; true then. The bytes pass through one small buffer,
// reused from read to read: a buffer the size of a data file of megabytes costs more in fresh
// pages than the read itself.
bool visitLines(FILE* stream, const std::function<bool(std::string_view)>& visit) {
  constexpr size_t kChunk = 262144;
  static const std::unique_ptr<char[]> buffer(new char[kChunk]);
  std::string cut;  // the start of a line that the chunk's end cut
  size_t got;
  while ((got = std::fread(buffer.get(), 1, kChunk, stream)) > 0) {
    const char* data = buffer.get();
    size_t start = 0;
    while (start < got) {
      const void* newline = std::memchr(data + start, '\n', got - start);
      if (!newline) {
        cut.append(data + start, got - start);
        break;
      }
      const size_t end = static_cast<size_t>(static_cast<const char*>(newline) - data);
      if (cut.empty()) {
        if (visit(std::string_view(data + start, end - start))) return true;
      } else {
        cut.append(data + start, end - start);
        if (visit(cut)) return true;
        cut.clear();
      }
      start = end + 1;
    }
  }
  return !cut.empty() && visit(cut);
}

// As visitLines, a block of lines at a time: the lines a read brings in whole, the cut end of
// the last one carried to the front of the buffer for the next read. The buffer is two megabytes,
// enough lines for several threads to share, without the fresh pages of a whole data file; it
// is reused from scan to scan, which never nest on one thread. `read(into, room)` gives the
// bytes it put there, 0 at the end.
template <typename Read>
bool visitBlocksOf(Read read,
                   const std::function<bool(const std::vector<std::string_view>&)>& visit,
                   std::size_t block) {
  thread_local std::vector<char> buffer;
  // Back to a block's size after a scan that met a longer line; the room stays allocated.
  buffer.resize(std::max<std::size_t>(block, 1));
  std::vector<std::string_view> lines;
  std::size_t carried = 0;  // bytes of a cut line at the front of the buffer
  for (;;) {
    // A line longer than the buffer makes it grow.
    if (carried == buffer.size()) buffer.resize(buffer.size() * 2);
    const std::size_t got = read(buffer.data() + carried, buffer.size() - carried);
    const std::size_t filled = carried + got;
    const char* data = buffer.data();
    lines.clear();
    if (got == 0) {
      if (carried > 0) lines.emplace_back(data, carried);
      return !lines.empty() && visit(lines);
    }
    const void* last = memrchr(data, '\n', filled);
    const std::size_t whole =
        last ? static_cast<std::size_t>(static_cast<const char*>(last) - data) + 1 : 0;
    splitLines(std::string_view(data, whole), lines);
    if (!lines.empty() && visit(lines)) return true;
    carried = filled - whole;
    std::memmove(buffer.data(), data + whole, carried);
  }
}

bool visitBlocks(FILE* stream,
                 const std::function<bool(const std::vector<std::string_view>&)>& visit,
                 std::size_t block) {
  return visitBlocksOf(
      [stream](char* into, std::size_t room) { return std::fread(into, 1, room, stream); }, visit,
      block);
}

void readLines(FILE* stream, std::vector<std::string>& lines) {
  visitLines(stream, [&lines](std::string_view line) {
    lines.emplace_back(line);
    return false;
  });
}

// Reading through the object's own stream instead of a second one: closing any other
// descriptor of the file would drop this process's lock on it. The position is put back.
template <typename Reader>
void rereadStream(FILE* stream, Reader reader) {
  const long position = std::ftell(stream);
  if (std::fseek(stream, 0, SEEK_SET) != 0) return;
  reader(stream);
  std::clearerr(stream);
  if (position >= 0)
    std::fseek(stream, position, SEEK_SET);
  else
    std::fseek(stream, 0, SEEK_END);
}

// Reads from the object's stream when open, else from a short-lived one on the path.
template <typename Reader>
void readMember(FILE* handle, const std::string& path, Reader reader) {
  if (handle) {
    rereadStream(handle, reader);
  } else if (FILE* stream = std::fopen(path.c_str(), "r")) {
    reader(stream);
    std::fclose(stream);
  }
}

template <typename Reader>
bool readNamed(const std::string& name, Reader reader) {
  FILE* stream = std::fopen(name.c_str(), "r");
  if (!stream) return false;
  reader(stream);
  const bool ok = !std::ferror(stream);
  std::fclose(stream);
  return ok;
}

bool writeText(FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool writeLines(FILE* stream, const std::vector<std::string>& lines, bool newlines) {
  for (const auto& line : lines) {
    if (!writeText(stream, line)) return false;
    if (newlines && std::fputc('\n', stream) == EOF) return false;
  }
  return true;
}

// Opens, writes and closes; a failed write or close (where buffered data lands) is a failure.
// The path comes expanded: expanding twice would misread a "~" inside a home directory.
template <typename Writer>
bool writeNamed(const std::string& path, const char* how, Writer writer) {
  FILE* stream = std::fopen(path.c_str(), how);
  if (!stream) return false;
  const bool wrote = writer(stream);
  const bool closed = std::fclose(stream) == 0;
  return wrote && closed;
}

// A missing file is created empty, and private: what is opened for update is the user's data.
// An existing one must allow both reading and writing.
FILE* openForUpdate(const std::string& path) {
  if (access(path.c_str(), F_OK) != 0) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return nullptr;
    FILE* stream = ::fdopen(descriptor, "w+");
    if (!stream) ::close(descriptor);
    return stream;
  }
  if (access(path.c_str(), R_OK | W_OK) != 0)
    throw format("Orvane does not have the correct permissions for '{1}'.", path);
  return std::fopen(path.c_str(), "r+");
}

bool statPath(const std::string& path, struct stat& status) {
  return ::stat(path.c_str(), &status) == 0;
}

// Entry type from readdir, or from lstat-like status when the file system gives none, so a
// link is never taken for the directory it points to.
bool entryIsDirectory(int directory, const dirent* entry) {
  if (entry->d_type != DT_UNKNOWN) return entry->d_type == DT_DIR;
  struct stat status;
  return fstatat(directory, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISDIR(status.st_mode);
}

// Empties the directory open as `directory` (which it closes). Works relative to descriptors
// and opens each level with O_NOFOLLOW, so a link swapped in mid-walk is never descended.
void emptyTree(int directory) {
  DIR* stream = fdopendir(directory);
  if (!stream) {
    ::close(directory);
    return;
  }
  while (const dirent* entry = readdir(stream)) {
    if (isDotEntry(entry->d_name)) continue;
    if (entryIsDirectory(directory, entry)) {
      const int child =
          openat(directory, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child != -1) emptyTree(child);
      unlinkat(directory, entry->d_name, AT_REMOVEDIR);
    } else {
      unlinkat(directory, entry->d_name, 0);
    }
  }
  closedir(stream);
}

void walk(const std::string& path, std::vector<std::string>& found) {
  DIR* stream = opendir(path.c_str());
  if (!stream) return;
  while (const dirent* entry = readdir(stream)) {
    if (isDotEntry(entry->d_name)) continue;
    std::string full;
    full.reserve(path.size() + 1 + std::strlen(entry->d_name));
    full.append(path).append(1, '/').append(entry->d_name);
    if (entryIsDirectory(dirfd(stream), entry))
      walk(full, found);
    else
      found.push_back(std::move(full));
  }
  closedir(stream);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Path

Path::Path(const std::string& text) : given(text), expanded(expand(text)) {}

bool Path::operator==(const Path& other) const { return expanded == other.expanded; }

Path& Path::operator+=(const std::string& name) {
  expanded.append(1, '/').append(name);
  return *this;
}

Path::operator std::string() const { return expanded; }

std::string Path::name() const {
  const size_t slash = expanded.rfind('/');
  return slash == std::string::npos ? expanded : expanded.substr(slash + 1);
}

std::string Path::parent() const {
  const size_t slash = expanded.rfind('/');
  return slash == std::string::npos ? std::string() : expanded.substr(0, slash);
}

std::string Path::extension() const {
  const size_t dot = expanded.rfind('.');
  return dot == std::string::npos ? std::string() : expanded.substr(dot + 1);
}

bool Path::exists() const { return access(expanded.c_str(), F_OK) == 0; }
bool Path::readable() const { return access(expanded.c_str(), R_OK) == 0; }
bool Path::writable() const { return access(expanded.c_str(), W_OK) == 0; }
bool Path::executable() const { return access(expanded.c_str(), X_OK) == 0; }

bool Path::is_directory() const {
  struct stat status;
  return statPath(expanded, status) && S_ISDIR(status.st_mode);
}

bool Path::is_link() const {
  struct stat status;
  return ::lstat(expanded.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool Path::is_absolute() const { return !expanded.empty() && expanded[0] == '/'; }

bool Path::rename(const std::string& to) {
  std::string target = expand(to);
  if (target == expanded) return false;
  if (::rename(expanded.c_str(), target.c_str()) != 0) return false;
  expanded = std::move(target);
  return true;
}

std::string Path::expand(const std::string& text) {
  const size_t tilde = text.find('~');
  if (tilde != std::string::npos) return expandTilde(text, tilde);

  if (text.size() > 2 && text[0] == '.' && text[1] == '/')
    return Directory::cwd().append(1, '/').append(text, 2, std::string::npos);
  if (text.size() >= 2 && text[0] != '.' && text[0] != '/')
    return Directory::cwd().append(1, '/').append(text);
  return text;
}

std::vector<std::string> Path::glob(const std::string& pattern) {
  std::vector<std::string> found;
  glob_t matches{};
  if (::glob(pattern.c_str(), GLOB_TILDE | GLOB_BRACE | GLOB_ERR, nullptr, &matches) == 0) {
    found.reserve(matches.gl_pathc);
    for (size_t i = 0; i < matches.gl_pathc; ++i) found.emplace_back(matches.gl_pathv[i]);
  }
  globfree(&matches);
  return found;
}

std::ostream& operator<<(std::ostream& out, const Path& path) { return out << path.expanded; }

// ---------------------------------------------------------------------------------------------
// File

File::File(const std::string& text) : Path(text) {}

File::File(const Path& other) : Path(other) {}

File::File(const File& other) : Path(other) {}

File& File::operator=(const File& other) {
  if (this != &other) {
    // A stream kept across assignment would go on writing to the old file under the new name.
    close();
    Path::operator=(other);
  }
  return *this;
}

File::~File() { close(); }

bool File::open() {
  if (expanded.empty()) return false;
  if (handle) return true;
  handle = openForUpdate(expanded);
  if (!handle) return false;
  descriptor = fileno(handle);
  locked = false;
  return true;
}

bool File::openAndLock() { return open() && lock(); }

bool File::lock() {
  locked = false;
  if (!handle || descriptor == -1) return false;

  struct flock request {};
  request.l_type = F_WRLCK;
  request.l_whence = SEEK_SET;
  request.l_start = 0;
  request.l_len = 0;
  request.l_pid = getpid();
  if (fcntl(descriptor, F_SETLKW, &request) == -1) return false;
  locked = true;
  return true;
}

void File::unlock() {
  if (locked) {
    // Buffered writes must reach the file while it is still ours, or the next holder of the
    // lock reads the old contents.
    std::fflush(handle);
    struct flock request {};
    request.l_type = F_UNLCK;
    request.l_whence = SEEK_SET;
    request.l_start = 0;
    request.l_len = 0;
    request.l_pid = getpid();
    fcntl(descriptor, F_SETLK, &request);
  }
  locked = false;
}

void File::close() {
  if (!handle) return;
  unlock();
  std::fclose(handle);
  handle = nullptr;
  descriptor = -1;
  locked = false;
}

void File::read(std::string& contents) {
  contents.clear();
  contents.reserve(size() + 1);
  readMember(handle, expanded, [&contents](FILE* stream) { readAll(stream, contents); });
}

void File::read(std::vector<std::string>& lines) {
  lines.clear();
  readMember(handle, expanded, [&lines](FILE* stream) { readLines(stream, lines); });
}

bool File::scanLines(const std::function<bool(std::string_view)>& visit) {
  bool stopped = false;
  readMember(handle, expanded, [&](FILE* stream) { stopped = visitLines(stream, visit); });
  return stopped;
}

bool File::scanBlocks(const std::function<bool(const std::vector<std::string_view>&)>& visit,
                      std::size_t block) {
  bool stopped = false;
  readMember(handle, expanded, [&](FILE* stream) { stopped = visitBlocks(stream, visit, block); });
  return stopped;
}

void File::write(const std::string& text) {
  if (!handle) open();
  if (handle) writeText(handle, text);
}

void File::write(const std::vector<std::string>& lines) {
  if (!handle) open();
  if (handle) writeLines(handle, lines, false);
}

void File::append(const std::string& text) {
  if (!handle) open();
  if (handle && std::fseek(handle, 0, SEEK_END) == 0) writeText(handle, text);
}

void File::append(const std::vector<std::string>& lines) {
  if (!handle) open();
  if (handle && std::fseek(handle, 0, SEEK_END) == 0) writeLines(handle, lines, true);
}

void File::truncate() {
  if (!handle) open();
  if (!handle) return;
  // Buffered output written after the cut would land past the new end and leave a hole.
  std::fflush(handle);
  ftruncate(descriptor, 0);
}

bool File::create(int mode) {
  if (expanded.empty()) return false;
  if (!handle && !open()) return false;
  const bool changed = fchmod(descriptor, static_cast<mode_t>(mode)) == 0;
  close();
  return changed;
}

bool File::remove() const { return unlink(expanded.c_str()) == 0; }

uint32_t File::mode() const {
  struct stat status;
  return statPath(expanded, status) ? static_cast<uint32_t>(status.st_mode) : 0;
}

uint64_t File::size() const {
  struct stat status;
  return statPath(expanded, status) ? static_cast<uint64_t>(status.st_size) : 0;
}

time_t File::mtime() const {
  struct stat status;
  return statPath(expanded, status) ? status.st_mtime : 0;
}

time_t File::ctime() const {
  struct stat status;
  return statPath(expanded, status) ? status.st_ctime : 0;
}

time_t File::btime() const { return ctime(); }

std::string File::read(const std::string& name) {
  std::string contents;
  read(name, contents);
  return contents;
}

bool File::read(const std::string& name, std::string& contents) {
  contents.clear();
  if (readNamed(name, [&contents](FILE* stream) { readAll(stream, contents); })) return true;
  contents.clear();
  return false;
}

bool File::read(const std::string& name, std::vector<std::string>& lines) {
  lines.clear();
  if (readNamed(name, [&lines](FILE* stream) { readLines(stream, lines); })) return true;
  lines.clear();
  return false;
}

bool File::write(const std::string& name, const std::string& text) {
  return writeNamed(Path::expand(name), "w",
                    [&text](FILE* stream) { return writeText(stream, text); });
}

bool File::write(const std::string& name, const std::vector<std::string>& lines, bool newlines) {
  return writeNamed(Path::expand(name), "w",
                    [&](FILE* stream) { return writeLines(stream, lines, newlines); });
}

bool File::append(const std::string& name, const std::string& text) {
  return writeNamed(Path::expand(name), "a",
                    [&text](FILE* stream) { return writeText(stream, text); });
}

bool File::append(const std::string& name, const std::vector<std::string>& lines, bool newlines) {
  return writeNamed(Path::expand(name), "a",
                    [&](FILE* stream) { return writeLines(stream, lines, newlines); });
}

bool File::create(const std::string& name, int mode) {
  const std::string path = Path::expand(name);
  if (!writeNamed(path, "w", [](FILE*) { return true; })) return false;
  return chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

bool File::remove(const std::string& name) { return unlink(Path::expand(name).c_str()) == 0; }

// ---------------------------------------------------------------------------------------------
// Directory

Directory::Directory(const std::string& text) : File(text) {}

Directory::Directory(const Path& other) : File(other) {}

Directory::Directory(const File& other) : File(other) {}

Directory::Directory(const Directory& other) : File(other) {}

Directory& Directory::operator=(const Directory& other) {
  File::operator=(other);
  return *this;
}

bool Directory::create(int mode) { return mkdir(expanded.c_str(), static_cast<mode_t>(mode)) == 0; }

bool Directory::remove() const {
  // O_NOFOLLOW: a link named as the directory is not followed into the tree it points to.
  const int directory = ::open(expanded.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directory != -1) emptyTree(directory);
  return rmdir(expanded.c_str()) == 0;
}

std::vector<std::string> Directory::list() const {
  std::vector<std::string> entries;
  DIR* stream = opendir(expanded.c_str());
  if (!stream) return entries;
  while (const dirent* entry = readdir(stream)) {
    if (isDotEntry(entry->d_name)) continue;
    std::string full;
    full.reserve(expanded.size() + 1 + std::strlen(entry->d_name));
    full.append(expanded).append(1, '/').append(entry->d_name);
    entries.push_back(std::move(full));
  }
  closedir(stream);
  return entries;
}

std::vector<std::string> Directory::listRecursive() const {
  std::vector<std::string> found;
  walk(expanded, found);
  return found;
}

std::string Directory::cwd() {
  char* directory = get_current_dir_name();
  if (!directory) throw std::bad_alloc();
  std::string result(directory);
  std::free(directory);
  return result;
}

bool Directory::up() {
  if (expanded == "/") return false;
  const size_t slash = expanded.rfind('/');
  if (slash == std::string::npos) return false;
  if (slash == 0)
    expanded = "/";
  else
    expanded.resize(slash);
  return true;
}

bool Directory::cd() const { return chdir(expanded.c_str()) == 0; }

void forEachTemporaryCopy(const std::string& folder, const std::vector<std::string_view>& bases,
                          const std::function<void(int, const char*)>& visit) {
  DIR* stream = ::opendir(folder.c_str());
  if (!stream) return;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    for (const std::string_view base : bases) {
      // "." BASE "." and six characters of mkstemp's.
      if (name.size() == base.size() + 8 && name[0] == '.' && name.substr(1, base.size()) == base &&
          name[base.size() + 1] == '.') {
        visit(::dirfd(stream), entry->d_name);
        break;
      }
    }
  }
  ::closedir(stream);
}

bool writeAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(descriptor, data, size);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

MappedText::MappedText(int descriptor) {
  struct stat status {};
  if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
      status.st_size <= 0)
    return;
  const auto size = static_cast<std::size_t>(status.st_size);
  void* address = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
  if (address == MAP_FAILED) return;
  _address = address;
  _size = size;
}

MappedText::~MappedText() {
  if (_address) munmap(_address, _size);
}

void MappedText::release(const char* from, const char* to) { releasePages(from, to); }

namespace {

// Appends the lines that start in [from, to) of the text; the last may run on past `to`.
void splitFrom(std::string_view text, std::size_t from, std::size_t to,
               std::vector<std::string_view>& lines) {
  const char* data = text.data();
  std::size_t start = from;
  while (start < to) {
    const void* newline = std::memchr(data + start, '\n', text.size() - start);
    const std::size_t end =
        newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - data) : text.size();
    lines.emplace_back(data + start, end - start);
    start = end + 1;
  }
}

}  // namespace

ssize_t readAt(int descriptor, char* into, std::size_t size, std::uint64_t offset) {
  for (;;) {
    const ssize_t got = ::pread(descriptor, into, size, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool scanBlocksAt(int descriptor, std::uint64_t from, std::uint64_t to,
                  const std::function<bool(const std::vector<std::string_view>&)>& visit,
                  std::size_t block) {
  std::uint64_t at = from;
  return visitBlocksOf(
      [&](char* into, std::size_t room) -> std::size_t {
        if (at >= to) return 0;
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(room, to - at));
        const ssize_t got = readAt(descriptor, into, wanted, at);
        if (got <= 0) return 0;
        at += static_cast<std::uint64_t>(got);
        return static_cast<std::size_t>(got);
      },
      visit, block);
}

std::uint64_t lineStartFrom(int descriptor, std::uint64_t at) {
  if (at == 0) return 0;
  // The byte before `at` tells whether a line starts there; otherwise the next newline does.
  char buffer[4096];
  std::uint64_t offset = at - 1;
  for (;;) {
    const ssize_t got = readAt(descriptor, buffer, sizeof buffer, offset);
    // Past the end, or unreadable: no line starts before the end.
    if (got == 0) return std::max(offset, at);
    if (got < 0) return std::numeric_limits<std::uint64_t>::max();
    const void* newline = std::memchr(buffer, '\n', static_cast<std::size_t>(got));
    if (newline)
      return offset + static_cast<std::uint64_t>(static_cast<const char*>(newline) - buffer) + 1;
    offset += static_cast<std::uint64_t>(got);
  }
}

void splitLines(std::string_view text, std::vector<std::string_view>& lines) {
  // A long text (a data file of thousands of lines) is split on the pool, each chunk taking the
  // lines that start in its stretch of bytes: reading it is also what brings a mapped file in.
  constexpr std::size_t kShortLine = 64;
  const std::size_t units = text.size() / kShortLine;
  const std::size_t chunks = parallel::chunksFor(units);
  if (chunks < 2) return splitFrom(text, 0, text.size(), lines);
  std::vector<std::vector<std::string_view>> parts(chunks);
  parallel::forChunks(units, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    std::size_t from = begin * kShortLine;
    const std::size_t to = end == units ? text.size() : end * kShortLine;
    // The line running into the stretch belongs to the chunk before.
    if (from > 0 && text[from - 1] != '\n') {
      const void* newline = std::memchr(text.data() + from, '\n', text.size() - from);
      from = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - text.data()) + 1
                     : text.size();
    }
    splitFrom(text, from, to, parts[chunk]);
  });
  std::size_t count = lines.size();
  for (const auto& part : parts) count += part.size();
  lines.reserve(count);
  prefaultPages(lines.data() + lines.size(), lines.data() + count);
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
}
