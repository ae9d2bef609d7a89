// Laying out a working folder: the assets are read and written through the file layer, so that a
// FIFO or device in either place is never opened, and a written file is whole or not there.
#include "store/working_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/file_io.h"

namespace brimstack {

namespace fs = std::filesystem;

namespace {

// Far above any of our assets (the tile sheet, the largest, is about 230 KB), so that a stray
// huge file in their place is refused early rather than copied.
constexpr size_t kAssetLimit = size_t(16) << 20;

std::string reasonOf(const std::error_code& error) {
  std::string text = error.message();
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

bool holdsAssets(const fs::path& folder) {
  std::error_code ignored;
  return fs::is_directory(folder / "BKResources", ignored) &&
         fs::is_directory(folder / "levels", ignored);
}

// The regular files of one kind in an asset folder, sorted, so that every run reports the same.
std::optional<std::string> listAssets(const fs::path& folder, std::string_view extension,
                                      std::vector<fs::path>& files) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (it->path().extension() == extension && it->is_regular_file(ignored)) {
      files.push_back(it->path());
    }
  }
  if (error) return "cannot read " + utf8Path(folder) + ": " + reasonOf(error);
  if (files.empty()) {
    return "cannot find our assets: " + utf8Path(folder) + " holds no " + std::string(extension) +
           " file";
  }
  std::sort(files.begin(), files.end());
  return std::nullopt;
}

std::optional<std::string> readAsset(const fs::path& path, FileBytes& bytes) {
  FileStart file = readFileStart(utf8Path(path), kAssetLimit + 1);
  if (file.outcome != ReadOutcome::Read) {
    return "cannot read " + utf8Path(path) + ": " + file.reason;
  }
  if (file.bytes.size() > kAssetLimit) {
    return "cannot read " + utf8Path(path) + ": it is larger than any of our assets";
  }
  bytes = std::move(file.bytes);
  return std::nullopt;
}

std::optional<std::string> writeFailure(const fs::path& target, const WriteOutcome& outcome) {
  if (outcome) return std::nullopt;
  return "cannot write " + utf8Path(target) + ": " + outcome.reason;
}

// What a sample level was kept for: what has its name, never followed.
std::string keptBecause(EntryKind kind) {
  switch (kind) {
    case EntryKind::File:
      return "a file of that name is there";
    case EntryKind::Folder:
      return "a file of that name is there (a folder)";
    case EntryKind::Link:
      return "a file of that name is there (a link)";
    case EntryKind::Fifo:
      return "a file of that name is there (a FIFO)";
    case EntryKind::Device:
      return "a file of that name is there (a device)";
    case EntryKind::Socket:
      return "a file of that name is there (a socket)";
    case EntryKind::None:
    case EntryKind::Other:
      break;
  }
  return "a file of that name is there";
}

// The folder named on the command line, made with its BKResources when nothing has its name.
// Links on its path are followed, as the user named it; a link that leads nowhere is told as
// such, not made into a folder at its end.
std::optional<std::string> openNamedFolder(const fs::path& path, Folder& out) {
  const std::string name = utf8Path(path);
  FolderOpening opened = openFolder(name);
  if (!opened.folder.isOpen()) {
    std::error_code ignored;
    const fs::file_status own = fs::symlink_status(path, ignored);
    if (fs::is_symlink(own) && !fs::exists(fs::status(path, ignored))) {
      return "cannot create " + name + ": it is a link to a missing folder";
    }
    if (fs::exists(own)) return "cannot open " + name + ": " + opened.reason;
    // Its BKResources with it; that one is opened below all the same, as if it had been there.
    const fs::path resources = path / "BKResources";
    std::error_code error;
    fs::create_directories(resources, error);
    if (error == std::errc::file_exists) {
      return "cannot create " + utf8Path(resources) + ": a part of its path is a link to nothing";
    }
    if (error) return "cannot create " + utf8Path(resources) + ": " + reasonOf(error);
    opened = openFolder(name);
    if (!opened.folder.isOpen()) return "cannot open " + name + ": " + opened.reason;
  }
  out = std::move(opened.folder);
  return std::nullopt;
}

// A sample level goes only where nothing has its name. The name is claimed by an exclusive
// create, which follows no link, before the level is written, so a file that appears meanwhile
// (a save from an editor running there) is never replaced.
std::optional<std::string> writeSampleLevel(const Folder& folder, const fs::path& target,
                                            std::span<const uint8_t> bytes, std::string& keptFor) {
  keptFor.clear();
  const std::string name = utf8Path(target.filename());
  if (!createEmptyFileIn(folder, name)) {
    const EntryKind there = entryKindIn(folder, name);
    if (there != EntryKind::None) {
      keptFor = keptBecause(there);
      return std::nullopt;
    }
    // Nothing there, yet no file could be made: the folder refuses it, and the replace says why.
    return writeFailure(target, replaceFileIn(folder, name, bytes, WriteScope::Anywhere));
  }
  const WriteOutcome outcome = replaceFileIn(folder, name, bytes, WriteScope::Anywhere);
  // The empty claim would be taken for a user's level by the next init.
  if (!outcome) removeFileIn(folder, name);
  return writeFailure(target, outcome);
}

}  // namespace

fs::path installedAssetsFor(const fs::path& executable) {
  return executable.parent_path().parent_path() / "share" / "brimstack-editor";
}

std::optional<fs::path> findAssets(const fs::path& executable, const fs::path& sourceAssets) {
  if (!executable.empty() && holdsAssets(installedAssetsFor(executable))) {
    return installedAssetsFor(executable);
  }
  if (!sourceAssets.empty() && holdsAssets(sourceAssets)) return sourceAssets;
  return std::nullopt;
}

std::optional<std::string> layOutWorkingFolder(const fs::path& assets, const fs::path& folder,
                                               std::ostream& report) {
  std::vector<fs::path> bitmaps;
  std::vector<fs::path> levels;
  if (auto failed = listAssets(assets / "BKResources", ".bmp", bitmaps)) return failed;
  if (auto failed = listAssets(assets / "levels", ".RVL", levels)) return failed;

  // Every file goes through the folders held open, and none through a link: a link planted in
  // BKResources, or BKResources itself a link, would have a bitmap replace a file elsewhere.
  Folder working;
  if (auto failed = openNamedFolder(folder, working)) return failed;
  const fs::path resourcesPath = folder / "BKResources";
  FolderOpening resources = openSubfolder(working, "BKResources", IfMissing::Create);
  if (!resources.folder.isOpen()) {
    return "cannot use " + utf8Path(resourcesPath) + ": " + resources.reason;
  }

  FileBytes bytes;
  for (const fs::path& bitmap : bitmaps) {
    if (auto failed = readAsset(bitmap, bytes)) return failed;
    const fs::path target = resourcesPath / bitmap.filename();
    const WriteOutcome outcome =
        replaceFileIn(resources.folder, utf8Path(bitmap.filename()), bytes, WriteScope::Anywhere);
    if (auto failed = writeFailure(target, outcome)) return failed;
    report << "wrote " << utf8Path(target) << "\n";
  }
  for (const fs::path& level : levels) {
    if (auto failed = readAsset(level, bytes)) return failed;
    const fs::path target = folder / level.filename();
    std::string keptFor;
    if (auto failed = writeSampleLevel(working, target, bytes, keptFor)) return failed;
    if (keptFor.empty()) {
      report << "wrote " << utf8Path(target) << "\n";
    } else {
      report << "kept " << utf8Path(target) << ": " << keptFor << "\n";
    }
  }
  return std::nullopt;
}

}  // namespace brimstack
