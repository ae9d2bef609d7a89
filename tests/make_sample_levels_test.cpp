// The sample-level tool: the three levels it writes load back with their sizes and contents, the
// output is the same on every run, and a file already there is never replaced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "level/level_file.h"
#include "tests/level_test_folder.h"

namespace brimstack {
namespace {

using MakeSampleLevelsTest = LevelFolderTest;

// Gives back the raw status of the shell command, so 0 means the tool ran and exited with 0. The
// single quotes let either path contain spaces, though not a single quote. A relative folder is
// resolved against the test's current directory.
int runTool(const std::string& folder) {
  const std::string command =
      std::string("'") + BRIMSTACK_MAKE_SAMPLES + "' '" + folder + "' > /dev/null";
  return std::system(command.c_str());
}

// Collects the distinct tile values in a square, not their positions or counts. Nothing is
// clipped, so the caller must keep firstH + size - 1 and firstV + size - 1 inside the plane.
std::set<int32_t> tilesIn(const LevelGrid& grid, int firstH, int firstV, int size) {
  std::set<int32_t> tiles;
  for (int h = firstH; h < firstH + size; ++h) {
    for (int v = firstV; v < firstV + size; ++v) tiles.insert(grid.tilePlane[h][v]);
  }
  return tiles;
}

TEST_F(MakeSampleLevelsTest, WritesThreeLevelsThatLoadBack) {
  ASSERT_EQ(runTool("samples"), 0);
  // loadLevel is given only a level name, so the working directory must be the folder the tool
  // wrote to.
  ASSERT_EQ(::chdir("samples"), 0);
  LevelGrid grid;

  loadLevel(grid, "1");
  EXPECT_EQ(grid.mapH, 60);
  EXPECT_EQ(grid.mapV, 30);
  EXPECT_EQ(grid.header, buildHeader(60, 30));
  int doors = 0;
  int monsters = 0;
  // Cells are counted from 1, so the far edge is mapH itself.
  for (int h = 1; h <= grid.mapH; ++h) {
    for (int v = 1; v <= grid.mapV; ++v) {
      const ObjectCode code = grid.objectPlane[h][v];
      if (isDoorCode(code)) {
        ++doors;
        EXPECT_GE(doorExitH(code), 3);  // inside the border
        EXPECT_LE(doorExitH(code), grid.mapH - 2);
        EXPECT_GE(doorExitV(code), 3);
        EXPECT_LE(doorExitV(code), grid.mapV - 2);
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
  // The five squares run from (1, 237) to (237, 1). The last start is 237 because 237 + 19 = 256,
  // the map's edge.
  for (const int corner : {1, 60, 120, 180, 237})
    views.insert(tilesIn(grid, corner, 238 - corner, 20));
  EXPECT_GE(views.size(), 3u);
  EXPECT_GE(tilesIn(grid, 1, 1, 256).size(), 10u);
}

TEST_F(MakeSampleLevelsTest, SameOutputEveryRunAndExistingFilesAreKept) {
  ASSERT_EQ(runTool("first"), 0);
  ASSERT_EQ(runTool("second"), 0);
  for (const char* name : {"LEVEL01.RVL", "LEVEL02.RVL", "LEVEL03.RVL"}) {
    EXPECT_EQ(readFile(std::string("first/") + name), readFile(std::string("second/") + name))
        << name;
  }
  const std::vector<uint8_t> designersWork = {1, 2, 3};
  // Three bytes cannot be confused with the tool's own output, so any rewrite shows. The run must
  // still return 0.
  writeFile("second/LEVEL02.RVL", designersWork);
  ASSERT_EQ(runTool("second"), 0);
  EXPECT_EQ(readFile("second/LEVEL02.RVL"), designersWork);
  EXPECT_EQ(readFile("second/LEVEL01.RVL"), readFile("first/LEVEL01.RVL"));
}

}  // namespace
}  // namespace brimstack
