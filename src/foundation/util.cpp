#include "foundation/util.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>
#include <unordered_set>

#include "foundation/runtime.h"
#include "foundation/text.h"

namespace {

// Asks until the answer abbreviates exactly one word; the end of input stands for the given
// word. Returns the matched word, or the empty text when the loop ended without one match.
std::string ask(const std::string& prompt, const std::vector<std::string>& words,
                const std::string& atEnd) {
  signal(SIGINT, signal_handler);

  std::vector<std::string> matches;
  bool ended = false;
  do {
    std::cout << prompt;
    // The interrupt handler ends the process with _exit, which flushes nothing: whatever is
    // buffered must be out before we block.
    std::cout.flush();
    std::fflush(stdout);

    std::string answer;
    std::getline(std::cin, answer);
    runtime::debug("STDIN '" + answer + "'");

    // A stream that failed without reaching its end can never deliver an answer either.
    ended = !std::cin.good();
    answer = ended ? atEnd : lowerCase(trim(answer, " "));
    autoComplete(answer, words, matches);
  } while (!ended && matches.size() != 1);

  signal(SIGINT, SIG_DFL);
  return matches.size() == 1 ? matches[0] : std::string();
}

std::string errorText() { return std::strerror(errno); }

// Closes a pipe end exactly once, also when a failure unwinds the exchange.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : _fd(fd) {}
  ~Descriptor() { close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return _fd; }
  bool open() const { return _fd >= 0; }
  void close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
  }

 private:
  int _fd;
};

// Leaves SIGPIPE at its default action however the exchange ends; the normal path resets it
// itself so that a failure there can be reported.
class PipeSignalGuard {
 public:
  PipeSignalGuard() {
    if (signal(SIGPIPE, SIG_IGN) == SIG_ERR) throw errorText();
  }
  ~PipeSignalGuard() {
    if (_active) signal(SIGPIPE, SIG_DFL);
  }
  PipeSignalGuard(const PipeSignalGuard&) = delete;
  PipeSignalGuard& operator=(const PipeSignalGuard&) = delete;

  void reset() {
    _active = false;
    if (signal(SIGPIPE, SIG_DFL) == SIG_ERR) throw errorText();
  }

 private:
  bool _active{true};
};

[[noreturn]] void runChild(const std::string& program, const std::vector<std::string>& args,
                           int toChild[2], int fromChild[2], int failure) {
  ::close(toChild[1]);
  ::close(fromChild[0]);
  if (dup2(toChild[0], STDIN_FILENO) == -1 || dup2(fromChild[1], STDOUT_FILENO) == -1) _exit(255);
  if (toChild[0] != STDIN_FILENO) ::close(toChild[0]);
  if (fromChild[1] != STDOUT_FILENO) ::close(fromChild[1]);

  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  execvp(program.c_str(), argv.data());
  // The parent learns why through the pipe that a successful exec would have closed.
  const int reason = errno;
  ssize_t ignored = write(failure, &reason, sizeof reason);
  (void)ignored;
  _exit(255);
}

// The errno that the child's exec failed with, or 0 when the program started.
int startFailure(Descriptor& failure) {
  int reason = 0;
  ssize_t n;
  do {
    n = read(failure.get(), &reason, sizeof reason);
  } while (n == -1 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof reason) ? reason : 0;
}

// Feeds the input and drains the output in step, so a child that writes a lot before it has
// read everything cannot block the exchange.
void exchange(Descriptor& writer, Descriptor& reader, const std::string& input,
              std::string& output) {
  size_t written = 0;
  char buffer[16383];
  while (reader.open() || writer.open()) {
    fd_set readable;
    fd_set writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    int highest = -1;
    if (reader.open()) {
      FD_SET(reader.get(), &readable);
      highest = reader.get();
    }
    if (writer.open()) {
      FD_SET(writer.get(), &writable);
      highest = std::max(highest, writer.get());
    }

    timeval timeout{5, 0};
    int ready = select(highest + 1, &readable, &writable, nullptr, &timeout);
    if (ready == -1) {
      if (errno == EINTR) continue;
      throw errorText();
    }
    if (ready == 0) continue;

    if (writer.open() && FD_ISSET(writer.get(), &writable)) {
      ssize_t n = write(writer.get(), input.data() + written, input.size() - written);
      if (n >= 0) {
        written += static_cast<size_t>(n);
      } else if (errno == EPIPE) {
        // The child closed its input: whatever it did not read is not our failure.
        written = input.size();
      } else if (errno != EAGAIN && errno != EINTR) {
        throw errorText();
      }
      if (written == input.size()) writer.close();
    }

    if (reader.open() && FD_ISSET(reader.get(), &readable)) {
      ssize_t n = read(reader.get(), buffer, sizeof(buffer));
      if (n > 0) {
        output.append(buffer, static_cast<size_t>(n));
      } else if (n == 0) {
        reader.close();
      } else if (errno != EINTR) {
        throw errorText();
      }
    }
  }
}

}  // namespace

bool confirm(const std::string& question) {
  static const std::vector<std::string> words{"yes", "no"};
  return ask(question + " (yes/no) ", words, "no") == "yes";
}

int confirm4(const std::string& question) {
  static const std::vector<std::string> words{"yes", "no", "all", "quit"};
  std::string joined;
  join(joined, "/", words);

  const std::string answer = ask(question + " (" + joined + ") ", words, "quit");
  if (answer == "yes") return 1;
  if (answer == "all") return 2;
  if (answer == "quit") return 3;
  return 0;
}

namespace {

// Filled before the handler can run and read only there, so it needs no lock.
char interruptRemoval[4096];

}  // namespace

void removeOnInterrupt(const std::string& path) {
  const bool fits = path.size() < sizeof(interruptRemoval);
  std::memcpy(interruptRemoval, fits ? path.c_str() : "", fits ? path.size() + 1 : 1);
}

void signal_handler(int signal) {
  if (signal != SIGINT) return;
  // Only async-signal-safe calls here: the interrupted code may hold stdio or heap locks.
  if (interruptRemoval[0]) unlink(interruptRemoval);
  static constexpr char notice[] = "\n\nInterrupted: No changes made.\n";
  ssize_t ignored = write(STDOUT_FILENO, notice, sizeof(notice) - 1);
  (void)ignored;
  _exit(1);
}

int autoComplete(const std::string& partial, const std::vector<std::string>& list,
                 std::vector<std::string>& matches, int minimum) {
  matches.clear();
  if (partial.empty()) return 0;

  const bool longEnough = partial.size() >= static_cast<size_t>(std::max(minimum, 0));
  for (const auto& item : list) {
    if (item == partial) {
      matches.assign(1, item);
      return 1;
    }
    if (longEnough && item.compare(0, partial.size(), partial) == 0) matches.push_back(item);
  }
  return static_cast<int>(matches.size());
}

int execute(const std::string& program, const std::vector<std::string>& args,
            const std::string& input, std::string& output, std::string* notStarted) {
  PipeSignalGuard pipeSignal;

  int failed[2];
  if (pipe2(failed, O_CLOEXEC) == -1) throw errorText();
  Descriptor failureReader(failed[0]);
  Descriptor failureWriter(failed[1]);

  int toChild[2];
  int fromChild[2];
  if (pipe(toChild) == -1) throw errorText();
  Descriptor childIn(toChild[0]);
  Descriptor writer(toChild[1]);
  if (pipe(fromChild) == -1) throw errorText();
  Descriptor reader(fromChild[0]);
  Descriptor childOut(fromChild[1]);

  pid_t pid = fork();
  if (pid == -1) throw errorText();
  if (pid == 0) runChild(program, args, toChild, fromChild, failed[1]);

  failureWriter.close();
  childIn.close();
  childOut.close();
  if (input.empty()) writer.close();
  // A blocking write of a large input would stall until the child drained it, while the
  // child may itself be stalled on a full output pipe.
  if (writer.open() && fcntl(writer.get(), F_SETFL, O_NONBLOCK) == -1) throw errorText();

  output.clear();
  exchange(writer, reader, input, output);

  int status = 0;
  while (waitpid(pid, &status, 0) == -1) {
    if (errno != EINTR) throw errorText();
  }
  if (!WIFEXITED(status)) throw std::string("Error: Could not get Hook exit status!");
  if (notStarted) {
    const int reason = startFailure(failureReader);
    notStarted->assign(reason ? std::strerror(reason) : "");
  }

  pipeSignal.reset();
  return WEXITSTATUS(status);
}

std::string uuid() {
  uuid_t id;
  uuid_generate(id);
  char text[37];
  uuid_unparse_lower(id, text);
  return text;
}

bool isWholeUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (dash ? c != '-' : !hex) return false;
  }
  return true;
}

std::string formatBytes(uint64_t bytes) {
  char text[64];
  if (bytes > 994999999)
    std::snprintf(text, sizeof(text), "%.1f %s", bytes / 1000000000.0, "GiB");
  else if (bytes > 994999)
    std::snprintf(text, sizeof(text), "%.1f %s", bytes / 1000000.0, "MiB");
  else if (bytes > 994)
    std::snprintf(text, sizeof(text), "%.1f %s", bytes / 1000.0, "KiB");
  else
    std::snprintf(text, sizeof(text), "%d %s", static_cast<int>(bytes), "B");
  return commify(text);
}

std::string indentProject(std::string_view project, const std::string& whitespace, char delimiter) {
  std::string result;
  size_t rest = 0;
  for (size_t i = 1; i + 1 < project.size(); ++i) {
    if (project[i] == delimiter) {
      result += whitespace;
      rest = i + 1;
    }
  }
  result.append(project, rest, std::string::npos);
  return result;
}

std::vector<std::string> extractParents(const std::string& project, const char& delimiter) {
  std::vector<std::string> parents;
  for (size_t i = 1; i + 1 < project.size(); ++i)
    if (project[i] == delimiter) parents.emplace_back(project, 0, i);
  return parents;
}

void listDiff(const std::vector<std::string>& left, const std::vector<std::string>& right,
              std::vector<std::string>& leftOnly, std::vector<std::string>& rightOnly) {
  // Hashed lookups keep this linear; the results are built aside so that an output may also
  // be one of the inputs.
  const std::unordered_set<std::string_view> inLeft(left.begin(), left.end());
  const std::unordered_set<std::string_view> inRight(right.begin(), right.end());

  std::vector<std::string> onlyLeft;
  std::vector<std::string> onlyRight;
  for (const auto& item : left)
    if (!inRight.count(item)) onlyLeft.push_back(item);
  for (const auto& item : right)
    if (!inLeft.count(item)) onlyRight.push_back(item);

  leftOnly = std::move(onlyLeft);
  rightOnly = std::move(onlyRight);
}
