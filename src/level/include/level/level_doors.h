// The doors of a level in the order a designer visits them, and the problems a door's exit can
// have: what the editor's door visits and the level tool's check both tell.
#ifndef BRIMSTACK_LEVEL_LEVEL_DOORS_H
#define BRIMSTACK_LEVEL_LEVEL_DOORS_H

#include <string>
#include <vector>

#include "level/cell_address.h"
#include "level/level_grid.h"

namespace brimstack {

struct LevelDoor {
  CellAddress door;
  CellAddress exit;
};

// Every door cell of the level (1..mapH by 1..mapV), row by row (V, then H within a row).
std::vector<LevelDoor> doorsOf(const LevelGrid& grid);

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
// A short phrase for the problem, e.g. "exit never set (still 1, 1)"; empty for None.
std::string doorProblemText(DoorProblem problem);
// How many doors of the level have a problem other than None.
int doorsNeedingALook(const LevelGrid& grid);

}  // namespace brimstack

#endif
