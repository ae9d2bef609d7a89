// POSIX implementation of the level file layer.
#include "level/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace brimstack {

namespace {

// Closes a descriptor on every way out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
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

bool writeAll(int fd, std::span<const uint8_t> bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the rename itself durable; a failure here no longer puts any data at risk.
void syncFolder(const std::string& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) {
    ::fsync(dir.get());
  }
}

// The pid in a temporary file's name after its stem ("<pid>-<attempt>"), or 0 when the rest of
// the name is not of that form.
pid_t temporaryOwner(std::string_view rest) {
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || dash + 1 == rest.size()) {
    return 0;
  }
  pid_t pid = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i == dash) {
      continue;
    }
    if (rest[i] < '0' || rest[i] > '9') {
      return 0;
    }
    if (i < dash) {
      pid = pid * 10 + (rest[i] - '0');
    }
  }
  return pid;
}

// A save killed between making its temporary file and the rename cannot remove that file, so
// each save first removes the temporary files of its target whose process has ended: they never
// pile up. One whose process still runs may be another save in progress and is left alone.
void removeAbandonedTemporaries(const std::string& folder, std::string_view stem) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, stem.size()) != stem) {
      continue;
    }
    const pid_t owner = temporaryOwner(name.substr(stem.size()));
    if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) {
      continue;
    }
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace

FileStart readFileStart(const std::string& path, size_t maxBytes) {
  FileStart result;
  // Non-blocking, so that a FIFO of that name cannot hold the editor; it is refused below.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    result.outcome = errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
    return result;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.outcome = ReadOutcome::Unreadable;
    return result;
  }
  result.bytes.resize(maxBytes);
  size_t filled = 0;
  while (filled < maxBytes) {
    const ssize_t n = ::read(file.get(), result.bytes.data() + filled, maxBytes - filled);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      result.bytes.clear();
      result.outcome = ReadOutcome::Unreadable;
      return result;
    }
    if (n == 0) {
      break;
    }
    filled += static_cast<size_t>(n);
  }
  result.bytes.resize(filled);
  result.outcome = ReadOutcome::Read;
  return result;
}

bool createEmptyFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
  return file.get() >= 0 && file.close();
}

bool replaceFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::string target = path;
  struct stat old {};
  bool targetExists = false;
  if (::lstat(path.c_str(), &old) == 0) {
    targetExists = true;
    if (S_ISLNK(old.st_mode)) {
      std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                           &std::free);
      if (!resolved || ::stat(resolved.get(), &old) != 0) {
        return false;
      }
      target = resolved.get();
    }
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      return false;
    }
  } else if (errno != ENOENT) {
    return false;
  }

  const std::string folder = folderOf(target);
  const std::string stem = "." + baseNameOf(target) + ".tmp-";
  removeAbandonedTemporaries(folder, stem);
  const std::string tempStem = folder + "/" + stem + std::to_string(::getpid()) + "-";
  std::string tempPath;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tempPath = tempStem + std::to_string(attempt);
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      return false;
    }
  }
  if (fd < 0) {
    return false;
  }
  Descriptor temp(fd);
  if (targetExists) {
    // Not fatal: the contents matter more than the mode bits.
    ::fchmod(temp.get(), old.st_mode & 07777);
  }
  const bool written = writeAll(temp.get(), bytes) && ::fsync(temp.get()) == 0;
  if (!temp.close() || !written || ::rename(tempPath.c_str(), target.c_str()) != 0) {
    ::unlink(tempPath.c_str());
    return false;
  }
  syncFolder(folder);
  return true;
}

}  // namespace brimstack
