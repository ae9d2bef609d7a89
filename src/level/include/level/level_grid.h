// The level held in memory: its size, the tile plane and the object plane (indexed [H][V], each
// index 0..256), the header kept beside it, and the meaning of the object codes.
#ifndef BRIMSTACK_LEVEL_LEVEL_GRID_H
#define BRIMSTACK_LEVEL_LEVEL_GRID_H

#include <array>
#include <cstdint>
#include <vector>

namespace brimstack {

// Every plane has indices 0..256 in both directions; a level uses 1..mapH by 1..mapV of them.
constexpr int kPlaneSize = 257;
constexpr int kMaxLevelSize = kPlaneSize - 1;

using PlaneColumn = std::array<int32_t, kPlaneSize>;
using Plane = std::vector<PlaneColumn>;
// The bytes at the start of a level file, carried unchanged from load to save (36 bytes when
// built for a new level, fewer or none after loading a short file).
using LevelHeader = std::vector<uint8_t>;

struct LevelGrid {
  int mapH = 0;  // width in cells, H = 1..mapH
  int mapV = 0;  // height in cells, V = 1..mapV
  // Heap-held so that a grid on the stack stays small; both start all 0.
  Plane tilePlane = Plane(kPlaneSize);
  Plane objectPlane = Plane(kPlaneSize);
  LevelHeader header;
  // Set when the last load met a file it would not or could not read (a size beyond the planes,
  // or a file that could not be opened): the grid then holds an empty level, and saving it would
  // replace that file by nothing. The save command leaves such a file alone until the next load
  // or new level clears this.
  bool fileRefused = false;
};

// True when (h, v) names a cell of the planes (not necessarily of the level).
constexpr bool inPlanes(int h, int v) {
  return h >= 0 && h < kPlaneSize && v >= 0 && v < kPlaneSize;
}

// Zeroes every cell of both planes, row and column 0 included, so that nothing of the level held
// before shows in the next one.
void clearGrid(LevelGrid& grid);
// The same for every cell outside 1..keptH by 1..keptV alone: what clearGrid and then writing
// every cell of a keptH x keptV level leave, without writing those cells twice.
void clearGridOutside(LevelGrid& grid, int keptH, int keptV);
// Writes the border tile into the two outermost rows and columns of the tile plane for the current
// mapH and mapV. For a size of 1 the frame also reaches row or column 0 and one cell beyond the
// level; cells that would fall outside the planes (sizes of 0 or below, or above 256) are skipped.
void addBorder(LevelGrid& grid);

// Object plane codes: 0 no object, 1..19 and 255 the game's monsters, 256..32767 a door that holds
// its exit cell (level/door_code.h makes and reads them), 32768..32774 items and markers. Other
// values may come from a file and are kept as they are.
using ObjectCode = int32_t;
using DoorCode = int32_t;
constexpr ObjectCode kNoObject = 0;
constexpr DoorCode kFirstDoorCode = 256;
constexpr DoorCode kLastDoorCode = 32767;
// Painting the door tile places a door leading to cell (1, 1).
constexpr DoorCode kNewDoorCode = 257;
constexpr ObjectCode kFirstItemCode = 32768;
constexpr ObjectCode kLastItemCode = 32774;

constexpr bool isDoorCode(ObjectCode code) {
  return code >= kFirstDoorCode && code <= kLastDoorCode;
}

}  // namespace brimstack

#endif
