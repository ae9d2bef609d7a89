// brimstack-level resize and find run as a program: resize held to what the editor's Ctrl+E and
// F5 write, its offsets to a level built by hand, its refusals leaving the file alone; find's
// lines in rows over several files, with the doors' exits, the count and grep's statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/door_code.h"
#include "level/level_commands.h"
#include "level/level_file.h"
#include "platform/key_codes.h"
#include "support/editor_session.h"
#include "support/tool_run.h"

namespace brimstack {
namespace {

namespace fs = std::filesystem;

// Written into the object plane by roomBytes and searched for as "--object 2" in the find test, so
// the two change together.
constexpr int32_t kBat = 2;

// The result of doorCodeForExit is dereferenced unchecked, so the exit passed in must be one that
// has a code.
DoorCode door(int h, int v) { return *doorCodeForExit(h, v); }

// A bordered level of this size with a tile, a bat and a door placed relative to (dh, dv): the
// test's level before and after a resize.
FileBytes roomBytes(int width, int height, int dh = 0, int dv = 0) {
  // The size goes into the level before newLevel runs, because newLevel is handed nothing but the
  // level.
  LevelGrid level;
  level.mapH = width;
  level.mapV = height;
  newLevel(level);
  // Shifts a cell by the offset and drops it when it lands outside the new size, as a resize must.
  // A tile of -1 leaves the cell as newLevel made it, which keeps the bat and the door from
  // needing a tile of their own.
  const auto put = [&](int h, int v, int32_t tile, int32_t object) {
    h += dh;
    v += dv;
    if (h < 1 || v < 1 || h > width || v > height) return;
    if (tile >= 0) level.tilePlane[h][v] = tile;
    level.objectPlane[h][v] = object;
  };
  put(10, 10, 5, 0);
  put(11, 12, -1, kBat);
  // The exit moves by the same offset as the door. With width 25 and offset -5,0 the door stands
  // at (15, 30) and leads to (35, 50), past the right edge: the one door the resize reports.
  put(20, 30, -1, door(40 + dh, 50 + dv));
  return levelFileBytes(level);
}

class LevelToolRoomsTest : public EditorSessionTest {};

TEST_F(LevelToolRoomsTest, ResizeWritesWhatCtrlEThenF5SaveInTheEditor) {
  fs::create_directory("made");
  // One size wider, one that cuts off the door at (20, 30), the smallest and the largest.
  const struct { int width, height; } sizes[] = {{96, 64}, {30, 20}, {1, 1}, {256, 256}};
  for (const auto& size : sizes) {
    const std::string w = std::to_string(size.width);
    const std::string h = std::to_string(size.height);
    SCOPED_TRACE(w + " x " + h);
    writeFile("LEVEL01.RVL", roomBytes(64, 64));
    ScriptedPoll resize = holding({});
    resize.shortcuts = {Shortcut::ResizeLevel};
    // The typed answers are the level number, the new width and the new height, each ended by a
    // carriage return.
    runScript({resize, holding({scan::F5})}, "1\r" + w + "\r" + h + "\r");
    const std::vector<uint8_t> saved = readFile("LEVEL01.RVL");
    writeFile("made/LEVEL01.RVL", roomBytes(64, 64));
    const ToolRun run = runTool({"resize", "made/LEVEL01.RVL", w, h});
    EXPECT_EQ(run.status, 0) << run.err;
    // Compared up to the semicolon, since the counts after it depend on what the size cuts off.
    EXPECT_EQ(run.out.substr(0, run.out.find(';')),
              "made/LEVEL01.RVL: resized from 64 x 64 to " + w + " x " + h);
    EXPECT_EQ(readFile("made/LEVEL01.RVL"), saved);
  }
}

// Each expected file is built by roomBytes at the new size with its content already shifted, so
// the tool is held to bytes it had no part in. The sizes told are a 36-byte header and four bytes
// a cell: 36 + 4 x 96 x 64 = 24612.
TEST_F(LevelToolRoomsTest, AnOffsetMovesTheContentWithItsDoorsExitsAndTheBorderGoesToTheNewEdges) {
  const struct {
    std::vector<std::string> args;
    int width, height, dh, dv;
    std::string told;
  } cases[] = {
      {{"96", "64", "--offset", "32,0"},
       96,
       64,
       32,
       0,
       "L.RVL: resized from 64 x 64 to 96 x 64, content moved by 32,0; 0 objects gone, 0 doors "
       "lead outside the level\nwrote out.RVL: 24612 bytes\n"},
      {{"64", "64", "--offset", "-5,-6"},
       64,
       64,
       -5,
       -6,
       "L.RVL: resized from 64 x 64 to 64 x 64, content moved by -5,-6; 0 objects gone, 0 doors "
       "lead outside the level\nwrote out.RVL: 16420 bytes\n"},
      {{"25", "64", "--offset", "-5,0"},
       25,
       64,
       -5,
       0,
       "L.RVL: resized from 64 x 64 to 25 x 64, content moved by -5,0; 0 objects gone, 1 door "
       "leads outside the level\nwrote out.RVL: 6436 bytes\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    writeFile("L.RVL", roomBytes(64, 64));
    std::vector<std::string> args{"resize", "L.RVL"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", "out.RVL"});
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.told);
    EXPECT_EQ(readFile("out.RVL"), roomBytes(c.width, c.height, c.dh, c.dv));
    // With -o the result goes elsewhere and the input keeps its bytes.
    EXPECT_EQ(readFile("L.RVL"), roomBytes(64, 64));
  }
}

// A width of -5 is taken as a number out of range, not as an option. An offset of 64 on 64 columns
// puts even column 1 at 65, so nothing would be left; that is refused rather than written as a
// bare border.
TEST_F(LevelToolRoomsTest, ResizeRefusesBadSizesAndOffsetsWithStatusTwoAndLeavesTheFile) {
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"0", "64"}, "cannot resize: the width 0 is not from 1 to 256"},
      {{"64", "257"}, "the height 257 is not a whole number from 1 to 256"},
      {{"-5", "64"}, "the width -5 is not a whole number from 1 to 256"},
      {{"64", "64", "--offset", "64,0"}, "would push every cell out of a 64 x 64 level"},
      {{"64", "64", "--offset", "0,-64"}, "would push every cell out of a 64 x 64 level"},
      {{"64", "64", "--offset", "7"}, "--offset needs DH,DV"},
      {{"64"}, "needs the new width and height"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    // Written anew for each case, so that a file changed by one case cannot make the next one
    // fail.
    writeFile("L.RVL", roomBytes(64, 64));
    std::vector<std::string> args{"resize", "L.RVL"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFile("L.RVL"), roomBytes(64, 64));
  }
}

TEST_F(LevelToolRoomsTest, FindListsTheCellsOfEveryFileInRowsWithTheCountAndGrepsStatus) {
  writeFile("A.RVL", roomBytes(64, 64));
  // Shifted by 3,-2, the bat at (11, 12) is at (14, 10) here and tile 5 at (13, 8), so lines from
  // the two files cannot be confused.
  writeFile("B.RVL", roomBytes(64, 64, 3, -2));
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{"A.RVL", "B.RVL", "--object", "2"}, 0, "A.RVL 11 12\nB.RVL 14 10\n2 cells in 2 files\n"},
      {{"A.RVL", "--door"}, 0, "A.RVL 20 30 exit 40 50\n1 cell\n"},
      {{"B.RVL", "--tile", "5"}, 0, "B.RVL 13 8\n1 cell\n"},
      {{"A.RVL", "B.RVL", "--tile", "6"}, 1, "no cells found in 2 files\n"},
      {{"missing.RVL", "A.RVL", "--door"}, 2, "A.RVL 20 30 exit 40 50\n1 cell in 2 files\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"find"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = runTool(args);
    // A missing file makes the status 2 but does not stop the search: A.RVL's door is still
    // listed, and the missing file counts among the 2 files.
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
  // 64 x 64 cells less the 60 x 60 inside: rows first, the top two rows whole.
  const ToolRun border = runTool({"find", "A.RVL", "--tile", "272"});
  EXPECT_EQ(border.out.substr(0, 20), "A.RVL 1 1\nA.RVL 2 1\n");
  EXPECT_NE(border.out.find("A.RVL 64 1\nA.RVL 1 2\n"), std::string::npos);
  // 4096 - 3600 = 496, a border two cells thick.
  EXPECT_NE(border.out.find("\n496 cells\n"), std::string::npos);
  // A cell has two bytes, so 65535 is the largest tile number it can hold.
  EXPECT_EQ(runTool({"find", "A.RVL", "--tile", "65536"}).status, 2);
  EXPECT_EQ(runTool({"find", "A.RVL", "--door", "--tile", "5"}).status, 2);
}

}  // namespace
}  // namespace brimstack
