#include "commands/CmdEdit.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "foundation/FS.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "tasks/recur.h"

namespace {

std::string systemError() { return std::strerror(errno); }

// The file name is built from the task's uuid and handed to the shell: only characters that
// cannot mean anything there may reach it.
std::string formName(const std::string& uuid) {
  bool valid = uuid.size() >= 8;
  for (std::size_t i = 0; valid && i < 8; ++i) {
    const char c = uuid[i];
    valid = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-';
  }
  if (!valid) throw format("Cannot edit task '{1}': its uuid is not valid.", uuid);
  return "orv." + uuid.substr(0, 8) + ".orv";
}

// Goes back to the working directory it found, however the edit ends.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& folder) : _previous(Directory::cwd()) {
    if (chdir(folder.c_str()) != 0)
      throw format("Cannot change to the data directory '{1}': {2}", folder, systemError());
  }
  ~WorkingDirectory() {
    if (chdir(_previous.c_str()) != 0) std::cerr << systemError() << "\n";
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::string _previous;
};

void writeAll(int descriptor, const std::string& text, const std::string& path) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const std::string error = systemError();
      ::close(descriptor);
      throw format("Could not write the edit file '{1}': {2}", path, error);
    }
    done += static_cast<std::size_t>(written);
  }
  if (::close(descriptor) != 0)
    throw format("Could not write the edit file '{1}': {2}", path, systemError());
}

// The form file holds the whole task: it is created afresh, for this user only, and never
// through a link. Its exclusive creation is also what tells that an edit is running.
class FormFile {
 public:
  explicit FormFile(const std::string& path) : _path(path) {
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
      if (errno == EEXIST)
        throw format("Task is already being edited. If no editor has it open, remove '{1}'.", path);
      throw format("Could not create the edit file '{1}': {2}", path, systemError());
    }
    _descriptor = descriptor;
    removeOnInterrupt(path);
  }
  ~FormFile() {
    removeOnInterrupt("");
    if (_descriptor >= 0) ::close(_descriptor);
    if (!_kept) ::unlink(_path.c_str());
  }
  FormFile(const FormFile&) = delete;
  FormFile& operator=(const FormFile&) = delete;

  /// Replaces the content; the first write goes through the descriptor of the creation.
  void write(const std::string& text) {
    int descriptor = _descriptor;
    _descriptor = -1;
    if (descriptor < 0)
      descriptor =
          ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
      throw format("Could not write the edit file '{1}': {2}", _path, systemError());
    writeAll(descriptor, text, _path);
  }

  /// The content, every line ending in a newline.
  std::string read() const {
    const int descriptor = ::open(_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
      throw format("Could not read the edit file '{1}': {2}", _path, systemError());
    std::string text;
    char buffer[8192];
    for (;;) {
      const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        const std::string error = systemError();
        ::close(descriptor);
        throw format("Could not read the edit file '{1}': {2}", _path, error);
      }
      if (got == 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
  }

  /// Leaves the file in place when the edit ends.
  void keep() { _kept = true; }

 private:
  std::string _path;
  int _descriptor{-1};
  bool _kept{false};
};

std::string chooseEditor() {
  std::string editor = context.config.get("editor");
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    if (!editor.empty()) break;
    const char* value = std::getenv(variable);
    if (value) editor = value;
  }
  return editor.empty() ? "vi" : editor;
}

// Runs the editor through the shell as the user wrote it; the file name reaches it only as a
// positional parameter, so no task text is ever read as shell text. Returns the wait status,
// or -1 when no child could be started.
int runEditor(const std::string& editor, const std::string& file) {
  const std::string script = editor + " \"$1\"";
  std::cout.flush();
  std::fflush(stdout);
  // Like system(): an interrupt while the editor runs is the editor's, not ours.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt {};
  struct sigaction oldQuit {};
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  const pid_t child = fork();
  if (child == 0) {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    execl("/bin/sh", "sh", "-c", script.c_str(), "sh", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  if (child > 0) {
    while (waitpid(child, &status, 0) < 0) {
      if (errno != EINTR) {
        status = -1;
        break;
      }
    }
  }
  const int saved = errno;
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  errno = saved;
  return status;
}

// The wait status as the shell reports it in $?: the exit code, or 128 and the signal that ended
// the editor; -1 when none could be started.
int shellExitCode(int status) {
  if (status == -1) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
}

}  // namespace

CmdEdit::CmdEdit() : Command("edit") {}

int CmdEdit::execute(std::string&) {
  handleRecurrence();
  std::vector<Task> tasks;
  Filter filter;
  filter.subset(tasks);

  for (Task& task : tasks) {
    const int result = editFile(task);
    if (result == 0) return 1;
    if (result == 1) context.tdb2.modify(task, true);
  }
  return 0;
}

int CmdEdit::editFile(Task& task) {
  Directory location(context.config.get("data.location"));
  if (!location.writable()) throw std::string("Your data.location directory is not writable.");

  const std::string name = formName(task.get("uuid"));
  std::string dateformat = context.config.get("dateformat.edit");
  if (dateformat.empty()) dateformat = context.config.get("dateformat");

  WorkingDirectory here(location.expanded);
  FormFile file(location.expanded + "/" + name);
  const std::string rendered = formatTask(task, dateformat);
  file.write(rendered);

  const std::string editor = chooseEditor();
  const std::string commandLine = editor + " \"" + name + "\"";
  std::vector<std::string> notes;
  for (;;) {
    std::cout << format("Launching '{1}' now...", commandLine) << "\n";
    const int status = runEditor(editor, name);
    if (status != 0) {
      const std::string error = systemError();
      std::cout << format("Editing failed with exit code {1}.", shellExitCode(status)) << "\n";
      if (status == -1) std::cout << error << "\n";
      file.keep();
      return 0;
    }
    std::cout << "Editing complete.\n";

    const std::string edited = file.read();
    if (edited == rendered) {
      std::cout << "No edits were detected.\n";
      return 2;
    }
    std::cout << "Edits were detected.\n";
    try {
      parseTask(task, edited, dateformat, notes);
      // Only a form that is stored reports what it changed.
      for (const auto& note : notes) context.footnote(note);
      return 1;
    } catch (const std::string& error) {
      std::cerr << "Error: " << error << "\n";
      file.write(edited);
      if (!confirm("Orvane couldn't handle your edits.  Would you like to try again?")) return 2;
    }
  }
}
