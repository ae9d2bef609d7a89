// brimstack-level replace and new: tile numbers and object codes replaced across a level or an
// area of it, and a new level file as the editor's F8 makes it, with the words for what is wrong.
#ifndef BRIMSTACK_LEVEL_TOOL_LEVEL_EDIT_H
#define BRIMSTACK_LEVEL_TOOL_LEVEL_EDIT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_io.h"
#include "level/level_grid.h"

namespace brimstack {

// The largest value a cell of a level file holds: two bytes.
constexpr int32_t kLargestCellValue = 65535;

// One "A=B" of --tile or --object: cells holding `from` come to hold `to`.
struct ValuePair {
  int32_t from = 0;
  int32_t to = 0;
};

// What replace does: every pair of each plane applies to the cells as they were before any of
// them, so 1=2 with 2=1 swaps the two.
struct Replacement {
  std::vector<ValuePair> tiles;
  std::vector<ValuePair> objects;
};

// Reads "A=B" into pairs: A and B whole numbers from 0 to 65535, B not 65278 (a saved file reads
// it as a run record), A not already replaced in this plane. Empty when taken, else why not in a
// line that starts with the option ("--tile 5=x: ...").
std::string addValuePair(std::vector<ValuePair>& pairs, std::string_view option,
                         std::string_view text);

// A rectangle of cells, 1-based, from its first corner to its last in each direction.
struct CellArea {
  int firstH = 1;
  int firstV = 1;
  int lastH = 0;
  int lastV = 0;
};

// "H1,V1,H2,V2", the corners in either order, or why not.
std::optional<CellArea> parseCellArea(std::string_view text, std::string& error);
// Empty when every cell of the area lies in a level of mapH x mapV, else what lies outside.
std::string areaOutsideLevel(const CellArea& area, int mapH, int mapV);
// Every cell of the level (none for a width or height of 0).
CellArea wholeLevel(const LevelGrid& grid);

struct ReplaceCount {
  size_t cells = 0;    // cells where either plane changed
  size_t tiles = 0;    // tile plane values changed
  size_t objects = 0;  // object plane values changed
};

// Replaces in the cells of the area; a pair A=A changes nothing and counts nothing.
ReplaceCount replaceValues(LevelGrid& grid, const Replacement& replacement, const CellArea& area);

// A width or height as F8 takes it: a whole number from 0 to 256.
std::optional<int> parseLevelSize(std::string_view text);

// The bytes F5 writes for a level F8 has just made in a fresh editor: newLevel on a grid of
// that size, then levelFileBytes.
FileBytes newLevelFileBytes(int mapH, int mapV);

// Writes a new level file at path. Without force, only where nothing has the name (a file, a
// link, even one to nothing, a folder): the name is claimed by an exclusive create first, so a
// file that appears meanwhile is never replaced. With force, a regular file (or a link to one) is
// replaced whole; a folder, FIFO or device never. The reason follows "cannot write PATH: ".
WriteOutcome writeNewLevelFile(const std::string& path, std::span<const uint8_t> bytes, bool force);

}  // namespace brimstack

#endif
