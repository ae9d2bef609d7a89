// The small file layer under the level reader and writer, the bitmap loader and the level tool:
// the one way every file is read (never blocking, regular files only, never more than the reader
// can use) and the one way files are written (whole or not at all, never over what is not a
// regular file). Every failure says why, in words a user can act on.
#ifndef BRIMSTACK_LEVEL_FILE_IO_H
#define BRIMSTACK_LEVEL_FILE_IO_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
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

// The bytes of a file as read.
using FileBytes = std::vector<uint8_t, UnsetElementsAllocator<uint8_t>>;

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

// Creates an empty file at path unless something of that name exists already (a link too, even
// one that leads nowhere); true when it did.
bool createEmptyFile(const std::string& path);

// What became of a write. The reason is lower case without a full stop, to follow "cannot save
// NAME: " ("read-only file system", "not a regular file (a device)").
struct WriteOutcome {
  bool written = false;
  std::string reason;
  explicit operator bool() const { return written; }
};

// Where a replaced file may lie.
enum class WriteScope {
  // The editor's saves: the file's real path (links followed) must lie in the working folder or
  // below it, and temporary files that killed saves of this program left there are removed.
  WorkingFolder,
  // The level tool's outputs, named by the user on its command line.
  Anywhere,
};

// Puts bytes into the file at path, creating it when missing. The bytes go to a temporary file
// (a short name of its own) in the target's folder, which is flushed to disk and then renamed
// over the target, so the target holds either its old contents or all the new ones, whatever
// fails on the way; on failure the temporary file is gone. A symbolic link is written through to
// the file it names. Never replaced: a folder, FIFO, socket or device in the target's place, a
// link that leads nowhere, a file that may not be written (on Windows: a read-only file, or one
// that another program holds open without letting it be removed). A replaced file keeps its
// permission bits, and its owner and group when the program runs as root; on Windows its hidden
// and system attributes.
WriteOutcome replaceFile(const std::string& path, std::span<const uint8_t> bytes,
                         WriteScope scope = WriteScope::Anywhere);

// The level tool's output: "-" is standard output (in binary mode); an existing FIFO or device
// (/dev/null, /dev/stdout; NUL or a named pipe on Windows) is opened and written in place, never
// replaced or removed; anything else is replaced as by replaceFile. A failed write (a full disk,
// /dev/full) is reported.
WriteOutcome writeOutputFile(const std::string& path, std::span<const uint8_t> bytes);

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

}  // namespace brimstack

#endif
