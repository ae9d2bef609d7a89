// Work on whole rooms of a level: a block of cells taken with its objects and put down elsewhere
// with its doors' exits moved along, the level made larger or smaller (its content shifted if
// asked, its border moved to the new edges), and every cell holding a tile or an object found.
// Shared by the editor's shortcuts and the level tool's resize and find.
#ifndef BRIMSTACK_LEVEL_LEVEL_ROOMS_H
#define BRIMSTACK_LEVEL_LEVEL_ROOMS_H

#include <cstdint>
#include <string>
#include <vector>

#include "level/cell_address.h"
#include "level/level_grid.h"

namespace brimstack {

// A rectangle of the level's cells, firstH..lastH by firstV..lastV; empty when first > last.
struct CellRect {
  int firstH = 1;
  int firstV = 1;
  int lastH = 0;
  int lastV = 0;
  int width() const { return lastH >= firstH ? lastH - firstH + 1 : 0; }
  int height() const { return lastV >= firstV ? lastV - firstV + 1 : 0; }
  bool empty() const { return width() == 0 || height() == 0; }
  bool contains(int h, int v) const {
    return h >= firstH && h <= lastH && v >= firstV && v <= lastV;
  }
};

// The cells of the level between two corners given in either order.
CellRect levelCellsBetween(const LevelGrid& grid, CellAddress a, CellAddress b);

// A block of cells with both planes, and where it was taken from, so that a paste can move the
// exits of doors that led into it.
struct CellBlock {
  CellRect from;
  std::vector<int32_t> tiles;    // row by row: (i, j) at j * width + i
  std::vector<int32_t> objects;  // the same
  int objectCount = 0;           // cells holding an object other than a door
  int doorCount = 0;
  bool empty() const { return from.empty(); }
};
CellBlock copyCells(const LevelGrid& grid, const CellRect& rect);
// Every cell of the rectangle gets tile 0 and no object.
void clearCells(LevelGrid& grid, const CellRect& rect);

struct PasteOutcome {
  long cells = 0;            // cells written (the block clipped to the level)
  int doorsKeptOldExit = 0;  // doors whose exit lay in the block but cannot move with it
};
// Writes the block with its first cell at `at`, clipped to the level. A door whose exit lay
// inside the block leads to the same cell of the pasted block; one whose moved exit would leave
// the level, or that no door code can hold, keeps its code. Other doors keep their exits.
PasteOutcome pasteCells(LevelGrid& grid, const CellBlock& block, CellAddress at);
// The cells that paste writes.
CellRect pastedCells(const LevelGrid& grid, const CellBlock& block, CellAddress at);

// A new size, and how far the content moves within it (an offset of 32, 0 makes room on the
// left).
struct ResizeRequest {
  int width = 0;
  int height = 0;
  int offsetH = 0;
  int offsetV = 0;
};
// Why the level cannot take the request; empty when it can: a size outside 1..256, or an offset
// that would push every cell of the level out.
std::string resizeRefusal(const LevelGrid& grid, const ResizeRequest& request);
// Every cell of the planes that resizeLevel may write.
CellRect resizeTouchedCells(const LevelGrid& grid, const ResizeRequest& request);

struct ResizeOutcome {
  int objectsGone = 0;       // objects (doors included) whose cells fell outside
  int doorsLeadingOut = 0;   // doors left whose exits lie outside the new level
  int doorsKeptOldExit = 0;  // doors whose exits could not move with the offset
};
// Resizes a level the request does not refuse: the border (tile 272, two cells deep) goes from
// the old edges where a cell still holds it and no object, the content moves by the offset,
// cells that fall outside go (both planes), new cells are empty, every door exit moves with its
// cell where a door code can hold it, the border is laid along the new edges as a new level gets
// it, and the header's size fields follow.
ResizeOutcome resizeLevel(LevelGrid& grid, const ResizeRequest& request);

// What to look for: a tile number in the tile plane, an object code in the object plane, or any
// door.
enum class FindKind { Tile, Object, Door };
struct FindTarget {
  FindKind kind = FindKind::Tile;
  int32_t value = 0;
};
// The level's cells that hold it, row by row (V, then H within a row), as doors are visited.
std::vector<CellAddress> findCells(const LevelGrid& grid, const FindTarget& target);

}  // namespace brimstack

#endif
