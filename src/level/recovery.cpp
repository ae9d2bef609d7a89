// The recovery store: where recoveries lie, how they are named, and the swap that brings one
// back without losing either version. One file for both systems: what differs (where the user's
// state lives, folder modes, file times, renames) comes from the file layer's file_system.h.
#include "level/recovery.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "level/file_system.h"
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

namespace fs = std::filesystem;

// A file name within a folder, with the system's own separator.
std::string inFolder(const std::string& folder, const std::string& name) {
  return textOf(pathOf(folder) / pathOf(name));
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
         std::none_of(name.begin(), name.end(),
                      [](char c) { return c == '\0' || isReservedInFileNames(c); }) &&
         !name.ends_with(kPreviousSuffix);
}

constexpr const char* kNotAFileName = "only a file name in the working folder has a recovery";

// Where the working folder's recoveries lie, or why there is no such place.
struct Store {
  std::string folder;   // the recovery folder
  std::string working;  // the working folder's real path
  std::string digest;   // of working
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
  const StateFolder state = userStateFolder();
  if (state.path.empty()) {
    store.reason = "there is no place for recoveries (" + state.whyNone + ")";
    return store;
  }
  store.folder = recoveryFolder();
  store.digest = digestOf(store.working);
  store.prefix = inFolder(store.folder, store.digest);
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

// mkdir -p, each folder made here private to the user: recoveries are unsaved work. Folders
// that exist already are left as they are.
WriteOutcome makeFolders(const std::string& path) {
  std::vector<fs::path> missing;
  for (fs::path part = pathOf(path); !part.empty(); part = part.parent_path()) {
    std::error_code unknown;
    const fs::file_status status = fs::status(part, unknown);
    if (fs::is_directory(status)) break;
    if (fs::exists(status)) {
      return WriteOutcome{false, "cannot create " + textOf(part) + ": something else has its name"};
    }
    missing.push_back(part);
    if (part == part.root_path() || part.parent_path() == part) break;
  }
  for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
    if (const std::string why = makePrivateFolder(textOf(*part)); !why.empty()) {
      return WriteOutcome{false, "cannot create " + textOf(*part) + ": " + why};
    }
  }
  return WriteOutcome{true, {}};
}

void removeFile(const std::string& path) {
  std::error_code ignored;
  fs::remove(pathOf(path), ignored);
}

// A file of the swap, read whole: present, missing, or a reason it cannot be used.
struct WholeFile {
  bool exists = false;
  FileBytes bytes;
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
  const StateFolder state = userStateFolder();
  if (state.path.empty()) return {};
  return textOf(pathOf(state.path) / "brimstack-editor" / "recovery");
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
  removeFile(recovery->path);
  // The last recovery of the folder takes its .folder file with it, so none pile up.
  if (listRecoveries().empty()) removeFile(openStore().folderFilePath());
}

std::optional<RecoveryFile> findRecovery(const std::string& levelFile) {
  if (!isLevelFileName(levelFile)) return std::nullopt;
  const Store store = openStore();
  if (store.folder.empty()) return std::nullopt;
  const std::string path = store.recoveryPath(levelFile);
  std::error_code unknown;
  if (!fs::is_regular_file(pathOf(path), unknown)) return std::nullopt;
  const std::optional<FileTime> modified = modificationTimeOf(path);
  if (!modified) return std::nullopt;
  if (belongsToOtherFolder(store)) return std::nullopt;
  return RecoveryFile{path, store.working, levelFile, modified->seconds};
}

bool recoveryIsNewerThanLevel(const std::string& levelFile) {
  const std::optional<RecoveryFile> recovery = findRecovery(levelFile);
  if (!recovery) return false;
  const std::optional<FileTime> kept = modificationTimeOf(recovery->path);
  if (!kept) return false;
  // A level file that cannot be looked at is no newer than the recovery: the user should hear.
  const std::optional<FileTime> level = modificationTimeOf(levelFile);
  if (!level) return true;
  // The same time says nothing of which came last (file times tick in milliseconds on some file
  // systems); the user hears of it rather than missing it.
  return *kept >= *level;
}

std::vector<RecoveryFile> listRecoveries() {
  std::vector<RecoveryFile> found;
  const Store store = openStore();
  if (store.folder.empty() || belongsToOtherFolder(store)) return found;
  const std::string start = store.digest + "-";
  std::error_code unknown;
  for (fs::directory_iterator entry(pathOf(store.folder), unknown), end; !unknown && entry != end;
       entry.increment(unknown)) {
    const std::string name = textOf(entry->path().filename());
    if (!name.starts_with(start) || name.size() == start.size()) continue;
    const std::string levelFile = name.substr(start.size());
    if (!isLevelFileName(levelFile)) continue;  // the swap's copy of a level, mid-recover
    std::error_code notRegular;
    if (!entry->is_regular_file(notRegular)) continue;
    const std::string path = inFolder(store.folder, name);
    const std::optional<FileTime> modified = modificationTimeOf(path);
    if (!modified) continue;
    found.push_back(RecoveryFile{path, store.working, levelFile, modified->seconds});
  }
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
      removeFile(previousPath);
    } else if (level.exists && kept.bytes == level.bytes) {
      if (const WriteOutcome moved = moveOver(previousPath, recovery->path); !moved) {
        return notRecovered("an earlier recover left the file it replaced at " + previousPath +
                            ", and it cannot be made the recovery (" + moved.reason + ")");
      }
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
    copyModificationTime(levelFile, previousPath);
  }
  if (WriteOutcome restored = replaceFile(levelFile, kept.bytes, WriteScope::WorkingFolder);
      !restored) {
    // The level file is as it was, so the copy is not needed.
    if (level.exists) removeFile(previousPath);
    return notRecovered(restored.reason);
  }
  if (!level.exists) {
    // Nothing was replaced, and the level file now holds the recovery.
    removeFile(recovery->path);
    syncFolder(store.folder);
    return RecoverOutcome{true, {}};
  }
  if (const WriteOutcome moved = moveOver(previousPath, recovery->path); !moved) {
    return RecoverOutcome{true, "the file it replaced is kept as " + previousPath +
                                    ", not as its recovery (" + moved.reason + ")"};
  }
  return RecoverOutcome{true, {}};
}

}  // namespace brimstack
