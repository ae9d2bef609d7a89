// The committed sample levels (assets/levels), laid out in a working folder of the test's own and
// loaded as the editor loads them: their sizes, headers, borders, doors, monsters and a maze
// that shows change as it scrolls.
#include <gtest/gtest.h>

#include <set>

#include "level/door_code.h"
#include "level/level_file.h"
#include "support/assets.h"
#include "support/level_test_folder.h"

namespace brimstack {
namespace {

class SampleLevelsTest : public LevelFolderTest {
 protected:
  void SetUp() override {
    LevelFolderTest::SetUp();
    layOutWorkFolder(folder_);
  }
};

std::set<int32_t> tilesIn(const LevelGrid& grid, int firstH, int firstV, int size) {
  std::set<int32_t> tiles;
  for (int h = firstH; h < firstH + size; ++h) {
    for (int v = firstV; v < firstV + size; ++v) tiles.insert(grid.tilePlane[h][v]);
  }
  return tiles;
}

TEST_F(SampleLevelsTest, ThreeLevelsLoadWithTheirSizesAndContents) {
  LevelGrid grid;

  loadLevel(grid, "1");
  EXPECT_EQ(grid.mapH, 60);
  EXPECT_EQ(grid.mapV, 30);
  EXPECT_EQ(grid.header, buildHeader(60, 30));
  int doors = 0;
  int monsters = 0;
  for (int h = 1; h <= grid.mapH; ++h) {
    for (int v = 1; v <= grid.mapV; ++v) {
      const ObjectCode code = grid.objectPlane[h][v];
      if (isDoorCode(code)) {
        ++doors;
        const DoorExit exit = doorExitOf(code);
        EXPECT_GE(exit.h, 3);  // inside the border
        EXPECT_LE(exit.h, grid.mapH - 2);
        EXPECT_GE(exit.v, 3);
        EXPECT_LE(exit.v, grid.mapV - 2);
      }
      if ((code >= 1 && code <= 19) || code == 255) ++monsters;
    }
  }
  EXPECT_EQ(doors, 2);
  EXPECT_GE(monsters, 4);
  EXPECT_EQ(grid.tilePlane[1][1], kBorderTile);

  loadLevel(grid, "2");
  EXPECT_EQ(grid.mapH, 20);
  EXPECT_EQ(grid.mapV, 20);

  loadLevel(grid, "3");
  EXPECT_EQ(grid.mapH, 256);
  EXPECT_EQ(grid.mapV, 256);
  EXPECT_EQ(grid.header, buildHeader(256, 256));
  EXPECT_EQ(grid.tilePlane[256][256], kBorderTile);
  // Scrolling shows change: views across the maze differ from one another.
  std::set<std::set<int32_t>> views;
  for (const int corner : {1, 60, 120, 180, 237})
    views.insert(tilesIn(grid, corner, 238 - corner, 20));
  EXPECT_GE(views.size(), 3u);
  EXPECT_GE(tilesIn(grid, 1, 1, 256).size(), 10u);
}

}  // namespace
}  // namespace brimstack
