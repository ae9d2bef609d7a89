// The doors of a level in the order a designer visits them, and the problems a door's exit can
// have: what the editor's door visits and the level tool's check both tell.
#ifndef BRIMSTACK_LEVEL_LEVEL_DOORS_H
#define BRIMSTACK_LEVEL_LEVEL_DOORS_H

#include <string>
#include <vector>

#include "level/cell_address.h"
#include "level/door_code.h"
#include "level/level_grid.h"
#include "level/tile_catalogue.h"

namespace brimstack {

struct LevelDoor {
  CellAddress door;
  CellAddress exit;
};

// Every door cell of the level (1..mapH by 1..mapV), row by row (V, then H within a row).
std::vector<LevelDoor> doorsOf(const LevelGrid& grid);
// Whether cell a comes before cell b in that order.
constexpr bool comesBeforeInRows(CellAddress a, CellAddress b) {
  return a.v != b.v ? a.v < b.v : a.h < b.h;
}

// What is wrong with a door's exit, the first that applies, in this order. An exit outside the
// level is a fault of the file; the others are warnings, since the game runs such a level.
enum class DoorProblem {
  None,
  ExitOutsideLevel,
  ExitNeverSet,  // still the (1, 1) a new door gets
  ExitIsTheDoor,
  ExitIsADoor,
  ExitOnBorder,  // the exit cell holds the border tile
};

DoorProblem doorProblemOf(const LevelGrid& grid, const LevelDoor& door);
// The same judgement over cells held some other way (the level tool reads them straight from a
// file's bytes): tileAt(h, v) and objectAt(h, v) give the cells of a mapH x mapV level.
template <typename TileAt, typename ObjectAt>
DoorProblem doorProblemIn(int mapH, int mapV, const LevelDoor& door, TileAt tileAt,
                          ObjectAt objectAt) {
  const CellAddress exit = door.exit;
  if (exit.h < 1 || exit.h > mapH || exit.v < 1 || exit.v > mapV) {
    return DoorProblem::ExitOutsideLevel;
  }
  if (exit == exitCellOf(kNewDoorCode)) return DoorProblem::ExitNeverSet;
  if (exit == door.door) return DoorProblem::ExitIsTheDoor;
  if (isDoorCode(objectAt(exit.h, exit.v))) return DoorProblem::ExitIsADoor;
  if (tileAt(exit.h, exit.v) == kBorderTile) return DoorProblem::ExitOnBorder;
  return DoorProblem::None;
}
// A short phrase for the problem, e.g. "exit never set (still 1, 1)"; empty for None.
std::string doorProblemText(DoorProblem problem);
// How many doors of the level have a problem other than None.
int doorsNeedingALook(const LevelGrid& grid);

}  // namespace brimstack

#endif
