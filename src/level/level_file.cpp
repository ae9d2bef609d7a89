// Reader and writer of the level file, and the header of a new level.
#include "level/level_file.h"

#include <algorithm>
#include <cstdint>

#include "level/file_io.h"

namespace brimstack {

namespace {

// The furthest a load can read: each cell moves on at most six bytes (a whole run record), and
// a level that the planes hold has at most 2 x 256 x 256 cells. Bytes past it are never needed.
constexpr size_t kReadLimit = kHeaderSize + 6 * 2 * kMaxLevelSize * kMaxLevelSize + 8;

void appendCell(std::vector<uint8_t>& out, int32_t value) {
  const std::array<uint8_t, 2> cell = encodeCell(value);
  out.push_back(cell[0]);
  out.push_back(cell[1]);
}

// A header length field: the value's encoding where it fits 32 bits, else its low 16 bits (the
// same two bytes for any value of 0 or more). Sizes read from a stranger's header may be up to
// 65535 each, whose product does not fit.
void appendLength(std::vector<uint8_t>& out, int64_t value) {
  const bool fits = value >= INT32_MIN && value <= INT32_MAX;
  appendCell(out, static_cast<int32_t>(fits ? value : value & 0xFFFF));
}

bool sizeFitsPlanes(int mapH, int mapV) { return mapH <= kMaxLevelSize && mapV <= kMaxLevelSize; }

}  // namespace

std::string levelFileName(std::string_view levelName) {
  std::string name = "LEVEL0";
  name += levelName;
  name += ".RVL";
  return name;
}

std::array<uint8_t, 2> encodeCell(int32_t value) {
  const auto low = static_cast<uint8_t>(value & 0xFF);
  if (value >= 256) {
    return {low, static_cast<uint8_t>((value >> 8) & 0xFF)};
  }
  return {low, 0};
}

LevelHeader buildHeader(int mapH, int mapV) {
  const int64_t cells = int64_t{mapH} * mapV;
  LevelHeader header;
  header.reserve(kHeaderSize);
  appendLength(header, 4 * cells + 28);  // what follows the first 8 bytes of the saved file
  header.insert(header.end(), {0, 0});
  appendCell(header, mapH);
  appendCell(header, mapV);
  header.insert(header.end(), {2, 0, 255, 0, 255, 255, 255, 0, 255, 255});
  appendLength(header, 2 * cells);  // one plane in bytes
  for (int i = 0; i < 4; ++i) {
    header.insert(header.end(), {255, 255, 255, 0});
  }
  return header;
}

int32_t LevelReader::nextCell() {
  uint8_t low = byte(readPos);
  uint8_t high = byte(readPos + 1);
  readPos += 2;
  if (low == kRunMarker && high == kRunMarker) {
    pendingCount = byte(readPos) + 256 * byte(readPos + 1);
    readPos += 2;
    low = byte(readPos);
    high = byte(readPos + 1);
    readPos += 2;
  }
  // Tested at every cell: while a run is owed, the next cell reads the same value bytes again.
  repeatOwed = pendingCount > 1;
  if (repeatOwed) {
    --pendingCount;
    readPos -= 2;
  }
  return high * 256 + low;
}

void readLevelBytes(LevelGrid& grid, std::span<const uint8_t> file) {
  LevelReader reader{file};
  const int mapH = reader.byte(4) + 256 * reader.byte(5);
  const int mapV = reader.byte(6) + 256 * reader.byte(7);
  if (!sizeFitsPlanes(mapH, mapV)) {
    grid.mapH = 0;
    grid.mapV = 0;
    grid.header.clear();
    grid.fileRefused = true;
    return;
  }
  grid.mapH = mapH;
  grid.mapV = mapV;
  grid.fileRefused = false;
  for (int v = 1; v <= mapV; ++v) {
    for (int h = 1; h <= mapH; ++h) {
      grid.tilePlane[h][v] = reader.nextCell();
    }
  }
  grid.header.assign(
      file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), kHeaderSize)));
  for (int v = 1; v <= mapV; ++v) {
    for (int h = 1; h <= mapH; ++h) {
      grid.objectPlane[h][v] = reader.nextCell();
    }
  }
}

std::vector<uint8_t> levelFileBytes(const LevelGrid& grid) {
  std::vector<uint8_t> out;
  if (!sizeFitsPlanes(grid.mapH, grid.mapV)) {
    return out;
  }
  const size_t cells = grid.mapH > 0 && grid.mapV > 0 ? size_t(grid.mapH) * size_t(grid.mapV) : 0;
  out.reserve(grid.header.size() + 4 * cells);
  out.insert(out.end(), grid.header.begin(), grid.header.end());
  for (const Plane* plane : {&grid.tilePlane, &grid.objectPlane}) {
    for (int v = 1; v <= grid.mapV; ++v) {
      for (int h = 1; h <= grid.mapH; ++h) {
        appendCell(out, (*plane)[h][v]);
      }
    }
  }
  return out;
}

void loadLevel(LevelGrid& grid, const std::string& levelName) {
  grid.fileRefused = false;
  clearGrid(grid);
  const std::string path = levelFileName(levelName);
  FileStart file = readFileStart(path, kReadLimit);
  if (file.outcome == ReadOutcome::Missing) {
    createEmptyFile(path);
  }
  // A file that exists but cannot be read loads as an empty level, like a missing one; unlike a
  // missing one it is someone's file, so it is marked to be kept.
  readLevelBytes(grid, file.bytes);
  if (file.outcome == ReadOutcome::Unreadable) {
    grid.fileRefused = true;
  }
}

WriteOutcome saveLevel(const LevelGrid& grid, const std::string& levelName) {
  if (!sizeFitsPlanes(grid.mapH, grid.mapV)) {
    return WriteOutcome{false, "the level is larger than 256 x 256"};
  }
  return replaceFile(levelFileName(levelName), levelFileBytes(grid), WriteScope::WorkingFolder);
}

}  // namespace brimstack
