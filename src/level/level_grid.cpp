// The two grid operations shared by the level loader and the new-level command.
#include "level/level_grid.h"

#include <algorithm>

#include "level/tile_catalogue.h"

namespace brimstack {

void clearGrid(LevelGrid& grid) {
  for (Plane* plane : {&grid.tilePlane, &grid.objectPlane}) {
    std::fill(plane->begin(), plane->end(), PlaneColumn{});
  }
}

void clearGridOutside(LevelGrid& grid, int keptH, int keptV) {
  // Cells 1..keptV of the kept columns are left; everything else of each column is zeroed, index
  // 0 included, so that nothing of a level shown before survives beside or beyond this one.
  const int lastKeptH = std::clamp(keptH, 0, kMaxLevelSize);
  const int lastKeptV = std::clamp(keptV, 0, kMaxLevelSize);
  for (Plane* plane : {&grid.tilePlane, &grid.objectPlane}) {
    for (int h = 0; h < kPlaneSize; ++h) {
      PlaneColumn& column = (*plane)[h];
      if (h >= 1 && h <= lastKeptH && lastKeptV > 0) {
        column[0] = 0;
        std::fill(column.begin() + lastKeptV + 1, column.end(), 0);
      } else {
        column.fill(0);
      }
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
