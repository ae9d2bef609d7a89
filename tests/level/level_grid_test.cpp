// The level grid: what clearGrid and clearGridOutside empty, where addBorder puts its frame, the
// door codes.
#include "level/level_grid.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <utility>

#include "level/door_code.h"
#include "level/tile_catalogue.h"

namespace brimstack {
namespace {

using Cell = std::pair<int, int>;

// Every cell of the planes that holds the border tile.
std::set<Cell> borderCells(const LevelGrid& grid) {
  std::set<Cell> cells;
  for (int h = 0; h < kPlaneSize; ++h) {
    for (int v = 0; v < kPlaneSize; ++v) {
      if (grid.tilePlane[h][v] == kBorderTile) cells.insert({h, v});
    }
  }
  return cells;
}

void fillPlanes(LevelGrid& grid, int tile, int object) {
  for (int h = 0; h < kPlaneSize; ++h) {
    grid.tilePlane[h].fill(tile);
    grid.objectPlane[h].fill(object);
  }
}

TEST(LevelGridTest, ClearGridEmptiesBothPlanesWhole) {
  LevelGrid grid;
  fillPlanes(grid, 7, 9);
  clearGrid(grid);
  for (int h = 0; h < kPlaneSize; ++h) {
    for (int v = 0; v < kPlaneSize; ++v) {
      ASSERT_EQ(grid.tilePlane[h][v], 0) << h << "," << v;
      ASSERT_EQ(grid.objectPlane[h][v], 0) << h << "," << v;
    }
  }
}

// clearGridOutside keeps 1..keptH by 1..keptV and zeroes every other index of both planes.
TEST(LevelGridTest, ClearGridOutsideKeepsOnlyTheLevelsCells) {
  for (const auto& [keptH, keptV] :
       {Cell{0, 0}, Cell{200, 0}, Cell{0, 200}, Cell{1, 1}, Cell{200, 130}, Cell{127, 129},
        Cell{256, 256}, Cell{300, -4}}) {
    LevelGrid grid;
    fillPlanes(grid, 7, 9);
    clearGridOutside(grid, keptH, keptV);
    for (int h = 0; h < kPlaneSize; ++h) {
      for (int v = 0; v < kPlaneSize; ++v) {
        const bool kept = h >= 1 && h <= keptH && v >= 1 && v <= keptV;
        ASSERT_EQ(grid.tilePlane[h][v], kept ? 7 : 0)
            << keptH << "x" << keptV << " " << h << "," << v;
        ASSERT_EQ(grid.objectPlane[h][v], kept ? 9 : 0)
            << keptH << "x" << keptV << " " << h << "," << v;
      }
    }
  }
}

TEST(LevelGridTest, BorderOf30By20IsTwoCellsThick) {
  LevelGrid grid;
  grid.mapH = 30;
  grid.mapV = 20;
  addBorder(grid);
  std::set<Cell> expected;
  for (int h = 1; h <= 30; ++h) {
    for (int v = 1; v <= 20; ++v) {
      if (h <= 2 || h >= 29 || v <= 2 || v >= 19) expected.insert({h, v});
    }
  }
  EXPECT_EQ(borderCells(grid), expected);
  for (int h = 0; h < kPlaneSize; ++h) {
    for (int v = 0; v < kPlaneSize; ++v) ASSERT_EQ(grid.objectPlane[h][v], 0);
  }
}

struct SmallBorderCase {
  int mapH;
  int mapV;
  std::set<Cell> cells;
};
// Printed by its size, so that the test's name is the same in every run.
void PrintTo(const SmallBorderCase& size, std::ostream* out) {
  *out << size.mapH << " x " << size.mapV;
}

class SmallBorderTest : public ::testing::TestWithParam<SmallBorderCase> {};

// Tiny and degenerate sizes: the frame reaches row and column 0, but never leaves the planes.
TEST_P(SmallBorderTest, FrameStaysInThePlanes) {
  LevelGrid grid;
  grid.mapH = GetParam().mapH;
  grid.mapV = GetParam().mapV;
  addBorder(grid);
  EXPECT_EQ(borderCells(grid), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SmallBorderTest,
    ::testing::Values(SmallBorderCase{1, 1, {{1, 1}, {1, 2}, {2, 1}, {1, 0}, {0, 1}}},
                      SmallBorderCase{0, 0, {}},
                      // Width 0 would reach column -1; that write is skipped.
                      SmallBorderCase{0, 2, {{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}},
                      SmallBorderCase{-3, 1, {{1, 1}, {2, 1}}}));

TEST(LevelGridTest, BorderOfTheLargestLevelReachesThePlanesEdge) {
  LevelGrid grid;
  grid.mapH = 256;
  grid.mapV = 256;
  addBorder(grid);
  EXPECT_EQ(grid.tilePlane[256][100], kBorderTile);
  EXPECT_EQ(grid.tilePlane[255][100], kBorderTile);
  EXPECT_EQ(grid.tilePlane[100][256], kBorderTile);
  EXPECT_EQ(grid.tilePlane[254][254], 0);
  EXPECT_EQ(borderCells(grid).size(), 4u * 256u * 2u - 16u);
}

TEST(LevelGridTest, DoorCodesHoldTheirExitCell) {
  EXPECT_EQ(doorCodeForExit(5, 7), 1287);
  EXPECT_TRUE(isDoorCode(1287));
  EXPECT_EQ(doorExitOf(1287), (DoorExit{5, 7}));
  EXPECT_TRUE(isDoorCode(kNewDoorCode));
  // Column 130 would give 33283, which is no door: no code holds that exit.
  EXPECT_EQ(doorCodeForExit(130, 3), std::nullopt);
  EXPECT_FALSE(isDoorCode(33283));
  EXPECT_FALSE(isDoorCode(255));
  EXPECT_TRUE(isDoorCode(32767));
  EXPECT_FALSE(isDoorCode(32768));
}

}  // namespace
}  // namespace brimstack
