// POSIX implementation of the file layer (file_io.h, file_system.h); file_io_windows.cpp is its
// twin.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "level/file_io.h"
#include "level/file_system.h"

namespace brimstack {

namespace {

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
  // Closes now and tells whether the close (which may report a delayed write error) succeeded.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Writes every byte; on failure errno tells why.
bool writeAll(int fd, std::span<const uint8_t> bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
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

// What a file that is not a regular one is, for a reason.
std::string notRegularReason(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "not a regular file (a FIFO)";
  if (S_ISSOCK(mode)) return "not a regular file (a socket)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file (a device)";
  return "not a regular file";
}

// A save killed between making its temporary file and the rename cannot remove that file, so
// each save first removes the temporaries whose process has ended: they never pile up. Only
// regular files of our name form and our owner are touched; one whose process still runs may be
// another save in progress and is left alone.
void removeAbandonedTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const uint64_t named = temporaryOwner(entry->d_name);
    if (named == 0 || named > INT_MAX) continue;
    const auto owner = static_cast<pid_t>(named);
    if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
      continue;
    }
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

WriteOutcome failure(std::string reason) { return WriteOutcome{false, std::move(reason)}; }

// Where a replace writes: the real target (links followed) and what it holds now.
struct ReplaceTarget {
  std::string path;
  bool exists = false;
  struct stat info {};
};

// Resolves path to the file a replace may write, or says why there is none.
WriteOutcome resolveTarget(const std::string& path, WriteScope scope, ReplaceTarget& target) {
  target.path = path;
  struct stat own {};
  if (::lstat(path.c_str(), &own) == 0) {
    target.exists = true;
    target.info = own;
    if (S_ISLNK(own.st_mode)) {
      if (::stat(path.c_str(), &target.info) != 0) {
        return failure(errno == ENOENT ? "a link to a missing file" : errnoReason(errno));
      }
      target.path = realPathOf(path);
      if (target.path.empty()) return failure(errnoReason(errno));
    }
    if (!S_ISREG(target.info.st_mode)) return failure(notRegularReason(target.info.st_mode));
  } else if (errno != ENOENT) {
    return failure(errnoReason(errno));
  }
  const std::string folder = folderOf(target.path);
  if (scope == WriteScope::WorkingFolder) {
    const std::string working = realPathOf(".");
    if (working.empty()) return failure("the working folder is gone");
    const std::string realFolder = realPathOf(folder);
    if (realFolder.empty()) return failure(errnoReason(errno));
    if (realFolder != working && (realFolder.size() <= working.size() ||
                                  realFolder.compare(0, working.size(), working) != 0 ||
                                  (working != "/" && realFolder[working.size()] != '/'))) {
      return failure("a link out of the folder");
    }
  }
  // An in-place write could not open a file that may not be written, so neither does the rename.
  if (target.exists && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
    return failure(errnoReason(errno));
  }
  return WriteOutcome{true, {}};
}

}  // namespace

bool isReservedInFileNames(char c) { return c == '/' || c == '\\'; }

bool isDroppedAtEndOfFileNames(char) { return false; }

std::string realPathOf(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

// A failure here no longer puts any data at risk: the rename or removal is done, only not yet
// certain to survive a power cut.
void syncFolder(const std::string& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

WriteOutcome moveOver(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return failure(errnoReason(errno));
  syncFolder(folderOf(to));
  return WriteOutcome{true, {}};
}

std::string makePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0) {
    ::chmod(path.c_str(), 0700);  // whatever the umask took away
    return {};
  }
  if (errno != EEXIST) return errnoReason(errno);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return "something else has its name";
  }
  return {};
}

std::optional<FileTime> modificationTimeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileTime{static_cast<int64_t>(info.st_mtim.tv_sec),
                  static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

void copyModificationTime(const std::string& from, const std::string& to) {
  struct stat info {};
  if (::stat(from.c_str(), &info) != 0) return;
  const timespec times[2] = {info.st_atim, info.st_mtim};
  ::utimensat(AT_FDCWD, to.c_str(), times, 0);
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

FileStart readFileStart(const std::string& path, size_t maxBytes) {
  FileStart result;
  // Anything but a regular file is refused before it is opened: opening a device may do
  // something (a tape rewinds), and opening a FIFO would wait for a writer.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
    result.outcome = ReadOutcome::Unreadable;
    result.reason = notRegularReason(named.st_mode);
    return result;
  }
  // Non-blocking all the same, should a FIFO take the name in between; it is refused below.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    const int error = errno;
    result.outcome = error == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
    result.reason = error == ENOENT ? "no such file" : errnoReason(error);
    return result;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    result.outcome = ReadOutcome::Unreadable;
    result.reason = errnoReason(errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.outcome = ReadOutcome::Unreadable;
    result.reason = notRegularReason(info.st_mode);
    return result;
  }
  // The size the file claims, read straight into place; then whatever it holds beyond that (a
  // file that grows, or one of the kernel's that claims 0), through a small buffer, so that the
  // common case never allocates more than the file.
  const size_t claimed = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  result.bytes.resize(std::min(maxBytes, claimed));
  size_t filled = 0;
  const auto failed = [&result](int error) {
    result.bytes = {};
    result.outcome = ReadOutcome::Unreadable;
    result.reason = errnoReason(error);
    return result;
  };
  while (filled < result.bytes.size()) {
    const ssize_t n =
        ::read(file.get(), result.bytes.data() + filled, result.bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno);
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  result.bytes.resize(filled);
  if (filled == std::min(maxBytes, claimed)) {
    uint8_t more[size_t(64) << 10];
    while (result.bytes.size() < maxBytes) {
      const ssize_t n =
          ::read(file.get(), more, std::min(sizeof more, maxBytes - result.bytes.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return failed(errno);
      if (n == 0) break;
      result.bytes.insert(result.bytes.end(), more, more + n);
    }
  }
  result.outcome = ReadOutcome::Read;
  return result;
}

bool createEmptyFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
  return file.get() >= 0 && file.close();
}

WriteOutcome replaceFile(const std::string& path, std::span<const uint8_t> bytes,
                         WriteScope scope) {
  ReplaceTarget target;
  if (WriteOutcome resolved = resolveTarget(path, scope, target); !resolved) return resolved;

  const std::string folder = folderOf(target.path);
  if (scope == WriteScope::WorkingFolder) removeAbandonedTemporaries(folder);
  std::string tempPath;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempPath = folder + "/" + temporaryName(static_cast<uint64_t>(::getpid()), attempt);
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      if (errno == ENOENT) return failure("its folder is gone");
      if (errno == EACCES) return failure("the folder is read-only");
      return failure(errnoReason(errno));
    }
  }
  if (fd < 0) return failure("no free name for a temporary file");
  Descriptor temp(fd);
  if (target.exists) {
    // Not fatal: the contents matter more than the owner and the mode bits. The owner first, as
    // changing it may clear the set-id bits.
    if (::geteuid() == 0) {
      [[maybe_unused]] const int ignored =
          ::fchown(temp.get(), target.info.st_uid, target.info.st_gid);
    }
    ::fchmod(temp.get(), target.info.st_mode & 07777);
  }
  int error = 0;
  if (!writeAll(temp.get(), bytes) || ::fsync(temp.get()) != 0) error = errno;
  if (!temp.close() && error == 0) error = errno;
  if (error == 0 && ::rename(tempPath.c_str(), target.path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(tempPath.c_str());
    return failure(errnoReason(error));
  }
  syncFolder(folder);
  return WriteOutcome{true, {}};
}

WriteOutcome writeOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
  if (path == "-") {
    if (!writeAll(STDOUT_FILENO, bytes)) return failure(errnoReason(errno));
    return WriteOutcome{true, {}};
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) return failure(notRegularReason(info.st_mode));
    // A FIFO or a device takes the bytes as they come; replacing it would destroy it.
    Descriptor out(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (out.get() < 0) return failure(errnoReason(errno));
    if (!writeAll(out.get(), bytes)) return failure(errnoReason(errno));
    if (!out.close()) return failure(errnoReason(errno));
    return WriteOutcome{true, {}};
  }
  return replaceFile(path, bytes, WriteScope::Anywhere);
}

void ignoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

bool isSameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace brimstack
