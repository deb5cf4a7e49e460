/*
 * Runs the path, file, lock and directory code against real files in a scratch directory, and
 * checks what ends up on disk through plain streams, so that a check does not rest on the code it
 * tests. Locks are looked at from forked children, because a process does not see its own record
 * locks as conflicts; pipes carry the children's answers and fix the order of steps between
 * processes. The fixture restores HOME and the working directory, which many tests change. The
 * last tests take the same bytes through several ways of splitting lines and expect equal results.
 */
#include "foundation/FS.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Parallel.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"

namespace {

// The stream is closed on return, so the bytes have left its buffer before the caller opens the
// file. Binary mode and the string insertion keep NUL and carriage return bytes as given.
void writeRaw(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A missing file gives an empty string too, so comparing the result with "" does not prove that
// the file exists.
std::string readRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Takes a copy to sort, for comparing directory listings whose order depends on the file system.
std::vector<std::string> sorted(std::vector<std::string> items) {
  std::sort(items.begin(), items.end());
  return items;
}

// Resolves symbolic links so that two spellings of one directory compare equal. A path that cannot
// be resolved comes back as given.
std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

// Keeps HOME and the working directory as the test found them.
class FSTest : public ::testing::Test {
 protected:
  // get_current_dir_name returns memory from malloc, which the caller must free once the text is
  // copied.
  void SetUp() override {
    char* here = get_current_dir_name();
    ASSERT_NE(here, nullptr);
    _cwd = here;
    std::free(here);
    // The text is copied because a later setenv or unsetenv may invalidate the pointer that getenv
    // returned.
    const char* home = std::getenv("HOME");
    _hadHome = home != nullptr;
    if (home) _home = home;
  }

  // Runs before scratch is destroyed, so the process has already left that directory by then.
  void TearDown() override {
    EXPECT_EQ(chdir(_cwd.c_str()), 0);
    if (_hadHome)
      setenv("HOME", _home.c_str(), 1);
    else
      unsetenv("HOME");
  }

  ScratchDir scratch;

 private:
  std::string _cwd;
  std::string _home;
  // Tells an unset HOME from one set to empty, which _home alone cannot.
  bool _hadHome{false};
};

// Both ends of a pipe, closed on destruction.
struct Pipe {
  // If pipe fails, both descriptors stay -1 and the destructor has nothing to close. The check is
  // an EXPECT because the ASSERT macros cannot be used in a constructor.
  Pipe() { EXPECT_EQ(pipe(fd), 0); }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  // Setting -1 makes a second close a no-op; closing the old number again could hit an unrelated
  // descriptor that has since been given the same number.
  void closeRead() {
    if (fd[0] != -1) ::close(fd[0]);
    fd[0] = -1;
  }
  void closeWrite() {
    if (fd[1] != -1) ::close(fd[1]);
    fd[1] = -1;
  }
  void send(char byte) { EXPECT_EQ(::write(fd[1], &byte, 1), 1); }
  // Blocks until a byte comes or the write end is closed everywhere; end of file gives '\0', which
  // no sender here uses as a message.
  char receive() {
    char byte = 0;
    return ::read(fd[0], &byte, 1) == 1 ? byte : '\0';
  }
  // Reads until end of file, which comes once each process holding a copy of the write end has
  // closed it. A caller that forked the writer must therefore call closeWrite on its own copy
  // first, or the loop does not end.
  std::string receiveAll() {
    std::string bytes;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(fd[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
    return bytes;
  }
  // The zero timeout makes poll answer at once. A closed write end counts as well, because poll
  // also reports a hang-up.
  bool hasData() {
    pollfd query{fd[0], POLLIN, 0};
    return poll(&query, 1, 0) == 1;
  }
  // A value of -1 marks an end that is not open.
  int fd[2]{-1, -1};
};

// A forked child that is reaped (and killed, if a failed assertion left it waiting).
class Child {
 public:
  // The child leaves through _exit, so it neither returns into the test runner nor flushes output
  // buffers inherited from the parent, which would print their text twice. The exit code is 0
  // whenever the body returns, even after a failed expectation in it, so results have to travel
  // through a pipe.
  explicit Child(const std::function<void()>& body) {
    _pid = fork();
    if (_pid == 0) {
      body();
      _exit(0);
    }
    EXPECT_GT(_pid, 0);
  }
  // The guard matters: kill with pid 0 signals the whole process group and with -1 nearly every
  // process of the user. Reaping after the kill leaves no zombie behind.
  ~Child() {
    if (_pid > 0) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
  }
  pid_t pid() const { return _pid; }
  // Gives the exit code, or -1 when a signal ended the child. Clearing _pid keeps the destructor
  // from signalling a number that the system may have reused after the reaping.
  int wait() {
    int status = -1;
    waitpid(_pid, &status, 0);
    _pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // Is -1 when the fork failed, the child's pid while it is still to be reaped, and 0 after wait.
  pid_t _pid{-1};
};

// The pid holding a lock on the whole file as another process sees it; 0 when it is free.
pid_t lockHolderSeenElsewhere(const std::string& path) {
  Pipe answer;
  // The query has to come from another process: F_GETLK ignores locks held by the caller, so the
  // test would see its own lock as free. Opening the file in the child matters too, since closing
  // any descriptor of a file drops the record locks that the closing process has on it.
  Child probe([&] {
    pid_t holder = -1;
    const int fd = ::open(path.c_str(), O_RDONLY);
    // The zeroed start and length cover the file from its first byte to its end, however far it
    // grows. Asking for a write lock conflicts with read and write locks alike.
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    // On a conflict the call overwrites the query with the lock in the way, including its owner's
    // pid; without one it sets the type to F_UNLCK. A failed open or query leaves -1, so it cannot
    // pass for a free file.
    if (fd != -1 && fcntl(fd, F_GETLK, &query) == 0)
      holder = query.l_type == F_UNLCK ? 0 : query.l_pid;
    ssize_t ignored = ::write(answer.fd[1], &holder, sizeof holder);
    (void)ignored;
  });
  pid_t holder = -1;
  // Blocks until the child has answered; a single pid is small enough to arrive in one piece.
  EXPECT_EQ(::read(answer.fd[0], &holder, sizeof holder), static_cast<ssize_t>(sizeof holder));
  probe.wait();
  return holder;
}

// Every line scanLines shows.
std::vector<std::string> scannedLines(File& file) {
  std::vector<std::string> seen;
  // Answering false asks for the next line. Each view is copied at once, so the result does not
  // depend on how long the scan keeps its buffer.
  file.scanLines([&seen](std::string_view line) {
    seen.emplace_back(line);
    return false;
  });
  return seen;
}

// Every line scanBlocks shows, with the number of blocks.
std::vector<std::string> blockLines(File& file, int& blocks) {
  std::vector<std::string> seen;
  blocks = 0;
  // Flattens the blocks into one list, so that a comparison does not depend on where they were
  // cut; the count is reported apart.
  file.scanBlocks([&](const std::vector<std::string_view>& lines) {
    ++blocks;
    seen.insert(seen.end(), lines.begin(), lines.end());
    return false;
  });
  return seen;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Path

TEST_F(FSTest, ExpandTable) {
  setenv("HOME", "/home/u", 1);
  ASSERT_EQ(chdir(scratch.path().c_str()), 0);
  // The expected texts use the directory as cwd reports it, because the scratch path may run
  // through a symbolic link and be spelled differently.
  const std::string cwd = Directory::cwd();
  // getpwnam returns a shared record that a later lookup may overwrite, so the home directory is
  // copied out before any expansion runs.
  const passwd* root = getpwnam("root");
  ASSERT_NE(root, nullptr);
  const std::string rootHome = root->pw_dir;

  // A tilde is replaced in mid-text too ("a~/b" gives "a/home/u/b"), but a user name counts only
  // when a slash follows it, so "~root" stays. Of the relative paths, "ab" and "./a" get the
  // working directory in front, the latter losing its "./", while "x", "./", "../a" and ".orvrc"
  // stay as they are. Doubled slashes and inner ".." are not tidied.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"~", "/home/u"},
      {"~/a", "/home/u/a"},
      {"~/", "/home/u/"},
      {"a~/b", "a/home/u/b"},
      {"~root/x", rootHome + "/x"},
      {"a~root/x", "a" + rootHome + "/x"},
      {"~nosuchuser/x", "~nosuchuser/x"},
      {"~root", "~root"},
      {"x~", "x~"},
      {"./a", cwd + "/a"},
      {"ab", cwd + "/ab"},
      {"a//b/../c/", cwd + "/a//b/../c/"},
      {"x", "x"},
      {".orvrc", ".orvrc"},
      {"../a", "../a"},
      {"./", "./"},
      {"/etc", "/etc"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Path::expand(c.text), c.expected);
    Path path(c.text);
    EXPECT_EQ(path.given, c.text);
    EXPECT_EQ(path.expanded, c.expected);
  }
}

TEST_F(FSTest, ExpandWithoutHomeUsesUserDatabase) {
  // Without HOME the expected home directory is the one in the user database for the real user id.
  unsetenv("HOME");
  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(Path::expand("~"), me->pw_dir);
  EXPECT_EQ(Path::expand("~/x"), std::string(me->pw_dir) + "/x");
}

TEST_F(FSTest, ExpandRelativeWithoutCurrentDirectoryThrowsBadAlloc) {
  const std::string gone = scratch.file("gone");
  ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  // A process may stay in a directory that has been removed, but asking for its path then fails.
  // That failure is expected as bad_alloc wherever a relative path needs the working directory; an
  // absolute path does not ask and still works.
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  EXPECT_THROW(Directory::cwd(), std::bad_alloc);
  EXPECT_THROW(Path("ab"), std::bad_alloc);
  EXPECT_THROW(File("./a"), std::bad_alloc);
  EXPECT_EQ(Path("/abs").expanded, "/abs");
}

TEST_F(FSTest, NameParentExtensionTable) {
  // A trailing slash gives an empty name, and a file directly under the root an empty parent. The
  // extension is what follows the last dot of the whole path, not of the name, so "/a.b/c" gives
  // "b/c".
  const struct {
    std::string path, name, parent, extension;
  } cases[] = {
      {"/a/b", "b", "/a", ""}, {"/a/b/", "", "/a/b", ""},
      {"/x", "x", "", ""},     {"/a.b/c", "c", "/a.b", "b/c"},
      {"/a/c", "c", "/a", ""}, {"/d/f.tar.gz", "f.tar.gz", "/d", "gz"},
      {"b", "b", "", ""},      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Path path;
    // Set directly, so that relative entries such as "b" reach the methods without being expanded.
    path.expanded = c.path;
    EXPECT_EQ(path.name(), c.name);
    EXPECT_EQ(path.parent(), c.parent);
    EXPECT_EQ(path.extension(), c.extension);
  }
}

TEST_F(FSTest, AppendNameChangesOnlyTheExpandedText) {
  setenv("HOME", "/home/u", 1);
  Path path("~/.orv");
  // The separating slash comes from the operator: "/home/u/.orv" and "hooks" give
  // "/home/u/.orv/hooks".
  path += "hooks";
  EXPECT_EQ(path.expanded, "/home/u/.orv/hooks");
  EXPECT_EQ(path.given, "~/.orv");
}

TEST_F(FSTest, EqualityConversionAndStreamUseTheExpandedText) {
  setenv("HOME", "/home/u", 1);
  EXPECT_TRUE(Path("~/x") == Path("/home/u/x"));
  EXPECT_FALSE(Path("/home/u/x") == Path("/home/u/y"));
  const std::string text = Path("~/x");
  EXPECT_EQ(text, "/home/u/x");
  std::ostringstream out;
  // Streaming a File has to go through the same path text as a plain Path.
  out << File("~/x");
  EXPECT_EQ(out.str(), "/home/u/x");
}

TEST_F(FSTest, Predicates) {
  const std::string file = scratch.file("f");
  const std::string dir = scratch.file("d");
  const std::string link = scratch.file("l");
  writeRaw(file, "x");
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  ASSERT_EQ(symlink(dir.c_str(), link.c_str()), 0);

  // The exists column also serves for readable and writable, since the files were just made by
  // this user. A link to a directory counts as both a link and a directory, so is_directory
  // follows links and is_link does not.
  const struct {
    std::string path;
    bool exists, directory, isLink, absolute;
  } cases[] = {
      {file, true, false, false, true}, {dir, true, true, false, true},
      {link, true, true, true, true},   {scratch.file("missing"), false, false, false, true},
      {"", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Path path(c.path);
    EXPECT_EQ(path.exists(), c.exists);
    EXPECT_EQ(path.readable(), c.exists);
    EXPECT_EQ(path.writable(), c.exists);
    EXPECT_EQ(path.is_directory(), c.directory);
    EXPECT_EQ(path.is_link(), c.isLink);
    EXPECT_EQ(path.is_absolute(), c.absolute);
  }
  EXPECT_TRUE(Path(dir).executable());
  // The mode is set outright so that the umask plays no part. A regular file with no execute bit
  // is not executable for root either.
  ASSERT_EQ(chmod(file.c_str(), 0644), 0);
  EXPECT_FALSE(Path(file).executable());
  ASSERT_EQ(chmod(file.c_str(), 0755), 0);
  EXPECT_TRUE(Path(file).executable());
}

TEST_F(FSTest, Rename) {
  const std::string from = scratch.file("from");
  const std::string to = scratch.file("to");
  writeRaw(from, "data");
  File file(from);

  // The system call reports success for a file renamed to itself; the method is expected to answer
  // false.
  EXPECT_FALSE(file.rename(from));
  EXPECT_TRUE(file.rename(to));
  EXPECT_EQ(file.expanded, to);
  // Success moves the expanded path to the new name and keeps the given text; the failed rename
  // below must leave the expanded path alone as well.
  EXPECT_EQ(file.given, from);
  EXPECT_EQ(readRaw(to), "data");
  EXPECT_FALSE(Path(from).exists());

  Path missing(scratch.file("missing"));
  EXPECT_FALSE(missing.rename(scratch.file("other")));
  EXPECT_EQ(missing.expanded, scratch.file("missing"));
}

TEST_F(FSTest, Glob) {
  // Created with b before a, so the sorted result of the first pattern cannot come from creation
  // order.
  for (const char* name : {"b.txt", "a.txt", "c.log"}) writeRaw(scratch.file(name), "");
  const std::string base = scratch.path();
  EXPECT_EQ(Path::glob(base + "/*.txt"),
            (std::vector<std::string>{base + "/a.txt", base + "/b.txt"}));
  // Brace alternatives keep the order in which they are written: c.log comes before a.txt,
  // although sorting would swap them.
  EXPECT_EQ(Path::glob(base + "/{c,a}.*"),
            (std::vector<std::string>{base + "/c.log", base + "/a.txt"}));
  EXPECT_TRUE(Path::glob(base + "/*.none").empty());

  setenv("HOME", base.c_str(), 1);
  EXPECT_EQ(Path::glob("~/*.log"), (std::vector<std::string>{base + "/c.log"}));
}

// ---------------------------------------------------------------------------------------------
// File: opening, copying, metadata

TEST_F(FSTest, OpenCreatesMissingFileAndKeepsExistingOne) {
  File missing(scratch.file("new"));
  ASSERT_TRUE(missing.open());
  EXPECT_NE(missing.handle, nullptr);
  EXPECT_EQ(missing.descriptor, fileno(missing.handle));
  EXPECT_FALSE(missing.locked);
  // Opening a file that is already open answers true again.
  EXPECT_TRUE(missing.open());
  EXPECT_TRUE(Path(scratch.file("new")).exists());
  EXPECT_EQ(missing.size(), 0u);

  writeRaw(scratch.file("old"), "kept");
  File existing(scratch.file("old"));
  ASSERT_TRUE(existing.open());
  existing.close();
  EXPECT_EQ(existing.handle, nullptr);
  EXPECT_EQ(existing.descriptor, -1);
  // A second close on a closed file must do nothing.
  existing.close();
  EXPECT_EQ(readRaw(scratch.file("old")), "kept");
}

TEST_F(FSTest, EmptyPathRefusesToOpen) {
  // A default File has an empty path; opening it answers false, where a denied permission throws.
  File file;
  EXPECT_FALSE(file.open());
  EXPECT_FALSE(file.openAndLock());
  EXPECT_FALSE(file.create(0600));
  EXPECT_EQ(file.handle, nullptr);
}

TEST_F(FSTest, MissingFolderFailsToOpen) {
  File file(scratch.file("no/such/file"));
  EXPECT_FALSE(file.open());
  EXPECT_FALSE(file.openAndLock());
  EXPECT_FALSE(file.locked);
  // An append that cannot open its file loses the text without throwing, while the read after it
  // still empties its target.
  file.append("lost");
  std::string contents = "old";
  file.read(contents);
  EXPECT_EQ(contents, "");
}

TEST_F(FSTest, ReadOnlyFileThrowsPermissionMessage) {
  // A read-only kernel setting stays unwritable even for root; a file's mode bits do not.
  std::vector<std::string> paths{"/proc/sys/kernel/ostype"};
  // Confirms that the setting can be read but not written, so that the failures below come from
  // write permission and not from a missing file.
  ASSERT_EQ(access(paths[0].c_str(), R_OK), 0);
  ASSERT_NE(access(paths[0].c_str(), W_OK), 0);
  if (geteuid() != 0) {
    paths.push_back(scratch.file("ro"));
    writeRaw(paths.back(), "x");
    ASSERT_EQ(chmod(paths.back().c_str(), 0400), 0);
  }
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    const std::string message = "Orvane does not have the correct permissions for '" + path + "'.";
    for (const auto& attempt : std::vector<std::function<void(File&)>>{
             [](File& f) { f.open(); }, [](File& f) { f.openAndLock(); },
             [](File& f) { f.create(0600); }}) {
      // A new File for each attempt, so that one failure cannot influence the next.
      File file(path);
      EXPECT_EQ(thrown([&] { attempt(file); }), message);
      EXPECT_EQ(file.handle, nullptr);
    }
  }
}

TEST_F(FSTest, CopiesTakeThePathOnly) {
  File original(scratch.file("f"));
  // Opened and locked first, so that there is a handle, a descriptor and a lock for the copies to
  // leave behind.
  ASSERT_TRUE(original.openAndLock());

  File copy(original);
  EXPECT_EQ(copy.expanded, original.expanded);
  EXPECT_EQ(copy.handle, nullptr);
  EXPECT_EQ(copy.descriptor, -1);
  EXPECT_FALSE(copy.locked);

  Directory fromFile(original);
  // The cast selects construction from a plain Path; the line above starts from a File and the one
  // below copies a Directory.
  Directory fromPath(static_cast<const Path&>(original));
  Directory fromDirectory(fromFile);
  for (const File* made : {static_cast<const File*>(&fromFile), static_cast<const File*>(&fromPath),
                           static_cast<const File*>(&fromDirectory)}) {
    EXPECT_EQ(made->expanded, original.expanded);
    EXPECT_EQ(made->handle, nullptr);
  }
  // Making copies must not disturb the lock of the source.
  EXPECT_TRUE(original.locked);
}

TEST_F(FSTest, AssignmentClosesTheTargetSoWritesFollowTheNewPath) {
  const std::string first = scratch.file("first");
  const std::string second = scratch.file("second");
  File target(first);
  ASSERT_TRUE(target.openAndLock());
  target.write("one");

  // The text "one" may still be buffered here, so the assignment has to flush and close the old
  // file before taking the new path. The checks after it show the bytes on disk and the lock gone.
  target = File(second);
  EXPECT_EQ(target.handle, nullptr);
  EXPECT_FALSE(target.locked);
  EXPECT_EQ(target.expanded, second);
  EXPECT_EQ(readRaw(first), "one");
  EXPECT_EQ(lockHolderSeenElsewhere(first), 0);

  // The target is closed at this point, so the append opens the file at the new path by itself.
  target.append("two");
  target.close();
  EXPECT_EQ(readRaw(first), "one");
  EXPECT_EQ(readRaw(second), "two");

  Directory directory(scratch.file("d"));
  directory = Directory(scratch.file("e"));
  EXPECT_EQ(directory.expanded, scratch.file("e"));
}

TEST_F(FSTest, Metadata) {
  const std::string path = scratch.file("f");
  writeRaw(path, "12345");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);

  File file(path);
  EXPECT_EQ(file.size(), 5u);
  // The mode carries the file type bits along with the permissions, which is why other tests mask
  // it with 07777.
  EXPECT_EQ(file.mode(), static_cast<uint32_t>(S_IFREG | 0640));
  EXPECT_EQ(file.mtime(), status.st_mtime);
  EXPECT_EQ(file.ctime(), status.st_ctime);
  // The expected value is the status change time, the same as for ctime, and not a separate
  // creation time.
  EXPECT_EQ(file.btime(), status.st_ctime);

  // Metadata of a missing file reads as zero, so a size of 0 alone does not tell it from an empty
  // file.
  File missing(scratch.file("missing"));
  EXPECT_EQ(missing.size(), 0u);
  EXPECT_EQ(missing.mode(), 0u);
  EXPECT_EQ(missing.mtime(), 0);
  EXPECT_EQ(missing.ctime(), 0);
  EXPECT_EQ(missing.btime(), 0);
}

TEST_F(FSTest, CreateAndRemove) {
  const std::string path = scratch.file("made");
  File file(path);
  ASSERT_TRUE(file.create(0600));
  EXPECT_EQ(file.handle, nullptr);
  EXPECT_EQ(file.mode() & 07777, 0600u);
  EXPECT_EQ(file.size(), 0u);

  writeRaw(path, "kept");
  ASSERT_TRUE(file.openAndLock());
  // On an open, locked file the member create closes it, drops the lock and sets the new mode but
  // keeps the contents. The static File::create, tested further down, empties the file.
  ASSERT_TRUE(file.create(0640));
  EXPECT_FALSE(file.locked);
  EXPECT_EQ(file.handle, nullptr);
  EXPECT_EQ(lockHolderSeenElsewhere(path), 0);
  EXPECT_EQ(readRaw(path), "kept");
  EXPECT_EQ(file.mode() & 07777, 0640u);

  EXPECT_TRUE(file.remove());
  EXPECT_FALSE(file.exists());
  EXPECT_FALSE(file.remove());
}

// ---------------------------------------------------------------------------------------------
// File: reading and writing

TEST_F(FSTest, ReadTableAllForms) {
  // Reading into a string adds a newline to an unterminated last line, so "a\nb" becomes "a\nb\n".
  // Reading lines removes just the newline and keeps carriage returns and NUL bytes. An empty file
  // has no lines, while a lone newline is one empty line.
  const struct {
    std::string bytes;
    std::string contents;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb", "a\nb\n", {"a", "b"}},
      {"a\n\nb\n", "a\n\nb\n", {"a", "", "b"}},
      {"", "", {}},
      {"\n", "\n", {""}},
      {"a\r\nb\r\n", "a\r\nb\r\n", {"a\r", "b\r"}},
      {std::string("n\0l\n", 4), std::string("n\0l\n", 4), {std::string("n\0l", 3)}},
  };
  const std::string path = scratch.file("r");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    writeRaw(path, c.bytes);

    // The stale values show that a read replaces its target instead of adding to it.
    std::string contents = "stale";
    std::vector<std::string> lines{"stale"};
    File closed(path);
    closed.read(contents);
    EXPECT_EQ(contents, c.contents);
    closed.read(lines);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(scannedLines(closed), c.lines);
    // A read on a closed file opens it for the call and leaves it closed afterwards.
    EXPECT_EQ(closed.handle, nullptr);

    // Three reads in a row on one open file must each give the whole contents, so none may start
    // where the previous one stopped.
    File open(path);
    ASSERT_TRUE(open.open());
    contents = "stale";
    lines = {"stale"};
    open.read(contents);
    EXPECT_EQ(contents, c.contents);
    open.read(lines);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(scannedLines(open), c.lines);

    contents = "stale";
    lines = {"stale"};
    EXPECT_TRUE(File::read(path, contents));
    EXPECT_EQ(contents, c.contents);
    EXPECT_TRUE(File::read(path, lines));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(File::read(path), c.contents);
  }
}

// A pipe has no size to read ahead of time: the line reads take what comes, piece by piece.
TEST_F(FSTest, LineReadsOfAStreamWithoutASizeKeepEveryLine) {
  const std::string path = scratch.file("fifo");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::string sent;
  std::vector<std::string> sentLines;
  // At least 300000 bytes, more than a Linux pipe holds by default, so the writer has to wait for
  // the reader and the data arrives in pieces.
  for (int n = 0; sent.size() < 300000; ++n) {
    sentLines.push_back("line " + std::to_string(n));
    sent += sentLines.back() + "\n";
  }

  for (const bool scan : {false, true}) {
    SCOPED_TRACE(scan ? "scan" : "lines");
    // Each pass needs its own writer, since the data is used up by reading. The temporary stream
    // is flushed and closed at the end of the statement, which gives the reader its end of file.
    Child writer([&] { std::ofstream(path, std::ios::binary) << sent; });
    File file(path);
    if (scan) {
      EXPECT_EQ(scannedLines(file), sentLines);
    } else {
      std::vector<std::string> lines;
      file.read(lines);
      EXPECT_EQ(lines, sentLines);
    }
    EXPECT_EQ(writer.wait(), 0);
  }
}

TEST_F(FSTest, ScanStopsAtTheFirstLineThatAnswersTrue) {
  const std::string path = scratch.file("r");
  writeRaw(path, "a\nb\nc\n");
  File file(path);
  std::vector<std::string> seen;
  // The line that answers true is still delivered, so "b" is seen and "c" is not. The return value
  // tells whether the scan was stopped; it is false when it ran to the end.
  EXPECT_TRUE(file.scanLines([&seen](std::string_view line) {
    seen.emplace_back(line);
    return line == "b";
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(file.scanLines([](std::string_view) { return false; }));
}

TEST_F(FSTest, StaticReadOfMissingFileFails) {
  std::string contents = "stale";
  std::vector<std::string> lines{"stale"};
  const std::string missing = scratch.file("missing");
  EXPECT_FALSE(File::read(missing, contents));
  EXPECT_EQ(contents, "");
  EXPECT_FALSE(File::read(missing, lines));
  EXPECT_TRUE(lines.empty());
  // This form gives the same empty string for a missing file as for an empty one; the forms above
  // report the difference.
  EXPECT_EQ(File::read(missing), "");
}

TEST_F(FSTest, StaticReadsDoNotExpandButWritesDo) {
  setenv("HOME", scratch.path().c_str(), 1);
  writeRaw(scratch.file("x"), "home\n");
  std::string contents;
  // The static read takes "~" literally, as a directory of that name under the working directory,
  // so it does not find the file in HOME.
  EXPECT_FALSE(File::read("~/x", contents));

  // The explicit length of 9 keeps the bytes after the NUL, where a plain literal would end at
  // "all".
  EXPECT_TRUE(File::write("~/y", std::string("all\0bytes", 9)));
  EXPECT_EQ(readRaw(scratch.file("y")), std::string("all\0bytes", 9));
  EXPECT_TRUE(File::append("~/y", "+"));
  EXPECT_EQ(readRaw(scratch.file("y")), std::string("all\0bytes+", 10));
  EXPECT_TRUE(File::remove("~/y"));
  EXPECT_FALSE(Path(scratch.file("y")).exists());
  EXPECT_FALSE(File::remove("~/y"));
}

TEST_F(FSTest, StaticLineWritesAndCreate) {
  const std::string path = scratch.file("lines");
  writeRaw(path, "old contents that must go\n");
  // The flag decides whether each line gets a newline: with true, "a" and "b" give "a\nb\n"; with
  // false, "e" and "f" below give "ef".
  EXPECT_TRUE(File::write(path, {"a", "b"}, true));
  EXPECT_EQ(readRaw(path), "a\nb\n");
  EXPECT_TRUE(File::append(path, {"c", "d"}, true));
  EXPECT_EQ(readRaw(path), "a\nb\nc\nd\n");
  EXPECT_TRUE(File::write(path, {"e", "f"}, false));
  EXPECT_EQ(readRaw(path), "ef");
  EXPECT_TRUE(File::append(path, {"g"}, false));
  EXPECT_EQ(readRaw(path), "efg");
  // Writing no lines still empties the file.
  EXPECT_TRUE(File::write(path, std::vector<std::string>{}, true));
  EXPECT_EQ(readRaw(path), "");

  EXPECT_TRUE(File::append(scratch.file("appended"), "new"));
  EXPECT_EQ(readRaw(scratch.file("appended")), "new");

  writeRaw(path, "emptied by create");
  EXPECT_TRUE(File::create(path, 0604));
  EXPECT_EQ(readRaw(path), "");
  EXPECT_EQ(File(path).mode() & 07777, 0604u);
}

TEST_F(FSTest, StaticWritesIntoMissingFolderFail) {
  const std::string path = scratch.file("no/such");
  // Missing parent folders are not created, and the static calls answer false instead of throwing.
  EXPECT_FALSE(File::write(path, "x"));
  EXPECT_FALSE(File::write(path, {"x"}, true));
  EXPECT_FALSE(File::append(path, "x"));
  EXPECT_FALSE(File::append(path, {"x"}, true));
  EXPECT_FALSE(File::create(path, 0600));
}

TEST_F(FSTest, StaticWriteReportsAFailedWrite) {
  if (!Path("/dev/full").exists()) GTEST_SKIP() << "no /dev/full";
  // This device opens normally and fails each write for lack of space. Buffered output may meet
  // that error as late as the flush or close, so the result has to take those into account.
  EXPECT_FALSE(File::write("/dev/full", "x"));
  EXPECT_FALSE(File::write("/dev/full", {"x"}, true));
  EXPECT_FALSE(File::append("/dev/full", "x"));
}

TEST_F(FSTest, MemberWritesAppendsAndTruncate) {
  const std::string path = scratch.file("w");
  {
    File file(path);
    // The member write joins lines without newlines, giving "ab", while the member append below
    // ends each line with one, giving "a\nb\n".
    file.write(std::vector<std::string>{"a", "b"});
    file.close();
  }
  EXPECT_EQ(readRaw(path), "ab");

  {
    File file(path);
    file.append(std::vector<std::string>{"a", "b"});
    file.close();
  }
  EXPECT_EQ(readRaw(path), "aba\nb\n");

  {
    File file(path);
    file.write("XY");  // at the start: an opened file is positioned there
    file.append("!");
    file.close();
  }
  EXPECT_EQ(readRaw(path), "XYa\nb\n!");

  {
    File file(path);
    file.write("pending");
    // "pending" may still sit in the buffer here. It must not reach the file after the truncation,
    // and the new text must start at byte 0 with no gap of zero bytes before it. The file stays
    // open throughout.
    file.truncate();
    file.append(std::vector<std::string>{"fresh"});
    EXPECT_NE(file.handle, nullptr);
    file.close();
  }
  EXPECT_EQ(readRaw(path), "fresh\n");

  {
    File file(path);
    file.truncate();
    file.append(std::string("nul\0kept", 8));
    file.close();
  }
  EXPECT_EQ(readRaw(path), std::string("nul\0kept", 8));
}

TEST_F(FSTest, MemberReadKeepsTheStreamPosition) {
  const std::string path = scratch.file("pos");
  writeRaw(path, "abc");
  File file(path);
  ASSERT_TRUE(file.open());
  std::string contents;
  // Reading must put the position back to 0, so that the X below replaces the "a". The next two
  // writes then land at 1 and 2, and "abc" turns into "XYZ" one byte at a time.
  file.read(contents);
  // The newline exists in the returned string alone; the raw bytes checked at the end have none.
  EXPECT_EQ(contents, "abc\n");
  file.write("X");
  std::vector<std::string> lines;
  file.read(lines);  // sees the unflushed write too
  EXPECT_EQ(lines, (std::vector<std::string>{"Xbc"}));
  file.write("Y");
  EXPECT_EQ(scannedLines(file), (std::vector<std::string>{"XYc"}));
  file.write("Z");
  file.close();
  EXPECT_EQ(readRaw(path), "XYZ");
}

// ---------------------------------------------------------------------------------------------
// File: locking across processes

TEST_F(FSTest, LockHeldByAnotherProcessIsSeenUntilReleased) {
  const std::string path = scratch.file("locked.data");
  Pipe ready, release;
  Child holder([&] {
    File file(path);
    // Sent once the lock is held, so the parent does not look too early. The child then waits in
    // receive and keeps the lock until told to let go.
    ready.send(file.openAndLock() && file.locked ? 'L' : 'F');
    release.receive();
    file.close();
  });
  ASSERT_EQ(ready.receive(), 'L');
  EXPECT_EQ(lockHolderSeenElsewhere(path), holder.pid());

  release.send('x');
  // Waiting for the child to exit ensures that its close has happened before the lock is looked up
  // again.
  EXPECT_EQ(holder.wait(), 0);
  EXPECT_EQ(lockHolderSeenElsewhere(path), 0);
}

TEST_F(FSTest, UnlockAndCloseReleaseTheLock) {
  const std::string path = scratch.file("locked.data");
  File file(path);
  ASSERT_TRUE(file.openAndLock());
  EXPECT_TRUE(file.locked);
  EXPECT_EQ(lockHolderSeenElsewhere(path), getpid());
  file.unlock();
  EXPECT_FALSE(file.locked);
  EXPECT_EQ(lockHolderSeenElsewhere(path), 0);

  // Works because unlock leaves the file open; after the close at the end of this test, the same
  // call answers false.
  ASSERT_TRUE(file.lock());
  // Asking again for a lock already held must succeed and must not lose it.
  EXPECT_TRUE(file.openAndLock());
  EXPECT_EQ(lockHolderSeenElsewhere(path), getpid());
  file.close();
  EXPECT_FALSE(file.locked);
  EXPECT_EQ(lockHolderSeenElsewhere(path), 0);

  EXPECT_FALSE(file.lock());
}

TEST_F(FSTest, MemberReadsKeepTheLock) {
  const std::string path = scratch.file("pending.data");
  writeRaw(path, "one\ntwo\n");
  File file(path);
  ASSERT_TRUE(file.openAndLock());

  std::vector<std::string> lines;
  // A read that opened and closed a second descriptor of this file would drop the process's record
  // lock while the locked flag stayed true. That is why each read is followed by a look from
  // another process and not just by a check of the flag.
  file.read(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(lockHolderSeenElsewhere(path), getpid());

  std::string contents;
  file.read(contents);
  EXPECT_EQ(contents, "one\ntwo\n");
  EXPECT_TRUE(file.locked);
  EXPECT_EQ(lockHolderSeenElsewhere(path), getpid());

  EXPECT_EQ(scannedLines(file), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(lockHolderSeenElsewhere(path), getpid());
}

TEST_F(FSTest, BlockingLockWaitsAndSeesWritesMadeBeforeRelease) {
  const std::string path = scratch.file("shared.data");
  File file(path);
  ASSERT_TRUE(file.openAndLock());

  Pipe trying, result;
  // Record locks are not inherited through fork, so the child does not own the parent's lock and
  // has to wait for it.
  Child waiter([&] {
    // Says just that the child has started; the check for no result below holds whether it is
    // already blocked or about to be.
    trying.send('T');
    File mine(path);
    std::string contents = mine.openAndLock() ? "" : "no lock";
    if (contents.empty()) mine.read(contents);
    ssize_t ignored = ::write(result.fd[1], contents.data(), contents.size());
    (void)ignored;
    mine.close();
  });
  // The parent gives up its copy of the write end, so that receiveAll ends when the child exits.
  result.closeWrite();
  ASSERT_EQ(trying.receive(), 'T');
  EXPECT_FALSE(result.hasData());

  // Still buffered when the lock goes: unlock has to flush it for the waiter to see it.
  file.append("released\n");
  file.unlock();
  EXPECT_EQ(result.receiveAll(), "released\n");
  EXPECT_EQ(waiter.wait(), 0);
}

// ---------------------------------------------------------------------------------------------
// Directory

TEST_F(FSTest, DirectoryCreate) {
  Directory directory(scratch.file("d"));
  EXPECT_TRUE(directory.create(0755));
  EXPECT_TRUE(directory.is_directory());
  // Creating a directory that already exists answers false, and so does the nested path below,
  // whose parent is missing.
  EXPECT_FALSE(directory.create(0755));
  EXPECT_FALSE(Directory(scratch.file("a/b")).create(0755));
}

TEST_F(FSTest, DirectoryRemoveDeletesTreeButNotLinkedDirectory) {
  const std::string outside = scratch.file("outside");
  const std::string tree = scratch.file("tree");
  ASSERT_EQ(mkdir(outside.c_str(), 0755), 0);
  writeRaw(outside + "/precious", "keep");
  ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((tree + "/sub").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((tree + "/sub/deeper").c_str(), 0755), 0);
  writeRaw(tree + "/file", "x");
  // A hidden entry that was skipped would leave the directory non-empty, and the system refuses to
  // remove such a directory.
  writeRaw(tree + "/.hidden", "x");
  writeRaw(tree + "/sub/deeper/leaf", "x");
  // The link itself has to go with the tree, while the directory it points to keeps its contents.
  ASSERT_EQ(symlink(outside.c_str(), (tree + "/sub/link").c_str()), 0);

  EXPECT_TRUE(Directory(tree).remove());
  EXPECT_FALSE(Path(tree).exists());
  EXPECT_EQ(readRaw(outside + "/precious"), "keep");
  EXPECT_FALSE(Directory(tree).remove());
}

TEST_F(FSTest, DirectoryRemoveOfALinkLeavesTheTargetAlone) {
  const std::string target = scratch.file("target");
  const std::string link = scratch.file("link");
  ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
  writeRaw(target + "/precious", "keep");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

  // Unlike a link found inside a tree, a link given as the directory itself is refused and stays
  // in place.
  EXPECT_FALSE(Directory(link).remove());
  EXPECT_EQ(readRaw(target + "/precious"), "keep");
  EXPECT_TRUE(Path(link).is_link());
}

TEST_F(FSTest, DirectoryList) {
  const std::string base = scratch.path();
  EXPECT_TRUE(Directory(base).list().empty());
  // A missing directory and an empty one both give an empty list.
  EXPECT_TRUE(Directory(scratch.file("missing")).list().empty());

  writeRaw(scratch.file(".hidden"), "");
  writeRaw(scratch.file("file"), "");
  ASSERT_EQ(mkdir(scratch.file("sub").c_str(), 0755), 0);
  writeRaw(scratch.file("sub/inner"), "");
  // The relative target is looked up from the directory that holds the link, so it points to the
  // sub beside it.
  ASSERT_EQ(symlink("sub", scratch.file("link").c_str()), 0);
  // Hidden entries, links and directories are listed with the full path; "." and "..", and what
  // lies inside sub, are not.
  EXPECT_EQ(
      sorted(Directory(base).list()),
      (std::vector<std::string>{base + "/.hidden", base + "/file", base + "/link", base + "/sub"}));
}

TEST_F(FSTest, DirectoryListRecursive) {
  const std::string base = scratch.path();
  ASSERT_EQ(mkdir(scratch.file("sub").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(scratch.file("sub/deeper").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(scratch.file("empty").c_str(), 0755), 0);
  writeRaw(scratch.file("top"), "");
  writeRaw(scratch.file("sub/inner"), "");
  writeRaw(scratch.file("sub/deeper/.leaf"), "");
  ASSERT_EQ(symlink("sub", scratch.file("link").c_str()), 0);

  // Directories themselves do not appear, so "empty" leaves no trace. The link is listed as an
  // entry but not entered, otherwise the files of sub would show up twice.
  EXPECT_EQ(sorted(Directory(base).listRecursive()),
            (std::vector<std::string>{base + "/link", base + "/sub/deeper/.leaf",
                                      base + "/sub/inner", base + "/top"}));
  EXPECT_TRUE(Directory(scratch.file("missing")).listRecursive().empty());
}

TEST_F(FSTest, DirectoryUpTable) {
  // Going up cuts the text at the last slash, so "/a/b/" just loses its trailing slash and becomes
  // "/a/b". The root and a bare name have nowhere to go and stay unchanged.
  const struct {
    std::string path;
    bool result;
    std::string after;
  } cases[] = {
      {"/a", true, "/"},    {"/", false, "/"},       {"a", false, "a"},
      {"/a/b", true, "/a"}, {"/a/b/", true, "/a/b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Directory directory(c.path);
    EXPECT_EQ(directory.up(), c.result);
    EXPECT_EQ(directory.expanded, c.after);
    EXPECT_EQ(directory.given, c.path);
  }
}

TEST_F(FSTest, DirectoryCdAndCwd) {
  EXPECT_TRUE(Directory(scratch.path()).cd());
  // Both sides are resolved first, because the reported directory may differ from the scratch path
  // by symbolic links. The failed cd below must leave the process where it was.
  EXPECT_EQ(realPath(Directory::cwd()), realPath(scratch.path()));
  EXPECT_FALSE(Directory(scratch.file("missing")).cd());
  EXPECT_EQ(realPath(Directory::cwd()), realPath(scratch.path()));
}

// Blocks carry a line cut by the end of a read into the next, and grow for a line longer than
// the buffer: the lines are those read(lines) gives, on short files and on ones of megabytes.
namespace {

// Short files and ones of megabytes, with lines cut by a block's end and one longer than a block.
std::vector<std::string> blockCases() {
  std::string many;
  // Line lengths run from 0 to 96 and start over, which gives 1,958,902 bytes with the newlines,
  // so cuts at fixed sizes fall at varying places within a line.
  for (int n = 0; n < 40000; ++n) many += std::string(static_cast<std::size_t>(n % 97), 'x') + "\n";
  // One line of 5,242,880 bytes; used alone below, it is a large file without a single newline.
  const std::string huge(5u << 20, 'h');
  return {
      "",     "\n",          "a",
      "a\nb", "a\n\nb\n",    "a\r\nb\r\n",
      many,   many + "tail", "first\n" + huge + "\nlast\n",
      huge,
  };
}

// Writes the bytes to the path; the lines File::read gives of them.
std::vector<std::string> linesWritten(const std::string& path, const std::string& bytes) {
  // File::read serves as the reference here; its own results are checked against fixed tables in
  // the tests above.
  writeRaw(path, bytes);
  std::vector<std::string> lines;
  File(path).read(lines);
  return lines;
}

}  // namespace

TEST_F(FSTest, ScanBlocksGivesTheLinesThatReadGives) {
  std::string many;
  for (int n = 0; n < 40000; ++n) many += std::string(static_cast<std::size_t>(n % 97), 'x') + "\n";
  const std::string path = scratch.file("blocks");
  for (const auto& bytes : blockCases()) {
    SCOPED_TRACE(bytes.size());
    const std::vector<std::string> lines = linesWritten(path, bytes);
    File file(path);
    int blocks = 0;
    EXPECT_EQ(blockLines(file, blocks), lines);
    std::vector<std::string_view> split;
    std::string contents;
    file.read(contents);
    // The string read may have added a last newline, "a" becoming "a\n", yet the split must give
    // the same lines. The views point into contents, which therefore has to outlive them.
    splitLines(contents, split);
    EXPECT_EQ(std::vector<std::string>(split.begin(), split.end()), lines);
    // The mapped bytes split into the same lines; an empty file maps to nothing.
    ASSERT_TRUE(file.open());
    {
      // The views in split point into the mapping, so they are copied and compared before this
      // scope ends and the mapping goes.
      const MappedText mapped(file.descriptor);
      EXPECT_EQ(mapped.mapped(), !bytes.empty());
      // Needed because splitLines adds to the list it is given instead of replacing it.
      split.clear();
      splitLines(mapped.text(), split);
      EXPECT_EQ(std::vector<std::string>(split.begin(), split.end()), lines);
      // Pages given back are read from the file again when touched.
      const std::string_view text = mapped.text();
      MappedText::release(text.data(), text.data() + text.size());
      split.clear();
      splitLines(mapped.text(), split);
      EXPECT_EQ(std::vector<std::string>(split.begin(), split.end()), lines);
    }
    file.close();
  }
  // A descriptor that is not open gives an unmapped object, not an exception.
  EXPECT_FALSE(MappedText(-1).mapped());
  // Megabytes come in several blocks; a true answer stops the scan at that block.
  writeRaw(path, many + many + many);
  File file(path);
  int blocks = 0;
  blockLines(file, blocks);
  EXPECT_GE(blocks, 3);
  blocks = 0;
  // The counter reaches 1 at the first block, which answers true, so the scan must report the stop
  // without delivering a second one.
  EXPECT_TRUE(file.scanBlocks([&](const std::vector<std::string_view>&) { return ++blocks == 1; }));
  EXPECT_EQ(blocks, 1);
}

// A file read in two stretches from a line start gives the lines read whole gives, wherever the
// start is looked for from; the start found is one.
TEST_F(FSTest, StretchesFromALineStartGiveTheLinesOfTheWholeFile) {
  const std::string path = scratch.file("stretches");
  constexpr std::uint64_t kToTheEnd = std::numeric_limits<std::uint64_t>::max();
  // Appends the lines of one byte range to seen, so that two calls in a row build up the list for
  // the whole file.
  const auto linesOf = [](int descriptor, std::uint64_t from, std::uint64_t to,
                          std::vector<std::string>& seen) {
    return scanBlocksAt(
        descriptor, from, to,
        [&seen](const std::vector<std::string_view>& lines) {
          seen.insert(seen.end(), lines.begin(), lines.end());
          return false;
        },
        4096);
  };
  for (const auto& bytes : blockCases()) {
    SCOPED_TRACE(bytes.size());
    const std::vector<std::string> lines = linesWritten(path, bytes);
    File file(path);
    ASSERT_TRUE(file.open());
    const std::uint64_t size = bytes.size();
    // Covers the start, places inside, the last byte, the end and an offset past the end. For an
    // empty file these shrink to 0, 1 and 5.
    for (const std::uint64_t at : {std::uint64_t{0}, std::uint64_t{1}, size / 3, size / 2,
                                   size > 0 ? size - 1 : 0, size, size + 5}) {
      SCOPED_TRACE(at);
      const std::uint64_t middle = lineStartFrom(file.descriptor, at);
      EXPECT_GE(middle, at);
      // The start of the file and offsets from its end on have no newline to check before them.
      if (middle > 0 && middle < size) {
        EXPECT_EQ(bytes[middle - 1], '\n');
      }
      if (middle > at && middle < size) {
        // No earlier line start may have been passed over. In "a\n\nb\n" from offset 1, the first
        // newline at or after byte 0 is byte 1, so the start found has to be 2.
        EXPECT_EQ(bytes.find('\n', at - 1), middle - 1);
      }
      std::vector<std::string> seen;
      // The first stretch ends exactly where the second begins, so a line lost or read twice at
      // the joint would show in the comparison.
      EXPECT_FALSE(linesOf(file.descriptor, 0, middle, seen));
      EXPECT_FALSE(linesOf(file.descriptor, middle, kToTheEnd, seen));
      EXPECT_EQ(seen, lines);
    }
    file.close();
  }
}

// A long text is split on the pool, each chunk taking the lines that start in its stretch: the
// lines are the ones the one-by-one split gives, whatever falls on a stretch's edge.
TEST(SplitLinesTest, OnThePoolSplitsAsOneByOne) {
  // The plain reference split: with no newline left, the end falls back to the text's size, which
  // yields an unterminated last line. A text that ends in a newline gets no extra empty line.
  const auto alone = [](std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      lines.emplace_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  };
  // The extremes: nothing but empty lines, a single line without a newline, and one newline amid
  // two long lines.
  std::vector<std::string> texts = {std::string(1000, '\n'), std::string(2000, 'x'),
                                    std::string(700, 'y') + "\n" + std::string(700, 'z')};
  // A fixed starting value makes each run build the same texts; the unsigned arithmetic wraps by
  // definition.
  unsigned state = 7;
  for (int round = 0; round < 40; ++round) {
    std::string text;
    // Minimum sizes grow by 37 bytes a round, from 900 to 2343, so the edges between stretches
    // move relative to the lines. Lines have 0 to 149 letters, and some end in "\r\n", whose
    // carriage return must stay in the line.
    while (text.size() < 900 + 37 * static_cast<std::size_t>(round)) {
      state = state * 1103515245u + 12345u;
      text += std::string((state >> 16) % 150, static_cast<char>('a' + round % 26));
      text += (state >> 8) % 5 == 0 ? "\r\n" : "\n";
    }
    // With and without a last newline.
    if (round % 2) text.pop_back();
    texts.push_back(text);
  }
  // The threshold is shared by the whole process, so it is put back at the end for the tests that
  // follow.
  const std::size_t saved = parallel::threshold();
  // The texts are a few kilobytes at most, above the first threshold and far below the second, so
  // both sides of the choice are run on the same input.
  for (const std::size_t threshold : {std::size_t{0}, std::size_t{1} << 30}) {
    parallel::setThreshold(threshold);
    for (const auto& text : texts) {
      // The entry already present must survive, which shows that splitLines appends after what the
      // list holds.
      std::vector<std::string_view> split{"kept"};
      splitLines(text, split);
      std::vector<std::string> expected{"kept"};
      for (auto& line : alone(text)) expected.push_back(line);
      EXPECT_EQ(std::vector<std::string>(split.begin(), split.end()), expected) << text.size();
    }
  }
  parallel::setThreshold(saved);
}
