// The level tool run as a program on our sample levels and resources and on bad files, and the
// reader's run state that its check relies on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "drawing/map_view.h"
#include "drawing/resource_bitmap.h"
#include "drawing/tile_atlas.h"
#include "level/door_code.h"
#include "level/level_file.h"
#include "level_tool/level_check.h"
#include "level_tool/tiled_export.h"
#include "level_tool/tiled_import.h"
#include "platform/headless/headless_platform.h"
#include "platform/image_block.h"
#include "store/recovery.h"
#include "store/working_folder.h"
#include "support/assets.h"
#include "support/level_bytes.h"
#include "support/level_test_folder.h"
#include "support/png_picture.h"
#include "support/recovery_names.h"
#include "support/tool_run.h"

namespace brimstack {
namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends and a tool
// started next reads the whole text.
void writeText(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
}

// A plain level of 4 x 3 as the editor writes it: tile 1 everywhere, no objects, except the
// cells given.
Bytes plainLevel(int tileAt6 = 1, int codeAt8 = 0) {
  // Cells go row by row, four to a row, so index 5 is cell (2, 2) of the tile plane and index 7 is
  // cell (4, 2) of the object plane; the expected messages below name these cells. The file is 36
  // + 2 x 12 x 2 = 84 bytes, the object plane starting at offset 60.
  Bytes bytes = buildHeader(4, 3);
  for (int i = 0; i < 12; ++i) appendCells(bytes, {i == 5 ? tileAt6 : 1});
  for (int i = 0; i < 12; ++i) appendCells(bytes, {i == 7 ? codeAt8 : 0});
  return bytes;
}

// Header bytes 0-1 made to agree with a file whose cells end where it ends.
Bytes withLengthField(Bytes bytes) {
  // The field holds the file's length minus 8, low byte first, cut to 16 bits: a file of 7236
  // bytes gives 7228, stored as 3C 1C. The bytes come in by value, so the caller's copy stays as
  // it was; they must be at least 8 long.
  const size_t length = bytes.size() - 8;
  bytes[0] = static_cast<uint8_t>(length & 0xFF);
  bytes[1] = static_cast<uint8_t>((length >> 8) & 0xFF);
  return bytes;
}

class LevelToolTest : public LevelFolderTest {
 protected:
  // The tests name BKResources and LEVEL01.RVL to LEVEL03.RVL relative to this folder, so they
  // have to be laid out before a test body starts.
  void SetUp() override {
    LevelFolderTest::SetUp();
    layOutWorkFolder(folder_);
  }

  // A small level and its map, so that every output fits a FIFO's buffer.
  void writeSmallInputs() {
    // The map is exported from the level, so the level is written first. A failed ASSERT here
    // returns from this helper and not from the test that called it.
    writeFile("SMALL.RVL", plainLevel());
    ASSERT_EQ(runTool({"export", "SMALL.RVL", "-o", "small.tmj"}).status, 0);
  }
};

// Looks at the name itself with lstat: a link to a device does not pass, nor does a regular file
// put in the node's place.
bool isCharDevice(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// Device nodes of our own in the test's folder: the null device and the full one.
bool makeDevice(const std::string& path, unsigned minor) {
  // On Linux, major 1 has the null device at minor 3 and the full one at minor 7. Without root
  // mknod is not tried, and a refusal as root gives false too, so callers must be ready to go
  // without the node.
  return ::geteuid() == 0 && ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, minor)) == 0;
}

// The three commands that write, each on an input of its own kind.
struct WritingCommand {
  const char* command;
  const char* input;
};
// The inputs exist once writeSmallInputs has run, so a test that walks this table calls that
// first.
constexpr WritingCommand kWriting[] = {
    {"render", "SMALL.RVL"}, {"export", "SMALL.RVL"}, {"import", "small.tmj"}};

// Reads a run of three sevens cell by cell. After the third, pendingCount still stands at 1, so
// repeatOwed is what tells whether the run has another cell to give; the count alone would claim
// one too many.
TEST(LevelReaderTest, TellsWhetherTheLastCellIsOwedAgain) {
  Bytes file = buildHeader(0, 0);
  appendRun(file, 3, 7);
  LevelReader reader{file};
  const struct {
    bool owed;
    int pending;
  } expected[] = {{true, 2}, {true, 1}, {false, 1}};
  for (const auto& step : expected) {
    EXPECT_EQ(reader.nextCell(), 7);
    EXPECT_EQ(reader.repeatOwed, step.owed);
    EXPECT_EQ(reader.pendingCount, step.pending);
    // A run record takes 6 bytes: marker, count and value, two bytes each.
    EXPECT_EQ(reader.usedEnd(), kHeaderSize + 6);  // the record, whether or not it is used up
  }
  // Past the end of the bytes a cell reads as 0 and nothing is owed.
  EXPECT_EQ(reader.nextCell(), 0);
  EXPECT_FALSE(reader.repeatOwed);
}

TEST_F(LevelToolTest, CheckPassesTheSamplesAndAFileWithRuns) {
  // One plain cell and a run of 11 fill the 12 tiles, and a run of 12 fills the objects: 36 + 2 +
  // 6 + 6 = 50 bytes. The header is built for the plain 84 bytes, so without withLengthField the
  // check would report its length field.
  Bytes runs = buildHeader(4, 3);
  appendCells(runs, {1});
  appendRun(runs, 11, 3);  // the rest of the tile plane
  appendRun(runs, 12, 0);  // the whole object plane
  writeFile("LEVEL0R.RVL", withLengthField(runs));
  const struct {
    const char* name;
    const char* size;
  } sound[] = {{"LEVEL01.RVL", "60 x 30"},
               {"LEVEL02.RVL", "20 x 20"},
               {"LEVEL03.RVL", "256 x 256"},
               {"LEVEL0R.RVL", "4 x 3"}};
  for (const auto& file : sound) {
    const ToolRun run = runTool({"check", file.name});
    EXPECT_EQ(run.status, 0) << file.name << "\n" << run.out;
    // The whole output is compared, so a sound file gives this one line and no warning.
    EXPECT_EQ(run.out, std::string(file.name) + ": sound, " + file.size + " cells\n");
  }
}

// Each file is spoiled in one way and must give exactly one line, so a fault must not bring on
// further lines about its consequences. Messages are matched from their start and often stop
// early, which leaves the rest of the wording free.
TEST_F(LevelToolTest, CheckGivesOneLinePerProblem) {
  Bytes wide = buildHeader(4, 3);
  // The width is in bytes 4-5, low byte first: 0x012C is 300.
  wide[4] = 0x2C;  // 300
  wide[5] = 0x01;
  Bytes unfinished = buildHeader(4, 3);
  appendCells(unfinished, {1});
  // The record starts at offset 38, after the header and one cell. Of the 24 cells in both planes
  // 23 remain, and 30 - 23 = 7.
  appendRun(unfinished, 30, 5);  // 23 cells are left for it: 7 are still owed
  Bytes marker = buildHeader(2, 1);
  appendCells(marker, {1, 1});
  // A plain cell of 65278 would start a run record, so a run of one is the way to get that value
  // into a cell. The record starts at offset 40 and its value stands at 44, the offset the message
  // gives.
  appendRun(marker, 1, 65278);
  appendCells(marker, {0});
  Bytes lengthField = plainLevel();
  // The right value is 84 - 8 = 76.
  lengthField[0] = 99;
  Bytes planeField = plainLevel();
  // The right value is 4 x 3 cells of two bytes, 24.
  planeField[18] = 7;
  Bytes longer = plainLevel();
  // The length field still says 76, which fits where the cells end, so the three bytes after them
  // are the sole problem.
  longer.insert(longer.end(), {1, 2, 3});
  Bytes shorter = plainLevel();
  // 79 bytes are left. Object cell (2, 3) is the tenth of its plane, at 60 + 9 x 2 = 78, so its
  // first byte is there and its second is not.
  shorter.resize(shorter.size() - 5);

  // A door's code is its exit's column times 256 plus its row: (5, 2) gives 1282 and (2, 0) gives
  // 512. Columns and rows count from 1, so row 0 is outside just as column 5 of 4 is.
  const struct {
    const char* name;
    Bytes file;
    const char* line;
  } cases[] = {
      {"width above 256", wide, "offset 4: width 300 is above 256"},
      {"shorter", shorter,
       "file is 79 bytes but its header and cells need 84; from object cell (2, 3) at offset 78"},
      {"header cut short", Bytes(1, 0),
       "file is 1 bytes but its header and cells need 36; its 36-byte header is cut short"},
      {"longer", longer, "file is 87 bytes but its cells end at offset 84: the 3 bytes"},
      {"unfinished run", withLengthField(unfinished),
       "run record at offset 38 (count 30, value 5) still owes 7 cells after the last object "
       "cell (4, 3)"},
      {"marker cell", withLengthField(marker),
       "object cell (1, 1) at offset 44 reads as 65278, the run marker"},
      {"tile beyond the sheet", plainLevel(897), "tile cell (2, 2) holds tile 897, beyond"},
      {"door exit outside", plainLevel(1, *doorCodeForExit(5, 2)),
       "object cell (4, 2) is a door (code 1282) to (5, 2), outside the 4 x 3 level"},
      {"door exit in row 0", plainLevel(1, *doorCodeForExit(2, 0)),
       "object cell (4, 2) is a door (code 512) to (2, 0), outside"},
      {"length field", lengthField, "offset 0: header bytes 0-1 hold 99 but"},
      {"plane field", planeField,
       "offset 18: header bytes 18-19 hold 7 but one plane in bytes "
       "is 24"},
  };
  for (const auto& c : cases) {
    writeFile("BAD.RVL", c.file);
    const ToolRun run = runTool({"check", "BAD.RVL"});
    EXPECT_EQ(run.status, 1) << c.name;
    // Found at position 0: the line must begin with the file's name and this text, not merely hold
    // it somewhere.
    EXPECT_EQ(run.out.find("BAD.RVL: " + std::string(c.line)), 0u) << c.name << "\n" << run.out;
    // One line end means one problem.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << c.name << "\n" << run.out;
  }
}

// The editor reads a 0-byte file as the empty level and saves that level as 0 bytes: a level with
// nothing in it, worth a warning, not a damaged file.
TEST_F(LevelToolTest, ZeroByteFileIsAnEmptyLevelWithAWarning) {
  writeFile("LEVEL07.RVL", {});
  const std::string warning = "LEVEL07.RVL: warning: empty level (0 x 0): the file is 0 bytes\n";
  const ToolRun check = runTool({"check", "LEVEL07.RVL"});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out, warning + "LEVEL07.RVL: sound, 0 x 0 cells, 1 warning\n");
  // With --strict the warning alone makes the status 1, and the closing "sound" line is left out.
  const ToolRun strict = runTool({"check", "--strict", "LEVEL07.RVL"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.out, warning);
  const ToolRun info = runTool({"info", "LEVEL07.RVL"});
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.out.find("LEVEL07.RVL: 0 x 0 cells (H x V), 0 bytes\n"), 0u) << info.out;
  EXPECT_NE(info.out.find("\nwarnings:\n  empty level (0 x 0): the file is 0 bytes\n"),
            std::string::npos)
      << info.out;
  // The message for a file that is too short says how many bytes its header and cells "need"; it
  // must not turn up for the empty level.
  EXPECT_EQ(info.out.find("need"), std::string::npos) << info.out;
  EXPECT_EQ(check.err + strict.err + info.err, "");
}

TEST_F(LevelToolTest, CheckOfSeveralFilesGivesEachFilesLinesAndTheWorstStatus) {
  writeFile("BAD.RVL", plainLevel(897));
  // A door whose exit was never set is a warning: status 0, or 1 with --strict.
  writeFile("WARN.RVL", plainLevel(1, kNewDoorCode));
  const struct {
    std::vector<std::string> files;
    bool strict;
    int status;
  } cases[] = {
      {{"LEVEL01.RVL", "LEVEL03.RVL"}, false, 0},
      {{"WARN.RVL", "LEVEL02.RVL"}, false, 0},
      {{"WARN.RVL", "LEVEL02.RVL"}, true, 1},
      {{"LEVEL01.RVL", "BAD.RVL", "LEVEL02.RVL"}, false, 1},
      {{"BAD.RVL", "NONE.RVL", "LEVEL01.RVL"}, false, 2},
  };
  // The expected text is not written out. Each file is checked alone and the outputs are joined in
  // order, so a run over several files must say exactly what the single runs say. The status is
  // the worst of them: 0 for sound, 1 for a problem, 2 for a file that cannot be read.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"check"};
    std::string out;
    std::string err;
    for (const std::string& file : c.files) {
      // The option goes after the file name, here and in the joint run.
      std::vector<std::string> alone = {"check", file};
      if (c.strict) alone.push_back("--strict");
      const ToolRun run = runTool(alone);
      out += run.out;
      err += run.err;
      args.push_back(file);
    }
    if (c.strict) args.push_back("--strict");
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.status, c.status) << c.files[0] << "...";
    EXPECT_EQ(run.out, out);
    EXPECT_EQ(run.err, err);
  }
}

// The quick judgement of a sound file from its bytes answers only where examineLevel finds
// neither problem nor warning, and does answer for plain files.
TEST(LevelCheckTest, QuickJudgementAgreesWithTheFullOne) {
  Bytes runs = buildHeader(4, 3);
  appendCells(runs, {1});
  appendRun(runs, 11, 3);
  appendRun(runs, 12, 0);
  Bytes longer = plainLevel();
  longer.push_back(0);
  Bytes shorter = plainLevel();
  shorter.resize(shorter.size() - 2);
  Bytes lengthField = plainLevel();
  lengthField[0] = 99;
  // The marker stands here as a plain cell, so whoever reads the file takes it for the start of a
  // run record.
  Bytes markerObject = plainLevel(1, kRunMarkerCell);
  // The changed door stands at (4, 2) and the changed tile at (2, 2). An exit of (4, 2) therefore
  // leads the door to itself, and an exit of (2, 2) with kBorderTile there leads it onto the
  // border.
  const struct {
    const char* name;
    Bytes file;
    bool quick;
  } cases[] = {
      {"plain", plainLevel(), true},
      {"door inside", plainLevel(1, *doorCodeForExit(2, 2)), true},
      {"item", plainLevel(1, kFirstItemCode), true},
      {"last tile", plainLevel(kLastSheetTile), true},
      {"tile beyond the sheet", plainLevel(kLastSheetTile + 1), false},
      {"door never set", plainLevel(1, kNewDoorCode), false},
      {"door to itself", plainLevel(1, *doorCodeForExit(4, 2)), false},
      {"door to the border", plainLevel(kBorderTile, *doorCodeForExit(2, 2)), false},
      {"door outside", plainLevel(1, *doorCodeForExit(5, 2)), false},
      {"run marker", markerObject, false},
      {"an object code of no meaning", plainLevel(1, 61426), false},
      {"a small one", plainLevel(1, 10), false},
      {"runs", withLengthField(runs), false},
      {"longer", longer, false},
      {"shorter", shorter, false},
      {"length field", lengthField, false},
      {"empty level", buildHeader(0, 0), false},
      {"no header", {1, 2, 3}, false},
  };
  for (const auto& c : cases) {
    const std::optional<SoundSize> quick = soundWithoutWarnings(c.file);
    const LevelReport full = examineLevel(c.file);
    EXPECT_EQ(quick.has_value(), c.quick) << c.name;
    // Without a quick answer there is no size to compare.
    if (!quick) continue;
    EXPECT_TRUE(full.problems.empty() && full.warnings.empty()) << c.name;
    EXPECT_EQ(quick->mapH, full.mapH) << c.name;
    EXPECT_EQ(quick->mapV, full.mapV) << c.name;
  }
}

// The same keys in the opposite order, at every depth.
nlohmann::ordered_json reversedKeys(const nlohmann::ordered_json& value) {
  if (value.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& item : value) out.push_back(reversedKeys(item));
    return out;
  }
  if (!value.is_object()) return value;
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  std::vector<std::string> keys;
  for (const auto& item : value.items()) keys.push_back(item.key());
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) out[*key] = reversedKeys(value[*key]);
  return out;
}

// The layers' cells are read without a JSON value each: what the map says still decides, in any
// key order, with the last of a key given twice, and with whatever a cell holds.
TEST(TiledImportTest, LayerCellsReadAsTheMapSaysThem) {
  const Bytes level = plainLevel(7, *doorCodeForExit(2, 3));
  auto grid = std::make_unique<LevelGrid>();
  readLevelBytes(*grid, level);
  const std::string map = tiledMapJson(*grid, level, TiledTileset{"RVLTILES.bmp", {}});
  // Parsing and dumping takes out the white space, so that firstData is found as it is spelled
  // here and the text can be cut at fixed places.
  const std::string flat = nlohmann::ordered_json::parse(map).dump();
  const std::string firstData = "\"data\":[";
  // Puts text before the first data key, or right after the bracket that closes its array. The
  // cells are plain numbers, so the first closing bracket after the key ends the array. This is
  // how a key comes to be given twice, with either one last.
  const auto withFirstData = [&](const std::string& before, const std::string& after) {
    std::string text = flat;
    const size_t at = text.find(firstData);
    text.replace(at, firstData.size(), before + firstData);
    return after.empty() ? text : text.insert(text.find(']', at + before.size()) + 1, after);
  };
  // The first cell (and the comma after it) in place of cell.
  const auto withFirstCell = [&](const std::string& cell) {
    // The comma goes with the cell, so a replacement brings its own. An empty one takes the cell
    // out altogether and leaves 11 of the 12.
    std::string text = flat;
    const size_t at = text.find(firstData) + firstData.size();
    return text.replace(at, text.find(',', at) - at + 1, cell);
  };
  const struct {
    const char* name;
    std::string text;
    const char* error;  // empty: the level comes back byte for byte
  } cases[] = {
      {"as exported", map, ""},
      {"keys reversed", reversedKeys(nlohmann::ordered_json::parse(map)).dump(), ""},
      {"data given twice, the array last", withFirstData("\"data\":\"x\",", ""), ""},
      {"data given twice, a string last", withFirstData("", ",\"data\":\"x\""),
       "layer 'tiles' field 'data' is a string, not an array"},
      {"a cell that is an array", withFirstCell("[1,[2]],"),
       "layer 'tiles' holds a value that is not a tile id"},
      {"a negative cell", withFirstCell("-1,"),
       "layer 'tiles' holds a value that is not a tile id"},
      {"a fraction", withFirstCell("1.5,"), "layer 'tiles' holds a value that is not a tile id"},
      {"beyond 32 bits", withFirstCell("4294967296,"),
       "layer 'tiles' holds a value that is not a tile id"},
      {"a cell short", withFirstCell(""), "layer 'tiles' has no data array of 12 cells"},
  };
  // An empty expected error marks the cases that must succeed.
  for (const auto& c : cases) {
    const TiledImport imported = levelFromTiledJson(c.text);
    if (*c.error == '\0') {
      EXPECT_EQ(imported.error, "") << c.name;
      EXPECT_EQ(imported.levelFile, level) << c.name;
    } else {
      EXPECT_EQ(imported.error, c.error) << c.name;
    }
  }
}

// The header lines follow from the size: 36 + 4 x 60 x 30 = 7236 bytes, less 8 is 7228 or 0x1C3C,
// and one plane is 60 x 30 x 2 = 3600 or 0x0E10. Both stand low byte first, hence 3C 1C and 10 0E.
TEST_F(LevelToolTest, InfoShowsHeaderCountsAndEveryDoor) {
  const ToolRun run = runTool({"info", "LEVEL01.RVL"});
  ASSERT_EQ(run.status, 0) << run.err;
  LevelGrid grid;
  // The name given is the end of the file's name: "1" reads LEVEL01.RVL, as "Y" further down reads
  // LEVEL0Y.RVL.
  loadLevel(grid, "1");
  EXPECT_EQ(run.out.find("LEVEL01.RVL: 60 x 30 cells (H x V), 7236 bytes\n"), 0u) << run.out;
  for (const char* line :
       {"  0-1    3C 1C  7228: the file's length minus 8", "  4-5    3C 00  width 60\n",
        "  6-7    1E 00  height 30\n", "  18-19  10 0E  3600: one plane in bytes",
        "no run records\n", "doors: 2\n", "warnings: none\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  int doors = 0;
  // The doors are looked up in the loaded level and each must have its line with the exit worked
  // out from its code.
  for (int v = 1; v <= grid.mapV; ++v) {
    for (int h = 1; h <= grid.mapH; ++h) {
      const ObjectCode code = grid.objectPlane[h][v];
      if (!isDoorCode(code)) continue;
      ++doors;
      const DoorExit exit = doorExitOf(code);
      const std::string door = "  (" + std::to_string(h) + ", " + std::to_string(v) +
                               ") -> exit (" + std::to_string(exit.h) + ", " +
                               std::to_string(exit.v) + ")\n";
      EXPECT_NE(run.out.find(door), std::string::npos) << door;
    }
  }
  // Keeps the loop above from passing on a level in which it found no door.
  EXPECT_EQ(doors, 2);
  EXPECT_NE(run.out.find("          255       1  monster, symbol tile 858\n"), std::string::npos)
      << run.out;
}

TEST_F(LevelToolTest, RenderDrawsEachCellAsTheMapView) {
  // The atlas and palette the editor would have, from the same sheet.
  auto sheet = std::make_unique<ImageBlock>(kTileSheetBytes);
  Palette palette = defaultPalette();
  ASSERT_EQ(loadResourceBitmap("BKResources\\RVLTILES.bmp", sheet->bytes(), palette).result,
            BitmapResult::Loaded);
  auto atlas = std::make_unique<TileAtlas>();
  // The screen is a scratch one that lives until the end of this statement; the atlas is what the
  // test goes on with.
  buildTileAtlas(*std::make_unique<Screen>(), *atlas, sheet->bytes());
  LevelGrid grid;
  loadLevel(grid, "1");

  // A plain cell, the border, a monster, an item and both doors.
  std::vector<CellAddress> cells = {{1, 1}, {30, 15}, {60, 30}};
  for (int v = 1; v <= grid.mapV; ++v) {
    for (int h = 1; h <= grid.mapH; ++h) {
      const ObjectCode code = grid.objectPlane[h][v];
      if (code == 255 || code == 32768 || isDoorCode(code)) cells.push_back({h, v});
    }
  }
  // Three cells are fixed, so at least two more must have been found, or the objects would go
  // untested.
  ASSERT_GE(cells.size(), 5u);

  // The option --resources takes the BKResources folder itself or the folder that holds it, and
  // without it the tool finds the one in the working folder.
  const struct {
    std::vector<std::string> options;
    bool objects;
    int scale;
  } renders[] = {
      {{"--resources", "BKResources"}, true, 1},
      {{"--no-objects", "--resources", "."}, false, 1},
      {{"--scale", "3"}, true, 3},
  };
  for (const auto& r : renders) {
    std::vector<std::string> args = {"render", "LEVEL01.RVL", "-o", "level.png"};
    args.insert(args.end(), r.options.begin(), r.options.end());
    const ToolRun run = runTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture picture = readPng("level.png");
    ASSERT_EQ(picture.width, 60 * 16 * r.scale);
    ASSERT_EQ(picture.height, 30 * 16 * r.scale);
    for (const CellAddress& cell : cells) {
      Screen screen;
      // The expected cell comes from the map view's own drawing, put at the corner of a fresh
      // screen. With --no-objects the cell is drawn as if it held none.
      drawMapCell(screen, *atlas, grid.tilePlane[cell.h][cell.v],
                  r.objects ? grid.objectPlane[cell.h][cell.v] : kNoObject, 0, 0);
      // Counted rather than expected pixel by pixel, so a wrong cell gives one failure and not
      // hundreds.
      int differing = 0;
      for (int y = 0; y < 16 * r.scale; ++y) {
        for (int x = 0; x < 16 * r.scale; ++x) {
          // Three bytes a pixel, row by row, from a cell address that counts from 1. At scale 3,
          // cell (30, 15) starts at x = 29 x 48 = 1392 and y = 14 x 48 = 672 in a picture 2880
          // wide.
          const size_t at = 3 * (size_t((cell.v - 1) * 16 * r.scale + y) * size_t(picture.width) +
                                 size_t((cell.h - 1) * 16 * r.scale + x));
          // Whole division turns each block of scale x scale pixels back into the one pixel it was
          // drawn from: at scale 3, x of 0 to 2 all read screen pixel 0.
          const Rgb expected = palette[screen.pixel(x / r.scale, y / r.scale)];
          if (Rgb{picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2]} != expected) {
            ++differing;
          }
        }
      }
      EXPECT_EQ(differing, 0) << "cell (" << cell.h << ", " << cell.v << ") scale " << r.scale;
    }
  }
}

// 897 tiles in 13 columns make exactly 69 rows. The picture is 6 + 468 + 6 = 480 wide and 30 + 98
// + 3174 + 6 = 3308 high, so a change to a margin, a band or the number of tiles shows up in these
// sizes.
TEST_F(LevelToolTest, SheetDrawsEveryTileWithItsNumber) {
  // 13 columns of 36 pixels within 6-pixel margins; 69 rows of 46 below the title and the seven
  // bands (five whole Tiles Selector pages, the row before the Monster Selector, its tiles).
  constexpr int kWidth = 6 + 13 * 36 + 6;
  constexpr int kHeight = 30 + 7 * 14 + 69 * 46 + 6;
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--resources", "BKResources"}}) {
    std::vector<std::string> args = {"sheet", "-o", "sheet.png"};
    args.insert(args.end(), options.begin(), options.end());
    const ToolRun run = runTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote sheet.png: " + std::to_string(kWidth) + " x " +
                           std::to_string(kHeight) + " pixels (897 tiles)\n");
    const Picture picture = readPng("sheet.png");
    EXPECT_EQ(picture.width, kWidth);
    EXPECT_EQ(picture.height, kHeight);
    // Taken away so that the second pass cannot read the first one's picture.
    std::filesystem::remove("sheet.png");
  }
}

// A file no editor writes: odd fixed header bytes and a wrong length field, run records across
// the planes, a tile beyond the sheet, a linked door, a code without a symbol, a cell of 65278
// and bytes past the end.
// In the object plane's first row: 5 (from the run), the door, 10, 255, 65278.
Bytes oddLevel() {
  // With 5 x 4 there are 20 cells a plane. Two plain tiles and 18 cells of the run fill the tile
  // plane, and the run's 19th cell is object (1, 1).
  Bytes bytes = buildHeader(5, 4);
  // Three header bytes that differ from what buildHeader gives, to show that the header is carried
  // over and not made afresh.
  bytes[0] = 0x12;
  bytes[9] = 0x77;
  bytes[30] = 0x01;
  appendCells(bytes, {272, 2000});
  appendRun(bytes, 19, 5);  // to the end of the tile plane and one object cell on
  appendCells(bytes, {*doorCodeForExit(2, 3), 10, 255});
  appendRun(bytes, 1, 65278);
  // A count of 0 still gives a cell: the next test expects 32770 at (1, 2).
  appendRun(bytes, 0, 32770);
  // Six object cells are set by now, so 14 of the 99 are used and 85 stay owed.
  appendRun(bytes, 99, 0);  // left unfinished
  bytes.insert(bytes.end(), {9, 8, 7});
  return bytes;
}

// Holds import to undo export for any file the tool can export, damaged ones included: one with
// runs and odd bytes, one of 10 bytes that ends inside its header, and one of 0 bytes.
TEST_F(LevelToolTest, ExportThenImportGivesTheFileByteForByte) {
  writeFile("LEVEL0X.RVL", oddLevel());
  Bytes cutShort = plainLevel();
  cutShort.resize(10);
  writeFile("LEVEL0S.RVL", cutShort);
  writeFile("LEVEL0E.RVL", {});
  // The map goes into a folder of its own, so the tile sheet's path in it must lead from the map's
  // place, up and into BKResources, and not from the working folder.
  ASSERT_EQ(::mkdir("maps", 0755), 0);
  for (const char* name :
       {"LEVEL01.RVL", "LEVEL02.RVL", "LEVEL03.RVL", "LEVEL0X.RVL", "LEVEL0S.RVL", "LEVEL0E.RVL"}) {
    const ToolRun exported = runTool({"export", name, "-o", "maps/level.tmj"});
    ASSERT_EQ(exported.status, 0) << name << exported.err;
    const ToolRun imported = runTool({"import", "maps/level.tmj", "-o", "BACK.RVL"});
    ASSERT_EQ(imported.status, 0) << name << imported.err;
    EXPECT_EQ(readFile("BACK.RVL"), readFile(name)) << name;
  }

  // What Tiled sees of LEVEL01: the sheet as an embedded tileset beside the map, tile n as
  // gid n + 1, objects as their symbol tiles, and the header in hex.
  ASSERT_EQ(runTool({"export", "LEVEL01.RVL", "-o", "maps/level.tmj"}).status, 0);
  const auto map = nlohmann::json::parse(readText("maps/level.tmj"));
  LevelGrid grid;
  loadLevel(grid, "1");
  EXPECT_EQ(map["orientation"], "orthogonal");
  EXPECT_EQ(map["width"], 60);
  EXPECT_EQ(map["tilewidth"], 16);
  const auto& tileset = map["tilesets"][0];
  EXPECT_EQ(tileset["image"], "../BKResources/RVLTILES.bmp");
  EXPECT_EQ(tileset["columns"], 13);
  EXPECT_EQ(tileset["tilecount"], 897);
  EXPECT_EQ(tileset["firstgid"], 1);
  EXPECT_EQ(map["layers"][0]["name"], "tiles");
  EXPECT_EQ(map["layers"][1]["name"], "objects");
  for (int v = 1; v <= grid.mapV; ++v) {
    for (int h = 1; h <= grid.mapH; ++h) {
      // The layers list their cells row by row: cell (3, 2) is at 60 + 2 = 62.
      const size_t k = size_t((v - 1) * 60 + (h - 1));
      ASSERT_EQ(map["layers"][0]["data"][k], grid.tilePlane[h][v] + 1);
      const ObjectCode code = grid.objectPlane[h][v];
      // A door's code varies with its exit, so doors are told apart first and all shown as tile
      // 878; other codes get the tile symbolTileFor gives.
      const int symbol = isDoorCode(code) ? 878 : symbolTileFor(code);
      ASSERT_EQ(map["layers"][1]["data"][k], symbol + 1) << h << ", " << v;
    }
  }
  EXPECT_EQ(map["properties"][1]["name"], "header");
  // The first four header bytes in hex, beginning with the length field 3C 1C.
  EXPECT_EQ(map["properties"][1]["value"].get<std::string>().substr(0, 8), "3C1C0000");
}

// Layer 0 holds the tiles and layer 1 the objects. The address counts from 1, and the gid is given
// as it stands in the map, so callers add the tileset's firstgid themselves.
void setGid(nlohmann::json& map, int layer, int h, int v, int gid) {
  map["layers"][layer]["data"][size_t((v - 1) * map["width"].get<int>() + (h - 1))] = gid;
}

void writeMap(const std::string& name, const nlohmann::json& map) { writeText(name, map.dump()); }

// Paints over cells of an exported map as a user of Tiled would. Cells left alone must keep the
// codes the symbols cannot show, painted ones take the meaning of their new tile, and once
// something has changed the file is written as plain cells.
TEST_F(LevelToolTest, EditsMadeInTiledComeBack) {
  const Bytes odd = oddLevel();
  writeFile("LEVEL0X.RVL", odd);
  ASSERT_EQ(runTool({"export", "LEVEL0X.RVL", "-o", "level.tmj"}).status, 0);
  auto map = nlohmann::json::parse(readText("level.tmj"));
  setGid(map, 0, 2, 1, 4 + 1);    // the tile beyond the sheet painted over with tile 4
  setGid(map, 1, 2, 1, 878 + 1);  // the linked door painted with the door tile again
  setGid(map, 1, 3, 1, 877 + 1);  // the code without a symbol erased
  setGid(map, 1, 4, 1, 0);        // the big monster removed
  setGid(map, 1, 1, 3, 859 + 1);  // a new monster
  writeMap("level.tmj", map);
  const ToolRun refused = runTool({"import", "level.tmj", "-o", "LEVEL0Y.RVL"});
  EXPECT_EQ(refused.status, 2);  // the cell of 65278 cannot be written plainly
  EXPECT_NE(refused.err.find("object cell (5, 1) holds 65278"), std::string::npos) << refused.err;
  // The refusal comes before an output file is made.
  EXPECT_FALSE(std::filesystem::exists("LEVEL0Y.RVL"));

  setGid(map, 1, 5, 1, 859 + 1);  // a monster over it
  writeMap("level.tmj", map);
  const ToolRun run = runTool({"import", "level.tmj", "-o", "LEVEL0Y.RVL"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("written plainly"), std::string::npos) << run.out;
  // Two bytes for each of the 40 cells after the header, 116 in all: the runs and the three extra
  // bytes are gone.
  EXPECT_EQ(readFile("LEVEL0Y.RVL").size(), kHeaderSize + 4 * 20);
  LevelGrid grid;
  loadLevel(grid, "Y");
  // The original header stays, odd bytes and all, even though the cells are now stored another
  // way.
  EXPECT_EQ(grid.header, Bytes(odd.begin(), odd.begin() + kHeaderSize));
  EXPECT_EQ(grid.tilePlane[1][1], kBorderTile);
  // Tile 2000 stood here; painting the cell drops it.
  EXPECT_EQ(grid.tilePlane[2][1], 4);
  // Left alone, so it still has the value the run gave it.
  EXPECT_EQ(grid.tilePlane[3][1], 5);
  const struct {
    int h;
    int v;
    ObjectCode code;
  } codes[] = {
      {1, 1, 5},
      // still showing the symbol export gave it, so its exit stays
      {2, 1, *doorCodeForExit(2, 3)},
      {3, 1, kNoObject},
      {4, 1, kNoObject},
      {5, 1, 1},
      {1, 2, 32770},
      {1, 3, 1},
  };
  // Tile 859 gives object code 1. An object goes away both when its cell is painted with tile 877
  // and when its gid is 0.
  for (const auto& c : codes) EXPECT_EQ(grid.objectPlane[c.h][c.v], c.code) << c.h << ", " << c.v;

  // A map made in Tiled, without our properties or doors layer, gets a new level's header and
  // new doors.
  map.erase("properties");
  map["layers"][0].erase("properties");
  map["layers"][1].erase("properties");
  // The third layer is the one with the doors. It and the properties carry what a symbol tile
  // cannot, so after this a door is known by its tile alone and its exit is lost.
  map["layers"].erase(2);
  writeMap("level.tmj", map);
  ASSERT_EQ(runTool({"import", "level.tmj", "-o", "LEVEL0Z.RVL"}).status, 0);
  loadLevel(grid, "Z");
  EXPECT_EQ(grid.header, buildHeader(5, 4));
  EXPECT_EQ(grid.objectPlane[2][1], kNewDoorCode);
}

TEST_F(LevelToolTest, ErrorsExitWithTwoAndSayWhy) {
  writeFile("WIDE.RVL", [] {
    Bytes b = buildHeader(4, 3);
    // Bytes 6-7 hold the height, so it becomes 2 x 256 + 3 = 515.
    b[7] = 2;
    return b;
  }());
  writeText("not-json.tmj", "{x");
  // One byte more than the reader could use with every cell a run record.
  writeFile("HUGE.RVL", Bytes(kHeaderSize + 6 * 2 * 256 * 256 + 9, 0));
  ASSERT_EQ(::mkdir("folder.RVL", 0755), 0);
  // Messages are looked for anywhere in the error text, so a case may give just the part that
  // matters. After "--" the word --strict is a file name, which is why that case complains of a
  // missing file.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "brimstack-level: no command (see brimstack-level --help)\n"},
      {{"frobnicate"}, "unknown command 'frobnicate' (see brimstack-level --help)\n"},
      {{"render", "LEVEL01.RVL", "-o", "x.png", "--links=yes"}, "--links takes no value"},
      {{"render", "LEVEL01.RVL", "--scale=9", "-o", "x.png"}, "--scale needs a whole number"},
      {{"check", "--", "--strict"}, "no file --strict"},
      {{"check"}, "no input file"},
      {{"check", "NONE.RVL"}, "no file NONE.RVL"},
      {{"info", "folder.RVL"}, "cannot read folder.RVL"},
      {{"check", "HUGE.RVL"}, "cannot read HUGE.RVL: it is larger than 786476 bytes"},
      {{"info", "LEVEL01.RVL", "LEVEL02.RVL"}, "one input file only"},
      {{"render", "LEVEL01.RVL"}, "no output file"},
      {{"render", "LEVEL01.RVL", "-o"}, "-o needs a file name"},
      {{"render", "LEVEL01.RVL", "-o", "x.png", "--scale", "9"}, "--scale needs a whole number"},
      {{"render", "LEVEL01.RVL", "-o", "x.png", "--scale", "2x"}, "--scale needs a whole number"},
      {{"render", "LEVEL01.RVL", "-o", "x.png", "--bogus"}, "unknown option --bogus"},
      {{"check", "LEVEL01.RVL", "--no-objects"}, "unknown option --no-objects"},
      {{"render", "LEVEL01.RVL", "-o", "x.png", "--resources", "nowhere"},
       "no tile sheet at nowhere/BKResources/RVLTILES.bmp"},
      {{"render", "LEVEL03.RVL", "-o", "x.png", "--scale", "5"}, "choose a smaller scale"},
      {{"render", "WIDE.RVL", "-o", "x.png"}, "is above 256, and the editor refuses it"},
      {{"render", "LEVEL01.RVL", "-o", "no-folder/x.png"}, "cannot write no-folder/x.png"},
      {{"export", "LEVEL01.RVL", "-o", "no-folder/x.tmj"}, "cannot write no-folder/x.tmj"},
      {{"export", "WIDE.RVL", "-o", "x.tmj"}, "is above 256"},
      {{"import", "not-json.tmj", "-o", "x.RVL"}, "not-json.tmj: not JSON"},
      {{"import", "LEVEL01.RVL", "-o", "x.RVL"}, "not JSON"},
      {{"sheet"}, "no output file"},
      {{"sheet", "LEVEL01.RVL", "-o", "x.png"}, "takes no input file (got LEVEL01.RVL)"},
      {{"sheet", "-o", "x.png", "--resources", "nowhere"}, "no tile sheet at nowhere/"},
      {{"recover"}, "no level file (or --list)"},
      {{"recover", "--list", "LEVEL01.RVL"}, "--list takes no file (got LEVEL01.RVL)"},
      {{"recover", "--list", "--pick", "2"}, "--list goes alone"},
      {{"recover", "LEVEL01.RVL", "--pick", "0"}, "--pick needs a whole number from 1"},
      {{"recover", "--drop", "LEVEL01.RVL", "--force"}, "--drop and --force do not go together"},
      {{"render", "LEVEL01.RVL", "-o", "x.png", "-o", "y.png"}, "-o given twice"},
      {{"recover", "LEVEL01.RVL", "-o", "x.RVL"}, "unknown option -o"},
      {{"recover", "LEVEL01.RVL"},
       "brimstack-level: cannot recover LEVEL01.RVL: no recovery of LEVEL01.RVL is kept"},
      {{"recover", "BKResources/LEVEL01.RVL"},
       "cannot recover BKResources/LEVEL01.RVL: only a file name in the working folder"},
      {{"init"}, "no folder"},
      {{"init", "a", "b"}, "one folder only (also got b)"},
      {{"init", "LEVEL01.RVL/work"},
       "brimstack-level: cannot create LEVEL01.RVL/work/BKResources: not a directory"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(c.args);
    // The case without arguments has no command to name.
    const std::string what = c.args.empty() ? "(nothing)" : c.args[0] + " " + c.message;
    EXPECT_EQ(run.status, 2) << what;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << what << "\n" << run.err;
  }
  // None of the refused commands may leave an output behind, including those that fail after
  // reading their input.
  EXPECT_FALSE(std::filesystem::exists("x.png"));
  EXPECT_FALSE(std::filesystem::exists("x.RVL"));

  for (const char* command :
       {"info", "check", "render", "export", "import", "sheet", "recover", "init"}) {
    const ToolRun run = runTool({command, "--help"});
    EXPECT_EQ(run.status, 0) << command;
    EXPECT_EQ(run.out.find(std::string("Usage: brimstack-level ") + command), 0u) << run.out;
  }
  EXPECT_EQ(runTool({"--help"}).status, 0);
  const ToolRun version = runTool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "brimstack-level " BRIMSTACK_VERSION "\n");
}

// render --size N: the longest side at most N, each cell drawn k x k (k the largest whole number
// up to 16 that fits), each pixel the full picture's at the middle of its part of the cell; below
// a pixel a cell, one pixel for each of evenly spread cells.
TEST_F(LevelToolTest, RenderWithinASizeScalesWholeCellsDown) {
  // The full picture, 60 x 30 cells of 16 pixels, is the reference that the smaller ones are
  // sampled from.
  ASSERT_EQ(runTool({"render", "LEVEL01.RVL", "-o", "full.png"}).status, 0);
  const Picture full = readPng("full.png");
  ASSERT_EQ(full.width, 960);
  // The level is 60 cells wide, so the cell size is the limit divided by 60, at most 16: 959 gives
  // 15 and a picture of 900 x 450. At 59 no whole pixel is left for a cell; the height follows as
  // 30 x 59 / 60, rounded down to 29, and is at least 1.
  const struct {
    int size, width, height, cellPixels;  // cellPixels 0: a pixel for each of spread cells
  } cases[] = {
      {4096, 960, 480, 16}, {960, 960, 480, 16}, {959, 900, 450, 15}, {256, 240, 120, 4},
      {128, 120, 60, 2},    {60, 60, 30, 1},     {59, 59, 29, 0},     {1, 1, 1, 0},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(
        {"render", "LEVEL01.RVL", "--size=" + std::to_string(c.size), "-o", "thumbnail.png"});
    ASSERT_EQ(run.status, 0) << c.size << ": " << run.err;
    const Picture picture = readPng("thumbnail.png");
    ASSERT_EQ(picture.width, c.width) << c.size;
    ASSERT_EQ(picture.height, c.height) << c.size;
    // Gives the pixel of the full picture that a thumbnail pixel is taken from, along either axis.
    // With 4 pixels a cell, position 5 is pixel 1 of cell 1: 16 + 3 x 8 / 4 = 22, the middle of
    // columns 20 to 23. With 16 it gives back the position itself. Below a pixel a cell it takes
    // the middle of the cell, 8 pixels in.
    const auto source = [&](int at, int length, int cells) {
      if (c.cellPixels == 0) return (at * cells / length) * 16 + 8;
      return (at / c.cellPixels) * 16 + (2 * (at % c.cellPixels) + 1) * 8 / c.cellPixels;
    };
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        // The source picture is 960 pixels wide and 30 x 60 cells; the target uses its own width.
        const size_t from =
            3 * (size_t(source(y, c.height, 30)) * 960 + size_t(source(x, c.width, 60)));
        const size_t to = 3 * (size_t(y) * size_t(c.width) + size_t(x));
        ASSERT_TRUE(std::equal(&picture.rgb[to], &picture.rgb[to] + 3, &full.rgb[from]))
            << c.size << " at " << x << "," << y;
      }
    }
  }
  const ToolRun both =
      runTool({"render", "LEVEL01.RVL", "--size", "64", "--scale", "2", "-o", "x.png"});
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("--size and --scale do not go together"), std::string::npos);
  // Just outside either end, a number with a letter after it, and no text at all.
  for (const char* bad : {"0", "4097", "12x", ""}) {
    const ToolRun run = runTool({"render", "LEVEL01.RVL", "--size", bad, "-o", "x.png"});
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_NE(run.err.find("--size needs a whole number of pixels from 1 to 4096"),
              std::string::npos)
        << bad << ": " << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists("x.png"));
}

// The usual command-line ways: --option=value as --option value, "--" before a file whose name
// starts with '-', -V as --version; and a usage error is one line.
TEST_F(LevelToolTest, OptionsFollowTheUsualConventions) {
  writeFile("-dash.RVL", readFile("LEVEL01.RVL"));
  const ToolRun spaced = runTool({"render", "LEVEL01.RVL", "-o", "a.png", "--scale", "2"});
  const ToolRun joined = runTool({"render", "LEVEL01.RVL", "--scale=2", "-o", "b.png"});
  ASSERT_EQ(spaced.status, 0) << spaced.err;
  ASSERT_EQ(joined.status, 0) << joined.err;
  // The same bytes, although the options come in another order as well as another form.
  EXPECT_EQ(readFile("a.png"), readFile("b.png"));
  const ToolRun ended = runTool({"check", "--", "-dash.RVL", "LEVEL02.RVL"});
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(ended.out, "-dash.RVL: sound, 60 x 30 cells\nLEVEL02.RVL: sound, 20 x 20 cells\n");
  EXPECT_EQ(runTool({"-V"}).out, "brimstack-level " BRIMSTACK_VERSION "\n");
  const std::string help = runTool({"--help"}).out;
  EXPECT_EQ(help.find("Usage: brimstack-level COMMAND"), 0u) << help;
  EXPECT_NE(help.find("\nReport bugs to <"), std::string::npos) << help;
  // The same file name without "--" in front is taken for an option, and the text is compared
  // whole to hold the error to one line.
  const ToolRun bad = runTool({"check", "-dash.RVL"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err,
            "brimstack-level check: unknown option -dash.RVL (see brimstack-level check --help)\n");
}

TEST_F(LevelToolTest, RecoverListsRecoveriesAndBringsOneBack) {
  EXPECT_EQ(runTool({"recover", "--list"}).out, "no recoveries kept for this folder\n");

  // Recoveries are filed under the working folder's path, so this must be spelled as the tool
  // itself finds it, with links resolved.
  const std::string working = std::filesystem::canonical(".").string();
  const Bytes sample = readFile("LEVEL01.RVL");
  const Bytes recovery = plainLevel(7);
  const Bytes other = plainLevel(8);
  // Sets the access and the change time alike; the list takes its order and its "written" time
  // from the file. An ASSERT that fails in here leaves this lambda, not the test.
  const auto setTime = [](const std::string& path, std::time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  };
  // The list prints local time, so the expected text is made in local time too.
  const auto localTime = [](std::time_t seconds) {
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&seconds));
    return std::string(text);
  };
  // Index 0 is the newest at the moment of the call, so what it names changes whenever a recovery
  // is written or dated.
  const auto keptPath = [&](const char* name, size_t k) {
    return recoveryFolder() + "/" + listKeptWork(working, name).kept.at(k).name;
  };
  const std::time_t earlier = 1700000000;
  const std::time_t later = earlier + 3600;
  // Two runs kept LEVEL01.RVL: the newer holds recovery, the older other.
  ASSERT_TRUE(writeRecovery(working, {1, 1}, "LEVEL01.RVL", other));
  setTime(keptPath("LEVEL01.RVL", 0), earlier);
  // Written just now while the first is already dated back, so it is at index 0 on the next line.
  ASSERT_TRUE(writeRecovery(working, {1, 2}, "LEVEL01.RVL", recovery));
  setTime(keptPath("LEVEL01.RVL", 0), later);
  for (const char* name : {"LEVEL02.RVL", "LEVEL0M.RVL"}) {
    ASSERT_TRUE(writeRecovery(working, {1, 1}, name, recovery));
  }
  // Same bytes as its recovery, unlike LEVEL01.RVL; no LEVEL0M.RVL is written at all. These are
  // the three standings the list can give a sound recovery here.
  writeFile("LEVEL02.RVL", recovery);
  // The files' times say nothing: a file dated after its recovery may hold less.
  setTime("LEVEL01.RVL", later + 1);
  setTime("LEVEL02.RVL", earlier - 1);
  setTime(keptPath("LEVEL02.RVL", 0), earlier);
  setTime(keptPath("LEVEL0M.RVL", 0), later);
  const ToolRun list = runTool({"recover", "--list"});
  EXPECT_EQ(list.status, 0) << list.err;
  const auto line = [&](const char* name, int number, std::time_t written, const char* standing) {
    // Each recovery is a level from plainLevel, 84 bytes.
    return std::string(name) + " " + std::to_string(number) + ": 84 bytes, written " +
           localTime(written) + ", " + standing + "\n";
  };
  EXPECT_EQ(list.out, line("LEVEL01.RVL", 1, later, "not the same as the file") +
                          line("LEVEL01.RVL", 2, earlier, "not the same as the file") +
                          line("LEVEL02.RVL", 1, earlier, "the same as the file") +
                          line("LEVEL0M.RVL", 1, later, "the file is missing"));

  // Without --pick the newest is taken.
  ToolRun run = runTool({"recover", "LEVEL01.RVL"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "recovered LEVEL01.RVL; the file it replaced is kept as its newest recovery\n");
  EXPECT_EQ(readFile("LEVEL01.RVL"), recovery);
  const KeptBytes newest = readKeptWork(working, listKeptWork(working, "LEVEL01.RVL").kept.at(0));
  EXPECT_EQ(Bytes(newest.bytes.begin(), newest.bytes.end()), sample)
      << "the replaced file is the newest recovery";
  // The one taken stays, second now; the older run's is third: --pick 3 takes it.
  run = runTool({"recover", "LEVEL01.RVL", "--pick", "3"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile("LEVEL01.RVL"), other);
  // Each time a file was replaced it was kept as well, so the two recoveries have become four.
  run = runTool({"recover", "LEVEL01.RVL", "--pick", "9"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("there is no recovery 9 of LEVEL01.RVL (4 kept)"), std::string::npos)
      << run.err;
  run = runTool({"recover", "--drop", "LEVEL01.RVL", "--pick", "2"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(listKeptWork(working, "LEVEL01.RVL").kept.size(), 3u);
  EXPECT_EQ(readFile("LEVEL01.RVL"), other) << "a drop leaves the level alone";

  EXPECT_EQ(runTool({"recover", "LEVEL0M.RVL"}).out,
            "recovered LEVEL0M.RVL; there was no file to replace\n");
  EXPECT_EQ(readFile("LEVEL0M.RVL"), recovery);

  // A damaged recovery is refused, and taken with --force.
  ASSERT_TRUE(writeRecovery(working, {1, 3}, "LEVEL02.RVL", Bytes(10, 0)));
  const Bytes level2 = readFile("LEVEL02.RVL");
  run = runTool({"recover", "LEVEL02.RVL"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("its recovery is damaged: it is 10 bytes, shorter than a level's header "
                         "(--force takes it all the same)"),
            std::string::npos)
      << run.err;
  // A refusal leaves the level as it was.
  EXPECT_EQ(readFile("LEVEL02.RVL"), level2);
  run = runTool({"recover", "LEVEL02.RVL", "--force"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("taken although damaged"), std::string::npos) << run.out;
  EXPECT_EQ(readFile("LEVEL02.RVL"), Bytes(10, 0));
}

// A damaged recovery beside sound ones: --list shows it as damaged, and --list, --pick and --drop
// count it alike, so that a number always names the same recovery; one that holds no level
// cannot be taken, and says so, with --force too.
TEST_F(LevelToolTest, RecoverCountsADamagedRecoveryAsEveryCommandDoes) {
  const std::string working = std::filesystem::canonical(".").string();
  const Bytes level = readFile("LEVEL01.RVL");
  // Has the recovery written the regular way and then, when bytes are given, overwrites the file
  // to damage it. The path is put together by hand from the digests of folder and name and the
  // run's two numbers, so it has to follow the naming of writeRecovery.
  const auto keep = [&](uint64_t start, const Bytes& bytes, std::time_t written) {
    ASSERT_TRUE(writeRecovery(working, {1, start}, "LEVEL01.RVL", plainLevel(7)));
    const std::string path = recoveryFolder() + "/" + recoveryDigestOf(working) + "-" +
                             recoveryDigestOf("LEVEL01.RVL") + "-1-" + std::to_string(start) +
                             ".kept";
    if (!bytes.empty()) writeFile(path, bytes);
    const timespec times[2] = {{written, 0}, {written, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  };
  // Numbers count from the newest, so the first one kept ends up as 3.
  keep(1, {}, 1700000000);                                              // 3: sound, the oldest
  keep(2, {'B', 'R', 'I', 'M', 'K', 'E', 'P', 'T', 2, 9}, 1700000100);  // 2: cut short
  keep(3, {}, 1700000200);                                              // 1: sound, the newest
  // The names in their order before anything is dropped; the checks at the end compare against
  // these.
  const std::vector<KeptWork> before = listKeptWork(working, "LEVEL01.RVL").kept;
  ASSERT_EQ(before.size(), 3u);

  const ToolRun list = runTool({"recover", "--list"});
  EXPECT_EQ(list.status, 0) << list.err;
  std::vector<std::string> lines;
  // Splits the output into lines. A last line without a line end is taken up to the end of the
  // text, and stepping past it ends the loop.
  for (size_t at = 0; at < list.out.size();) {
    const size_t end = std::min(list.out.find('\n', at), list.out.size());
    lines.push_back(list.out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 3u) << list.out;
  EXPECT_EQ(lines[1].find("LEVEL01.RVL 2: 10 bytes, written "), 0u) << lines[1];
  EXPECT_NE(lines[1].find(", damaged (its recovery " + before[1].name +
                          " is damaged (cut short)), nothing to take"),
            std::string::npos)
      << lines[1];
  // Here --force makes no difference: it takes a damaged level, but a file cut short holds none to
  // take.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"recover", "LEVEL01.RVL", "--pick", "2"},
        std::vector<std::string>{"recover", "LEVEL01.RVL", "--pick", "2", "--force"}}) {
    const ToolRun taken = runTool(args);
    EXPECT_EQ(taken.status, 2);
    EXPECT_NE(taken.err.find("it holds no level to take, with --force or without"),
              std::string::npos)
        << taken.err;
  }
  EXPECT_EQ(readFile("LEVEL01.RVL"), level);

  // --drop --pick 3 drops what the list called 3, and then 2 the damaged one.
  ToolRun dropped = runTool({"recover", "--drop", "LEVEL01.RVL", "--pick", "3"});
  EXPECT_EQ(dropped.status, 0) << dropped.err;
  std::vector<KeptWork> left = listKeptWork(working, "LEVEL01.RVL").kept;
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].name, before[0].name);
  EXPECT_EQ(left[1].name, before[1].name);
  // Dropping works on the damaged one too, and the sound newest one is left.
  dropped = runTool({"recover", "--drop", "LEVEL01.RVL", "--pick", "2"});
  EXPECT_EQ(dropped.status, 0) << dropped.err;
  left = listKeptWork(working, "LEVEL01.RVL").kept;
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].name, before[0].name);
}

TEST_F(LevelToolTest, RecoverWithNoPlaceForRecoveriesSaysSo) {
  // The second argument goes before the tool's name on the shell's command line; here it removes
  // both variables for this one run.
  ToolRun run = runTool({"recover", "--list"}, "env -u XDG_STATE_HOME -u HOME ");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot list the recoveries: there is no place for recoveries (neither "
                         "XDG_STATE_HOME nor HOME is an absolute path)"),
            std::string::npos)
      << run.err;
}

// The output is compared with the input as a file and not as a name: a link to the input is
// refused whether it is given as the output or as the input. The tile sheet is read by render as
// well, so it is guarded in the same way.
TEST_F(LevelToolTest, OutputNamingAnInputIsRefusedAndTheInputKept) {
  writeSmallInputs();
  ASSERT_EQ(::symlink("SMALL.RVL", "link.RVL"), 0);
  ASSERT_EQ(::symlink("small.tmj", "link.tmj"), 0);
  const struct {
    std::vector<std::string> args;
    const char* input;
    const char* message;
  } cases[] = {
      {{"render", "SMALL.RVL", "-o", "SMALL.RVL"}, "SMALL.RVL", "it is the input file"},
      {{"render", "SMALL.RVL", "-o", "link.RVL"}, "SMALL.RVL", "it is the input file"},
      {{"export", "link.RVL", "-o", "SMALL.RVL"}, "SMALL.RVL", "it is the input file"},
      {{"import", "small.tmj", "-o", "link.tmj"}, "small.tmj", "it is the input file"},
      {{"render", "SMALL.RVL", "-o", "BKResources/RVLTILES.bmp"},
       "BKResources/RVLTILES.bmp",
       "it is the tile sheet"},
  };
  for (const auto& c : cases) {
    // Read anew for each case, since the inputs differ and their bytes must outlast the refused
    // command.
    const Bytes before = readFile(c.input);
    const ToolRun run = runTool(c.args);
    // The fourth argument is the output's name in each of the cases.
    const std::string what = c.args[0] + " -o " + c.args[3];
    EXPECT_EQ(run.status, 2) << what;
    EXPECT_NE(run.err.find("cannot write " + c.args[3] + ": " + c.message), std::string::npos)
        << what << "\n"
        << run.err;
    EXPECT_EQ(readFile(c.input), before) << what;
  }
}

TEST_F(LevelToolTest, OutputGoesToStandardOutputOrIntoAFifoInPlace) {
  writeSmallInputs();
  ASSERT_EQ(::mkfifo("out.fifo", 0644), 0);
  for (const WritingCommand& w : kWriting) {
    // A run into a regular file gives the bytes that the other two ways must match.
    ASSERT_EQ(runTool({w.command, w.input, "-o", "out.file"}).status, 0) << w.command;
    const Bytes expected = readFile("out.file");

    const ToolRun toStdout = runTool({w.command, w.input, "-o", "-"});
    EXPECT_EQ(toStdout.status, 0) << w.command << toStdout.err;
    EXPECT_EQ(Bytes(toStdout.out.begin(), toStdout.out.end()), expected) << w.command;
    // The closing message moves to standard error, or it would be mixed into the output.
    EXPECT_NE(toStdout.err.find("wrote -"), std::string::npos) << w.command;

    // A reader is there first, so the tool's open does not wait; the output fits the buffer.
    const int reader = ::open("out.fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const ToolRun toFifo = runTool({w.command, w.input, "-o", "out.fifo"});
    // 64 KiB, the usual size of a pipe's buffer on Linux. The tool has ended by now, so one read
    // gets everything it wrote.
    Bytes received(size_t(1) << 16);
    const ssize_t n = ::read(reader, received.data(), received.size());
    ::close(reader);
    EXPECT_EQ(toFifo.status, 0) << w.command << toFifo.err;
    // A failed or empty read leaves no bytes, and the comparison then fails instead of looking at
    // the zeros the buffer started with.
    received.resize(n > 0 ? size_t(n) : 0);
    EXPECT_EQ(received, expected) << w.command;
    struct stat info {};
    // The tool must write into the FIFO, not put a regular file in its place.
    ASSERT_EQ(::lstat("out.fifo", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << w.command;
  }
}

TEST_F(LevelToolTest, DeviceTargetsAreWrittenInPlaceAndAFullOneIsAnError) {
  writeSmallInputs();
  // The nodes are the test's own, so if the tool did replace its target, the system's devices
  // would be untouched.
  if (!makeDevice("null", 3) || !makeDevice("full", 7)) {
    GTEST_SKIP() << "device nodes need root";
  }
  for (const WritingCommand& w : kWriting) {
    const ToolRun toNull = runTool({w.command, w.input, "-o", "null"});
    EXPECT_EQ(toNull.status, 0) << w.command << toNull.err;
    // Opening the full device works and each write to it fails for lack of space, so the error
    // must be caught while writing.
    const ToolRun toFull = runTool({w.command, w.input, "-o", "full"});
    EXPECT_EQ(toFull.status, 2) << w.command;
    EXPECT_NE(toFull.err.find("brimstack-level: cannot write full: no space left on device"),
              std::string::npos)
        << toFull.err;
    EXPECT_EQ(toFull.out.find("wrote"), std::string::npos) << toFull.out;
    // Checked after both runs, the failed one included.
    EXPECT_TRUE(isCharDevice("null") && isCharDevice("full")) << w.command;
  }
}

// A write that fails part way (here at the file size limit) or a target that cannot be written
// leaves the previous output whole and no temporary file behind. The tool ignores SIGXFSZ itself:
// the shell that starts it leaves the signal at its default, which would end it with status 153.
TEST_F(LevelToolTest, FailedWriteKeepsThePreviousOutput) {
  // Made before a limit applies, as it is the input of the limited import.
  ASSERT_EQ(runTool({"export", "LEVEL01.RVL", "-o", "level01.tmj"}).status, 0);
  ASSERT_EQ(::mkdir("folder.out", 0755), 0);
  // A shell started with a signal ignored cannot take it back, so it is set here, for the shell.
  const auto inherited = std::signal(SIGXFSZ, SIG_DFL);
  // Four blocks, 2 or 4 KiB depending on the shell's unit. Even the smallest output here, the
  // level of 7236 bytes, is over either.
  const char* limited = "ulimit -f 4; ";
  const struct {
    std::vector<std::string> args;
    const char* shell;
    const char* reason;
  } cases[] = {
      {{"render", "LEVEL03.RVL", "-o", "previous.out"}, limited, "file too large"},
      {{"export", "LEVEL01.RVL", "-o", "previous.out"}, limited, "file too large"},
      {{"import", "level01.tmj", "-o", "previous.out"}, limited, "file too large"},
      {{"render", "LEVEL01.RVL", "-o", "folder.out"}, "", "it is a folder"},
  };
  const Bytes previous = {'o', 'l', 'd'};
  for (const auto& c : cases) {
    writeFile("previous.out", previous);
    // The folder's list before the run; the same list afterwards means that no temporary file was
    // left.
    const std::vector<std::string> before = entries();
    const ToolRun run = runTool(c.args, c.shell);
    const std::string what = c.args[0] + " " + c.reason;
    EXPECT_EQ(run.status, 2) << what;
    EXPECT_NE(run.err.find("cannot write " + c.args[3] + ": " + c.reason), std::string::npos)
        << what << "\n"
        << run.err;
    EXPECT_EQ(run.out.find("wrote"), std::string::npos) << what;
    // Also checked where the target is the folder, though that run does not name this file.
    EXPECT_EQ(readFile("previous.out"), previous) << what;
    EXPECT_EQ(entries(), before) << what;
    EXPECT_TRUE(std::filesystem::is_empty("folder.out")) << what;
  }
  // Put back for the tests that follow in this process.
  std::signal(SIGXFSZ, inherited);
}

TEST_F(LevelToolTest, InputThatIsNoRegularFileIsRefusedAtOnce) {
  writeSmallInputs();
  ASSERT_EQ(::mkdir("folder.in", 0755), 0);
  ASSERT_EQ(::mkfifo("fifo.in", 0644), 0);  // no writer: a blocking open would wait forever
  std::vector<std::pair<std::string, std::string>> inputs = {
      {"folder.in", "it is a folder"}, {"fifo.in", "not a regular file (a FIFO)"}};
  // Added where the node can be made; the folder and the FIFO are tested in any case.
  if (makeDevice("null.in", 3)) inputs.push_back({"null.in", "not a regular file (a device)"});
  for (const auto& [input, reason] : inputs) {
    for (const char* command : {"info", "check", "render", "export", "import"}) {
      std::vector<std::string> args = {command, input};
      // These three need an output, or they would be refused for lacking one before the input is
      // looked at.
      if (std::string(command) == "render" || std::string(command) == "export" ||
          std::string(command) == "import") {
        args.insert(args.end(), {"-o", "out.file"});
      }
      const ToolRun run = runTool(args);
      EXPECT_EQ(run.status, 2) << command << " " << input;
      EXPECT_NE(run.err.find("cannot read " + input + ": " + reason), std::string::npos)
          << command << "\n"
          << run.err;
    }
  }
  EXPECT_FALSE(std::filesystem::exists("out.file"));
}

TEST_F(LevelToolTest, ImportRefusesMapsOfTheWrongShapeWithAMessage) {
  // One zero and 2097152 more: just over the number of values allowed.
  std::string tooMany = "[0";
  for (int i = 0; i < 1 << 21; ++i) tooMany += ",0";
  tooMany += "]";
  // A 1 x 1 map's start, for the fields after it.
  const std::string map = R"({"width":1,"height":1,)";
  // These starts leave their brackets open; each case adds the field under test and closes them.
  const std::string tiles = map + R"("layers":[{"type":"tilelayer","name":"tiles",)";
  // Each map is wrong in one field, and the message must name the field, what it is and what it
  // should be. The last case has the largest unsigned and the smallest signed 64-bit number, which
  // must not wrap round into a size that fits.
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"type a number", map + R"("type":5})", "map field 'type' is a whole number, not a string"},
      {"width a string", R"({"width":"1","height":1})",
       "map field 'width' is a string, not a whole number"},
      {"height a fraction", R"({"width":1,"height":1.5})",
       "map field 'height' is the number 1.5, not a whole number"},
      {"infinite a number", map + R"("infinite":1})",
       "map field 'infinite' is a whole number, not true or false"},
      {"layers an object", map + R"("layers":{}})",
       "map field 'layers' is an object, not an array"},
      {"layer a number", map + R"("layers":[7]})", "layer 1 is a whole number, not an object"},
      {"layer name an array", map + R"("layers":[{"name":[]}]})",
       "layer 1 field 'name' is an array, not a string"},
      {"data an object", tiles + R"("width":1,"height":1,"data":{}}]})",
       "layer 'tiles' field 'data' is an object, not an array"},
      {"firstgid a string", map + R"("tilesets":[{"firstgid":"1"}]})",
       "tileset 1 field 'firstgid' is a string, not a whole number"},
      {"property value a number", map + R"("properties":[{"name":"header","value":7}]})",
       "map property 'header' field 'value' is a whole number, not a string"},
      {"nested too deep", std::string(size_t(1) << 20, '['), "nested deeper than 64"},
      {"too many values", tooMany, "holds more than 2097152 values"},
      // Brackets and an escaped quote inside a string are not nesting.
      {"brackets in a string", map + R"("about":"\"[[[)" + std::string(100, '[') + R"("})",
       "no tile layer named 'tiles'"},
      {"300 x 300", R"({"width":300,"height":300})", "the map is 300 x 300 cells"},
      {"64-bit extremes", R"({"width":18446744073709551615,"height":-9223372036854775808})",
       "at most 256 x 256"},
  };
  for (const auto& c : cases) {
    writeText("map.tmj", c.text);
    const ToolRun run = runTool({"import", "map.tmj", "-o", "x.RVL"});
    EXPECT_EQ(run.status, 2) << c.name;
    // The file's name comes first, so the message shows which map is meant.
    EXPECT_NE(run.err.find("brimstack-level: map.tmj: "), std::string::npos) << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << "\n" << run.err;
    EXPECT_FALSE(std::filesystem::exists("x.RVL")) << c.name;
  }
}

TEST_F(LevelToolTest, GidsAreMappedThroughTheirTilesetsFirstGid) {
  // Tile 2000 goes to (2, 2) and the door to (4, 2), two values a tile of the sheet cannot show
  // and whose keeping depends on the gids being mapped back properly.
  writeFile("LEVEL0G.RVL", plainLevel(2000, *doorCodeForExit(2, 3)));
  ASSERT_EQ(runTool({"export", "LEVEL0G.RVL", "-o", "level.tmj"}).status, 0);
  auto map = nlohmann::json::parse(readText("level.tmj"));
  // The sheet moved to firstgid 5, and a second tileset listed first whose tile 7 is gid 1007.
  map["tilesets"][0]["firstgid"] = 5;
  // Put first although its gids are the higher ones, so the right tileset cannot be found by
  // relying on the order of the list.
  map["tilesets"].insert(map["tilesets"].begin(), nlohmann::json{{"firstgid", 1000}});
  for (auto& layer : map["layers"]) {
    for (auto& gid : layer["data"]) {
      // The sheet moves from firstgid 1 to 5, so its gids move by 4. A gid of 0 means no tile and
      // stays 0.
      if (gid != 0) gid = gid.get<int>() + 4;
    }
  }
  setGid(map, 0, 1, 1, 1007);
  writeMap("level.tmj", map);
  const ToolRun run = runTool({"import", "level.tmj", "-o", "LEVEL0H.RVL"});
  ASSERT_EQ(run.status, 0) << run.err;
  LevelGrid grid;
  loadLevel(grid, "H");
  // 1007 - 1000: the tile's number within its own tileset.
  EXPECT_EQ(grid.tilePlane[1][1], 7);
  EXPECT_EQ(grid.tilePlane[2][2], 2000);  // kept while its cell shows tile 0, now gid 5
  // A plain cell: tile 1 was gid 2, is now 6, and 6 - 5 gives 1 again.
  EXPECT_EQ(grid.tilePlane[3][3], 1);
  EXPECT_EQ(grid.objectPlane[4][2], *doorCodeForExit(2, 3));  // the door keeps its exit

  // The lowest firstgid is 5, so 4 belongs to no tileset and must not be turned into a negative
  // tile.
  setGid(map, 0, 1, 1, 4);  // below every tileset
  writeMap("level.tmj", map);
  const ToolRun below = runTool({"import", "level.tmj", "-o", "LEVEL0I.RVL"});
  EXPECT_EQ(below.status, 2);
  EXPECT_NE(below.err.find("cell (1, 1) holds gid 4, not a tile of the sheet"), std::string::npos)
      << below.err;
  EXPECT_FALSE(std::filesystem::exists("LEVEL0I.RVL"));
}

// What init writes, as paths inside its folder.
const char* const kInitFiles[] = {"BKResources/BTN_BlankH.bmp",
                                  "BKResources/BTN_BlankV.bmp",
                                  "BKResources/House_Exit.bmp",
                                  "BKResources/RVLTILES.bmp",
                                  "LEVEL01.RVL",
                                  "LEVEL02.RVL",
                                  "LEVEL03.RVL"};

// The committed asset that init copies to a path of kInitFiles.
std::filesystem::path committedAsset(const std::string& name) {
  // The bitmaps keep their folder in the assets, while the levels, which init puts at the top of
  // the working folder, come from levels/.
  return name.starts_with("BKResources/") ? assetsFolder() / name
                                          : assetsFolder() / "levels" / name;
}

TEST_F(LevelToolTest, InitLaysOutAFreshFolderWithTheCommittedFiles) {
  // Neither fresh nor work exists yet, so init has to create both.
  const ToolRun run = runTool({"init", "fresh/work"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The first line names the folder the files came from; after it comes a line for each file, in
  // the order of kInitFiles, since the whole text is compared.
  std::string expected = "assets: " + assetsFolder().string() + "\n";
  for (const std::string name : kInitFiles) {
    expected += "wrote fresh/work/" + name + "\n";
    EXPECT_EQ(readFile("fresh/work/" + name), readFile(committedAsset(name))) << name;
  }
  EXPECT_EQ(run.out, expected);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::recursive_directory_iterator("fresh/work")) {
    ++entries;
  }
  // Seven files and one folder, 8 entries.
  EXPECT_EQ(entries, std::size(kInitFiles) + 1);  // and the BKResources folder: nothing else
}

// Levels are the user's work and are kept once there, while the bitmaps are written again. So the
// changed level must survive and the spoiled tile sheet must not.
TEST_F(LevelToolTest, InitAgainKeepsEveryLevelThereAndRefreshesTheBitmaps) {
  ASSERT_EQ(runTool({"init", "work"}).status, 0);
  const Bytes changed = plainLevel();
  writeFile("work/LEVEL02.RVL", changed);
  writeFile("work/BKResources/RVLTILES.bmp", {'o', 'l', 'd'});
  std::filesystem::remove("work/LEVEL03.RVL");
  // A link that leads nowhere. A test that follows links would find no file here, and writing
  // through the link would create nowhere.RVL, so the name itself has to count as taken.
  ASSERT_EQ(::symlink("nowhere.RVL", "work/LEVEL03.RVL"), 0);

  const ToolRun run = runTool({"init", "work"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile("work/LEVEL02.RVL"), changed);
  EXPECT_EQ(readFile("work/BKResources/RVLTILES.bmp"),
            readFile(committedAsset("BKResources/RVLTILES.bmp")));
  // Asked with symlink_status, which does not follow the link.
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status("work/LEVEL03.RVL")));
  EXPECT_FALSE(std::filesystem::exists("work/nowhere.RVL"));
  for (const char* name : {"LEVEL01.RVL", "LEVEL02.RVL", "LEVEL03.RVL"}) {
    EXPECT_NE(run.out.find("kept work/" + std::string(name) + ": a file of that name is there"),
              std::string::npos)
        << run.out;
  }
}

// A name that is taken by something other than a regular file counts as taken too, and init must
// find that out without opening it.
TEST_F(LevelToolTest, InitLeavesAFifoInALevelsPlaceAlone) {
  ASSERT_EQ(::mkdir("work", 0755), 0);
  ASSERT_EQ(::mkfifo("work/LEVEL01.RVL", 0644), 0);  // no reader: a blocking open would wait
  const ToolRun run = runTool({"init", "work"});
  ASSERT_EQ(run.status, 0) << run.err;
  struct stat info {};
  ASSERT_EQ(::lstat("work/LEVEL01.RVL", &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_NE(run.out.find("kept work/LEVEL01.RVL"), std::string::npos) << run.out;
  // The other levels are still laid out.
  EXPECT_EQ(readFile("work/LEVEL02.RVL"), readFile(committedAsset("LEVEL02.RVL")));
}

TEST_F(LevelToolTest, InitTakesTheInstalledAssetsBeforeTheSourceTree) {
  namespace fs = std::filesystem;
  // The program need not exist: the installed assets are worked out from its path alone,
  // usr/bin/brimstack-level leading to usr/share/brimstack-editor.
  const fs::path program = folder_ / "usr/bin/brimstack-level";
  const fs::path installed = folder_ / "usr/share/brimstack-editor";
  const fs::path source = folder_ / "source/assets";
  // Neither folder exists yet, so there is nothing to find. The folders are then made one by one,
  // with the answer checked after each stage.
  EXPECT_EQ(findAssets(program, source), std::nullopt);
  fs::create_directories(source / "BKResources");
  fs::create_directories(source / "levels");
  EXPECT_EQ(findAssets(program, source), source);
  fs::create_directories(installed / "BKResources");
  EXPECT_EQ(findAssets(program, source), source);  // levels/ is missing: not our assets
  fs::create_directories(installed / "levels");
  // Both are complete now, and the installed one wins.
  EXPECT_EQ(findAssets(program, source), installed);
  EXPECT_EQ(installedAssetsFor(program), installed);
}

}  // namespace
}  // namespace brimstack
