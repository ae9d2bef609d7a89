// brimstack-level diff: what changed between two levels, cell by cell, in the order of the rows,
// as lines a designer reads ("(6..9, 11) tile 0 -> 2") and as counts.
#ifndef BRIMSTACK_LEVEL_TOOL_LEVEL_DIFF_H
#define BRIMSTACK_LEVEL_TOOL_LEVEL_DIFF_H

#include <cstddef>
#include <string>
#include <vector>

#include "level/level_grid.h"
#include "level_tool/level_compare.h"

namespace brimstack {

struct DiffCounts {
  size_t cells = 0;      // cells of both levels where either plane differs
  size_t tiles = 0;      // of them, cells whose tile differs
  size_t objects = 0;    // cells whose object differs, other than a door's exit alone
  size_t doorExits = 0;  // cells that hold a door in both, leading elsewhere
  size_t added = 0;      // cells of the second level outside the first
  size_t removed = 0;    // cells of the first level outside the second
  bool sizeDiffers = false;
  bool same() const { return cells == 0 && added == 0 && removed == 0 && !sizeDiffers; }
};

struct LevelDiff {
  // The size line when the sizes differ, then one line per run of neighbouring cells of a row
  // that changed alike (or were added or removed alike), rows from the top, each row from the
  // left, a cell's tile before its object.
  std::vector<std::string> lines;
  DiffCounts counts;
};

// Cells 1..mapH by 1..mapV of each level; what lies beyond a level's size is not its.
LevelDiff diffLevels(const LevelGrid& from, const LevelGrid& to);
// The same for two files stored as the editor saves them, read in place.
LevelDiff diffLevels(const StoredCells& from, const StoredCells& to);

// The last line: "3 cells changed (3 tiles, 1 object, 0 door exits), 0 added, 0 removed".
std::string diffCountsLine(const DiffCounts& counts);

// Whether cell (h, v) of the second level differs from the first: a plane changed, or the cell
// lies outside the first level.
bool cellChanged(const LevelGrid& from, const LevelGrid& to, int h, int v);

}  // namespace brimstack

#endif
