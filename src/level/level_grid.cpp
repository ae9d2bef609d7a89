// The two grid operations shared by the level loader and the new-level command.
#include "level/level_grid.h"

#include <algorithm>

#include "level/tile_catalogue.h"

namespace brimstack {

void clearGrid(LevelGrid& grid) { clearGridOutside(grid, 0, 0); }

void clearGridOutside(LevelGrid& grid, int keptH, int keptV) {
  if (keptH >= kClearedSize && keptV >= kClearedSize) return;  // the level covers the corner
  const int firstClearedV = std::max(keptV, 0) + 1;
  for (int h = 1; h <= kClearedSize; ++h) {
    const int from = h <= keptH ? firstClearedV : 1;
    for (Plane* plane : {&grid.tilePlane, &grid.objectPlane}) {
      std::fill((*plane)[h].begin() + std::min(from, kClearedSize + 1),
                (*plane)[h].begin() + kClearedSize + 1, 0);
    }
  }
}

namespace {

void putBorderTile(LevelGrid& grid, int h, int v) {
  if (inPlanes(h, v)) {
    grid.tilePlane[h][v] = kBorderTile;
  }
}

}  // namespace

void addBorder(LevelGrid& grid) {
  const int mapH = grid.mapH;
  const int mapV = grid.mapV;
  // Columns and rows past the planes would only be skipped one by one.
  const int lastH = std::min(mapH, kMaxLevelSize);
  const int lastV = std::min(mapV, kMaxLevelSize);
  for (int h = 1; h <= lastH; ++h) {
    putBorderTile(grid, h, 1);
    putBorderTile(grid, h, 2);
    putBorderTile(grid, h, mapV);
    putBorderTile(grid, h, mapV - 1);
  }
  for (int v = 1; v <= lastV; ++v) {
    putBorderTile(grid, 1, v);
    putBorderTile(grid, 2, v);
    putBorderTile(grid, mapH, v);
    putBorderTile(grid, mapH - 1, v);
  }
}

}  // namespace brimstack
