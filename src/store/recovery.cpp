// The recovery store: where recoveries lie, how they are named and whose they are, and bringing
// one back without losing either version. One file for both systems: every file of the store is
// reached through the recovery folder, opened private by the file layer, never by its path.
#include "store/recovery.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "level/level_file.h"

namespace brimstack {

namespace {

// Far above any real path a .folder file of an earlier version holds.
constexpr size_t kFolderTextLimit = size_t(64) << 10;
// A recovery file holds a level file and a few hundred bytes of its names.
constexpr size_t kRecoveryLimit = kMaxLevelFileBytes + (size_t(128) << 10);

constexpr std::string_view kKeptSuffix = ".kept";
constexpr std::string_view kOpenSuffix = ".open";
// Of the files an earlier version kept beside its recoveries.
constexpr std::string_view kFolderSuffix = ".folder";
constexpr std::string_view kPreviousSuffix = ".previous";

// 64-bit FNV-1a: short, stable across builds and machines, and enough to keep folders and levels
// apart; each file names its folder and level in full, which catches the rare collision.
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

// A name the recovery store can keep: one file of the working folder.
bool isLevelFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         std::none_of(name.begin(), name.end(),
                      [](char c) { return c == '\0' || isReservedInFileNames(c); });
}

constexpr const char* kNotAFileName = "only a file name in the working folder has a recovery";

// "<folder>-<level>-" : the start of every file of one level of one working folder.
std::string levelPrefix(const std::string& working, const std::string& levelFile) {
  return digestOf(working) + "-" + digestOf(levelFile) + "-";
}

std::string runFileName(const std::string& working, const RecoveryRun& run,
                        const std::string& levelFile, std::string_view suffix) {
  return levelPrefix(working, levelFile) + std::to_string(run.pid) + "-" +
         std::to_string(run.startMs) + std::string(suffix);
}

// The recovery folder opened, or why not.
struct Store {
  Folder folder;
  std::string reason;
  bool isOpen() const { return folder.isOpen(); }
};

// Opens the store; made when missing only for writing (a listing of a store that is not there
// makes nothing).
Store openStore(bool create) {
  Store store;
  const StateFolder state = userStateFolder();
  if (state.path.empty()) {
    store.reason = "there is no place for recoveries (" + state.whyNone + ")";
    return store;
  }
  const std::string path = recoveryFolder();
  std::string unseen;
  if (!create && !modificationTimeOf(path, &unseen)) {  // none kept, no reason to tell
    if (!unseen.empty()) store.reason = "the recovery folder cannot be looked at: " + unseen;
    return store;
  }
  FolderOpening opened = openPrivateFolder(path, 2);
  if (!opened.folder.isOpen()) {
    store.reason = "the recovery folder is refused: " + opened.reason;
    return store;
  }
  store.folder = std::move(opened.folder);
  return store;
}

// A file of the store that names a working folder and level: a recovery, or an open mark.
struct StoreFile {
  FolderEntry entry;
  RecoveryRun run;
  bool legacy = false;  // a recovery of an earlier version
  std::string levelFile;
  std::string levelDigest;  // as its name gives it
};

// The run named by "<pid>-<start><suffix>", if name is of that form.
std::optional<RecoveryRun> runNamed(std::string_view rest, std::string_view suffix) {
  if (!rest.ends_with(suffix)) return std::nullopt;
  rest.remove_suffix(suffix.size());
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return std::nullopt;
  RecoveryRun run;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i == dash) continue;
    const char c = rest[i];
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t& value = i < dash ? run.pid : run.startMs;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;  // beyond 64 bits
    value = value * 10 + digit;
  }
  if (run.pid == 0) return std::nullopt;
  return run;
}

// The working folder an earlier version's .folder file names: empty when missing or unreadable.
std::string legacyNamedFolder(const Store& store, const std::string& working) {
  FileStart file =
      readFileIn(store.folder, digestOf(working) + std::string(kFolderSuffix), kFolderTextLimit);
  if (file.outcome != ReadOutcome::Read) return {};
  std::string text(file.bytes.begin(), file.bytes.end());
  if (text.ends_with('\n')) text.pop_back();
  return text;
}

// The files of the store of this working folder with this suffix (.kept with the earlier
// version's recoveries, or .open). For a level file by name, or for all levels (whose names are
// then read from the files themselves).
std::vector<StoreFile> storeFiles(const Store& store, const std::string& working,
                                  const std::string& levelFile, std::string_view suffix,
                                  std::string* whyNot = nullptr) {
  std::vector<StoreFile> found;
  const std::string folderDigest = digestOf(working) + "-";
  const bool withLegacy = suffix == kKeptSuffix;
  bool legacyChecked = false;
  bool legacyOurs = false;
  for (FolderEntry& entry : listFilesIn(store.folder, whyNot)) {
    const std::string& name = entry.name;
    if (!name.starts_with(folderDigest)) continue;
    const std::string_view rest = std::string_view(name).substr(folderDigest.size());
    // "<level>-<pid>-<start><suffix>"
    if (rest.size() > 17 && rest[16] == '-') {
      if (const auto run = runNamed(rest.substr(17), suffix)) {
        const std::string level = std::string(rest.substr(0, 16));
        if (!levelFile.empty() && level != digestOf(levelFile)) continue;
        found.push_back(StoreFile{std::move(entry), *run, false, levelFile, level});
        continue;
      }
    }
    // "<folder>-LEVEL01.RVL": an earlier version's recovery.
    if (!withLegacy) continue;
    const std::string legacyLevel(rest);
    if (!isLevelFileName(legacyLevel) || legacyLevel.ends_with(kPreviousSuffix) ||
        legacyLevel.ends_with(kKeptSuffix) || legacyLevel.ends_with(kOpenSuffix) ||
        (!levelFile.empty() && legacyLevel != levelFile)) {
      continue;
    }
    if (!legacyChecked) {
      // Without a .folder file they are taken as ours: hiding them could lose work.
      const std::string named = legacyNamedFolder(store, working);
      legacyOurs = named.empty() || named == working;
      legacyChecked = true;
    }
    if (legacyOurs) {
      found.push_back(StoreFile{std::move(entry), {}, true, legacyLevel, digestOf(legacyLevel)});
    }
  }
  return found;
}

// The record of a store file, checked to be of this working folder (and level, when named).
struct ReadRecord {
  FileBytes file;
  std::optional<RecoveryRecord> record;
  std::string reason;
  bool foreign = false;  // a sound record of another folder or level
};

ReadRecord readRecord(const Store& store, const std::string& working, const std::string& name,
                      const std::string& levelFile) {
  ReadRecord read;
  FileStart file = readFileIn(store.folder, name, kRecoveryLimit + 1);
  if (file.outcome != ReadOutcome::Read) {
    read.reason = "its recovery " + name + " cannot be read (" + file.reason + ")";
    return read;
  }
  if (file.bytes.size() > kRecoveryLimit) {
    read.reason = "its recovery " + name + " is larger than any level file can be";
    return read;
  }
  read.file = std::move(file.bytes);
  std::string why;
  read.record = parseRecoveryRecord(read.file, why);
  if (!read.record) {
    read.reason = "its recovery " + name + " is damaged (" + why + ")";
  } else if (read.record->workingFolder != working ||
             (!levelFile.empty() && read.record->levelFile != levelFile)) {
    read.reason = "its recovery " + name + " belongs to another level";
    read.record.reset();
    read.foreign = true;
  }
  return read;
}

KeptWork keptWorkOf(const StoreFile& file) {
  return KeptWork{file.entry.name, file.levelFile, file.entry.modified,
                  file.entry.size, file.run,       {}};
}

// The level whose digest a damaged recovery's name gives, from the names known: those of the
// sound recoveries and of the working folder's files. Empty when none has it.
std::string levelOfDigest(const std::string& digest, const std::vector<std::string>& known) {
  for (const std::string& name : known) {
    if (digestOf(name) == digest) return name;
  }
  return {};
}

// The names of the working folder's files, for telling which level a damaged recovery was of.
std::vector<std::string> workingFolderNames(const std::string& working) {
  std::vector<std::string> names;
  const FolderOpening folder = openFolder(working);
  if (!folder.folder.isOpen()) return names;
  for (const FolderEntry& entry : listFilesIn(folder.folder)) names.push_back(entry.name);
  return names;
}

void sortNewestFirst(std::vector<KeptWork>& kept) {
  std::sort(kept.begin(), kept.end(), [](const KeptWork& a, const KeptWork& b) {
    if (a.levelFile != b.levelFile) return a.levelFile < b.levelFile;
    if (a.written != b.written) return a.written > b.written;
    return a.name < b.name;
  });
}

RecoverOutcome notRecovered(std::string reason) { return RecoverOutcome{false, std::move(reason)}; }

}  // namespace

std::string recoveryFolder() {
  const StateFolder state = userStateFolder();
  if (state.path.empty()) return {};
  return utf8Path(pathFromUtf8(state.path) / "brimstack-editor" / "recovery");
}

namespace {

uint64_t nowMs() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

RecoveryRun startRecoveryRun() {
  const uint64_t pid = currentProcessId();
  return RecoveryRun{pid, nowMs(), processStartOf(pid).start};
}

KeptWorkList listKeptWork(const std::string& working, const std::string& levelFile) {
  KeptWorkList list;
  if (!levelFile.empty() && !isLevelFileName(levelFile)) return list;
  const Store store = openStore(false);
  if (!store.isOpen()) {
    list.reason = store.reason;
    return list;
  }
  std::string unlisted;
  std::vector<std::pair<KeptWork, std::string>> unnamed;  // damaged, with their level's digest
  std::vector<std::string> known;
  for (const StoreFile& file : storeFiles(store, working, levelFile, kKeptSuffix, &unlisted)) {
    KeptWork kept = keptWorkOf(file);
    if (!file.legacy) {
      // The level's name is inside the file: read it from there (and skip what is another
      // folder's). One that cannot be read is listed all the same, as damaged, so that every
      // command counts it and reading it tells why rather than "none is kept".
      const ReadRecord read = readRecord(store, working, file.entry.name, levelFile);
      if (read.foreign) continue;
      if (read.record && digestOf(read.record->levelFile) != file.levelDigest) continue;
      if (read.record) {
        kept.levelFile = read.record->levelFile;
        kept.bytes = read.record->levelBytes.size();
        kept.run.processStart = read.record->run.processStart;
        // A record must say what its name says; one that does not is kept, but not trusted.
        if (!(read.record->run == file.run)) kept.damage = "its name and its contents disagree";
        known.push_back(kept.levelFile);
      } else {
        kept.damage = read.reason;
        if (levelFile.empty()) {
          unnamed.emplace_back(std::move(kept), file.levelDigest);
          continue;
        }
      }
    }
    list.kept.push_back(std::move(kept));
  }
  if (!unlisted.empty()) list.reason = "the recovery folder cannot be read: " + unlisted;
  if (!unnamed.empty()) {
    const std::vector<std::string> files = workingFolderNames(working);
    known.insert(known.end(), files.begin(), files.end());
    for (auto& [kept, digest] : unnamed) {
      kept.levelFile = levelOfDigest(digest, known);
      list.kept.push_back(std::move(kept));
    }
  }
  sortNewestFirst(list.kept);
  return list;
}

namespace {

// Whether another run is over: no process of its id runs, or the one that does started at
// another time than the run's (the id was handed out again after that run ended), or it is of our
// own process id and not us. A run whose start is not known is taken as running while its id is.
bool hasEnded(const RecoveryRun& other, const RecoveryRun& run) {
  if (other.pid == run.pid) return !(other == run);
  const ProcessStart process = processStartOf(other.pid);
  if (!process.running) return true;
  if (other.processStart.empty() || process.start.empty()) return false;
  return process.start != other.processStart;
}

}  // namespace

std::vector<KeptWork> keptWorkOfEndedRuns(const std::string& working, const RecoveryRun& run,
                                          const std::string& levelFile) {
  std::vector<KeptWork> ended;
  for (KeptWork& kept : listKeptWork(working, levelFile).kept) {
    if (kept.run.pid == 0 || hasEnded(kept.run, run)) ended.push_back(std::move(kept));
  }
  return ended;
}

KeptBytes readKeptWork(const std::string& working, const KeptWork& kept) {
  KeptBytes result;
  const Store store = openStore(false);
  if (!store.isOpen()) {
    result.reason =
        store.reason.empty() ? "no recovery of " + kept.levelFile + " is kept" : store.reason;
    return result;
  }
  if (kept.run.pid == 0) {
    FileStart file = readFileIn(store.folder, kept.name, kMaxLevelFileBytes + 1);
    if (file.outcome != ReadOutcome::Read) {
      result.reason = "its recovery " + kept.name + " cannot be read (" + file.reason + ")";
    } else if (file.bytes.size() > kMaxLevelFileBytes) {
      result.reason = "its recovery " + kept.name + " is larger than any level file can be";
    } else {
      result.read = true;
      result.bytes = std::move(file.bytes);
    }
    return result;
  }
  ReadRecord read = readRecord(store, working, kept.name, kept.levelFile);
  if (!read.record) {
    result.reason = std::move(read.reason);
    return result;
  }
  result.read = true;
  result.bytes.assign(read.record->levelBytes.begin(), read.record->levelBytes.end());
  return result;
}

WriteOutcome writeRecovery(const std::string& working, const RecoveryRun& run,
                           const std::string& levelFile, std::span<const uint8_t> bytes) {
  if (!isLevelFileName(levelFile)) return WriteOutcome{false, kNotAFileName};
  const Store store = openStore(true);
  if (!store.isOpen()) return WriteOutcome{false, store.reason};
  const std::vector<uint8_t> record = encodeRecoveryRecord(working, levelFile, run, bytes);
  return replaceFileIn(store.folder, runFileName(working, run, levelFile, kKeptSuffix), record,
                       WriteScope::StateFolder);
}

void removeRecovery(const std::string& working, const RecoveryRun& run,
                    const std::string& levelFile) {
  if (!isLevelFileName(levelFile)) return;
  const Store store = openStore(false);
  if (store.isOpen()) {
    removeFileIn(store.folder, runFileName(working, run, levelFile, kKeptSuffix));
  }
}

KeptCopy keepCopy(const std::string& working, const RecoveryRun& run, const std::string& levelFile,
                  std::span<const uint8_t> bytes) {
  KeptCopy copy;
  if (!isLevelFileName(levelFile)) {
    copy.outcome = WriteOutcome{false, kNotAFileName};
    return copy;
  }
  const Store store = openStore(true);
  if (!store.isOpen()) {
    copy.outcome = WriteOutcome{false, store.reason};
    return copy;
  }
  // A start no file of the store is named by, for run's process: never run's own, so that the
  // copy and run's recovery never meet, and no earlier one's.
  std::vector<std::string> taken;
  for (const FolderEntry& entry : listFilesIn(store.folder)) taken.push_back(entry.name);
  RecoveryRun as = run;
  as.startMs = std::max(nowMs(), run.startMs + 1);
  while (std::find(taken.begin(), taken.end(), runFileName(working, as, levelFile, kKeptSuffix)) !=
             taken.end() ||
         as == run) {
    ++as.startMs;
  }
  copy.name = runFileName(working, as, levelFile, kKeptSuffix);
  copy.outcome =
      replaceFileIn(store.folder, copy.name, encodeRecoveryRecord(working, levelFile, as, bytes),
                    WriteScope::StateFolder);
  if (!copy.outcome) copy.name.clear();
  return copy;
}

WriteOutcome dropKeptWork(const std::string&, const KeptWork& kept) {
  const Store store = openStore(false);
  if (!store.isOpen()) return WriteOutcome{false, store.reason};
  if (!removeFileIn(store.folder, kept.name)) {
    return WriteOutcome{false, "its recovery " + kept.name + " cannot be removed"};
  }
  return WriteOutcome{true, {}};
}

void markLevelOpen(const std::string& working, const RecoveryRun& run,
                   const std::string& levelFile) {
  if (!isLevelFileName(levelFile)) return;
  const Store store = openStore(true);
  if (!store.isOpen()) return;
  const std::vector<uint8_t> record = encodeRecoveryRecord(working, levelFile, run, {});
  replaceFileIn(store.folder, runFileName(working, run, levelFile, kOpenSuffix), record,
                WriteScope::StateFolder);
}

void unmarkLevelOpen(const std::string& working, const RecoveryRun& run,
                     const std::string& levelFile) {
  if (!isLevelFileName(levelFile)) return;
  const Store store = openStore(false);
  if (store.isOpen()) removeFileIn(store.folder, runFileName(working, run, levelFile, kOpenSuffix));
}

std::vector<uint64_t> otherEditorsWithLevelOpen(const std::string& working, const RecoveryRun& run,
                                                const std::string& levelFile) {
  std::vector<uint64_t> others;
  if (!isLevelFileName(levelFile)) return others;
  const Store store = openStore(false);
  if (!store.isOpen()) return others;
  for (const StoreFile& file : storeFiles(store, working, levelFile, kOpenSuffix)) {
    if (file.run == run) continue;
    // The mark tells when its process started; one that cannot be read tells nothing more than
    // its name.
    const ReadRecord read = readRecord(store, working, file.entry.name, levelFile);
    RecoveryRun marked = file.run;
    if (read.record && read.record->run == file.run) {
      marked.processStart = read.record->run.processStart;
    }
    if (hasEnded(marked, run)) {
      removeFileIn(store.folder, file.entry.name);  // stale: its editor has ended
      continue;
    }
    if (!read.record || !(read.record->run == file.run)) continue;
    if (std::find(others.begin(), others.end(), file.run.pid) == others.end()) {
      others.push_back(file.run.pid);
    }
  }
  std::sort(others.begin(), others.end());
  return others;
}

// The order keeps every version whatever fails or is killed on the way:
//   1. the level file's bytes are kept as a new recovery of this run (the newest);
//   2. the level file is replaced by the recovery's bytes.
// The recovery taken stays: another run made it, and only the user drops it. Stopped after 1, a
// recovery too many is kept, never one too few.
RecoverOutcome recoverLevel(const Folder& working, const RecoveryRun& run,
                            const RecoverRequest& request, const LevelJudge& judge) {
  const std::string& levelFile = request.levelFile;
  if (!isLevelFileName(levelFile)) return notRecovered(kNotAFileName);
  const KeptWorkList list = listKeptWork(working.path(), levelFile);
  if (!list.reason.empty()) return notRecovered(list.reason);
  if (list.kept.empty()) return notRecovered("no recovery of " + levelFile + " is kept");
  if (request.pick < 1 || request.pick > list.kept.size()) {
    return notRecovered("there is no recovery " + std::to_string(request.pick) + " of " +
                        levelFile + " (" + std::to_string(list.kept.size()) + " kept)");
  }
  const KeptWork& taken = list.kept[request.pick - 1];
  const KeptBytes kept = readKeptWork(working.path(), taken);
  if (!kept.read) {
    return notRecovered(kept.reason + ": it holds no level to take, with --force or without");
  }
  std::string damage = judge ? judge(kept.bytes) : std::string();
  if (damage.empty()) damage = taken.damage;
  if (!damage.empty() && !request.force) {
    return notRecovered("its recovery is damaged: " + damage + " (--force takes it all the same)");
  }

  const FileStart level = readFileIn(working, levelFile, kMaxLevelFileBytes + 1);
  if (level.outcome == ReadOutcome::Unreadable) {
    return notRecovered("the file cannot be read (" + level.reason + ")");
  }
  if (level.bytes.size() > kMaxLevelFileBytes) {
    return notRecovered("the file is larger than any level file can be");
  }
  const bool replaces = level.outcome == ReadOutcome::Read;
  const bool sameBytes = replaces && std::equal(level.bytes.begin(), level.bytes.end(),
                                                kept.bytes.begin(), kept.bytes.end());
  const bool keepsCopy = replaces && !sameBytes;
  KeptCopy copy;
  if (keepsCopy) {
    copy = keepCopy(working.path(), run, levelFile, level.bytes);
    if (!copy.outcome) {
      return notRecovered("the file cannot be kept in the recovery folder (" + copy.outcome.reason +
                          ")");
    }
  }
  if (WriteOutcome restored =
          replaceFileIn(working, levelFile, kept.bytes, WriteScope::WorkingFolder);
      !restored) {
    // The level file is as it was, so its copy, made just now by this run, is not needed.
    if (keepsCopy) {
      const Store store = openStore(false);
      if (store.isOpen()) removeFileIn(store.folder, copy.name);
    }
    return notRecovered(restored.reason);
  }
  RecoverOutcome outcome{true, {}};
  if (keepsCopy) {
    outcome.reason = "the file it replaced is kept as its newest recovery";
  } else if (sameBytes) {
    outcome.reason = "the file held the same already";
  } else {
    outcome.reason = "there was no file to replace";
  }
  if (!damage.empty()) outcome.reason += "; taken although damaged: " + damage;
  return outcome;
}

}  // namespace brimstack
