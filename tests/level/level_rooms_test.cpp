// Rooms on the level grid: a block pasted with its doors' exits moved along (or kept, and
// counted, where they cannot follow), clipped to the level; a level resized with its border
// moved, its content shifted by an offset, cells outside dropped and the refusals; and the cells
// holding a tile, an object or a door found in rows.
#include "level/level_rooms.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "level/door_code.h"
#include "level/level_commands.h"
#include "level/level_file.h"
#include "level/tile_catalogue.h"

namespace brimstack {
namespace {

// An object value that is no door code (codes pack the exit's column above the low byte), so the
// tests can count it apart from the doors.
constexpr int32_t kBat = 2;

// The size goes into the grid before newLevel, which takes nothing but the grid and lays the
// border out from it.
std::unique_ptr<LevelGrid> borderedLevel(int width, int height) {
  auto grid = std::make_unique<LevelGrid>();
  grid->mapH = width;
  grid->mapV = height;
  newLevel(*grid);
  return grid;
}

// The exit must be one a code can hold, at most column 127, since the empty optional is
// dereferenced unchecked. A code is h * 256 + v, so door(8, 8) is 2056.
DoorCode door(int h, int v) { return *doorCodeForExit(h, v); }

struct DoorCase {
  const char* what;
  int width;
  // Given as first column, first row, last column, last row, both ends included: {5, 5, 14, 12} is
  // 10 by 8 cells.
  CellRect block;
  CellAddress doorCell;
  CellAddress exit;
  CellAddress pasteAt;
  long cells;       // written
  int keptOldExit;  // counted on the notice
  // Not compared when the door itself is cut off by the clipping.
  CellAddress exitAfter;
};

TEST(LevelRoomsTest, APastedDoorTakesItsExitAlongWhenItLayInTheBlockAndTheLevelAndCodeHoldIt) {
  // An exit moves by the same step as the block. Pasting column 5 at 25 adds 20, so exit (8, 8)
  // becomes (28, 8). Pasting at 35 in a level 40 wide leaves columns 35 to 40, 6 * 8 = 48 cells,
  // and would send exit column 14 to 44, so that door keeps its old exit and is counted. In the
  // 200-wide level 108 + 25 = 133 is on the level but past what a code holds.
  const DoorCase cases[] = {
      {"exit inside moves", 60, {5, 5, 14, 12}, {6, 6}, {8, 8}, {25, 5}, 80, 0, {28, 8}},
      {"exit outside stays", 60, {5, 5, 14, 12}, {6, 6}, {40, 20}, {25, 5}, 80, 0, {40, 20}},
      {"clipped at the right edge", 40, {5, 5, 14, 12}, {6, 6}, {8, 8}, {35, 5}, 48, 0, {38, 8}},
      {"moved exit would leave the level",
       40,
       {5, 5, 14, 12},
       {6, 6},
       {14, 12},
       {35, 5},
       48,
       1,
       {14, 12}},
      {"moved exit would pass column 127",
       200,
       {100, 5, 109, 12},
       {101, 6},
       {108, 8},
       {125, 5},
       80,
       1,
       {108, 8}},
      {"clipped at the bottom, door cut off",
       60,
       {5, 5, 14, 12},
       {6, 12},
       {8, 8},
       {25, 27},
       40,
       0,
       {8, 8}},
  };
  for (const DoorCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto grid = borderedLevel(c.width, 30);
    grid->objectPlane[c.doorCell.h][c.doorCell.v] = door(c.exit.h, c.exit.v);
    grid->objectPlane[c.block.firstH + 3][c.block.firstV + 3] = kBat;
    grid->tilePlane[c.block.firstH + 1][c.block.firstV] = 7;
    const CellBlock block = copyCells(*grid, c.block);
    // The bat alone counts as an object; the door is in doorCount only.
    EXPECT_EQ(block.objectCount, 1);
    EXPECT_EQ(block.doorCount, 1);
    // Asked before the paste, so that the rectangle announced and the cells then written are
    // checked to agree.
    const CellRect target = pastedCells(*grid, block, c.pasteAt);
    const PasteOutcome outcome = pasteCells(*grid, block, c.pasteAt);
    EXPECT_EQ(outcome.cells, c.cells);
    EXPECT_EQ(outcome.doorsKeptOldExit, c.keptOldExit);
    EXPECT_EQ(long{target.width()} * target.height(), c.cells);
    const int dh = c.pasteAt.h - c.block.firstH;
    const int dv = c.pasteAt.v - c.block.firstV;
    EXPECT_EQ(grid->tilePlane[c.pasteAt.h + 1][c.pasteAt.v], 7);
    // The lowest paste starts at row 27, which puts the bat on row 30, the last one of the level.
    if (c.pasteAt.v + 3 <= 30) {
      EXPECT_EQ(grid->objectPlane[c.pasteAt.h + 3][c.pasteAt.v + 3], kBat);
    }
    const CellAddress pastedDoor{c.doorCell.h + dh, c.doorCell.v + dv};
    // In the bottom case the door would land on row 12 + 22 = 34 and is cut off, so there is no
    // exit to compare.
    if (pastedDoor.h <= c.width && pastedDoor.v <= 30) {
      EXPECT_EQ(grid->objectPlane[pastedDoor.h][pastedDoor.v], door(c.exitAfter.h, c.exitAfter.v));
    }
    // The source stays as it was, and nothing lands beyond the level.
    EXPECT_EQ(grid->objectPlane[c.doorCell.h][c.doorCell.v], door(c.exit.h, c.exit.v));
    // An unclipped paste would spill into this column first: ten columns from 35 reach 44 in a
    // level 40 wide.
    for (int v = 0; v < kPlaneSize; ++v) EXPECT_EQ(grid->tilePlane[c.width + 1][v], 0);
  }
}

TEST(LevelRoomsTest, TheBlockBetweenTheCornersInEitherOrderIsClippedToTheLevelAndClearsWhole) {
  auto grid = borderedLevel(20, 10);
  // Cells count from 1, so corner (0, 0) lies off the level and nothing is left after clipping.
  EXPECT_TRUE(levelCellsBetween(*grid, {0, 0}, {0, 0}).empty());
  // The corners are sorted to columns 15 to 25 and rows 3 to 8, then column 25 is cut back to 20.
  const CellRect rect = levelCellsBetween(*grid, {25, 8}, {15, 3});
  EXPECT_EQ(rect.firstH, 15);
  EXPECT_EQ(rect.lastH, 20);
  EXPECT_EQ(rect.firstV, 3);
  EXPECT_EQ(rect.lastV, 8);
  grid->objectPlane[16][4] = kBat;
  // The rectangle takes in border columns 19 and 20, which are emptied like the rest.
  clearCells(*grid, rect);
  for (int h = 15; h <= 20; ++h) {
    for (int v = 3; v <= 8; ++v) {
      EXPECT_EQ(grid->tilePlane[h][v], 0);
      EXPECT_EQ(grid->objectPlane[h][v], 0);
    }
  }
  EXPECT_EQ(grid->tilePlane[14][3], 0);
  // Row 2 is border just above the rectangle, so it shows that the clearing stopped at row 3.
  EXPECT_EQ(grid->tilePlane[15][2], kBorderTile);
}

// A bordered level of this size holding the content the resize tests move about.
std::unique_ptr<LevelGrid> roomsLevel(int width, int height) {
  auto grid = borderedLevel(width, height);
  grid->tilePlane[10][10] = 5;
  grid->objectPlane[10][11] = kBat;
  grid->objectPlane[12][12] = door(20, 20);
  grid->objectPlane[width][5] = kBat;  // on the old border: the border stays under it
  return grid;
}

TEST(LevelRoomsTest, ResizingMovesTheBorderKeepsTheContentAndIsWhatANewLevelWithItWouldBe) {
  struct Case {
    const char* what;
    int oldW, oldH;
    ResizeRequest request;
    int objectsGone, leadingOut;
  };
  const Case cases[] = {
      {"wider", 64, 64, {96, 64, 0, 0}, 0, 0},
      {"room made on the left", 64, 64, {96, 64, 32, 0}, 0, 0},
      {"smaller", 64, 64, {40, 18, 0, 0}, 1, 1},
      {"shifted up and left", 64, 64, {64, 64, -5, -3}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto grid = roomsLevel(c.oldW, c.oldH);
    grid->header[3] = 9;  // a byte other than the sizes, kept as it was
    ASSERT_EQ(resizeRefusal(*grid, c.request), "");
    const ResizeOutcome outcome = resizeLevel(*grid, c.request);
    EXPECT_EQ(outcome.objectsGone, c.objectsGone);
    EXPECT_EQ(outcome.doorsLeadingOut, c.leadingOut);
    EXPECT_EQ(outcome.doorsKeptOldExit, 0);

    // What it should be: a new level of the new size, the old content placed by hand.
    auto expected = borderedLevel(c.request.width, c.request.height);
    expected->header[3] = 9;
    const int dh = c.request.offsetH;
    const int dv = c.request.offsetV;
    // Mirrors the move by hand: a cell shifted off the new level is dropped, and a tile of -1
    // leaves whatever the new level has there, while the object is always written.
    const auto place = [&](int h, int v, int32_t tile, int32_t object) {
      if (h + dh < 1 || v + dv < 1 || h + dh > c.request.width || v + dv > c.request.height) return;
      if (tile >= 0) expected->tilePlane[h + dh][v + dv] = tile;
      expected->objectPlane[h + dh][v + dv] = object;
    };
    place(10, 10, 5, 0);
    place(10, 11, -1, kBat);
    place(12, 12, -1, door(20 + dh, 20 + dv));
    // The border tile under an object travels with it, so in the wider level column 64 still has
    // one although the border has moved to 95 and 96.
    place(c.oldW, 5, kBorderTile, kBat);
    // Comparing file bytes covers the header, with its sizes and lengths, and each cell within the
    // level in both planes.
    EXPECT_EQ(levelFileBytes(*grid), levelFileBytes(*expected));
  }
}

TEST(LevelRoomsTest, ResizeRefusesSizesOutsideTheLevelsAndOffsetsThatPushEveryCellOut) {
  auto grid = roomsLevel(64, 64);
  EXPECT_NE(resizeRefusal(*grid, {0, 64, 0, 0}).find("width 0"), std::string::npos);
  EXPECT_NE(resizeRefusal(*grid, {64, 257, 0, 0}).find("height 257"), std::string::npos);
  // An offset equal to the width sends column 1 to 65, past the last one; 63 still keeps column 1,
  // at 64.
  EXPECT_NE(resizeRefusal(*grid, {64, 64, 64, 0}).find("push every cell out"), std::string::npos);
  EXPECT_NE(resizeRefusal(*grid, {64, 64, 0, -64}).find("push every cell out"), std::string::npos);
  EXPECT_EQ(resizeRefusal(*grid, {64, 64, 63, -63}), "");
  EXPECT_EQ(resizeRefusal(*grid, {256, 256, 0, 0}), "");
}

TEST(LevelRoomsTest, AnOffsetMovesEveryDoorExitThatADoorCodeCanHoldThere) {
  auto grid = borderedLevel(200, 20);
  // Column 130 is inside the new width of 210, so it is the code's limit of 127 and not the
  // level's edge that holds this exit back.
  grid->objectPlane[50][5] = door(120, 5);  // would reach column 130
  grid->objectPlane[51][5] = door(60, 6);
  const ResizeOutcome outcome = resizeLevel(*grid, {210, 20, 10, 0});
  EXPECT_EQ(outcome.doorsKeptOldExit, 1);
  // The door itself has moved from column 50 to 60; only its exit stayed.
  EXPECT_EQ(grid->objectPlane[60][5], door(120, 5));
  EXPECT_EQ(grid->objectPlane[61][5], door(70, 6));
}

TEST(LevelRoomsTest, FindListsMatchesInRowsThenColumnsForTilesObjectsAndDoors) {
  auto grid = borderedLevel(30, 20);
  for (const CellAddress cell : {CellAddress{9, 3}, {5, 3}, {2, 4}}) {
    grid->tilePlane[cell.h][cell.v] = 860;
  }
  grid->tilePlane[31][3] = 860;  // beyond the level
  grid->objectPlane[7][9] = kBat;
  grid->objectPlane[3][9] = door(5, 5);
  grid->objectPlane[4][2] = door(6, 6);
  const auto found = [&](FindTarget target) { return findCells(*grid, target); };
  // (2, 4) comes last despite its lower column, because row 3 is listed first, and the tile at
  // column 31 is not found.
  EXPECT_EQ(found({FindKind::Tile, 860}), (std::vector<CellAddress>{{5, 3}, {9, 3}, {2, 4}}));
  EXPECT_EQ(found({FindKind::Object, kBat}), (std::vector<CellAddress>{{7, 9}}));
  // Both doors match although their exits differ and the target's value is 0.
  EXPECT_EQ(found({FindKind::Door, 0}), (std::vector<CellAddress>{{4, 2}, {3, 9}}));
  EXPECT_TRUE(found({FindKind::Tile, 861}).empty());
}

}  // namespace
}  // namespace brimstack
