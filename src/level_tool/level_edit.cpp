// The work of brimstack-level replace and new: values replaced in the planes the editor's reader
// filled, and a new level made by the level library's own newLevel, so that what they write is
// what the editor would save.
#include "level_tool/level_edit.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "files/file_io.h"
#include "level/level_commands.h"
#include "level/level_file.h"
#include "level/tile_catalogue.h"

namespace brimstack {
namespace {

// A whole number of at most maxDigits digits, nothing else (no sign, no spaces), so that "1e3",
// "+4" and "07x" are refused rather than read as something the user did not write.
std::optional<int64_t> parseWholeNumber(std::string_view text, size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Far more digits than any cell value or level size, few enough that no int64 overflows.
constexpr size_t kMostDigits = 12;

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// What has a name, in words that follow "a file of that name is there".
std::string whatIsThere(EntryKind kind) {
  switch (kind) {
    case EntryKind::Folder:
      return " (a folder)";
    case EntryKind::Link:
      return " (a link)";
    case EntryKind::Fifo:
      return " (a FIFO)";
    case EntryKind::Device:
      return " (a device)";
    case EntryKind::Socket:
      return " (a socket)";
    case EntryKind::File:
    case EntryKind::None:
    case EntryKind::Other:
      break;
  }
  return "";
}

int32_t replaced(const std::vector<ValuePair>& pairs, int32_t value) {
  for (const ValuePair& pair : pairs) {
    if (pair.from == value) return pair.to;
  }
  return value;
}

}  // namespace

std::string addValuePair(std::vector<ValuePair>& pairs, std::string_view option,
                         std::string_view text) {
  const std::string said = std::string(option) + " " + std::string(text) + ": ";
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    return said + "needs A=B, the value to replace and the value to put in its place";
  }
  const std::string_view fromText = text.substr(0, equals);
  const std::string_view toText = text.substr(equals + 1);
  const std::optional<int64_t> from = parseWholeNumber(fromText, kMostDigits);
  const std::optional<int64_t> to = parseWholeNumber(toText, kMostDigits);
  for (const auto& [number, written] : {std::pair{from, fromText}, std::pair{to, toText}}) {
    if (!number) return said + quoted(written) + " is not a whole number from 0 to 65535";
    if (*number > kLargestCellValue) {
      return said + std::string(written) + " is above 65535, the largest value a cell holds";
    }
  }
  if (*to == kRunMarkerCell) {
    return said +
           "65278 cannot be stored: its two bytes (254, 254) start a run record, so the "
           "next load would read the cells after it wrongly";
  }
  const ValuePair pair{static_cast<int32_t>(*from), static_cast<int32_t>(*to)};
  for (const ValuePair& given : pairs) {
    if (given.from != pair.from) continue;
    if (given.to == pair.to) return "";  // the same pair twice says nothing more
    return said + std::to_string(pair.from) + " is already replaced by " + std::to_string(given.to);
  }
  pairs.push_back(pair);
  return "";
}

std::optional<CellArea> parseCellArea(std::string_view text, std::string& error) {
  std::array<int, 4> numbers{};
  size_t count = 0;
  std::string_view rest = text;
  bool bad = false;
  for (;;) {
    const size_t comma = rest.find(',');
    const std::optional<int64_t> number = parseWholeNumber(rest.substr(0, comma), kMostDigits);
    if (!number || count == numbers.size()) {
      bad = true;
      break;
    }
    // Clamped only to keep it an int: anything this large lies outside every level all the same.
    numbers[count++] = static_cast<int>(std::min<int64_t>(*number, kPlaneSize));
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  if (bad || count != numbers.size()) {
    error = "--area " + std::string(text) +
            ": needs H1,V1,H2,V2, four whole numbers: two opposite corners of the area";
    return std::nullopt;
  }
  return CellArea{std::min(numbers[0], numbers[2]), std::min(numbers[1], numbers[3]),
                  std::max(numbers[0], numbers[2]), std::max(numbers[1], numbers[3])};
}

std::string areaOutsideLevel(const CellArea& area, int mapH, int mapV) {
  if (mapH == 0 || mapV == 0) {
    return "the level is " + std::to_string(mapH) + " x " + std::to_string(mapV) +
           ": it has no cells";
  }
  const auto outside = [](const char* axis, int low, int high, int size) -> std::string {
    const int beyond = low < 1 ? low : high;
    if (low >= 1 && high <= size) return "";
    return std::string(axis) + " " + std::to_string(beyond) + " lies outside the level's 1 to " +
           std::to_string(size);
  };
  std::string problem = outside("H", area.firstH, area.lastH, mapH);
  if (problem.empty()) problem = outside("V", area.firstV, area.lastV, mapV);
  return problem;
}

CellArea wholeLevel(const LevelGrid& grid) { return CellArea{1, 1, grid.mapH, grid.mapV}; }

ReplaceCount replaceValues(LevelGrid& grid, const Replacement& replacement, const CellArea& area) {
  ReplaceCount count;
  // The area is the level's, and a level lies in the planes; this only keeps a stray one out.
  const int lastH = std::min(area.lastH, kMaxLevelSize);
  const int lastV = std::min(area.lastV, kMaxLevelSize);
  for (int h = std::max(area.firstH, 0); h <= lastH; ++h) {
    for (int v = std::max(area.firstV, 0); v <= lastV; ++v) {
      int32_t& tile = grid.tilePlane[h][v];
      int32_t& code = grid.objectPlane[h][v];
      const int32_t newTile = replaced(replacement.tiles, tile);
      const int32_t newCode = replaced(replacement.objects, code);
      const bool tileChanges = newTile != tile;
      const bool codeChanges = newCode != code;
      tile = newTile;
      code = newCode;
      count.tiles += tileChanges ? 1 : 0;
      count.objects += codeChanges ? 1 : 0;
      count.cells += tileChanges || codeChanges ? 1 : 0;
    }
  }
  return count;
}

std::optional<int> parseLevelSize(std::string_view text) {
  const std::optional<int64_t> size = parseWholeNumber(text, kMostDigits);
  if (!size || *size > kMaxLevelSize) return std::nullopt;
  return static_cast<int>(*size);
}

FileBytes newLevelFileBytes(int mapH, int mapV) {
  LevelGrid grid;
  // As F8 does: the size first, then the level made for it.
  grid.mapH = mapH;
  grid.mapV = mapV;
  newLevel(grid);
  return levelFileBytes(grid);
}

WriteOutcome writeNewLevelFile(const std::string& path, std::span<const uint8_t> bytes,
                               bool force) {
  if (force) return replaceFile(path, bytes);
  const std::filesystem::path named = pathFromUtf8(path);
  const std::string name = utf8Path(named.filename());
  if (name.empty()) return WriteOutcome{false, "it names a folder"};
  const std::string parent = named.parent_path().empty() ? "." : utf8Path(named.parent_path());
  const FolderOpening opened = openFolder(parent);
  if (!opened.folder.isOpen()) {
    return WriteOutcome{false,
                        "its folder " + parent + " cannot be opened (" + opened.reason + ")"};
  }
  const Folder& folder = opened.folder;
  if (!createEmptyFileIn(folder, name)) {
    const EntryKind there = entryKindIn(folder, name);
    if (there != EntryKind::None) {
      const char* forced = there == EntryKind::File   ? "; --force replaces it"
                           : there == EntryKind::Link ? "; --force replaces the file it names"
                                                      : "";
      return WriteOutcome{false, "a file of that name is there" + whatIsThere(there) + forced};
    }
    // Nothing there, yet no file could be made: the folder refuses it, and the replace says why.
    return replaceFileIn(folder, name, bytes, WriteScope::Anywhere);
  }
  const WriteOutcome outcome = replaceFileIn(folder, name, bytes, WriteScope::Anywhere);
  // The empty claim would stand in the way of the next try, and is no level of anyone's.
  if (!outcome) removeFileIn(folder, name);
  return outcome;
}

}  // namespace brimstack
