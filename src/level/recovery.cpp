// POSIX implementation of the recovery store: where recoveries lie, how they are named, and the
// swap that brings one back without losing either version.
#include "level/recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "level/level_file.h"
#include "level/level_grid.h"

namespace brimstack {

namespace {

// The most a level file can hold for the editor's reader (every cell of both planes a six-byte
// run record); a recovery or level file beyond it is not read, so never half kept.
constexpr size_t kLevelLimit = kHeaderSize + 6 * 2 * kMaxLevelSize * kMaxLevelSize + 8;
// Far above any real path the .folder file can hold.
constexpr size_t kFolderTextLimit = size_t(64) << 10;

constexpr std::string_view kPreviousSuffix = ".previous";
constexpr std::string_view kFolderSuffix = ".folder";

std::string realPathOf(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                       &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

// 64-bit FNV-1a: short, stable across builds and machines, and enough to keep folders apart; the
// .folder file catches the rare collision.
std::string digestOf(std::string_view text) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

std::span<const uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A name the recovery store can keep: one file of the working folder. A name ending in
// ".previous" would share its file with the swap's copy of another level.
bool isLevelFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos &&
         !name.ends_with(kPreviousSuffix);
}

constexpr const char* kNotAFileName = "only a file name in the working folder has a recovery";

// Where the working folder's recoveries lie, or why there is no such place.
struct Store {
  std::string folder;   // the recovery folder
  std::string working;  // the working folder's real path
  std::string prefix;   // "<folder>/<digest>"
  std::string reason;   // why not, when folder is empty

  std::string recoveryPath(const std::string& levelFile) const { return prefix + "-" + levelFile; }
  std::string previousPath(const std::string& levelFile) const {
    return recoveryPath(levelFile) + std::string(kPreviousSuffix);
  }
  std::string folderFilePath() const { return prefix + std::string(kFolderSuffix); }
};

Store openStore() {
  Store store;
  store.working = realPathOf(".");
  if (store.working.empty()) {
    store.reason = "the working folder is gone";
    return store;
  }
  store.folder = recoveryFolder();
  if (store.folder.empty()) {
    store.reason =
        "there is no place for recoveries (neither XDG_STATE_HOME nor HOME is an absolute path)";
    return store;
  }
  store.prefix = store.folder + "/" + digestOf(store.working);
  return store;
}

// The working folder the .folder file names: empty when it is missing or unreadable.
std::string namedFolder(const Store& store) {
  FileStart file = readFileStart(store.folderFilePath(), kFolderTextLimit);
  if (file.outcome != ReadOutcome::Read) return {};
  std::string text(file.bytes.begin(), file.bytes.end());
  if (text.ends_with('\n')) text.pop_back();
  return text;
}

// The digest's recoveries belong to another folder when its .folder file says so. Without one
// they are taken as ours: hiding them could lose work, showing them loses nothing.
bool belongsToOtherFolder(const Store& store) {
  const std::string named = namedFolder(store);
  return !named.empty() && named != store.working;
}

// mkdir -p, each folder made here private to the user: recoveries are unsaved work.
WriteOutcome makeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) == 0) {
      ::chmod(part.c_str(), 0700);  // whatever the umask took away
    } else if (errno != EEXIST) {
      return WriteOutcome{false, "cannot create " + part + ": " + errnoReason(errno)};
    } else if (struct stat info{}; ::stat(part.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      return WriteOutcome{false, "cannot create " + part + ": something else has its name"};
    }
    if (slash == std::string::npos) return WriteOutcome{true, {}};
  }
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A file of the swap, read whole: present, missing, or a reason it cannot be used.
struct WholeFile {
  bool exists = false;
  std::vector<uint8_t> bytes;
  std::string reason;  // set when it exists but cannot be read whole
};

WholeFile readWhole(const std::string& path, const std::string& what) {
  FileStart file = readFileStart(path, kLevelLimit + 1);
  WholeFile whole;
  switch (file.outcome) {
    case ReadOutcome::Missing:
      return whole;
    case ReadOutcome::Unreadable:
      whole.exists = true;
      whole.reason = what + " cannot be read (" + file.reason + ")";
      return whole;
    case ReadOutcome::Read:
      break;
  }
  whole.exists = true;
  if (file.bytes.size() > kLevelLimit) {
    whole.reason = what + " is larger than " + std::to_string(kLevelLimit) +
                   " bytes, more than any level file can hold";
    return whole;
  }
  whole.bytes = std::move(file.bytes);
  return whole;
}

RecoverOutcome notRecovered(std::string reason) { return RecoverOutcome{false, std::move(reason)}; }

}  // namespace

std::string recoveryFolder() {
  constexpr const char* kBelow = "/brimstack-editor/recovery";
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + kBelow;
  // A relative HOME would put the recoveries wherever the editor happens to run.
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state" + kBelow;
  return {};
}

WriteOutcome writeRecovery(const std::string& levelFile, std::span<const uint8_t> bytes) {
  if (!isLevelFileName(levelFile)) return WriteOutcome{false, kNotAFileName};
  const Store store = openStore();
  if (store.folder.empty()) return WriteOutcome{false, store.reason};
  if (WriteOutcome made = makeFolders(store.folder); !made) return made;
  // The .folder file first, so that no recovery is ever written without its owner named. One
  // naming another folder means the two digests collide: the folder writing now takes it over.
  if (namedFolder(store) != store.working) {
    const std::string text = store.working + "\n";
    if (WriteOutcome named = replaceFile(store.folderFilePath(), bytesOf(text)); !named) {
      return named;
    }
  }
  return replaceFile(store.recoveryPath(levelFile), bytes, WriteScope::Anywhere);
}

void removeRecovery(const std::string& levelFile) {
  const std::optional<RecoveryFile> recovery = findRecovery(levelFile);
  if (!recovery) return;
  ::unlink(recovery->path.c_str());
  // The last recovery of the folder takes its .folder file with it, so none pile up.
  if (listRecoveries().empty()) ::unlink(openStore().folderFilePath().c_str());
}

std::optional<RecoveryFile> findRecovery(const std::string& levelFile) {
  if (!isLevelFileName(levelFile)) return std::nullopt;
  const Store store = openStore();
  if (store.folder.empty()) return std::nullopt;
  const std::string path = store.recoveryPath(levelFile);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (belongsToOtherFolder(store)) return std::nullopt;
  return RecoveryFile{path, store.working, levelFile, static_cast<int64_t>(info.st_mtim.tv_sec)};
}

bool recoveryIsNewerThanLevel(const std::string& levelFile) {
  const std::optional<RecoveryFile> recovery = findRecovery(levelFile);
  if (!recovery) return false;
  struct stat kept {};
  struct stat level {};
  if (::stat(recovery->path.c_str(), &kept) != 0) return false;
  // A level file that cannot be looked at is no newer than the recovery: the user should hear.
  if (::stat(levelFile.c_str(), &level) != 0) return true;
  if (kept.st_mtim.tv_sec != level.st_mtim.tv_sec) {
    return kept.st_mtim.tv_sec > level.st_mtim.tv_sec;
  }
  // The same time says nothing of which came last (file times tick in milliseconds on some file
  // systems); the user hears of it rather than missing it.
  return kept.st_mtim.tv_nsec >= level.st_mtim.tv_nsec;
}

std::vector<RecoveryFile> listRecoveries() {
  std::vector<RecoveryFile> found;
  const Store store = openStore();
  if (store.folder.empty() || belongsToOtherFolder(store)) return found;
  DIR* dir = ::opendir(store.folder.c_str());
  if (dir == nullptr) return found;
  const std::string start = store.prefix.substr(store.folder.size() + 1) + "-";
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(start) || name.size() == start.size()) continue;
    const std::string levelFile(name.substr(start.size()));
    if (!isLevelFileName(levelFile)) continue;  // the swap's copy of a level, mid-recover
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) {
      continue;
    }
    found.push_back(RecoveryFile{store.folder + "/" + std::string(name), store.working, levelFile,
                                 static_cast<int64_t>(info.st_mtim.tv_sec)});
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end(),
            [](const RecoveryFile& a, const RecoveryFile& b) { return a.levelFile < b.levelFile; });
  return found;
}

// The swap, in an order that keeps both versions whatever fails or is killed on the way:
//   1. the level file's bytes are copied to the .previous file beside the recovery;
//   2. the level file is replaced by the recovery's bytes;
//   3. the .previous file is renamed over the recovery.
// A .previous file found at the start is what an earlier swap left: a needless copy when it
// equals the level file (stopped after 1), the only copy of the replaced file when the level
// file already equals the recovery (stopped after 2; step 3 finishes that swap).
RecoverOutcome recoverLevel(const std::string& levelFile) {
  if (!isLevelFileName(levelFile)) return notRecovered(kNotAFileName);
  const Store store = openStore();
  if (store.folder.empty()) return notRecovered(store.reason);
  const std::optional<RecoveryFile> recovery = findRecovery(levelFile);
  if (!recovery) return notRecovered("no recovery of " + levelFile + " is kept");

  const WholeFile kept = readWhole(recovery->path, "its recovery " + recovery->path);
  if (!kept.exists) return notRecovered("no recovery of " + levelFile + " is kept");
  if (!kept.reason.empty()) return notRecovered(kept.reason);
  const WholeFile level = readWhole(levelFile, "the file");
  if (!level.reason.empty()) return notRecovered(level.reason);

  const std::string previousPath = store.previousPath(levelFile);
  const WholeFile previous = readWhole(previousPath, "the earlier copy " + previousPath);
  if (!previous.reason.empty()) return notRecovered(previous.reason);
  if (previous.exists) {
    if (level.exists && previous.bytes == level.bytes) {
      ::unlink(previousPath.c_str());
    } else if (level.exists && kept.bytes == level.bytes) {
      if (::rename(previousPath.c_str(), recovery->path.c_str()) != 0) {
        return notRecovered("an earlier recover left the file it replaced at " + previousPath +
                            ", and it cannot be made the recovery (" + errnoReason(errno) + ")");
      }
      syncFolder(store.folder);
      return RecoverOutcome{true, {}};
    } else {
      return notRecovered("an earlier recover left a file at " + previousPath +
                          " that is neither the file nor its recovery; move it away first");
    }
  }

  if (level.exists) {
    if (WriteOutcome copied = replaceFile(previousPath, level.bytes, WriteScope::Anywhere);
        !copied) {
      return notRecovered("the file cannot be kept in the recovery folder (" + copied.reason + ")");
    }
    // The kept version shows when it was last changed, not when it was moved aside.
    if (struct stat info{}; ::stat(levelFile.c_str(), &info) == 0) {
      const timespec times[2] = {info.st_atim, info.st_mtim};
      ::utimensat(AT_FDCWD, previousPath.c_str(), times, 0);
    }
  }
  if (WriteOutcome restored = replaceFile(levelFile, kept.bytes, WriteScope::WorkingFolder);
      !restored) {
    // The level file is as it was, so the copy is not needed.
    if (level.exists) ::unlink(previousPath.c_str());
    return notRecovered(restored.reason);
  }
  if (!level.exists) {
    // Nothing was replaced, and the level file now holds the recovery.
    ::unlink(recovery->path.c_str());
    syncFolder(store.folder);
    return RecoverOutcome{true, {}};
  }
  if (::rename(previousPath.c_str(), recovery->path.c_str()) != 0) {
    return RecoverOutcome{true, "the file it replaced is kept as " + previousPath +
                                    ", not as its recovery (" + errnoReason(errno) + ")"};
  }
  syncFolder(store.folder);
  return RecoverOutcome{true, {}};
}

}  // namespace brimstack
