// The least a one-task change can cost on this disk, with no task code at all: what any change
// that keeps a crash from losing data must do to the folder in $ORVDATA. pending.data is written
// again through a synced temporary file renamed over it, with one line a few bytes longer (in 1 MB
// pieces, the disk started on each while the next is written, as the program writes); beside
// it, on a second thread as the program does, one entry is appended and synced to undo.data and
// one to backlog.data; last, the folder is synced. bench/commands times it as it times `orv`.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

void writeAll(int descriptor, std::string_view text, const std::string& path) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(descriptor, text.data() + done, text.size() - done);
    if (wrote < 0) fail(path);
    done += static_cast<std::size_t>(wrote);
  }
}

void appendSynced(const std::string& path, const std::string& text) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (descriptor < 0) fail(path);
  writeAll(descriptor, text, path);
  if (::fsync(descriptor) != 0) fail(path);
  ::close(descriptor);
}

}  // namespace

int main() {
  const char* folder = std::getenv("ORVDATA");
  if (!folder || !*folder) {
    std::fprintf(stderr, "ORVDATA names no folder\n");
    return 1;
  }
  const std::string pending = std::string(folder) + "/pending.data";
  const std::string temporary = std::string(folder) + "/.pending.data.floor";

  std::string text;
  {
    const int descriptor = ::open(pending.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) fail(pending);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) fail(pending);
    text.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t got = ::read(descriptor, &text[done], text.size() - done);
      if (got <= 0) fail(pending);
      done += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
  }
  // The 17th line, as `17 modify +y` would change it.
  std::size_t at = 0;
  for (int line = 1; line < 17 && at != std::string::npos; ++line) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  const std::size_t end = at == std::string::npos ? std::string::npos : text.find('\n', at);
  const std::string before = end == std::string::npos ? std::string() : text.substr(at, end - at);
  const std::string added = " y:\"1\"";
  // Inside the brackets, so that the file stays one the program reads.
  if (end != std::string::npos && end > at) text.insert(end - 1, added);
  std::string after = before;
  if (!after.empty()) after.insert(after.size() - 1, added);

  std::thread journals([&] {
    appendSynced(std::string(folder) + "/undo.data",
                 "time 1\nold " + before + "\nnew " + after + "\n---\n");
    appendSynced(std::string(folder) + "/backlog.data", after + "\n");
  });

  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) fail(temporary);
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  for (std::size_t from = 0; from < text.size(); from += kPiece) {
    const std::size_t size = std::min(kPiece, text.size() - from);
    writeAll(descriptor, std::string_view(text).substr(from, size), temporary);
    if (from + size < text.size())
      ::sync_file_range(descriptor, static_cast<off_t>(from), static_cast<off_t>(size),
                        SYNC_FILE_RANGE_WRITE);
  }
  if (::fsync(descriptor) != 0) fail(temporary);
  ::close(descriptor);
  if (::rename(temporary.c_str(), pending.c_str()) != 0) fail(pending);
  journals.join();
  const int directory = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0 || ::fsync(directory) != 0) fail(folder);
  ::close(directory);
  return 0;
}
