// POSIX implementation of the file layer (file_io.h, file_system.h); file_io_windows.cpp is its
// twin. Every system call that may fail goes through the test seam of file_faults.h.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "files/file_io.h"
#include "files/file_system.h"

namespace brimstack {

namespace {

// Makes a system call through the test seam: an injected error fails it as the system would
// have, and an interrupted call (EINTR, injected or real) is made again.
template <typename Call>
auto systemCall(std::string_view name, std::string_view file, Call call) -> decltype(call()) {
  for (;;) {
    const int fault = injectedFault(name, file);
    decltype(call()) result;
    if (fault > 0) {
      errno = fault;
      result = -1;
    } else {
      result = call();
    }
    if (result < 0 && errno == EINTR) continue;
    return result;
  }
}

// The same for the calls that answer a pointer, nullptr on failure (fdopendir, readdir).
template <typename Call>
auto pointerCall(std::string_view name, std::string_view file, Call call) -> decltype(call()) {
  for (;;) {
    const int fault = injectedFault(name, file);
    if (fault > 0 && fault != EINTR) {
      errno = fault;
      return nullptr;
    }
    if (fault == EINTR) continue;
    return call();
  }
}

// A stat of a name in a folder that follows no link; -1 with errno set on failure.
int lookAt(int dirFd, const std::string& name, struct stat& info, int flags = AT_SYMLINK_NOFOLLOW) {
  return systemCall("fstatat", name, [&] { return ::fstatat(dirFd, name.c_str(), &info, flags); });
}

int lookAtOpen(int fd, std::string_view name, struct stat& info) {
  return systemCall("fstat", name, [&] { return ::fstat(fd, &info); });
}

// A second descriptor of the same open folder; -1 with errno set (EMFILE) when none is free.
int duplicate(int fd, std::string_view name) {
  return systemCall("dup", name, [&] { return ::dup(fd); });
}

// The entries of an open folder, read through its own descriptor (the folder's is left open and
// unmoved). Each entry's name is handed to visit; on failure the reason, else empty.
template <typename Visit>
std::string forEachEntry(int dirFd, Visit visit) {
  const int listed = duplicate(dirFd, ".");
  if (listed < 0) return errnoReason(errno);
  DIR* dir = pointerCall("fdopendir", ".", [&] { return ::fdopendir(listed); });
  if (dir == nullptr) {
    const int error = errno;
    ::close(listed);
    return errnoReason(error);
  }
  ::rewinddir(dir);
  std::string failed;
  for (;;) {
    errno = 0;
    const dirent* entry = pointerCall("readdir", ".", [&] { return ::readdir(dir); });
    if (entry == nullptr) {
      if (errno != 0) failed = errnoReason(errno);
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") visit(entry->d_name);
  }
  ::closedir(dir);
  return failed;
}

// Closes a descriptor on every way out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  // Closes the descriptor held and holds fd instead.
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now and tells whether the close (which may report a delayed write error) succeeded.
  // The descriptor is gone either way; an interrupted close on Linux has closed it too.
  bool close() {
    const int fd = std::exchange(fd_, -1);
    const int fault = injectedFault("close", {});
    const int closed = ::close(fd);
    if (fault > 0 && fault != EINTR) {
      errno = fault;
      return false;
    }
    return closed == 0 || errno == EINTR;
  }

 private:
  int fd_;
};

// Writes every byte; on failure errno tells why.
bool writeAll(int fd, std::span<const uint8_t> bytes, std::string_view file) {
  size_t written = 0;
  while (written < bytes.size()) {
    size_t most = bytes.size() - written;
    const int fault = injectedFault("write", file);
    if (fault == kShortWrite) most = std::max<size_t>(1, most / 2);
    if (fault > 0) errno = fault;
    const ssize_t n = fault > 0 ? -1 : ::write(fd, bytes.data() + written, most);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a file of that mode is, in words: "a FIFO".
const char* kindWords(mode_t mode) {
  if (S_ISREG(mode)) return "a file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something else";
}

// What a file that is not a regular one is, for a reason: "not a regular file (a FIFO)".
std::string notRegularReason(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISLNK(mode)) return "a link";
  if (S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISCHR(mode) || S_ISBLK(mode)) {
    return std::string("not a regular file (") + kindWords(mode) + ")";
  }
  return "not a regular file";
}

WriteOutcome failure(std::string reason) { return WriteOutcome{false, std::move(reason)}; }
WriteOutcome done() { return WriteOutcome{true, {}}; }

int folderFd(const Folder& folder) { return static_cast<int>(folder.nativeHandle()); }

// True when the file is one a private folder may hand out: the user's own.
bool isUsersOwn(const struct stat& info) { return info.st_uid == ::geteuid(); }

// A save killed between making its temporary file and the rename cannot remove that file, so
// each save first removes the temporaries whose process has ended: they never pile up. Only
// regular files of our name form and our owner are touched; one whose process still runs may be
// another save in progress and is left alone.
void removeAbandonedTemporaries(int dirFd) {
  forEachEntry(dirFd, [dirFd](const char* name) {
    const uint64_t named = temporaryOwner(name);
    if (named == 0 || named > INT_MAX) return;
    if (named == currentProcessId() || processIsRunning(named)) return;
    struct stat info {};
    if (lookAt(dirFd, name, info) != 0 || !S_ISREG(info.st_mode) || !isUsersOwn(info)) return;
    systemCall("unlinkat", name, [&] { return ::unlinkat(dirFd, name, 0); });
  });
}

// Why no file can be made in the folder, for an errno of openat; replacing tells that a file
// that is there (such as /proc/self/mem) is left as it is for want of a file beside it.
std::string creationReason(int dirFd, int error, bool replacing) {
  if (error == EACCES) return "the folder is read-only";
  struct stat info {};
  if (error == ENOENT && lookAtOpen(dirFd, ".", info) == 0 && info.st_nlink == 0) {
    return "its folder is gone";
  }
  if (error == ENOENT) {
    return replacing ? "its folder takes no new files, so it cannot be replaced"
                     : "its folder takes no new files";
  }
  return errnoReason(error);
}

// The replace itself, in an open folder: the target name must hold a regular file or nothing.
WriteOutcome replaceAt(int dirFd, const std::string& name, const ByteSource& source,
                       WriteScope scope, bool sweep) {
  struct stat target {};
  bool exists = false;
  if (lookAt(dirFd, name, target) == 0) {
    exists = true;
    if (!S_ISREG(target.st_mode)) return failure(notRegularReason(target.st_mode));
    // An in-place write could not open a file that may not be written, so neither does the
    // rename.
    if (systemCall("faccessat", name, [&] {
          return ::faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW);
        }) != 0) {
      return failure(errnoReason(errno));
    }
  } else if (errno != ENOENT) {
    return failure(errnoReason(errno));
  }
  if (sweep) removeAbandonedTemporaries(dirFd);

  const mode_t mode = scope == WriteScope::StateFolder ? 0600 : 0666;
  std::string tempName;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempName = temporaryName(currentProcessId(), attempt);
    fd = systemCall("openat", tempName, [&] {
      return ::openat(dirFd, tempName.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    });
    if (fd < 0 && errno != EEXIST) return failure(creationReason(dirFd, errno, exists));
  }
  if (fd < 0) return failure("no free name for a temporary file");
  Descriptor temp(fd);
  int error = 0;
  if (exists && scope != WriteScope::StateFolder) {
    // Not fatal: the contents matter more than the owner and the mode bits. The owner first, as
    // changing it may clear the set-id bits.
    if (::geteuid() == 0) {
      systemCall("fchown", tempName,
                 [&] { return ::fchown(temp.get(), target.st_uid, target.st_gid); });
    }
    systemCall("fchmod", tempName, [&] { return ::fchmod(temp.get(), target.st_mode & 07777); });
  } else if (scope == WriteScope::StateFolder &&
             systemCall("fchmod", tempName, [&] { return ::fchmod(temp.get(), 0600); }) != 0) {
    // Whatever the umask left must become the user's to read and write: a recovery its user
    // could not read back would be no recovery, so the write fails with the reason instead.
    error = errno;
  }
  const std::string unmade = source([&](std::span<const uint8_t> piece) {
    if (error == 0 && !writeAll(temp.get(), piece, tempName)) error = errno;
    return error == 0;
  });
  if (error == 0 && !unmade.empty()) {
    systemCall("unlinkat", tempName, [&] { return ::unlinkat(dirFd, tempName.c_str(), 0); });
    return failure(unmade);
  }
  if (error == 0 && systemCall("fsync", tempName, [&] { return ::fsync(temp.get()); }) != 0) {
    error = errno;
  }
  if (!temp.close() && error == 0) error = errno;
  if (error == 0 && systemCall("renameat", name, [&] {
                      return ::renameat(dirFd, tempName.c_str(), dirFd, name.c_str());
                    }) != 0) {
    error = errno;
  }
  if (error != 0) {
    systemCall("unlinkat", tempName, [&] { return ::unlinkat(dirFd, tempName.c_str(), 0); });
    return failure(error == EFBIG ? "file too large" : errnoReason(error));
  }
  // A failure here no longer puts any data at risk: the rename is done, only not yet certain to
  // survive a power cut.
  systemCall("fsync", ".", [&] { return ::fsync(dirFd); });
  return done();
}

// Opens the folders of a relative path one by one from dirFd, following no link; the last part
// of the path is the file's name. -1 with errno set when a part is missing or is not a folder.
int openFoldersOnTheWay(int dirFd, const std::string& relative, std::string& name) {
  Descriptor current(duplicate(dirFd, "."));
  if (current.get() < 0) return -1;
  size_t start = 0;
  for (;;) {
    const size_t slash = relative.find('/', start);
    if (slash == std::string::npos) {
      name = relative.substr(start);
      return current.release();
    }
    const std::string part = relative.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    const int next = systemCall("openat", part, [&] {
      return ::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    });
    if (next < 0) return -1;
    current.reset(next);
  }
}

// The real path a folder's descriptor names now (it may have been moved since it was opened).
std::string currentPathOf(const Folder& folder) {
  const std::string now = realPathOf("/proc/self/fd/" + std::to_string(folderFd(folder)));
  return now.empty() ? folder.path() : now;
}

// Reads at most maxBytes of an open regular file (of which the caller has the fstat), and closes
// it. The size the file claims and one byte more are asked for straight into place: a regular
// file gives less than asked only at its end, so the common case takes one read and never
// allocates more than the file. Only a file that holds more than it claims (one that grows, or
// one of the kernel's that claims 0) is read on through a small buffer.
FileStart readOpenFile(int fd, size_t maxBytes, const struct stat& info) {
  Descriptor file(fd);
  FileStart result;
  const size_t claimed = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  result.bytes.resize(std::min(maxBytes, claimed + 1));
  size_t filled = 0;
  const auto failed = [&result](int error) {
    result.bytes = {};
    result.outcome = ReadOutcome::Unreadable;
    result.reason = errnoReason(error);
    return result;
  };
  const auto readSome = [fd](uint8_t* into, size_t most) {
    return systemCall("read", {}, [&] { return ::read(fd, into, most); });
  };
  while (filled < result.bytes.size()) {
    const size_t asked = result.bytes.size() - filled;
    const ssize_t n = readSome(result.bytes.data() + filled, asked);
    if (n < 0) return failed(errno);
    filled += static_cast<size_t>(n);
    if (static_cast<size_t>(n) < asked) break;  // the end of the file
  }
  const bool more = filled == result.bytes.size();
  result.bytes.resize(filled);
  if (more) {
    uint8_t rest[size_t(64) << 10];
    while (result.bytes.size() < maxBytes) {
      const ssize_t n = readSome(rest, std::min(sizeof rest, maxBytes - result.bytes.size()));
      if (n < 0) return failed(errno);
      if (n == 0) break;
      result.bytes.insert(result.bytes.end(), rest, rest + n);
    }
  }
  result.outcome = ReadOutcome::Read;
  return result;
}

// mkdir -p of the parts of path that are missing, each made private to the user.
std::string makeMissingFolders(const std::string& path) {
  std::vector<std::string> missing;
  for (std::string part = path; part != "/" && !part.empty(); part = folderOf(part)) {
    struct stat info {};
    if (systemCall("stat", part, [&] { return ::stat(part.c_str(), &info); }) == 0) {
      if (!S_ISDIR(info.st_mode)) return "cannot create " + part + ": something else has its name";
      break;
    }
    if (errno != ENOENT) return "cannot look at " + part + ": " + errnoReason(errno);
    missing.push_back(part);
  }
  for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
    if (systemCall("mkdir", *part, [&] { return ::mkdir(part->c_str(), 0700); }) != 0 &&
        errno != EEXIST) {
      return "cannot create " + *part + ": " + errnoReason(errno);
    }
  }
  return {};
}

}  // namespace

intptr_t duplicateFolderHandle(intptr_t handle) {
  return systemCall("fcntl", {},
                    [&] { return ::fcntl(static_cast<int>(handle), F_DUPFD_CLOEXEC, 0); });
}

void closeFolderHandle(intptr_t handle) { ::close(static_cast<int>(handle)); }

FolderOpening openFolder(const std::string& path) {
  FolderOpening opening;
  const int fd = systemCall(
      "open", path, [&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) {
    opening.reason = errno == ENOTDIR ? "it is not a folder" : errnoReason(errno);
    return opening;
  }
  std::string real = realPathOf("/proc/self/fd/" + std::to_string(fd));
  if (real.empty()) real = realPathOf(path);
  opening.folder = Folder(fd, std::move(real), false);
  return opening;
}

FolderOpening openSubfolder(const Folder& folder, const std::string& name, IfMissing missing) {
  FolderOpening opening;
  if (!folder.isOpen()) {
    opening.reason = "the folder is not open";
    return opening;
  }
  if (!entryNameProblem(name).empty()) {
    opening.reason = "not a folder name in the folder";
    return opening;
  }
  const int parent = folderFd(folder);
  if (missing == IfMissing::Create &&
      systemCall("mkdirat", name, [&] { return ::mkdirat(parent, name.c_str(), 0777); }) != 0 &&
      errno != EEXIST) {
    opening.reason = errno == EACCES ? "the folder is read-only" : errnoReason(errno);
    return opening;
  }
  const int fd = systemCall("openat", name, [&] {
    return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  });
  if (fd < 0) {
    const int error = errno;
    struct stat named {};
    if (lookAt(parent, name, named) != 0) {
      opening.reason = errnoReason(error);
    } else if (S_ISLNK(named.st_mode)) {
      opening.reason = "a link";
    } else if (!S_ISDIR(named.st_mode)) {
      opening.reason = std::string("it is ") + kindWords(named.st_mode) + ", not a folder";
    } else {
      opening.reason = errnoReason(error);
    }
    return opening;
  }
  std::string real = realPathOf("/proc/self/fd/" + std::to_string(fd));
  if (real.empty()) real = folder.path() + "/" + name;
  opening.folder = Folder(fd, std::move(real), false);
  return opening;
}

FolderOpening openPrivateFolder(const std::string& path, int ownParts) {
  FolderOpening opening;
  std::vector<std::string> own;
  std::string base = path;
  for (int k = 0; k < ownParts && base != "/" && base.find('/') != std::string::npos; ++k) {
    own.insert(own.begin(), nameOf(base));
    base = folderOf(base);
  }
  if (std::string why = makeMissingFolders(base); !why.empty()) {
    opening.reason = std::move(why);
    return opening;
  }
  FolderOpening top = openFolder(base);
  if (!top.folder.isOpen()) {
    opening.reason = "cannot open " + base + ": " + top.reason;
    return opening;
  }
  Descriptor current(duplicate(folderFd(top.folder), base));
  if (current.get() < 0) {
    opening.reason = "cannot open " + base + ": " + errnoReason(errno);
    return opening;
  }
  std::string reached = base;
  struct stat info {};
  for (const std::string& part : own) {
    reached += "/" + part;
    const bool made = systemCall("mkdirat", part,
                                 [&] { return ::mkdirat(current.get(), part.c_str(), 0700); }) == 0;
    if (!made && errno != EEXIST) {
      opening.reason = "cannot create " + reached + ": " + errnoReason(errno);
      return opening;
    }
    const int next = systemCall("openat", part, [&] {
      return ::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    });
    if (next < 0) {
      const int error = errno;
      struct stat named {};
      const bool looked = lookAt(current.get(), part, named) == 0;
      if (looked && S_ISLNK(named.st_mode)) {
        opening.reason = reached + " is a link, and the editor follows none there";
      } else if (looked && !S_ISDIR(named.st_mode)) {
        opening.reason = reached + " is not a folder (" + notRegularReason(named.st_mode) + ")";
      } else {
        opening.reason = "cannot open " + reached + ": " + errnoReason(error);
      }
      return opening;
    }
    current.reset(next);
    // Whatever the umask took away; should that fail, the check below tells.
    if (made && systemCall("fchmod", part, [&] { return ::fchmod(next, 0700); }) != 0) {
      opening.reason = "cannot make " + reached + " private: " + errnoReason(errno);
      return opening;
    }
  }
  if (lookAtOpen(current.get(), reached, info) != 0) {
    opening.reason = "cannot look at " + reached + ": " + errnoReason(errno);
    return opening;
  }
  if (!isUsersOwn(info)) {
    opening.reason = reached + " belongs to another user";
    return opening;
  }
  if ((info.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    opening.reason = reached + " is open to others (mode " + mode + ")";
    return opening;
  }
  opening.folder = Folder(current.release(), reached, true);
  return opening;
}

FileStart readFileIn(const Folder& folder, const std::string& name, size_t maxBytes) {
  FileStart result;
  result.outcome = ReadOutcome::Unreadable;
  if (!folder.isOpen()) {
    result.reason = "the folder is not open";
    return result;
  }
  if (std::string why = entryNameProblem(name); !why.empty()) {
    result.reason = std::move(why);
    return result;
  }
  struct stat named {};
  if (lookAt(folderFd(folder), name, named) == 0) {
    if (!S_ISREG(named.st_mode)) {
      result.reason = notRegularReason(named.st_mode);
      return result;
    }
  } else if (errno != ENOENT) {
    result.reason = errnoReason(errno);
    return result;
  }
  const int fd = systemCall("openat", name, [&] {
    return ::openat(folderFd(folder), name.c_str(),
                    O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  });
  if (fd < 0) {
    const int error = errno;
    result.outcome = error == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
    result.reason = error == ENOENT  ? "no such file"
                    : error == ELOOP ? "a link"
                                     : errnoReason(error);
    return result;
  }
  Descriptor file(fd);
  struct stat info {};
  if (lookAtOpen(fd, name, info) != 0) {
    result.reason = errnoReason(errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.reason = notRegularReason(info.st_mode);
    return result;
  }
  if (folder.isPrivate() && !isUsersOwn(info)) {
    result.reason = "it belongs to another user";
    return result;
  }
  return readOpenFile(file.release(), maxBytes, info);
}

WriteOutcome replaceFileIn(const Folder& folder, const std::string& name,
                           std::span<const uint8_t> bytes, WriteScope scope) {
  if (!folder.isOpen()) return failure("the folder is not open");
  if (std::string why = entryNameProblem(name); !why.empty()) return failure(std::move(why));
  // The folder's own temporaries are swept whatever becomes of this write.
  if (scope != WriteScope::Anywhere) removeAbandonedTemporaries(folderFd(folder));
  struct stat own {};
  if (lookAt(folderFd(folder), name, own) != 0 || !S_ISLNK(own.st_mode)) {
    return replaceAt(folderFd(folder), name, wholeBytes(bytes), scope, false);
  }
  if (scope != WriteScope::WorkingFolder) return failure("a link");
  // A link of the working folder: written through only to a file below the folder. The check
  // resolves it by path; the write then opens every folder on the way from the folder's own
  // descriptor without following links, so whatever is swapped in meanwhile is refused, never
  // followed.
  const std::string folderNow = currentPathOf(folder);
  struct stat linked {};
  if (lookAt(folderFd(folder), name, linked, 0) != 0) {
    return failure(errno == ENOENT ? "a link to a missing file" : errnoReason(errno));
  }
  if (!S_ISREG(linked.st_mode)) return failure(notRegularReason(linked.st_mode));
  const std::string real = realPathOf(folderNow + "/" + name);
  if (real.empty()) return failure(errnoReason(errno));
  const std::string prefix = folderNow == "/" ? "/" : folderNow + "/";
  if (!real.starts_with(prefix)) return failure("a link out of the folder");
  std::string leaf;
  const int dirFd = openFoldersOnTheWay(folderFd(folder), real.substr(prefix.size()), leaf);
  if (dirFd < 0) {
    return failure(errno == ELOOP || errno == ENOTDIR ? "a link out of the folder"
                                                      : errnoReason(errno));
  }
  Descriptor dir(dirFd);
  return replaceAt(dir.get(), leaf, wholeBytes(bytes), scope, true);
}

EntryKind entryKindIn(const Folder& folder, const std::string& name) {
  if (!folder.isOpen() || !entryNameProblem(name).empty()) return EntryKind::None;
  struct stat info {};
  if (lookAt(folderFd(folder), name, info) != 0) return EntryKind::None;
  if (S_ISREG(info.st_mode)) return EntryKind::File;
  if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
  if (S_ISLNK(info.st_mode)) return EntryKind::Link;
  if (S_ISFIFO(info.st_mode)) return EntryKind::Fifo;
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return EntryKind::Device;
  if (S_ISSOCK(info.st_mode)) return EntryKind::Socket;
  return EntryKind::Other;
}

bool createEmptyFileIn(const Folder& folder, const std::string& name) {
  if (!folder.isOpen() || !entryNameProblem(name).empty()) return false;
  Descriptor file(systemCall("openat", name, [&] {
    return ::openat(folderFd(folder), name.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                    folder.isPrivate() ? 0600 : 0666);
  }));
  return file.get() >= 0 && file.close();
}

bool removeFileIn(const Folder& folder, const std::string& name) {
  if (!folder.isOpen() || !entryNameProblem(name).empty()) return false;
  struct stat info {};
  if (lookAt(folderFd(folder), name, info) != 0) return errno == ENOENT;
  if (!S_ISREG(info.st_mode) || (folder.isPrivate() && !isUsersOwn(info))) return false;
  if (systemCall("unlinkat", name, [&] { return ::unlinkat(folderFd(folder), name.c_str(), 0); }) !=
      0) {
    return errno == ENOENT;
  }
  systemCall("fsync", ".", [&] { return ::fsync(folderFd(folder)); });
  return true;
}

std::vector<FolderEntry> listFilesIn(const Folder& folder, std::string* whyNot) {
  std::vector<FolderEntry> found;
  const int dirFd = folderFd(folder);
  std::string unseen;
  std::string failed = forEachEntry(dirFd, [&](const char* name) {
    struct stat info {};
    if (lookAt(dirFd, name, info) != 0) {
      // One removed since it was listed is simply gone; one that cannot be looked at may be
      // the very file wanted.
      if (errno != ENOENT && unseen.empty()) unseen = errnoReason(errno);
      return;
    }
    if (!S_ISREG(info.st_mode) || (folder.isPrivate() && !isUsersOwn(info))) return;
    found.push_back(FolderEntry{name,
                                FileTime{static_cast<int64_t>(info.st_mtim.tv_sec),
                                         static_cast<int64_t>(info.st_mtim.tv_nsec)},
                                static_cast<uint64_t>(info.st_size)});
  });
  if (whyNot != nullptr) *whyNot = failed.empty() ? std::move(unseen) : std::move(failed);
  return found;
}

uint64_t currentProcessId() { return static_cast<uint64_t>(::getpid()); }

bool processIsRunning(uint64_t pid) {
  if (pid == 0 || pid > INT_MAX) return false;
  return systemCall("kill", {}, [&] { return ::kill(static_cast<pid_t>(pid), 0); }) == 0 ||
         errno != ESRCH;
}

namespace {

// The start of a small file of /proc, read through the seam; empty when it cannot be read.
std::string procText(const std::string& path) {
  Descriptor fd(
      systemCall("open", path, [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }));
  if (fd.get() < 0) return {};
  std::string text;
  char chunk[512];
  while (text.size() < 4096) {
    const ssize_t got =
        systemCall("read", path, [&] { return ::read(fd.get(), chunk, sizeof chunk); });
    if (got <= 0) break;
    text.append(chunk, static_cast<size_t>(got));
  }
  return text;
}

}  // namespace

ProcessStart processStartOf(uint64_t pid) {
  ProcessStart process;
  process.running = processIsRunning(pid);
  if (!process.running) return process;
  // /proc/<pid>/stat: "pid (name) state ...", the name in parentheses may hold anything, so the
  // fields are counted from its last ')'; the start, in clock ticks since boot, is field 22.
  const std::string stat = procText("/proc/" + std::to_string(pid) + "/stat");
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return process;
  size_t at = nameEnd + 1;
  std::string field;
  for (int number = 3; number <= 22; ++number) {
    while (at < stat.size() && stat[at] == ' ') ++at;
    const size_t end = std::min(stat.find(' ', at), stat.size());
    field = stat.substr(at, end - at);
    at = end;
  }
  if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos) return process;
  // Ticks count from the boot: the boot's id tells a process of an earlier boot apart.
  std::string boot = procText("/proc/sys/kernel/random/boot_id");
  while (!boot.empty() && (boot.back() == '\n' || boot.back() == ' ')) boot.pop_back();
  process.start = boot + "/" + field;
  return process;
}

bool isReservedInFileNames(char c) { return c == '/' || c == '\\'; }

bool isDroppedAtEndOfFileNames(char) { return false; }

std::string realPathOf(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

std::optional<FileTime> modificationTimeOf(const std::string& path, std::string* whyNot) {
  struct stat info {};
  if (systemCall("stat", path, [&] { return ::stat(path.c_str(), &info); }) != 0) {
    if (whyNot != nullptr) *whyNot = errno == ENOENT ? std::string() : errnoReason(errno);
    return std::nullopt;
  }
  return FileTime{static_cast<int64_t>(info.st_mtim.tv_sec),
                  static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

StateFolder userStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return StateFolder{state, {}};
  // A relative HOME would put the state wherever the program happens to run.
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return StateFolder{std::string(home) + "/.local/state", {}};
  }
  return StateFolder{{}, "neither XDG_STATE_HOME nor HOME is an absolute path"};
}

ConfigFolder userConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return ConfigFolder{config, {}};
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return ConfigFolder{std::string(home) + "/.config", {}};
  return ConfigFolder{{}, "neither XDG_CONFIG_HOME nor HOME is an absolute path"};
}

FileStart readFileStart(const std::string& path, size_t maxBytes) {
  FileStart result;
  // Anything but a regular file is refused before it is opened: opening a device may do
  // something (a tape rewinds), and opening a FIFO would wait for a writer.
  struct stat named {};
  if (systemCall("stat", path, [&] { return ::stat(path.c_str(), &named); }) == 0 &&
      !S_ISREG(named.st_mode)) {
    result.outcome = ReadOutcome::Unreadable;
    result.reason = notRegularReason(named.st_mode);
    return result;
  }
  // Non-blocking all the same, should a FIFO take the name in between; it is refused below.
  const int fd = systemCall("open", path, [&] {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  });
  if (fd < 0) {
    const int error = errno;
    result.outcome = error == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
    result.reason = error == ENOENT ? "no such file" : errnoReason(error);
    return result;
  }
  Descriptor file(fd);
  struct stat info {};
  if (lookAtOpen(file.get(), path, info) != 0) {
    result.outcome = ReadOutcome::Unreadable;
    result.reason = errnoReason(errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.outcome = ReadOutcome::Unreadable;
    result.reason = notRegularReason(info.st_mode);
    return result;
  }
  return readOpenFile(file.release(), maxBytes, info);
}

WriteOutcome replaceFile(const std::string& path, std::span<const uint8_t> bytes) {
  return replaceFileFrom(path, wholeBytes(bytes));
}

WriteOutcome replaceFileFrom(const std::string& path, const ByteSource& source) {
  // The user named the file: a link there is written through to the file it names, which is
  // resolved once; from then on its folder is reached through its descriptor.
  std::string target = path;
  struct stat own {};
  if (systemCall("lstat", path, [&] { return ::lstat(path.c_str(), &own); }) == 0 &&
      S_ISLNK(own.st_mode)) {
    struct stat linked {};
    if (systemCall("stat", path, [&] { return ::stat(path.c_str(), &linked); }) != 0) {
      return failure(errno == ENOENT ? "a link to a missing file" : errnoReason(errno));
    }
    if (!S_ISREG(linked.st_mode)) return failure(notRegularReason(linked.st_mode));
    target = realPathOf(path);
    if (target.empty()) return failure(errnoReason(errno));
  }
  FolderOpening folder = openFolder(folderOf(target));
  if (!folder.folder.isOpen()) {
    // Said of the folder, which the user named as part of the file's path.
    if (folder.reason == errnoReason(ENOENT)) return failure("its folder does not exist");
    if (folder.reason == errnoReason(ENOTDIR) || folder.reason == "it is not a folder") {
      return failure("a part of its path is a file, not a folder");
    }
    return failure(folder.reason);
  }
  return replaceAt(folderFd(folder.folder), nameOf(target), source, WriteScope::Anywhere, false);
}

WriteOutcome writeOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
  return writeOutputFileFrom(path, wholeBytes(bytes));
}

namespace {

// The source's bytes written straight into an open descriptor.
WriteOutcome writeInPlace(int fd, const std::string& name, const ByteSource& source) {
  int error = 0;
  const std::string unmade = source([&](std::span<const uint8_t> piece) {
    if (error == 0 && !writeAll(fd, piece, name)) error = errno;
    return error == 0;
  });
  if (error != 0) return failure(errnoReason(error));
  if (!unmade.empty()) return failure(unmade);
  return done();
}

}  // namespace

WriteOutcome writeOutputFileFrom(const std::string& path, const ByteSource& source) {
  if (path == "-") return writeInPlace(STDOUT_FILENO, "-", source);
  // Opened first, then examined: a FIFO or a device takes the bytes as they come, and replacing
  // it would destroy it. Opened without blocking, so that a FIFO nobody reads is told apart; it
  // is then opened again to wait for its reader, as a shell's redirection would.
  int fd = systemCall("open", path, [&] {
    return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  });
  if (fd < 0 && errno == ENXIO) {
    fd = systemCall("open", path,
                    [&] { return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); });
  }
  if (fd < 0) {
    if (errno == EISDIR) return failure("it is a folder");
    // Missing, or not to be opened for writing as it is: the replace makes it, or says why not.
    return replaceFileFrom(path, source);
  }
  Descriptor out(fd);
  struct stat info {};
  if (lookAtOpen(out.get(), path, info) != 0) return failure(errnoReason(errno));
  if (S_ISREG(info.st_mode)) {
    out.close();
    return replaceFileFrom(path, source);
  }
  // A reader that is slow to take the bytes makes the writes wait, not fail.
  const int flags = systemCall("fcntl", path, [&] { return ::fcntl(out.get(), F_GETFL); });
  if (flags < 0 || systemCall("fcntl", path, [&] {
                     return ::fcntl(out.get(), F_SETFL, flags & ~O_NONBLOCK);
                   }) != 0) {
    return failure(errnoReason(errno));
  }
  const WriteOutcome written = writeInPlace(out.get(), path, source);
  if (!written) return written;
  if (!out.close()) return failure(errnoReason(errno));
  return done();
}

namespace {

// A small file of the kernel's as text ("" when it cannot be read).
std::string kernelText(const std::string& path) {
  const FileStart file = readFileStart(path, 4096);
  return file.outcome == ReadOutcome::Read ? std::string(file.bytes.begin(), file.bytes.end())
                                           : std::string();
}

// The processors a quota of `quota` microseconds in every `period` allows, rounded up; 0 for no
// quota.
unsigned processorsOfQuota(double quota, double period) {
  if (!(quota > 0) || !(period > 0)) return 0;
  return static_cast<unsigned>(std::max(1.0, std::ceil(quota / period)));
}

// The least quota of the control group at `path` below `mount` and of the groups above it; 0 for
// none. readQuota gives a group's own, or 0.
template <typename ReadQuota>
unsigned leastQuotaUpFrom(const std::string& mount, std::string path, const ReadQuota& readQuota) {
  unsigned least = 0;
  for (;;) {
    const unsigned own = readQuota(mount + path);
    if (own != 0 && (least == 0 || own < least)) least = own;
    if (path.empty() || path == "/") return least;
    const size_t slash = path.find_last_of('/');
    path = slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
  }
}

// The CPU quota of this process's control group as processors; 0 when none is set or none can
// be read.
unsigned quotaProcessors() {
  std::istringstream groups(kernelText("/proc/self/cgroup"));
  unsigned least = 0;
  const auto keep = [&least](unsigned quota) {
    if (quota != 0 && (least == 0 || quota < least)) least = quota;
  };
  for (std::string line; std::getline(groups, line);) {
    // "0::/path" for v2; "N:cpu,cpuacct:/path" for v1's cpu controller.
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (controllers.empty()) {
      keep(leastQuotaUpFrom("/sys/fs/cgroup", path, [](const std::string& folder) {
        std::istringstream max(kernelText(folder + "/cpu.max"));
        std::string quota;
        double period = 0;
        if (!(max >> quota >> period) || quota == "max") return 0u;
        return processorsOfQuota(std::atof(quota.c_str()), period);
      }));
      continue;
    }
    std::istringstream names(controllers);
    bool cpu = false;
    for (std::string name; std::getline(names, name, ',');) cpu = cpu || name == "cpu";
    if (!cpu) continue;
    for (const std::string& mount :
         {"/sys/fs/cgroup/" + controllers, std::string("/sys/fs/cgroup/cpu")}) {
      keep(leastQuotaUpFrom(mount, path, [](const std::string& folder) {
        return processorsOfQuota(std::atof(kernelText(folder + "/cpu.cfs_quota_us").c_str()),
                                 std::atof(kernelText(folder + "/cpu.cfs_period_us").c_str()));
      }));
    }
  }
  return least;
}

}  // namespace

unsigned usableProcessors() {
  unsigned usable = std::max(1u, std::thread::hardware_concurrency());
#if defined(__linux__)
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (::sched_getaffinity(0, sizeof mask, &mask) == 0) {
    usable = std::max(1, CPU_COUNT(&mask));
  }
  if (const unsigned quota = quotaProcessors(); quota != 0) usable = std::min(usable, quota);
#endif
  return usable;
}

void ignoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

// The arguments arrive as the bytes they were typed as, UTF-8 on any system of today's.
void routeConsoleOutput(const std::string&) {}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

HomeFolder userHomeFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return HomeFolder{{}, "HOME is not set"};
  if (home[0] != '/') {
    return HomeFolder{{}, "HOME is not an absolute path (" + std::string(home) + ")"};
  }
  return HomeFolder{home, {}};
}

std::filesystem::path executablePath(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Linux names the program's own file here, however it was started and through whatever links.
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error && self.is_absolute()) return self;

  if (argv0 == nullptr || *argv0 == '\0') return {};
  fs::path named = argv0;
  if (!named.has_parent_path()) {
    // A bare name was found by the shell in PATH: look it up the same way.
    named.clear();
    const char* search = std::getenv("PATH");
    std::string_view rest = search != nullptr ? search : "";
    while (named.empty() && !rest.empty()) {
      const size_t end = std::min(rest.find(':'), rest.size());
      const fs::path candidate = fs::path(rest.substr(0, end)) / argv0;
      if (end > 0 && fs::is_regular_file(candidate, error)) named = candidate;
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (named.empty()) return {};
  }
  // Links resolved: a link in /usr/local/bin to an installed tree leads to that tree's share/.
  fs::path real = fs::canonical(named, error);
  return error ? fs::path{} : real;
}

bool isSameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  return systemCall("stat", first, [&] { return ::stat(first.c_str(), &a); }) == 0 &&
         systemCall("stat", second, [&] { return ::stat(second.c_str(), &b); }) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace brimstack
