// The doors of a level in visiting order, and which problem each kind of exit is told as.
#include "level/level_doors.h"

#include <gtest/gtest.h>

#include "level/door_code.h"
#include "level/tile_catalogue.h"

namespace brimstack {
namespace {

// The size is set before addBorder, which gets nothing but the grid and so can learn the level's
// extent only from it.
LevelGrid borderedLevel(int width, int height) {
  LevelGrid grid;
  grid.mapH = width;
  grid.mapV = height;
  addBorder(grid);
  return grid;
}

TEST(LevelDoorsTest, DoorsAreListedRowByRowAndOnlyInsideTheLevel) {
  LevelGrid grid = borderedLevel(10, 10);
  grid.objectPlane[7][3] = *doorCodeForExit(5, 5);
  grid.objectPlane[2][3] = *doorCodeForExit(6, 6);
  grid.objectPlane[4][9] = *doorCodeForExit(4, 4);
  grid.objectPlane[11][2] = *doorCodeForExit(4, 4);  // beyond mapH: not the level's
  grid.objectPlane[5][5] = 3;                        // a monster, not a door
  const std::vector<LevelDoor> doors = doorsOf(grid);
  ASSERT_EQ(doors.size(), 3u);
  EXPECT_EQ(doors[0].door, (CellAddress{2, 3}));
  EXPECT_EQ(doors[0].exit, (CellAddress{6, 6}));
  EXPECT_EQ(doors[1].door, (CellAddress{7, 3}));
  EXPECT_EQ(doors[2].door, (CellAddress{4, 9}));
}

TEST(LevelDoorsTest, EachKindOfExitIsToldAsItsProblem) {
  struct Case {
    const char* what;
    CellAddress exit;
    DoorProblem problem;
    CellAddress door = {4, 4};
  };
  const Case cases[] = {
      {"a sound exit", {5, 6}, DoorProblem::None},
      {"the exit a new door gets", {1, 1}, DoorProblem::ExitNeverSet},
      {"the door itself", {4, 4}, DoorProblem::ExitIsTheDoor},
      {"another door", {8, 8}, DoorProblem::ExitIsADoor},
      {"the border", {2, 6}, DoorProblem::ExitOnBorder},
      {"beyond the level's width", {11, 5}, DoorProblem::ExitOutsideLevel},
      {"row 0", {5, 0}, DoorProblem::ExitOutsideLevel},
      // The corner cell, on the border, may hold a door too: a new one there is never set
      // (rather than leading to itself), and one that leads away is sound.
      {"a new door at (1, 1)", {1, 1}, DoorProblem::ExitNeverSet, {1, 1}},
      {"a door at (1, 1) to a sound exit", {5, 6}, DoorProblem::None, {1, 1}},
  };
  for (const Case& c : cases) {
    LevelGrid grid = borderedLevel(10, 10);
    grid.objectPlane[8][8] = *doorCodeForExit(5, 5);
    grid.objectPlane[c.door.h][c.door.v] = *doorCodeForExit(c.exit.h, c.exit.v);
    EXPECT_EQ(doorProblemOf(grid, {c.door, c.exit}), c.problem) << c.what;
    EXPECT_EQ(doorProblemText(c.problem).empty(), c.problem == DoorProblem::None) << c.what;
    EXPECT_EQ(doorsNeedingALook(grid), c.problem == DoorProblem::None ? 0 : 1) << c.what;
  }
}

}  // namespace
}  // namespace brimstack
