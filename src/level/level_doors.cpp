// The doors of a level and the problems of their exits.
#include "level/level_doors.h"

#include <algorithm>

#include "level/tile_catalogue.h"

namespace brimstack {

// Finds a level's doors in the object plane, judges where each one's exit leads and puts the
// verdict into words. Nothing is kept between calls: the final count scans the plane again and
// judges each door against the grid as it stands.
std::vector<LevelDoor> doorsOf(const LevelGrid& grid) {
  // Read column by column, as the planes are laid out, then put in rows.
  std::vector<LevelDoor> doors;
  // The second bound keeps the index inside the planes should a size exceed 256.
  for (int h = 1; h <= grid.mapH && h < kPlaneSize; ++h) {
    for (int v = 1; v <= grid.mapV && v < kPlaneSize; ++v) {
      const ObjectCode code = grid.objectPlane[h][v];
      if (isDoorCode(code)) doors.push_back({{h, v}, exitCellOf(code)});
    }
  }
  // Doors at (1, 2) and (2, 1) are found in that order; sorting puts (2, 1) first, since its row
  // is 1.
  std::sort(doors.begin(), doors.end(), [](const LevelDoor& a, const LevelDoor& b) {
    return comesBeforeInRows(a.door, b.door);
  });
  return doors;
}

DoorProblem doorProblemOf(const LevelGrid& grid, const LevelDoor& door) {
  // These lookups check no bounds, so they may be asked only for cells within the planes.
  return doorProblemIn(
      grid.mapH, grid.mapV, door, [&](int h, int v) { return grid.tilePlane[h][v]; },
      [&](int h, int v) { return grid.objectPlane[h][v]; });
}

std::string doorProblemText(DoorProblem problem) {
  switch (problem) {
    case DoorProblem::None:
      return "";
    case DoorProblem::ExitOutsideLevel:
      return "exit outside the level";
    case DoorProblem::ExitNeverSet:
      return "exit never set (still 1, 1)";
    case DoorProblem::ExitIsTheDoor:
      return "exit is the door itself";
    case DoorProblem::ExitIsADoor:
      return "exit is another door";
    case DoorProblem::ExitOnBorder:
      return "exit on the border tile";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

int doorsNeedingALook(const LevelGrid& grid) {
  int count = 0;
  for (const LevelDoor& door : doorsOf(grid))
    count += doorProblemOf(grid, door) != DoorProblem::None;
  return count;
}

}  // namespace brimstack
