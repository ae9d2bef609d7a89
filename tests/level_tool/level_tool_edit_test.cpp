// brimstack-level replace and new run as a program, held to what the editor itself writes: new
// against a headless editor's F8 and F5, replace against the sample levels cell by cell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "level/level_grid.h"
#include "platform/key_codes.h"
#include "support/assets.h"
#include "support/editor_session.h"
#include "support/level_bytes.h"
#include "support/level_test_folder.h"
#include "support/tool_run.h"

namespace brimstack {
namespace {

namespace fs = std::filesystem;

// The planes of a level file as the editor reads them.
std::unique_ptr<LevelGrid> gridOf(const Bytes& file) {
  auto grid = std::make_unique<LevelGrid>();
  readLevelBytes(*grid, file);
  return grid;
}

class NewLevelTest : public EditorSessionTest {};

// The editor starts on an empty level 1, F8 makes level 7 of the size, F5 saves it; new writes
// a file of the same name in another folder.
TEST_F(NewLevelTest, NewWritesWhatF8ThenF5SaveInTheEditor) {
  fs::create_directory("made");
  const struct {
    int width;
    int height;
  } sizes[] = {{20, 15}, {1, 1}, {0, 0}, {256, 256}, {200, 3}};
  for (const auto& size : sizes) {
    const std::string w = std::to_string(size.width);
    const std::string h = std::to_string(size.height);
    SCOPED_TRACE(w + " x " + h);
    fs::remove("LEVEL07.RVL");
    fs::remove("made/LEVEL07.RVL");
    runScript({holding({scan::F8}), holding({scan::F5})}, "1\r7\r" + w + "\r" + h + "\r");
    const Bytes saved = readFile("LEVEL07.RVL");
    ASSERT_FALSE(saved.empty());
    const ToolRun run = runTool({"new", "made/LEVEL07.RVL", w, h});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote made/LEVEL07.RVL: a new " + w + " x " + h +
                           " level with its border, " + std::to_string(saved.size()) + " bytes\n");
    EXPECT_EQ(readFile("made/LEVEL07.RVL"), saved);
  }
}

// Whatever has the name stays without --force; with it only a file (or the file a link names)
// is replaced, and the file layer refuses a folder or a FIFO, which is never waited on.
TEST_F(NewLevelTest, NewRefusesANameInUseUnlessForcedAndNeverAFolderOrFifo) {
  const Bytes old = {1, 2, 3};
  const Bytes level = [] {
    Bytes bytes = buildHeader(2, 2);
    appendCells(bytes, {272, 272, 272, 272, 0, 0, 0, 0});
    return bytes;
  }();
  writeFile("target.RVL", old);
  const struct {
    const char* label;
    std::function<void()> make;
    const char* refused;  // without --force
    const char* forced;   // with it; empty: written
  } cases[] = {
      {"a file", [&] { writeFile("IN.RVL", old); }, "a file of that name is there; --force", ""},
      {"a link", [&] { fs::create_symlink("target.RVL", "IN.RVL"); },
       "a file of that name is there (a link); --force replaces the file it names", ""},
      {"a link to nothing", [&] { fs::create_symlink("missing.RVL", "IN.RVL"); },
       "a file of that name is there (a link)", "a link to a missing file"},
      {"a folder", [&] { fs::create_directory("IN.RVL"); },
       "a file of that name is there (a folder)", "it is a folder"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo("IN.RVL", 0644), 0); },
       "a file of that name is there (a FIFO)", "not a regular file (a FIFO)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all("IN.RVL");
    writeFile("target.RVL", old);
    c.make();
    const fs::file_type type = fs::symlink_status("IN.RVL").type();
    ToolRun run = runTool({"new", "IN.RVL", "2", "2"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot write IN.RVL: " + std::string(c.refused)), std::string::npos)
        << run.err;
    EXPECT_EQ(readFile("target.RVL"), old);

    run = runTool({"new", "IN.RVL", "2", "2", "--force"});
    EXPECT_EQ(fs::symlink_status("IN.RVL").type(), type);
    if (*c.forced == '\0') {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(readFile("IN.RVL"), level);  // through the link: its file
    } else {
      EXPECT_EQ(run.status, 2);
      EXPECT_NE(run.err.find(c.forced), std::string::npos) << run.err;
    }
  }
}

class ReplaceTest : public LevelFolderTest {
 protected:
  void SetUp() override {
    LevelFolderTest::SetUp();
    layOutWorkFolder(folder_);  // our own copies: the in-place and bitmap cases write here
  }
};

// The cells a replace may change, corners in order.
struct Area {
  int firstH, firstV, lastH, lastV;
};

// A pair of one plane.
struct ExpectedPair {
  bool objectPlane;
  int32_t from;
  int32_t to;
};

// Each run writes OUT.RVL from LEVEL01 (60 x 30); every cell is held to what the pairs say of
// it, and the line to the cells counted.
TEST_F(ReplaceTest, ReplaceChangesExactlyTheCellsItCounts) {
  const Bytes input = readFile("LEVEL01.RVL");
  const auto before = gridOf(input);
  const struct {
    const char* label;
    std::vector<std::string> options;
    Area area;  // where the cells may change
    std::vector<ExpectedPair> pairs;
  } cases[] = {
      {"one tile everywhere", {"--tile", "10=11"}, {1, 1, 60, 30}, {{false, 10, 11}}},
      {"an area", {"--tile", "10=11", "--area", "30,3,48,20"}, {30, 3, 48, 20}, {{false, 10, 11}}},
      {"its corners swapped",
       {"--tile", "10=11", "--area", "48,20,30,3"},
       {30, 3, 48, 20},
       {{false, 10, 11}}},
      {"the other two corners",
       {"--area", "30,20,48,3", "--tile", "10=11"},
       {30, 3, 48, 20},
       {{false, 10, 11}}},
      {"one cell", {"--tile", "272=0", "--area", "1,1,1,1"}, {1, 1, 1, 1}, {{false, 272, 0}}},
      {"two tiles swapped and objects",
       {"--tile", "10=3", "--tile", "3=10", "--object", "255=1", "--object", "32772=0"},
       {1, 1, 60, 30},
       {{false, 10, 3}, {false, 3, 10}, {true, 255, 1}, {true, 32772, 0}}},
  };
  std::vector<size_t> counted;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args = {"replace", "LEVEL01.RVL"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"-o", "OUT.RVL"});
    const ToolRun run = runTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes output = readFile("OUT.RVL");
    ASSERT_EQ(output.size(), input.size());
    const auto after = gridOf(output);
    EXPECT_EQ(after->header, before->header);
    size_t cells = 0, tiles = 0, objects = 0;
    for (int h = 1; h <= 60; ++h) {
      for (int v = 1; v <= 30; ++v) {
        const Area& a = c.area;
        const bool inArea = h >= a.firstH && h <= a.lastH && v >= a.firstV && v <= a.lastV;
        int32_t tile = before->tilePlane[h][v];
        int32_t code = before->objectPlane[h][v];
        for (const ExpectedPair& pair : c.pairs) {
          const int32_t was =
              pair.objectPlane ? before->objectPlane[h][v] : before->tilePlane[h][v];
          if (!inArea || was != pair.from) continue;
          (pair.objectPlane ? code : tile) = pair.to;
        }
        EXPECT_EQ(after->tilePlane[h][v], tile) << h << ", " << v;
        EXPECT_EQ(after->objectPlane[h][v], code) << h << ", " << v;
        tiles += tile != before->tilePlane[h][v];
        objects += code != before->objectPlane[h][v];
        cells += tile != before->tilePlane[h][v] || code != before->objectPlane[h][v];
      }
    }
    EXPECT_GT(cells, 0u);
    counted.push_back(cells);
    EXPECT_EQ(run.out, "LEVEL01.RVL: replaced " + std::to_string(cells) + " cells (" +
                           std::to_string(tiles) + " tiles, " + std::to_string(objects) +
                           " objects) in (" + std::to_string(c.area.firstH) + ", " +
                           std::to_string(c.area.firstV) + ") to (" + std::to_string(c.area.lastH) +
                           ", " + std::to_string(c.area.lastV) + ")\nwrote OUT.RVL: 7236 bytes\n");
    EXPECT_EQ(readFile("LEVEL01.RVL"), input);
  }
  // The area leaves some of tile 10 alone, whichever corners name it.
  EXPECT_LT(counted[1], counted[0]);
  EXPECT_EQ(counted[2], counted[1]);
  EXPECT_EQ(counted[3], counted[1]);
}

// Without -o the input itself is replaced, and the same as -o would write; a run that changes
// no cell leaves it; a file stored with run records is noted and written as F5 writes it.
TEST_F(ReplaceTest, ReplaceWritesTheInputInPlaceOrOnlyTheOutput) {
  const Bytes original = readFile("LEVEL02.RVL");
  ASSERT_EQ(runTool({"replace", "LEVEL02.RVL", "--tile", "272=4", "-o", "OUT.RVL"}).status, 0);
  EXPECT_EQ(readFile("LEVEL02.RVL"), original);
  const ToolRun inPlace = runTool({"replace", "LEVEL02.RVL", "--tile", "272=4"});
  EXPECT_EQ(inPlace.status, 0) << inPlace.err;
  EXPECT_NE(inPlace.out.find("wrote LEVEL02.RVL: "), std::string::npos) << inPlace.out;
  EXPECT_EQ(readFile("LEVEL02.RVL"), readFile("OUT.RVL"));
  EXPECT_NE(readFile("LEVEL02.RVL"), original);

  Bytes runs = buildHeader(4, 3);
  appendRun(runs, 12, 5);
  appendRun(runs, 12, 0);
  writeFile("RUNS.RVL", runs);
  const ToolRun nothing = runTool({"replace", "RUNS.RVL", "--tile", "6=7"});
  EXPECT_EQ(nothing.status, 0);
  EXPECT_EQ(nothing.out,
            "RUNS.RVL: replaced 0 cells (0 tiles, 0 objects) in (1, 1) to (4, 3)\n"
            "RUNS.RVL left as it was\n");
  EXPECT_EQ(readFile("RUNS.RVL"), runs);

  const ToolRun noted = runTool({"replace", "RUNS.RVL", "--tile", "5=6"});
  EXPECT_EQ(noted.status, 0);
  EXPECT_NE(noted.out.find("note: RUNS.RVL is stored otherwise than the editor saves it"),
            std::string::npos)
      << noted.out;
  Bytes plain = buildHeader(4, 3);
  for (int i = 0; i < 12; ++i) appendCells(plain, {6});
  for (int i = 0; i < 12; ++i) appendCells(plain, {0});
  EXPECT_EQ(readFile("RUNS.RVL"), plain);
  // No temporary file is left beside the levels.
  EXPECT_EQ(entries(),
            (std::vector<std::string>{"BKResources", "LEVEL01.RVL", "LEVEL02.RVL", "LEVEL03.RVL",
                                      "OUT.RVL", "RUNS.RVL", "tool-err.txt", "tool-out.txt"}));
}

// Every refusal says why with status 2, before anything is written.
TEST_F(ReplaceTest, BadArgumentsExitWithTwoAndWriteNothing) {
  writeFile("WIDE.RVL", headerWithSize(257, 10));
  const Bytes level = readFile("LEVEL01.RVL");
  const Bytes sheet = readFile("BKResources/RVLTILES.bmp");
  runTool({"--help"});  // the files of the tool's streams are there from now on
  const std::vector<std::string> before = entries();
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"replace", "LEVEL01.RVL"}, "nothing to replace: give --tile A=B or --object A=B"},
      {{"replace", "LEVEL01.RVL", "--tile"}, "--tile needs A=B"},
      {{"replace", "LEVEL01.RVL", "--tile", "5"}, "--tile 5: needs A=B"},
      {{"replace", "LEVEL01.RVL", "--tile", "x=1"}, "'x' is not a whole number from 0 to 65535"},
      {{"replace", "LEVEL01.RVL", "--object", "1=-2"}, "'-2' is not a whole number"},
      {{"replace", "LEVEL01.RVL", "--tile", "1="}, "'' is not a whole number"},
      {{"replace", "LEVEL01.RVL", "--tile", "70000=1"}, "70000 is above 65535"},
      {{"replace", "LEVEL01.RVL", "--object", "1=65536"}, "65536 is above 65535"},
      {{"replace", "LEVEL01.RVL", "--tile", "1=65278"}, "65278 cannot be stored"},
      {{"replace", "LEVEL01.RVL", "--tile", "1=2", "--tile", "1=3"}, "1 is already replaced by 2"},
      {{"replace", "LEVEL01.RVL", "--tile", "1=2", "--area", "1,2,3"}, "four whole numbers"},
      {{"replace", "LEVEL01.RVL", "--tile", "1=2", "--area", "1,2,3,4,5"}, "four whole numbers"},
      {{"replace", "LEVEL01.RVL", "--tile", "1=2", "--area", "1,1,2,2", "--area", "1,1,2,2"},
       "--area given twice"},
      {{"replace", "LEVEL01.RVL", "--tile", "1=2", "--area", "1,1,61,2"},
       "LEVEL01.RVL: --area 1,1,61,2: H 61 lies outside the level's 1 to 60"},
      {{"replace", "LEVEL01.RVL", "--tile", "1=2", "--area", "1,0,4,4"},
       "V 0 lies outside the level's 1 to 30"},
      {{"replace", "WIDE.RVL", "--tile", "1=2"}, "is above 256, and the editor refuses it"},
      {{"replace", "LEVEL01.RVL", "--tile", "1=2", "-o", "./LEVEL01.RVL"},
       "it is the input file LEVEL01.RVL itself"},
      {{"replace", "BKResources/RVLTILES.bmp", "--tile", "1=2"}, "it is the tile sheet"},
      {{"new", "x.RVL"}, "needs the width and the height"},
      {{"new", "x.RVL", "4", "4", "4"}, "one input file only"},
      {{"new", "x.RVL", "-5", "4"}, "the width -5 is not a whole number from 0 to 256"},
      {{"new", "x.RVL", "4", "257"}, "the height 257 is not a whole number from 0 to 256"},
      {{"new", "x.RVL", "4", "4x"}, "the height 4x is not"},
      {{"new", "x.RVL", "4", "4", "-o", "y.RVL"}, "unknown option -o"},
      {{"new", "BKResources/RVLTILES.bmp", "4", "4", "--force"}, "it is the tile sheet"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << "\n" << run.err;
    EXPECT_EQ(run.out, "") << c.message;
  }
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(readFile("LEVEL01.RVL"), level);
  EXPECT_EQ(readFile("BKResources/RVLTILES.bmp"), sheet);
}

TEST_F(ReplaceTest, EachCommandHasItsHelp) {
  for (const char* command : {"replace", "new"}) {
    const ToolRun run = runTool({command, "--help"});
    EXPECT_EQ(run.status, 0) << command;
    EXPECT_EQ(run.out.find(std::string("Usage: brimstack-level ") + command), 0u) << run.out;
  }
  const std::string help = runTool({"--help"}).out;
  EXPECT_NE(help.find("  replace FILE --tile A=B"), std::string::npos) << help;
  EXPECT_NE(help.find("  new FILE W H [--force]"), std::string::npos) << help;
}

}  // namespace
}  // namespace brimstack
