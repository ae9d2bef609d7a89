// The small file layer under the level reader and writer, the bitmap loader and the level tool:
// the one way every file is read (never blocking, regular files only, never more than the reader
// can use) and the one way files are written (whole or not at all, never over what is not a
// regular file). Every failure says why, in words a user can act on.
#ifndef BRIMSTACK_FILES_FILE_IO_H
#define BRIMSTACK_FILES_FILE_IO_H

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace brimstack {

// An allocator whose vectors leave the elements they grow by unset: a read fills them at once,
// and setting a level file's bytes to 0 first took about a tenth of its whole load.
template <typename T>
struct UnsetElementsAllocator : std::allocator<T> {
  using std::allocator<T>::allocator;
  template <typename U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

// The bytes of a file as read, or as made to be written.
using FileBytes = std::vector<uint8_t, UnsetElementsAllocator<uint8_t>>;

// The same bytes in either kind of vector (either order, by the rewritten comparison). Found by
// argument-dependent lookup through the allocator.
inline bool operator==(const FileBytes& a, const std::vector<uint8_t>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

enum class ReadOutcome {
  Read,        // bytes holds the start of the file
  Missing,     // no file of that name
  Unreadable,  // something of that name exists but could not be read as a plain file
};

struct FileStart {
  ReadOutcome outcome = ReadOutcome::Missing;
  FileBytes bytes;
  // Why the file was not read ("not a regular file (a FIFO)", "permission denied"); empty when
  // it was.
  std::string reason;
};

// Reads at most maxBytes from the start of the regular file at path (links followed). Opens
// without blocking, so a FIFO of that name cannot hold the caller, and refuses folders, FIFOs,
// sockets and devices (on Windows also the device names such as NUL, CON or COM1 in any folder,
// before opening them). Allocates what the file holds, not maxBytes.
FileStart readFileStart(const std::string& path, size_t maxBytes);

// The user's folder for the settings programs keep: $XDG_CONFIG_HOME, or $HOME/.config, on
// POSIX; %APPDATA% on Windows. Empty path when none is set to an absolute path, and then whyNone
// says so in words.
struct ConfigFolder {
  std::string path;
  std::string whyNone;
};
ConfigFolder userConfigFolder();

// What became of a write. The reason is lower case without a full stop, to follow "cannot save
// NAME: " ("read-only file system", "not a regular file (a device)").
struct WriteOutcome {
  bool written = false;
  std::string reason;
  explicit operator bool() const { return written; }
};

// A file's time of last change, to the finest tick the system keeps; ordered.
struct FileTime {
  int64_t seconds = 0;      // since 1970-01-01 UTC
  int64_t nanoseconds = 0;  // 0 to 999999999
  auto operator<=>(const FileTime&) const = default;
};

// An open folder. Files in it are named by their plain names and reached through the folder
// itself (a descriptor on POSIX, a handle held open on Windows), never through its path again, so
// that a folder on its path swapped for a link after it was opened changes nothing. The editor
// holds its working folder this way from start-up.
class Folder {
 public:
  Folder() = default;
  Folder(Folder&& other) noexcept;
  Folder& operator=(Folder&& other) noexcept;
  // A copy holds a handle of its own on the same folder (dup, DuplicateHandle).
  Folder(const Folder& other);
  Folder& operator=(const Folder& other);
  ~Folder();

  bool isOpen() const { return handle_ != kNone; }
  // Its real path when it was opened (absolute, links followed).
  const std::string& path() const { return path_; }
  // A private folder (openPrivateFolder) holds only the user's own files: files of anyone else
  // in it are neither read, listed, replaced nor removed.
  bool isPrivate() const { return private_; }
  // The descriptor (POSIX) or HANDLE (Windows); for the file layer's own sources.
  intptr_t nativeHandle() const { return handle_; }

  static constexpr intptr_t kNone = -1;
  // For the file layer's own sources: takes over an open descriptor or handle.
  Folder(intptr_t handle, std::string path, bool isPrivate)
      : handle_(handle), path_(std::move(path)), private_(isPrivate) {}

 private:
  intptr_t handle_ = kNone;
  std::string path_;
  bool private_ = false;
};

// A folder opened, or why not (in words that follow "cannot open FOLDER: ").
struct FolderOpening {
  Folder folder;
  std::string reason;
};

// Opens an existing folder; links on its path are followed (the user named it).
FolderOpening openFolder(const std::string& path);

// Whether openSubfolder makes the folder when nothing has its name.
enum class IfMissing { Refuse, Create };

// Opens the folder of that name inside folder, never through a link: a link in its place (even
// one to a folder) is refused ("a link"), as is anything else that is no folder ("it is a file,
// not a folder"), so that what is written in it stays inside folder. With IfMissing::Create the
// folder is made first (mode 0777 less the umask) when nothing has its name. The folder opened is
// an ordinary one, not private.
FolderOpening openSubfolder(const Folder& folder, const std::string& name, IfMissing missing);

// Opens the private folder at path for the program's state, making what is missing of it (mode
// 0700 on POSIX; on Windows it inherits the user's own folder's access list). The last ownParts
// parts of the path are the program's own: none of them may be a link, and the folder itself
// must be the user's own and open to no one else (no group or other bits on POSIX), else it is
// refused with the reason ("it belongs to another user", "it is open to others (mode 0777)").
FolderOpening openPrivateFolder(const std::string& path, int ownParts);

// Where a replaced file may lie.
enum class WriteScope {
  // The editor's saves: a link in the working folder is written through only to a file below
  // that folder, and temporary files that killed saves of this program left there are removed.
  WorkingFolder,
  // The state folder: no link is followed, the file is made private to the user (0600), and
  // killed writes' temporaries are removed as in the working folder.
  StateFolder,
  // The level tool's outputs, named by the user on its command line.
  Anywhere,
};

// Each call below that takes a name in a folder takes only an entry of the folder itself: an
// empty name, "." or "..", one holding / or \ (on every system) or a NUL is refused before
// anything is looked at (entryNameProblem, in file_system.h).

// The start of the file name in folder, as readFileStart reads a path, except that a link is
// never followed (it reads as Unreadable, "a link"); in a private folder, a file that is not the
// user's own reads as Unreadable too.
FileStart readFileIn(const Folder& folder, const std::string& name, size_t maxBytes);

// replaceFile for a file named in an open folder: every step (the temporary file, its flush, the
// rename, the folder's flush) goes through the folder. A link in its place is followed only as
// the scope allows (WorkingFolder: to a file below the folder, every folder on the way opened
// without following links; otherwise refused, "a link").
WriteOutcome replaceFileIn(const Folder& folder, const std::string& name,
                           std::span<const uint8_t> bytes, WriteScope scope);

// What has a name in a folder, a link not followed; None when nothing has it (or it cannot be
// looked at).
enum class EntryKind { None, File, Folder, Link, Fifo, Device, Socket, Other };
EntryKind entryKindIn(const Folder& folder, const std::string& name);

// Creates an empty file in folder unless something of that name exists (a link too); true when
// it did.
bool createEmptyFileIn(const Folder& folder, const std::string& name);

// Removes the regular file of that name in folder (never a link, a folder or, in a private
// folder, a file that is not the user's own); true when it is gone.
bool removeFileIn(const Folder& folder, const std::string& name);

// A regular file found in a folder.
struct FolderEntry {
  std::string name;
  FileTime modified;
  uint64_t size = 0;
};

// The regular files of folder (no links; in a private folder only the user's own), in no order.
// When the folder cannot be read (out of descriptors, a failing disk), those found so far, and
// whyNot (when given) says why; else whyNot is set empty.
std::vector<FolderEntry> listFilesIn(const Folder& folder, std::string* whyNot = nullptr);

// This process's id, and whether a process of that id runs (one of another user's counts).
uint64_t currentProcessId();
bool processIsRunning(uint64_t pid);

// Puts bytes into the file at path, creating it when missing. The bytes go to a temporary file
// (a short name of its own) in the target's folder, which is flushed to disk and then renamed
// over the target, so the target holds either its old contents or all the new ones, whatever
// fails on the way; on failure the temporary file is gone. A symbolic link is written through to
// the file it names. Never replaced: a folder, FIFO, socket or device in the target's place, a
// link that leads nowhere, a file that may not be written (on Windows: a read-only file, or one
// that another program holds open without letting it be removed). A replaced file keeps its
// permission bits, and its owner and group when the program runs as root; on Windows its hidden
// and system attributes.
WriteOutcome replaceFile(const std::string& path, std::span<const uint8_t> bytes);

// The pieces of a file's bytes handed on in order as they are made; false when a piece could not
// be written, and the source then stops: the write fails with the system's reason.
using ByteSink = std::function<bool(std::span<const uint8_t>)>;
// Makes a file's bytes a piece at a time into the sink, so that a large file need not be held
// whole; returns "" when every piece was made, else why not (the write then fails with that
// reason and leaves the target as it was).
using ByteSource = std::function<std::string(const ByteSink&)>;
// The source that hands on these bytes at once.
ByteSource wholeBytes(std::span<const uint8_t> bytes);

// replaceFile with the bytes made as they are written into the temporary file: the target is
// renamed into place only once the source has made them all.
WriteOutcome replaceFileFrom(const std::string& path, const ByteSource& source);

// The level tool's output: "-" is standard output (in binary mode); an existing FIFO or device
// (/dev/null, /dev/stdout; NUL or a named pipe on Windows) is opened and written in place, never
// replaced or removed; anything else is replaced as by replaceFile. The name is opened first and
// what it opened examined after (never looked at, then opened), so nothing can take its place in
// between. A failed write (a full disk, /dev/full) is reported.
WriteOutcome writeOutputFile(const std::string& path, std::span<const uint8_t> bytes);
// The same with the bytes made as they are written (replaceFileFrom): standard output, a FIFO or
// a device takes each piece as it comes, so a source that fails there leaves what it had made.
WriteOutcome writeOutputFileFrom(const std::string& path, const ByteSource& source);

// How many processors this process may run on at once: those of its affinity mask (taskset, a
// container's cpuset; on Windows the process's affinity mask), and on Linux no more than its
// control group's CPU quota allows (cgroup v2's cpu.max, v1's cpu.cfs_quota_us over
// cpu.cfs_period_us, the least on the way up), rounded up. At least 1.
unsigned usableProcessors();

// True when both paths name the same existing file (same device and inode, or on Windows same
// volume and file index; links followed).
bool isSameFile(const std::string& first, const std::string& second);

// Makes a write past the file-size limit (ulimit -f) fail with EFBIG, told as "file too large"
// like any other failed write, rather than end the program through SIGXFSZ with the work unsaved.
// Each program calls it once as it starts. Windows has no such signal: there it does nothing.
void ignoreFileSizeSignal();

// The words for an errno value as a reason: strerror's text with a lower-case first letter.
std::string errnoReason(int error);

// True for a character no file name may hold on this system: the path separators / and \ on
// every system (a level named "..\x" must not be a path on one and a name on the other), and on
// Windows also < > : " | ? * (":" would name an alternate data stream of another file). Control
// characters are not judged here; the callers refuse them everywhere.
bool isReservedInFileNames(char c);

// True for a character this system silently drops from the end of a file name (Windows drops
// trailing dots and spaces), so that a name ending in it would be written as another name.
bool isDroppedAtEndOfFileNames(char c);

// Our strings hold paths as UTF-8 on every system. std::filesystem takes and gives a plain char
// string in the ANSI code page on Windows, which has no room for most letters (a folder named
// "Übungs-Ordner Ωλ" would come back with '?'), so a path crosses between the two here, as UTF-8.
std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8Path(const std::filesystem::path& path);

// The program's arguments, its own name first, as UTF-8. Windows gives main() its arguments in
// the ANSI code page, with '?' for any letter it lacks: there they are read again from the UTF-16
// command line (GetCommandLineW) and converted. Elsewhere they are argv as it is. It lives in the
// file layer's two twins because they are the one place that code differs by system, and these
// arguments are mostly the paths the file layer is handed.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// The user's home folder as UTF-8: $HOME, or on Windows %USERPROFILE% (read as UTF-16, as the
// ANSI environment loses letters). A relative one would put the user's files wherever the
// program happens to run, so it counts as none: then path is empty and whyNone says why.
struct HomeFolder {
  std::string path;
  std::string whyNone;
};
HomeFolder userHomeFolder();

// The running program's own file, links resolved, from the system where it can say (Linux's
// /proc/self/exe, Windows' GetModuleFileNameW), else from argv[0] (a path, or a name looked up
// in PATH). Empty when neither tells.
std::filesystem::path executablePath(const char* argv0);

// Where a window program's console lines go. On Windows a program built for the window has no
// console of its own: its standard output and error stay on a pipe or file they already lead to
// (scripts, tests), else go to the console of the program that started it, else to logName in
// its folder of the user's state (%LOCALAPPDATA%\brimstack-editor), written afresh each run.
// Elsewhere the streams are the terminal's or the caller's already, and nothing changes.
void routeConsoleOutput(const std::string& logName);

}  // namespace brimstack

#endif
