// Paths, files and directories: thin value classes over POSIX calls. A Path keeps the text it was
// made from and its expanded form; a File adds an owned stdio stream and a whole-file write lock;
// a Directory adds creation, recursive removal and listing. Nothing is cached: every query asks
// the file system at the moment of the call.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

/// A file-system path: the text as given and its expanded form, which every query uses.
class Path {
 public:
  /// Both texts empty.
  Path() = default;
  /// Keeps the text as given and stores its expansion; throws std::bad_alloc when a relative
  /// name needs the current directory and it cannot be determined.
  Path(const std::string& text);
  /// Copies both texts.
  Path(const Path& other) = default;
  /// Copies both texts.
  Path& operator=(const Path& other) = default;
  /// Virtual so that files and directories are destroyed through a Path.
  virtual ~Path() = default;

  /// True when the expanded texts are equal byte for byte; the given texts are not compared.
  bool operator==(const Path& other) const;
  /// Appends "/" and the name to the expanded text; the given text stays.
  Path& operator+=(const std::string& name);
  /// The expanded text.
  operator std::string() const;

  /// The text after the last "/", or the whole text when there is none.
  std::string name() const;
  /// The text before the last "/"; empty when there is none.
  std::string parent() const;
  /// The text after the last "." anywhere in the path; empty when there is none.
  std::string extension() const;
  /// True when the path exists (links followed).
  bool exists() const;
  /// True when the process may read the path.
  bool readable() const;
  /// True when the process may write the path.
  bool writable() const;
  /// True when the process may execute (or search) the path.
  bool executable() const;
  /// True when the path names a directory (links followed).
  bool is_directory() const;
  /// True when the path itself is a symbolic link.
  bool is_link() const;
  /// True when the expanded text begins with "/".
  bool is_absolute() const;
  /// Renames the file to the expansion of the new name; false when that is the same path or the
  /// rename fails. On success only the expanded text changes.
  bool rename(const std::string& to);

  /// The expansion of a text: "~" and "~user" become home directories, relative names of two or
  /// more characters get the current directory in front; everything else stays. Throws
  /// std::bad_alloc when the current directory is needed and cannot be determined.
  static std::string expand(const std::string& text);
  /// Every path matching the pattern (with "~" and "{a,b}" forms), in sorted order; empty on no
  /// match or on any error.
  static std::vector<std::string> glob(const std::string& pattern);

  /// The path exactly as the caller gave it; never used for a file-system call.
  std::string given;
  /// The expansion of the given text; every query and file-system call uses it.
  std::string expanded;
};

/// Writes the expanded text of the path.
std::ostream& operator<<(std::ostream& out, const Path& path);

/// A Path with an owned stdio stream and an optional whole-file write lock (fcntl, advisory,
/// exclusive). Copies and assignments take the path only; streams are never shared.
class File : public Path {
 public:
  /// Empty texts, closed.
  File() = default;
  /// As Path(text); closed.
  File(const std::string& text);
  /// Copies the path; closed.
  File(const Path& other);
  /// Copies the path; the new object is closed.
  File(const File& other);
  /// Closes this object's stream (dropping its lock), then copies the path of the source.
  File& operator=(const File& other);
  /// Releases the lock when held and closes the stream.
  ~File() override;

  /// Opens the file for reading and writing, creating it empty when missing; true when the
  /// stream is open afterwards, false for an empty path or when fopen fails. Throws the
  /// permissions message when the file exists but is not both readable and writable.
  bool open();
  /// open() and then lock(); false for an empty path, when opening fails or the lock is refused.
  bool openAndLock();
  /// Waits for an exclusive lock over the whole file; false when closed or refused.
  bool lock();
  /// Flushes pending writes and releases the lock when this object holds it.
  void unlock();
  /// Releases the lock when held and closes the stream; does nothing when closed.
  void close();

  /// The whole file, a newline after every line. Reads through this object's own stream when it
  /// is open, so a held lock survives and the stream position is kept.
  void read(std::string& contents);
  /// The lines of the file without their newlines; reads as read(contents) does.
  void read(std::vector<std::string>& lines);
  /// Calls visit with each line, newline dropped, until it returns true; true then. Reads as
  /// read(contents) does, without holding the whole file.
  bool scanLines(const std::function<bool(std::string_view)>& visit);
  /// Calls visit with the lines of the file, newline dropped, a block of whole lines at a time
  /// (views into a buffer of about `block` bytes, reused from block to block) until it returns
  /// true; true then. Reads as scanLines does. Large blocks suit a visit that splits them over
  /// threads; a visit on one thread gains nothing from them but fresh memory to touch.
  bool scanBlocks(const std::function<bool(const std::vector<std::string_view>&)>& visit,
                  std::size_t block = kLargeBlock);
  static constexpr std::size_t kLargeBlock = std::size_t{2} << 20;
  /// Opens when needed and writes the text at the current position.
  void write(const std::string& text);
  /// Opens when needed and writes the lines back to back, no newline added.
  void write(const std::vector<std::string>& lines);
  /// Opens when needed and writes the text at the end of the file.
  void append(const std::string& text);
  /// Opens when needed and writes each line and a newline at the end of the file.
  void append(const std::vector<std::string>& lines);
  /// Opens when needed and cuts the file to length 0; the stream position is not moved.
  void truncate();

  /// Opens (creating a missing file empty), sets the permission bits and closes, releasing any
  /// lock; false for an empty path or when opening or setting the bits fails.
  virtual bool create(int mode);
  /// Deletes the file; true on success.
  virtual bool remove() const;
  /// The mode word (type and permission bits); 0 when stat fails.
  virtual uint32_t mode() const;
  /// The size in bytes; 0 when stat fails.
  virtual uint64_t size() const;
  /// The modification time; 0 when stat fails.
  virtual time_t mtime() const;
  /// The status-change time; 0 when stat fails.
  virtual time_t ctime() const;
  /// The status-change time as well (no birth time is read); 0 when stat fails.
  virtual time_t btime() const;

  /// The whole named file (name not expanded), a newline after every line; empty when it cannot
  /// be opened.
  static std::string read(const std::string& name);
  /// As read(name), into contents; false when the file cannot be opened.
  static bool read(const std::string& name, std::string& contents);
  /// The lines of the named file (name not expanded); false when it cannot be opened.
  static bool read(const std::string& name, std::vector<std::string>& lines);
  /// Creates or empties the (expanded) named file and writes all bytes of the text; false when
  /// it cannot be opened or the write fails.
  static bool write(const std::string& name, const std::string& text);
  /// Creates or empties the named file and writes each line, with "\n" after each when the flag
  /// is set; false when it cannot be opened or the write fails.
  static bool write(const std::string& name, const std::vector<std::string>& lines, bool newlines);
  /// Adds the text at the end of the named file, creating it; false on failure.
  static bool append(const std::string& name, const std::string& text);
  /// Adds the lines at the end of the named file, as write(name, lines, newlines) writes them.
  static bool append(const std::string& name, const std::vector<std::string>& lines, bool newlines);
  /// Creates or empties the named file and sets its permission bits; false on failure.
  static bool create(const std::string& name, int mode);
  /// Deletes the named file; true on success.
  static bool remove(const std::string& name);

  /// The open stream, null while closed; owned by this object.
  FILE* handle{nullptr};
  /// The descriptor of the stream, -1 while closed.
  int descriptor{-1};
  /// True while this object holds its lock on the file.
  bool locked{false};
};

/// A File that names a directory.
class Directory : public File {
 public:
  /// Empty texts.
  Directory() = default;
  /// As File(text).
  Directory(const std::string& text);
  /// Copies the path.
  Directory(const Path& other);
  /// Copies the path.
  Directory(const File& other);
  /// Copies the path.
  Directory(const Directory& other);
  /// As File::operator=.
  Directory& operator=(const Directory& other);

  /// Makes the directory (one level) with the mode, subject to the umask; true on success.
  bool create(int mode) override;
  /// Deletes the directory and everything below it without following links; the result is that
  /// of removing the directory itself.
  bool remove() const override;
  /// Every entry but "." and ".." as path "/" name, in the order the system lists them; empty
  /// when the directory cannot be opened.
  std::vector<std::string> list() const;
  /// Every non-directory entry of the tree below, depth-first; directories are walked, not
  /// listed.
  std::vector<std::string> listRecursive() const;
  /// The current working directory; throws std::bad_alloc when it cannot be determined.
  static std::string cwd();
  /// Replaces the expanded text by its parent; false for "/" and for a text without "/".
  bool up();
  /// Changes the working directory to this path; true on success.
  bool cd() const;
};

/// The bytes of an open file mapped read-only, unmapped when the object goes: a large data file
/// is read without copying it whole into fresh memory first. Not mapped (text empty) when the
/// file is empty or cannot be mapped. The file must not shrink while mapped: callers hold its
/// lock.
class MappedText {
 public:
  explicit MappedText(int descriptor);
  ~MappedText();
  MappedText(const MappedText&) = delete;
  MappedText& operator=(const MappedText&) = delete;

  bool mapped() const { return _address != nullptr; }
  /// Lets the kernel drop the mapped pages lying wholly within [from, to), once their bytes have
  /// been copied out: a page touched again is read from the file again.
  static void release(const char* from, const char* to);
  std::string_view text() const {
    return {static_cast<const char*>(_address), _address ? _size : 0};
  }

 private:
  void* _address{nullptr};
  std::size_t _size{0};
};

/// Writes every byte to the descriptor, again after an interruption; false on an error, with
/// errno telling which.
bool writeAll(int descriptor, const char* data, std::size_t size);

/// Calls `visit(folder descriptor, name)` for each entry of the folder named as a temporary
/// copy of one of the files named `bases` is (".BASE.XXXXXX", the pattern rewrites create
/// their copies with), as the sweeps of copies killed runs left behind need.
void forEachTemporaryCopy(const std::string& folder, const std::vector<std::string_view>& bases,
                          const std::function<void(int, const char*)>& visit);

/// pread, again after an interruption: the bytes read, 0 at the end, -1 on an error.
ssize_t readAt(int descriptor, char* into, std::size_t size, std::uint64_t offset);

/// Calls visit as File::scanBlocks does, with the lines of the bytes [from, to) of the file open
/// on `descriptor` (a `to` past its end reads to the end), read at their offsets so that other
/// threads may read other stretches of the file meanwhile. `from` should start a line, and `to`
/// too unless it is the end.
bool scanBlocksAt(int descriptor, std::uint64_t from, std::uint64_t to,
                  const std::function<bool(const std::vector<std::string_view>&)>& visit,
                  std::size_t block);

/// The first offset at or after `at` where a line of the file open on `descriptor` starts: `at`
/// itself when it is 0 or follows a newline, else the byte after the next newline; past the
/// end when there is none, or when the file cannot be read.
std::uint64_t lineStartFrom(int descriptor, std::uint64_t at);

/// Appends to `lines` a view of each line of the text, newline dropped: a final newline adds no
/// empty line, and a last line without one counts, as File::read gives the lines. The views
/// point into `text`.
void splitLines(std::string_view text, std::vector<std::string_view>& lines);
