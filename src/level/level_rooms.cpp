// Blocks with their objects and doors, resizing, and finding, on the level grid.
#include "level/level_rooms.h"

#include <algorithm>
#include <optional>

#include "level/door_code.h"
#include "level/level_file.h"
#include "level/tile_catalogue.h"

namespace brimstack {

namespace {

int levelWidth(const LevelGrid& grid) { return std::clamp(grid.mapH, 0, kMaxLevelSize); }
int levelHeight(const LevelGrid& grid) { return std::clamp(grid.mapV, 0, kMaxLevelSize); }

// The code of a door moved by (dh, dv) with its exit, or nothing when no code can hold the exit
// there or it would leave the rectangle `within`.
std::optional<DoorCode> movedDoor(DoorCode code, int dh, int dv, const CellRect& within) {
  const DoorExit exit = doorExitOf(code);
  const int h = exit.h + dh;
  const int v = exit.v + dv;
  if (!within.contains(h, v)) return std::nullopt;
  return doorCodeForExit(h, v);
}

}  // namespace

CellRect levelCellsBetween(const LevelGrid& grid, CellAddress a, CellAddress b) {
  return {std::max(1, std::min(a.h, b.h)), std::max(1, std::min(a.v, b.v)),
          std::min(levelWidth(grid), std::max(a.h, b.h)),
          std::min(levelHeight(grid), std::max(a.v, b.v))};
}

CellBlock copyCells(const LevelGrid& grid, const CellRect& rect) {
  CellBlock block;
  if (rect.empty()) return block;
  block.from = rect;
  const size_t width = size_t(rect.width());
  const size_t cells = width * size_t(rect.height());
  block.tiles.resize(cells);
  block.objects.resize(cells);
  // Column by column, as the planes lie in memory.
  for (int h = rect.firstH; h <= rect.lastH; ++h) {
    const int32_t* const tiles = grid.tilePlane[size_t(h)].data();
    const int32_t* const objects = grid.objectPlane[size_t(h)].data();
    for (int v = rect.firstV; v <= rect.lastV; ++v) {
      const size_t at = size_t(v - rect.firstV) * width + size_t(h - rect.firstH);
      block.tiles[at] = tiles[v];
      block.objects[at] = objects[v];
      const ObjectCode code = objects[v];
      block.doorCount += isDoorCode(code);
      block.objectCount += code != kNoObject && !isDoorCode(code);
    }
  }
  return block;
}

void clearCells(LevelGrid& grid, const CellRect& rect) {
  if (rect.empty()) return;
  for (int h = rect.firstH; h <= rect.lastH; ++h) {
    std::fill_n(grid.tilePlane[size_t(h)].begin() + rect.firstV, rect.height(), 0);
    std::fill_n(grid.objectPlane[size_t(h)].begin() + rect.firstV, rect.height(), kNoObject);
  }
}

CellRect pastedCells(const LevelGrid& grid, const CellBlock& block, CellAddress at) {
  if (block.empty()) return {};
  return {std::max(1, at.h), std::max(1, at.v),
          std::min(levelWidth(grid), at.h + block.from.width() - 1),
          std::min(levelHeight(grid), at.v + block.from.height() - 1)};
}

PasteOutcome pasteCells(LevelGrid& grid, const CellBlock& block, CellAddress at) {
  PasteOutcome outcome;
  if (block.empty()) return outcome;
  const CellRect level{1, 1, levelWidth(grid), levelHeight(grid)};
  const int width = block.from.width();
  const int dh = at.h - block.from.firstH;
  const int dv = at.v - block.from.firstV;
  // Only the part of the block that lands in the level.
  const CellRect target = pastedCells(grid, block, at);
  const int firstI = target.firstH - at.h;
  const int lastI = target.lastH - at.h;
  const int firstJ = target.firstV - at.v;
  const int lastJ = target.lastV - at.v;
  for (int i = firstI; i <= lastI; ++i) {
    const int h = at.h + i;
    int32_t* const tiles = grid.tilePlane[size_t(h)].data();
    int32_t* const objects = grid.objectPlane[size_t(h)].data();
    for (int j = firstJ; j <= lastJ; ++j) {
      const int v = at.v + j;
      const size_t from = size_t(j) * size_t(width) + size_t(i);
      tiles[v] = block.tiles[from];
      ObjectCode code = block.objects[from];
      if (isDoorCode(code)) {
        const DoorExit exit = doorExitOf(code);
        if (block.from.contains(exit.h, exit.v)) {
          if (const std::optional<DoorCode> moved = movedDoor(code, dh, dv, level)) {
            code = *moved;
          } else {
            ++outcome.doorsKeptOldExit;
          }
        }
      }
      objects[v] = code;
      ++outcome.cells;
    }
  }
  return outcome;
}

std::string resizeRefusal(const LevelGrid& grid, const ResizeRequest& request) {
  const auto sizeText = [](int size) { return std::to_string(size); };
  if (request.width < 1 || request.width > kMaxLevelSize) {
    return "the width " + sizeText(request.width) + " is not from 1 to 256";
  }
  if (request.height < 1 || request.height > kMaxLevelSize) {
    return "the height " + sizeText(request.height) + " is not from 1 to 256";
  }
  const int oldWidth = levelWidth(grid);
  const int oldHeight = levelHeight(grid);
  if (oldWidth == 0 || oldHeight == 0) return {};
  // The old cells land on columns 1 + offset .. width + offset, and likewise rows.
  const bool missesH = request.offsetH + oldWidth < 1 || request.offsetH + 1 > request.width;
  const bool missesV = request.offsetV + oldHeight < 1 || request.offsetV + 1 > request.height;
  if (missesH || missesV) {
    return "the offset " + std::to_string(request.offsetH) + "," + std::to_string(request.offsetV) +
           " would push every cell out of a " + sizeText(request.width) + " x " +
           sizeText(request.height) + " level";
  }
  return {};
}

CellRect resizeTouchedCells(const LevelGrid& grid, const ResizeRequest& request) {
  // The border of a level one cell wide or high also reaches row or column 0 and one beyond.
  const int lastH = std::min(kMaxLevelSize, std::max(levelWidth(grid), request.width) + 1);
  const int lastV = std::min(kMaxLevelSize, std::max(levelHeight(grid), request.height) + 1);
  return {0, 0, lastH, lastV};
}

namespace {

// The old level's cells, its border taken away where it still stands untouched, moved by the
// request's offset into a level of its size; cells that fall outside go.
void moveCells(LevelGrid& grid, const ResizeRequest& request, ResizeOutcome& outcome) {
  const int oldWidth = levelWidth(grid);
  const int oldHeight = levelHeight(grid);
  const CellRect touched = resizeTouchedCells(grid, request);
  const CellRect level{1, 1, request.width, request.height};
  const auto onOldBorder = [&](int h, int v) {
    return h <= 2 || v <= 2 || h >= oldWidth - 1 || v >= oldHeight - 1;
  };
  const int dh = request.offsetH;
  const int dv = request.offsetV;
  if (dh == 0 && dv == 0) {
    // In place: only the old border and the cells outside either level change.
    for (int h = touched.firstH; h <= touched.lastH; ++h) {
      int32_t* const tiles = grid.tilePlane[size_t(h)].data();
      int32_t* const objects = grid.objectPlane[size_t(h)].data();
      const bool oldColumn = h >= 1 && h <= oldWidth;
      for (int v = touched.firstV; v <= touched.lastV; ++v) {
        const bool inOld = oldColumn && v >= 1 && v <= oldHeight;
        if (inOld && level.contains(h, v)) {
          if (tiles[v] == kBorderTile && objects[v] == kNoObject && onOldBorder(h, v)) tiles[v] = 0;
          continue;
        }
        outcome.objectsGone += inOld && objects[v] != kNoObject;
        tiles[v] = 0;
        objects[v] = kNoObject;
      }
    }
    return;
  }
  const CellBlock old = copyCells(grid, {1, 1, oldWidth, oldHeight});
  for (int h = touched.firstH; h <= touched.lastH; ++h) {
    std::fill_n(grid.tilePlane[size_t(h)].begin() + touched.firstV, touched.height(), 0);
    std::fill_n(grid.objectPlane[size_t(h)].begin() + touched.firstV, touched.height(), 0);
  }
  for (int v = 1; v <= oldHeight; ++v) {
    for (int h = 1; h <= oldWidth; ++h) {
      const size_t from = size_t(v - 1) * size_t(oldWidth) + size_t(h - 1);
      int32_t tile = old.tiles[from];
      ObjectCode code = old.objects[from];
      if (!level.contains(h + dh, v + dv)) {
        outcome.objectsGone += code != kNoObject;
        continue;
      }
      if (tile == kBorderTile && code == kNoObject && onOldBorder(h, v)) tile = 0;
      if (isDoorCode(code)) {
        // Moved with its cell wherever a code can hold it, inside the level or not: the count of
        // doors that lead out tells those that do not land in it.
        const DoorExit exit = doorExitOf(code);
        if (const std::optional<DoorCode> moved = doorCodeForExit(exit.h + dh, exit.v + dv)) {
          code = *moved;
        } else {
          ++outcome.doorsKeptOldExit;
        }
      }
      grid.tilePlane[size_t(h + dh)][size_t(v + dv)] = tile;
      grid.objectPlane[size_t(h + dh)][size_t(v + dv)] = code;
    }
  }
}

}  // namespace

ResizeOutcome resizeLevel(LevelGrid& grid, const ResizeRequest& request) {
  ResizeOutcome outcome;
  moveCells(grid, request, outcome);
  const CellRect level{1, 1, request.width, request.height};
  grid.mapH = request.width;
  grid.mapV = request.height;
  addBorder(grid);
  // The size fields follow the level; every other byte of a loaded header is kept as it was.
  const LevelHeader fresh = buildHeader(grid.mapH, grid.mapV);
  if (grid.header.size() < kHeaderSize) {
    grid.header = fresh;
  } else {
    for (const size_t at : {0, 1, 4, 5, 6, 7, 18, 19}) grid.header[at] = fresh[at];
  }
  for (const CellAddress door : findCells(grid, {FindKind::Door, 0})) {
    const DoorExit exit = doorExitOf(grid.objectPlane[size_t(door.h)][size_t(door.v)]);
    outcome.doorsLeadingOut += !level.contains(exit.h, exit.v);
  }
  return outcome;
}

std::vector<CellAddress> findCells(const LevelGrid& grid, const FindTarget& target) {
  std::vector<CellAddress> found;
  const int width = levelWidth(grid);
  const int height = levelHeight(grid);
  // Down each column, as the planes lie in memory, then put in rows.
  for (int h = 1; h <= width; ++h) {
    const bool tiles = target.kind == FindKind::Tile;
    const int32_t* const cells = (tiles ? grid.tilePlane : grid.objectPlane)[size_t(h)].data();
    for (int v = 1; v <= height; ++v) {
      const bool match =
          target.kind == FindKind::Door ? isDoorCode(cells[v]) : cells[v] == target.value;
      if (match) found.push_back({h, v});
    }
  }
  std::sort(found.begin(), found.end(),
            [](CellAddress a, CellAddress b) { return a.v != b.v ? a.v < b.v : a.h < b.h; });
  return found;
}

}  // namespace brimstack
