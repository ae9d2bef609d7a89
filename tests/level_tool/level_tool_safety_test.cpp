// The level tool against what it must never do: write through a link, over a resource bitmap or
// outside the folder it was given, say something untrue, or take a map's kept values unchecked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "support/assets.h"
#include "support/level_bytes.h"
#include "support/level_test_folder.h"
#include "support/tool_run.h"

namespace brimstack {
namespace {

namespace fs = std::filesystem;

// Runs the level tool as a program on outputs, folders and maps it has to refuse, then looks at
// three things: the exit status, the exact message, and the disk. The fixture lays out a working
// folder and, beside it, a folder with one known file, so a write that follows a link shows up as
// changed bytes or an extra entry. Most tests are tables: a row sets up its obstacle, runs one
// command, and the shared checks follow. Paths are relative to the test's folder, so the fixture's
// set-up has to come first.
bool isLink(const std::string& path) { return fs::is_symlink(fs::symlink_status(path)); }

// A null device node of our own, in the test's folder; only root may make one.
bool makeNullDevice(const std::string& path) {
  return ::geteuid() == 0 && ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

class LevelToolSafetyTest : public LevelFolderTest {
 protected:
  // The base set-up runs first, since the relative paths below and folder_ rely on it. The kept
  // file is written last, beside the work folder's files and not among them.
  void SetUp() override {
    LevelFolderTest::SetUp();
    layOutWorkFolder(folder_);
    // A file outside every folder init is given, to be kept byte for byte.
    fs::create_directory("outside");
    writeFile("outside/kept.bmp", outsideBytes_);
  }

  // A 4 x 3 level as the editor writes it, and its map.
  void writeSmallInputs() {
    // The first 12 of the 24 cells are the tile plane, all tile 1, and the last 12 are the object
    // plane, all 0. The export then doubles as a check that the level is readable before a test
    // builds on its map.
    Bytes level = buildHeader(4, 3);
    for (int i = 0; i < 24; ++i) appendCells(level, {i < 12 ? 1 : 0});
    writeFile("SMALL.RVL", level);
    ASSERT_EQ(runTool({"export", "SMALL.RVL", "-o", "small.tmj"}).status, 0);
  }

  const Bytes outsideBytes_ = {'k', 'e', 'p', 't'};
};

TEST_F(LevelToolSafetyTest, InitWritesNoBitmapThroughALinkOrOverWhatIsNoFile) {
  // Each plants what is in the way in the folder "w" (or beside it), false when it cannot be
  // made here (a device node, without root).
  const struct {
    const char* name;
    // A link's target is resolved from the folder that holds the link, not from the test's folder.
    // So a link inside w/BKResources needs ../../outside to get out, while the one that stands in
    // for w/BKResources itself needs ../outside.
    std::function<bool()> plant;
    const char* folder;
    const char* message;
  } cases[] = {
      {"a bitmap a link out",
       [] { return ::symlink("../../outside/kept.bmp", "w/BKResources/RVLTILES.bmp") == 0; }, "w",
       "cannot write w/BKResources/RVLTILES.bmp: a link"},
      {"a bitmap a link to nothing",
       [] { return ::symlink("../../outside/new.bmp", "w/BKResources/House_Exit.bmp") == 0; }, "w",
       "cannot write w/BKResources/House_Exit.bmp: a link"},
      {"BKResources a link out",
       [] { return fs::remove("w/BKResources") && ::symlink("../outside", "w/BKResources") == 0; },
       "w", "cannot use w/BKResources: a link"},
      {"BKResources a file",
       [] { return fs::remove("w/BKResources") && (std::ofstream("w/BKResources") << "x"); }, "w",
       "cannot use w/BKResources: it is a file, not a folder"},
      {"a bitmap a folder", [] { return fs::create_directory("w/BKResources/BTN_BlankH.bmp"); },
       "w", "cannot write w/BKResources/BTN_BlankH.bmp: it is a folder"},
      {"a bitmap a FIFO", [] { return ::mkfifo("w/BKResources/BTN_BlankV.bmp", 0644) == 0; }, "w",
       "cannot write w/BKResources/BTN_BlankV.bmp: not a regular file (a FIFO)"},
      {"a bitmap a device", [] { return makeNullDevice("w/BKResources/RVLTILES.bmp"); }, "w",
       "cannot write w/BKResources/RVLTILES.bmp: not a regular file (a device)"},
      {"the folder a link to nothing", [] { return ::symlink("outside/made", "dangling") == 0; },
       "dangling", "cannot create dangling: it is a link to a missing folder"},
  };
  for (const auto& c : cases) {
    // Made anew for each row, because the plants expect an empty w/BKResources: fs::remove on a
    // folder works only when it is empty, and two rows replace the folder by a link or a file.
    fs::create_directories("w/BKResources");
    // A plant that fails skips its row without a failure, which is meant for the device row when
    // the test does not run as root. The folder is cleared here because the clean-up at the loop's
    // end is passed over.
    if (!c.plant()) {
      fs::remove_all("w");
      continue;
    }
    const ToolRun run = runTool({"init", c.folder});
    EXPECT_EQ(run.status, 2) << c.name;
    // The newline is part of the searched text, so the message must end where the row's text ends.
    // A longer reason after the same beginning would not match.
    EXPECT_NE(run.err.find("brimstack-level: " + std::string(c.message) + "\n"), std::string::npos)
        << c.name << "\n"
        << run.err;
    EXPECT_EQ(readFile("outside/kept.bmp"), outsideBytes_) << c.name;
    // Exactly one entry, kept.bmp, may be there. The rows that link to new.bmp, to the folder
    // itself or to outside/made would each leave a second entry if the tool wrote through the
    // link, even with kept.bmp unchanged.
    EXPECT_EQ(std::distance(fs::directory_iterator("outside"), fs::directory_iterator()), 1)
        << c.name;
    std::error_code ignored;
    // remove_all deletes a link itself and does not go into its target, so the row with
    // w/BKResources linked out leaves the outside folder alone. The error_code forms keep a failed
    // clean-up from throwing out of the test.
    fs::remove_all("w", ignored);
    fs::remove("dangling", ignored);
  }
}

TEST_F(LevelToolSafetyTest, InitKeepsEachLevelAndSaysWhatHasItsName) {
  fs::create_directory("w");
  ASSERT_EQ(::mkfifo("w/LEVEL01.RVL", 0644), 0);
  fs::create_directory("w/LEVEL02.RVL");
  ASSERT_EQ(::symlink("../outside/kept.bmp", "w/LEVEL03.RVL"), 0);
  const ToolRun run = runTool({"init", "w"});
  // Something unusual under a level's name is no error, unlike under a bitmap's name: init keeps
  // it, says so and still ends with 0.
  ASSERT_EQ(run.status, 0) << run.err;
  // One search for three lines together, so they must follow one another directly and in level
  // order.
  EXPECT_NE(run.out.find("kept w/LEVEL01.RVL: a file of that name is there (a FIFO)\n"
                         "kept w/LEVEL02.RVL: a file of that name is there (a folder)\n"
                         "kept w/LEVEL03.RVL: a file of that name is there (a link)\n"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(isLink("w/LEVEL03.RVL"));
  EXPECT_EQ(readFile("outside/kept.bmp"), outsideBytes_);
}

TEST_F(LevelToolSafetyTest, NoOutputReplacesAResourceBitmap) {
  writeSmallInputs();
  fs::create_directories("res/BKResources");
  // A second full set of bitmaps, so that the last command below can show that the refusal follows
  // the folder given with --resources and not just the default one.
  for (const auto& entry : fs::directory_iterator("BKResources")) {
    fs::copy_file(entry.path(), "res/BKResources" / entry.path().filename());
  }
  ASSERT_EQ(::symlink("BKResources/BTN_BlankH.bmp", "link.bmp"), 0);
  const struct {
    std::vector<std::string> args;
    const char* bitmap;
  } commands[] = {
      {{"render", "SMALL.RVL"}, "BKResources/"},
      {{"export", "SMALL.RVL"}, "BKResources/"},
      {{"import", "small.tmj"}, "BKResources/"},
      {{"sheet"}, "BKResources/"},
      {{"sheet", "--resources", "res"}, "res/BKResources/"},
  };
  for (const auto& c : commands) {
    for (const std::string name :
         {"RVLTILES.bmp", "BTN_BlankV.bmp", "BTN_BlankH.bmp", "House_Exit.bmp"}) {
      const std::string bitmap = c.bitmap + name;
      const Bytes before = readFile(bitmap);
      // A copy, because the row is shared by four bitmaps and each run needs its own -o at the
      // end.
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"-o", bitmap});
      const ToolRun run = runTool(args);
      const std::string what = c.args[0] + " -o " + bitmap;
      // The tile sheet has its own wording. For RVLTILES.bmp the message reads: cannot write
      // BKResources/RVLTILES.bmp: it is the tile sheet BKResources/RVLTILES.bmp itself.
      const char* kind = name == "RVLTILES.bmp" ? "the tile sheet " : "the resource bitmap ";
      EXPECT_EQ(run.status, 2) << what;
      EXPECT_NE(run.err.find("cannot write " + bitmap + ": it is " + kind + bitmap + " itself"),
                std::string::npos)
          << what << "\n"
          << run.err;
      EXPECT_EQ(run.out.find("wrote"), std::string::npos) << what;
      EXPECT_EQ(readFile(bitmap), before) << what;
    }
  }
  // The output name is a harmless one in the test's folder, so a comparison of names would let it
  // pass. The message must name the bitmap the link leads to.
  const ToolRun throughLink = runTool({"sheet", "-o", "link.bmp"});
  EXPECT_EQ(throughLink.status, 2);
  EXPECT_NE(throughLink.err.find("it is the resource bitmap BKResources/BTN_BlankH.bmp itself"),
            std::string::npos)
      << throughLink.err;
}

TEST_F(LevelToolSafetyTest, MessagesSayWhatIsTrue) {
  const std::string map = "{\"width\":1,\"height\":1,";
  const struct {
    std::vector<std::string> args;
    const char* mapText;  // written to map.tmj first, when given
    const char* message;
  } cases[] = {
      {{"sheet", "-o", "/proc/self/mem"},
       nullptr,
       "cannot write /proc/self/mem: its folder takes no new files, so it cannot be replaced"},
      {{"sheet", "-o", "missing/x.png"},
       nullptr,
       "cannot write missing/x.png: its folder does not exist"},
      {{"sheet", "-o", "LEVEL01.RVL/x.png"},
       nullptr,
       "cannot write LEVEL01.RVL/x.png: a part of its path is a file, not a folder"},
      {{"import", "map.tmj", "-o", "x.RVL"},
       "{\"width\":1,\"height\":1,\"tilesets\":[{\"firstgid\":9223372036854775808}]}",
       "map.tmj: tileset 1 has firstgid 9223372036854775808, not a gid"},
      {{"import", "map.tmj", "-o", "x.RVL"},
       "{\"width\":18446744073709551615,\"height\":1}",
       "map.tmj: the map is 18446744073709551615 x 1 cells"},
      {{"import", "map.tmj", "-o", "x.RVL"},
       "{\"width\":1,\"height\":1,\n\"tilesets\":[{\"name\":\"a\",\"firstgid\":1e400}]}",
       "map.tmj: not a map this tool reads: the number 1e400 at line 2 (field 'firstgid') is "
       "out of range"},
      {{"import", "map.tmj", "-o", "x.RVL"},
       "{x",
       "map.tmj: not JSON: parse error at line 1, column 2"},
  };
  for (const auto& c : cases) {
    if (c.mapText != nullptr) std::ofstream("map.tmj", std::ios::trunc) << c.mapText;
    const ToolRun run = runTool(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find("brimstack-level: " + std::string(c.message)), std::string::npos)
        << run.err;
    // The JSON library puts its own exception name in front of its messages, and that prefix must
    // not reach the user.
    EXPECT_EQ(run.err.find("json.exception"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists("x.RVL")) << c.message;
  }
  EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(LevelToolSafetyTest, ImportTakesOnlyKeptValuesOfCellsOnTheMap) {
  writeSmallInputs();
  const nlohmann::json exported = nlohmann::json::parse(readText("small.tmj"));
  // Thirteen entries, one more than the 4 x 3 = 12 cells. They also name cell (1, 1) again and
  // again, yet the expected message is about the count, so the count must be judged before the
  // repeats.
  std::string thirteen;
  for (int i = 0; i < 13; ++i) thirteen += "1,1=5 ";
  const struct {
    // Index into the map's layers: 0 is 'tiles' and 1 is 'objects'. Cells count from 1, so columns
    // run 1..4 and rows 1..3, and the rows below step just outside on each side.
    int layer;
    std::string values;
    const char* message;
  } cases[] = {
      {0, "1,1=5 0,1=5",
       "layer 'tiles': property 'values' entry '0,1=5' names cell (0, 1), "
       "off the 4 x 3 map"},
      {0, "5,1=5", "entry '5,1=5' names cell (5, 1), off the 4 x 3 map"},
      {1, "1,0=5", "layer 'objects': property 'values' entry '1,0=5' names cell (1, 0)"},
      {1, "4,4=5", "entry '4,4=5' names cell (4, 4), off the 4 x 3 map"},
      {0, "2,2=5 2,2=6", "entry '2,2=6' names cell (2, 2) a second time"},
      {0, thirteen,
       "layer 'tiles': property 'values' holds 13 entries, more than the map's 12 "
       "cells"},
      {1, "1,1=x", "entry '1,1=x' is not H,V=value with a value of 0..65535"},
  };
  for (const auto& c : cases) {
    nlohmann::json map = exported;
    // Three pairs that each begin with a string make one JSON object here, which is added to the
    // layer's properties. The change is made on a copy, so no case sees the values of the one
    // before.
    map["layers"][c.layer]["properties"].push_back(
        {{"name", "values"}, {"type", "string"}, {"value", c.values}});
    std::ofstream("map.tmj", std::ios::trunc) << map.dump();
    const ToolRun run = runTool({"import", "map.tmj", "-o", "x.RVL"});
    EXPECT_EQ(run.status, 2) << c.values;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.values << "\n" << run.err;
    EXPECT_FALSE(fs::exists("x.RVL")) << c.values;
  }
}

}  // namespace
}  // namespace brimstack
