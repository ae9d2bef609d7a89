// The level reader and writer as they were before their fast paths: the plain reading of the
// format, cell by cell, that the fast paths in level_file.cpp are held to byte for byte.
#ifndef BRIMSTACK_TEST_SUPPORT_LEVEL_FILE_REFERENCE_H
#define BRIMSTACK_TEST_SUPPORT_LEVEL_FILE_REFERENCE_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "level/level_file.h"
#include "level/level_grid.h"

namespace brimstack {

// Reads a level's bytes into a grid and writes a grid back as bytes, both taking the whole tile
// plane before the object plane, row by row. One reader runs on through both planes, so the loop
// order decides which cell gets which value.
inline void referenceReadLevelBytes(LevelGrid& grid, std::span<const uint8_t> file) {
  LevelReader reader{file};
  // Low byte first: bytes 44 and 1 give 44 + 256 * 1 = 300.
  const int mapH = reader.byte(4) + 256 * reader.byte(5);
  const int mapV = reader.byte(6) + 256 * reader.byte(7);
  // Refused before any cell is read, so both planes keep what they held.
  if (mapH > kMaxLevelSize || mapV > kMaxLevelSize) {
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
  // A file shorter than kHeaderSize leaves a shorter header.
  grid.header.assign(
      file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), kHeaderSize)));
  for (int v = 1; v <= mapV; ++v) {
    for (int h = 1; h <= mapH; ++h) {
      grid.objectPlane[h][v] = reader.nextCell();
    }
  }
}

inline std::vector<uint8_t> referenceLevelFileBytes(const LevelGrid& grid) {
  std::vector<uint8_t> out;
  if (grid.mapH > kMaxLevelSize || grid.mapV > kMaxLevelSize) {
    return out;
  }
  // Two planes of two bytes make 4 per cell, 1200 for 20 x 15; a negative side counts as no cells,
  // as size_t would make it huge.
  const size_t cells = grid.mapH > 0 && grid.mapV > 0 ? size_t(grid.mapH) * size_t(grid.mapV) : 0;
  out.reserve(grid.header.size() + 4 * cells);
  out.insert(out.end(), grid.header.begin(), grid.header.end());
  for (const Plane* plane : {&grid.tilePlane, &grid.objectPlane}) {
    for (int v = 1; v <= grid.mapV; ++v) {
      for (int h = 1; h <= grid.mapH; ++h) {
        const std::array<uint8_t, 2> cell = encodeCell((*plane)[h][v]);
        out.push_back(cell[0]);
        out.push_back(cell[1]);
      }
    }
  }
  return out;
}

}  // namespace brimstack

#endif
