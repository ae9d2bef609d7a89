// The map operations on the records themselves: the hit test's gap pixels, painting tiles and
// objects, inspecting and linking doors, and copying and pasting blocks.
#include "editor/map_editing.h"

#include <gtest/gtest.h>

#include "level/door_code.h"
#include "support/editor_session.h"

namespace brimstack {
namespace {

using MapEditingTest = EditorSessionTest;

// The pointer position inside view cell (column, row), away from the gap pixels.
constexpr int pointerX(int column) { return 26 + 16 * column + 5; }
// View cells are 16 pixels apart from pixel 26 on, and the extra 5 lands clear of the gap pixel.
// With the view at (1, 1), column c is map cell c + 1: pointerX(4) = 95 is cell 5.
constexpr int pointerY(int row) { return 26 + 16 * row + 5; }

// Pixel 42 = 26 + 16 is the first of column 1 and so a gap, while 43 hits that column, cell 3 + 1
// = 4. Pixel 345 is the last of column 19, as (345 - 26) / 16 = 19, which gives cells 3 + 19 = 22
// and 7 + 19 = 26.
TEST_F(MapEditingTest, CellAtLeavesOutEachCellsFirstPixelRowAndColumn) {
  state->ezoneX = 3;
  state->ezoneY = 7;
  EXPECT_FALSE(cellAt(*state, 42, 30).has_value());
  EXPECT_FALSE(cellAt(*state, 30, 42).has_value());
  EXPECT_FALSE(cellAt(*state, 26, 30).has_value());
  const auto hit = cellAt(*state, 43, 30);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->cell, (CellAddress{4, 7}));
  EXPECT_EQ(hit->left, 42);
  EXPECT_EQ(hit->top, 26);
  const auto last = cellAt(*state, 345, 345);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->cell, (CellAddress{22, 26}));
}

TEST_F(MapEditingTest, PaintingTilesAndObjects) {
  struct Case {
    int tile;
    int expectedTile;
    int expectedCode;
  };
  // The cell starts with tile 40 and object code 7.
  for (const Case c : {Case{5, 5, 7}, Case{877, 40, 0}, Case{869, 40, 7}, Case{878, 40, 257},
                       Case{858, 40, 255}, Case{879, 40, 32768}, Case{900, 40, 7}}) {
    // Both planes are set again for each case, as the one before may have changed them. Tile 5
    // goes into the tile plane; 877, 878, 858 and 879 change the object code and leave the tile;
    // 869 and 900 change neither.
    grid->tilePlane[1][1] = 40;
    grid->objectPlane[1][1] = 7;
    state->currentTile = c.tile;
    Editor e = editor();
    paintCell(e, pointerX(0), pointerY(0));
    EXPECT_EQ(grid->tilePlane[1][1], c.expectedTile) << c.tile;
    EXPECT_EQ(grid->objectPlane[1][1], c.expectedCode) << c.tile;
  }
  // A freshly painted door leads to (1, 1): 1 * 256 + 1 = 257.
  EXPECT_EQ(doorExitOf(257), (DoorExit{1, 1}));
}

TEST_F(MapEditingTest, InspectingSelectsDoorsOnly) {
  Editor e = editor();
  grid->tilePlane[4][2] = 33;
  // A door's code is 256 * h + v of its exit, so 515 = 2 * 256 + 3 leads to (2, 3).
  grid->objectPlane[4][2] = 515;
  inspectCell(e, pointerX(3), pointerY(1));
  EXPECT_EQ(state->currentTile, 33);
  EXPECT_EQ(state->editCell, (CellAddress{4, 2}));
  EXPECT_EQ(state->doorSelection.doorCell, (CellAddress{4, 2}));
  EXPECT_EQ(state->doorSelection.exitCell, (CellAddress{2, 3}));
  // None of these codes is a door, so the selection made above must survive while the edit cell
  // and current tile still follow the pointer.
  for (int code : {32768, 255, 0}) {
    grid->tilePlane[6][6] = 12;
    grid->objectPlane[6][6] = code;
    inspectCell(e, pointerX(5), pointerY(5));
    EXPECT_EQ(state->editCell, (CellAddress{6, 6})) << code;
    EXPECT_EQ(state->currentTile, 12) << code;
    EXPECT_EQ(state->doorSelection.doorCell, (CellAddress{4, 2})) << code;
  }
  state->currentTile = 99;
  inspectCell(e, 42, 30);  // a gap pixel changes nothing
  EXPECT_EQ(state->currentTile, 99);
}

TEST_F(MapEditingTest, LinkingWritesTheExitIntoTheSelectedDoor) {
  Editor e = editor();
  state->doorSelection.doorCell = {3, 4};
  linkDoor(e, pointerX(4), pointerY(6));  // cell (5, 7)
  // 5 * 256 + 7 = 1287.
  EXPECT_EQ(grid->objectPlane[3][4], 1287);
  EXPECT_EQ(state->doorSelection.exitCell, (CellAddress{5, 7}));
  EXPECT_EQ(state->doorSelection.doorCell, (CellAddress{3, 4}));
}

TEST_F(MapEditingTest, CopyAndPasteBlocks) {
  Editor e = editor();
  for (int h = 1; h <= 20; ++h) {
    for (int v = 1; v <= 20; ++v) {
      // The tile number tells where it came from: 305 can only be cell (3, 5).
      grid->tilePlane[h][v] = 100 * h + v;
      grid->objectPlane[h][v] = 1;
    }
  }
  state->copyRegion = {{2, 3}, {4, 5}};
  copyBlock(e, pointerX(0), pointerY(0));
  pasteBlock(e, pointerX(9), pointerY(9));  // cell (10, 10)
  EXPECT_EQ(state->editCell, (CellAddress{10, 10}));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(grid->tilePlane[10 + i][10 + j], 100 * (2 + i) + 3 + j);
      EXPECT_EQ(grid->objectPlane[10 + i][10 + j], 1);  // objects stay
    }
  }
  // The first column right of the 3 x 3 block keeps its own tile, 100 * 13 + 10.
  EXPECT_EQ(grid->tilePlane[13][10], 1310);

  // Reversed corners copy the single first corner.
  state->copyRegion = {{4, 5}, {1, 1}};
  copyBlock(e, pointerX(0), pointerY(0));
  EXPECT_EQ(state->copyBuffer[0][0], 405);
  EXPECT_EQ(state->copyBuffer[1][0], 303);  // left from the first copy
}

TEST_F(MapEditingTest, PasteBeforeAnyCopyWritesTileZero) {
  Editor e = editor();
  grid->tilePlane[5][5] = 123;
  // With no cell hit, the paste goes to this cell, and 123 there makes the written zero visible.
  state->editCell = {5, 5};
  pasteBlock(e, 42, 30);  // a gap pixel: the edit cell stays
  EXPECT_EQ(grid->tilePlane[5][5], 0);
}

TEST_F(MapEditingTest, PasteOverAGapPixelUsesThePreviousEditCell) {
  Editor e = editor();
  // The buffer is filled by hand here, so it must be given its size before it is indexed.
  state->copyBuffer.resize(kPlaneSize);
  state->copyBuffer[0][0] = 77;
  pasteBlock(e, 42, 30);
  EXPECT_EQ(grid->tilePlane[0][0], 77);
  state->editCell = {5, 5};
  pasteBlock(e, 42, 30);
  EXPECT_EQ(grid->tilePlane[5][5], 77);
}

TEST_F(MapEditingTest, PasteSkipsCellsBeyondThePlanes) {
  Editor e = editor();
  state->copyRegion = {{1, 1}, {20, 20}};
  state->copyBuffer.resize(kPlaneSize);
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) state->copyBuffer[i][j] = 9;
  }
  // With the view at 237, column 19 is cell 237 + 19 = 256.
  state->ezoneX = 237;
  state->ezoneY = 237;
  pasteBlock(e, pointerX(19), pointerY(19));  // cell (256, 256): only one cell fits
  EXPECT_EQ(state->editCell, (CellAddress{256, 256}));
  EXPECT_EQ(grid->tilePlane[256][256], 9);
  // The block grows right and down from the paste cell, so the column before it is untouched.
  EXPECT_EQ(grid->tilePlane[255][256], 0);
}

}  // namespace
}  // namespace brimstack
