// The level tool's doors: check's and info's warnings, render's links, and the doors layer of
// the Tiled maps, on small levels of the tests' own and our samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawing/door_links.h"
#include "drawing/resource_bitmap.h"
#include "drawing/tile_atlas.h"
#include "level/door_code.h"
#include "level/level_file.h"
#include "level/tile_catalogue.h"
#include "platform/image_block.h"
#include "support/assets.h"
#include "support/level_bytes.h"
#include "support/level_test_folder.h"
#include "support/png_picture.h"
#include "support/tool_run.h"

namespace brimstack {
namespace {

// Runs the level tool as a program on door cells and holds its output to expected text, pixels,
// JSON or level bytes. A door's code packs its exit as H * 256 + V, so the exit (6, 2) is 1538.
// Small levels are built in memory, written to the test's work folder and passed by name to check,
// info and render. The Tiled tests instead export a level, edit the parsed JSON through the small
// helpers, write it back and import it. A refused import has to leave no output file behind.
struct PlacedCode {
  int h;
  int v;
  int code;
};

// A width x height level as the editor writes it: tile 1 everywhere, no objects, but for the
// tiles and codes given.
Bytes levelWith(int width, int height, const std::vector<PlacedCode>& tiles,
                const std::vector<PlacedCode>& codes) {
  LevelGrid grid;
  grid.mapH = width;
  grid.mapV = height;
  grid.header = buildHeader(width, height);
  for (int v = 1; v <= height; ++v) {
    for (int h = 1; h <= width; ++h) grid.tilePlane[h][v] = 1;
  }
  for (const PlacedCode& t : tiles) grid.tilePlane[t.h][t.v] = t.code;
  for (const PlacedCode& c : codes) grid.objectPlane[c.h][c.v] = c.code;
  return plainBytes(levelFileBytes(grid));
}

class LevelToolDoorsTest : public LevelFolderTest {
 protected:
  // The base SetUp has to run first, as the sample files are laid out in the folder it prepares.
  void SetUp() override {
    LevelFolderTest::SetUp();
    layOutWorkFolder(folder_);
  }
};

TEST_F(LevelToolDoorsTest, CheckWarnsOfDoorsThatNeedALookAndStrictCountsThem) {
  // A 5 x 4 level with the border tile at (5, 4) and one door at (3, 2); for the door that leads
  // to a door, a second, sound one at (4, 3).
  const struct {
    const char* name;
    std::vector<PlacedCode> codes;
    const char* exit;
    const char* problem;  // empty: none
  } cases[] = {
      {"never set", {{3, 2, kNewDoorCode}}, "(1, 1)", "exit never set (still 1, 1)"},
      {"the door itself", {{3, 2, *doorCodeForExit(3, 2)}}, "(3, 2)", "exit is the door itself"},
      {"another door",
       {{3, 2, *doorCodeForExit(4, 3)}, {4, 3, *doorCodeForExit(2, 2)}},
       "(4, 3)",
       "exit is another door"},
      {"the border", {{3, 2, *doorCodeForExit(5, 4)}}, "(5, 4)", "exit on the border tile"},
      {"sound", {{3, 2, *doorCodeForExit(2, 2)}}, "(2, 2)", ""},
  };
  for (const auto& c : cases) {
    writeFile("DOOR.RVL", levelWith(5, 4, {{5, 4, kBorderTile}}, c.codes));
    const ToolRun run = runTool({"check", "DOOR.RVL"});
    const ToolRun strict = runTool({"check", "DOOR.RVL", "--strict"});
    const ToolRun info = runTool({"info", "DOOR.RVL"});
    EXPECT_EQ(run.status, 0) << c.name;
    const std::string problem = c.problem;
    if (problem.empty()) {
      EXPECT_EQ(run.out, "DOOR.RVL: sound, 5 x 4 cells\n") << c.name;
      EXPECT_EQ(strict.status, 0) << c.name;
      EXPECT_EQ(strict.out, run.out) << c.name;
      EXPECT_NE(info.out.find("warnings: none\n"), std::string::npos) << c.name << info.out;
      continue;
    }
    const std::string warning =
        "object cell (3, 2) is a door to " + std::string(c.exit) + ": " + problem + "\n";
    EXPECT_EQ(run.out,
              "DOOR.RVL: warning: " + warning + "DOOR.RVL: sound, 5 x 4 cells, 1 warning\n")
        << c.name;
    EXPECT_EQ(strict.status, 1) << c.name;
    EXPECT_EQ(strict.out, "DOOR.RVL: warning: " + warning) << c.name;
    // info marks the door in its listing and gives check's line among its warnings.
    EXPECT_NE(
        info.out.find("  (3, 2) -> exit " + std::string(c.exit) + "  warning: " + problem + "\n"),
        std::string::npos)
        << c.name << "\n"
        << info.out;
    EXPECT_NE(info.out.find("warnings:\n  " + warning), std::string::npos) << c.name << info.out;
  }

  // An exit outside the level stays a problem, with today's line and no warning beside it.
  writeFile("DOOR.RVL", levelWith(5, 4, {}, {{3, 2, *doorCodeForExit(6, 2)}}));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", "DOOR.RVL"}, {"check", "DOOR.RVL", "--strict"}}) {
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "DOOR.RVL: object cell (3, 2) is a door (code 1538) to (6, 2), outside the 5 x 4 "
              "level\n");
  }
}

// A cell whose object code is neither an object the game knows nor a door (a door's code gone
// wrong, as a link past column 127 once wrote) is named by check and info as a warning, after the
// doors' warnings, and the code stays in the file as it is.
TEST_F(LevelToolDoorsTest, CheckAndInfoNameEachCellOfAnObjectCodeOfNoMeaning) {
  const Bytes level = levelWith(5, 4, {}, {{4, 3, 10}, {3, 2, 61426}, {2, 3, kNewDoorCode}});
  writeFile("ODD.RVL", level);
  const std::string warnings[] = {
      "object cell (2, 3) is a door to (1, 1): exit never set (still 1, 1)",
      "(3, 2): object code 61426 is no object or door",
      "(4, 3): object code 10 is no object or door",
  };
  std::string checkLines;
  std::string infoLines = "warnings:\n";
  for (const std::string& warning : warnings) {
    checkLines += "ODD.RVL: warning: " + warning + "\n";
    infoLines += "  " + warning + "\n";
  }
  const ToolRun check = runTool({"check", "ODD.RVL"});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out, checkLines + "ODD.RVL: sound, 5 x 4 cells, 3 warnings\n");
  const ToolRun strict = runTool({"check", "ODD.RVL", "--strict"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.out, checkLines);
  const ToolRun info = runTool({"info", "ODD.RVL"});
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find(infoLines), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("61426       1  no object or door (kept as it is)\n"), std::string::npos)
      << info.out;
  EXPECT_EQ(readFile("ODD.RVL"), level);
}

// The sheet's palette, as the editor loads it.
Palette samplePalette() {
  // The loader needs somewhere to put the sheet's pixels, though only the palette is kept.
  ImageBlock sheet(kTileSheetBytes);
  Palette palette = defaultPalette();
  loadResourceBitmap("BKResources\\RVLTILES.bmp", sheet.bytes(), palette);
  return palette;
}

TEST_F(LevelToolDoorsTest, RenderLinksDrawsEachLineOverThePlainPicture) {
  // 56 x 40 cells: two chunks across (50 cells a chunk) and two down (37 rows). One link runs
  // across, one down and one at 45 degrees over both chunk edges, so that each pixel of them is
  // known without drawing a line: from centre (x1, y1), n steps of (dx, dy).
  writeFile("LINKS.RVL", levelWith(56, 40, {},
                                   {{3, 2, *doorCodeForExit(53, 2)},
                                    {10, 5, *doorCodeForExit(10, 39)},
                                    {48, 34, *doorCodeForExit(54, 40)}}));
  const struct {
    int x1, y1, dx, dy, steps;
  } lines[] = {{40, 24, 1, 0, 800}, {152, 72, 0, 1, 544}, {760, 536, 1, 1, 96}};
  std::set<std::pair<int, int>> linked;
  for (const auto& l : lines) {
    for (int i = 0; i <= l.steps; ++i) linked.insert({l.x1 + i * l.dx, l.y1 + i * l.dy});
  }
  const Palette palette = samplePalette();
  ASSERT_EQ(doorLinkColour(palette), 13);  // the entry our sheet leaves unused
  const Rgb link = palette[13];

  ASSERT_EQ(runTool({"render", "LINKS.RVL", "-o", "plain.png"}).status, 0);
  const Picture plain = readPng("plain.png");
  ASSERT_EQ(plain.width, 56 * 16);
  for (const int scale : {1, 3}) {
    const ToolRun run = runTool(
        {"render", "LINKS.RVL", "-o", "links.png", "--links", "--scale", std::to_string(scale)});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture picture = readPng("links.png");
    ASSERT_EQ(picture.width, plain.width * scale);
    ASSERT_EQ(picture.height, plain.height * scale);
    int differing = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const int plainX = x / scale;
        const int plainY = y / scale;
        const size_t from = 3 * (size_t(plainY) * size_t(plain.width) + size_t(plainX));
        Rgb expected{plain.rgb[from], plain.rgb[from + 1], plain.rgb[from + 2]};
        if (linked.count({plainX, plainY})) expected = link;
        const size_t at = 3 * (size_t(y) * size_t(picture.width) + size_t(x));
        if (Rgb{picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2]} != expected) {
          ++differing;
        }
      }
    }
    EXPECT_EQ(differing, 0) << "scale " << scale;
  }
}

// Returns a reference into the map, so callers edit the map itself. Layer 2 is the doors layer and
// k follows the export's order, row by row.
nlohmann::json& doorObject(nlohmann::json& map, size_t k) { return map["layers"][2]["objects"][k]; }

// Relies on exitH being property 0 and exitV property 1, as the export test checks. The values are
// JSON rather than int so that a test can also put in text or a fraction.
void setExit(nlohmann::json& object, const nlohmann::json& h, const nlohmann::json& v) {
  object["properties"][0]["value"] = h;
  object["properties"][1]["value"] = v;
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// the tool is run on it.
void writeMap(const std::string& name, const nlohmann::json& map) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << map.dump(1);
}

TEST_F(LevelToolDoorsTest, ExportWritesEachDoorAsAnObjectOnItsCell) {
  ASSERT_EQ(runTool({"export", "LEVEL01.RVL", "-o", "level.tmj"}).status, 0);
  const auto map = nlohmann::json::parse(readText("level.tmj"));
  const auto& layer = map["layers"][2];
  EXPECT_EQ(layer["name"], "doors");
  EXPECT_EQ(layer["type"], "objectgroup");
  // LEVEL01's two doors, row by row; Tiled's pixels count from 0, the exits from 1.
  const struct {
    int x, y, exitH, exitV;
  } doors[] = {{50 * 16, 10 * 16, 7, 25}, {5 * 16, 24 * 16, 50, 11}};
  ASSERT_EQ(layer["objects"].size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    const auto& object = layer["objects"][k];
    EXPECT_EQ(object["x"], doors[k].x);
    EXPECT_EQ(object["y"], doors[k].y);
    EXPECT_EQ(object["width"], 16);
    EXPECT_EQ(object["height"], 16);
    EXPECT_EQ(object["properties"][0],
              nlohmann::json({{"name", "exitH"}, {"type", "int"}, {"value", doors[k].exitH}}));
    EXPECT_EQ(object["properties"][1],
              nlohmann::json({{"name", "exitV"}, {"type", "int"}, {"value", doors[k].exitV}}));
  }
  EXPECT_EQ(map["nextobjectid"], 3);

  // Doors that lead outside the level, or into row 0, come back as they were.
  writeFile("ODD.RVL",
            levelWith(4, 3, {}, {{2, 2, *doorCodeForExit(5, 2)}, {3, 2, *doorCodeForExit(2, 0)}}));
  ASSERT_EQ(runTool({"export", "ODD.RVL", "-o", "odd.tmj"}).status, 0);
  ASSERT_EQ(runTool({"import", "odd.tmj", "-o", "BACK.RVL"}).status, 0);
  EXPECT_EQ(readFile("BACK.RVL"), readFile("ODD.RVL"));
}

TEST_F(LevelToolDoorsTest, ImportTakesTheExitsOfTheDoorsLayer) {
  ASSERT_EQ(runTool({"export", "LEVEL01.RVL", "-o", "level.tmj"}).status, 0);
  auto map = nlohmann::json::parse(readText("level.tmj"));
  setExit(doorObject(map, 0), 9, 25);  // relinked; 'values' still holds (7, 25)
  // Nudged up and left: its corner lies in the cell before, its centre still over (51, 11).
  doorObject(map, 0)["x"] = 50 * 16 - 5;
  doorObject(map, 0)["y"] = 10 * 16 - 5;
  doorObject(map, 1)["x"] = 5 * 16 + 5;  // nudged, still over its door at (6, 25)
  setExit(doorObject(map, 1), 1, 30);
  // A door painted at (20, 28), with an object of its own.
  map["layers"][1]["data"][size_t(27 * 60 + 19)] = kDoorOverlayTile + 1;
  nlohmann::json added = doorObject(map, 0);
  added["id"] = 3;
  added["x"] = 19 * 16;
  added["y"] = 27 * 16;
  setExit(added, 20, 2);
  map["layers"][2]["objects"].push_back(added);
  writeMap("edited.tmj", map);
  const ToolRun run = runTool({"import", "edited.tmj", "-o", "LEVEL0N.RVL"});
  ASSERT_EQ(run.status, 0) << run.err;
  LevelGrid grid;
  loadLevel(grid, "N");
  EXPECT_EQ(grid.objectPlane[51][11], *doorCodeForExit(9, 25));
  EXPECT_EQ(grid.objectPlane[6][25], *doorCodeForExit(1, 30));
  EXPECT_EQ(grid.objectPlane[20][28], *doorCodeForExit(20, 2));
}

TEST_F(LevelToolDoorsTest, ImportRefusesADoorObjectItCannotTake) {
  ASSERT_EQ(runTool({"export", "LEVEL01.RVL", "-o", "level.tmj"}).status, 0);
  // The wide level is for the exit (200, 9): on the 60 x 30 level H 200 would already lie outside,
  // and the limit of the door code would not be what is tested.
  ASSERT_EQ(runTool({"export", "LEVEL03.RVL", "-o", "wide.tmj"}).status, 0);
  // Parses the exported file afresh for each case, so no edit carries over to the next, and hands
  // the edit only the first door's object, id 1 on cell (51, 11).
  const auto edited = [&](const char* from, auto&& edit) {
    auto map = nlohmann::json::parse(readText(from));
    edit(doorObject(map, 0));
    return map;
  };
  const struct {
    const char* name;
    nlohmann::json map;
    // Only a part of the error text; it is searched for in the tool's error stream.
    const char* message;
  } cases[] = {
      {"exit H of 0", edited("level.tmj", [](auto& o) { setExit(o, 0, 25); }),
       "layer 'doors' object id 1 (door cell (51, 11)) gives exit (0, 25), outside the 60 x 30 "
       "level; exitH and exitV count from 1"},
      {"exit V past the level", edited("level.tmj", [](auto& o) { setExit(o, 7, 31); }),
       "gives exit (7, 31), outside the 60 x 30 level"},
      {"exit past a door code's reach", edited("wide.tmj", [](auto& o) { setExit(o, 200, 9); }),
       "gives exit (200, 9): a door's code holds an exit of at most (127, 255)"},
      {"exit as text", edited("level.tmj", [](auto& o) { setExit(o, "9", 25); }),
       "layer 'doors' object id 1 property 'exitH' is a string, not a whole number"},
      {"exit as a fraction", edited("level.tmj", [](auto& o) { setExit(o, 7, 2.5); }),
       "property 'exitV' is the number 2.5, not a whole number"},
      {"no exit", edited("level.tmj", [](auto& o) { o["properties"].erase(1); }),
       "layer 'doors' object id 1 has no property 'exitV'"},
      {"on no door", edited("level.tmj", [](auto& o) { o["y"] = 0; }),
       "layer 'doors' object id 1 lies on cell (51, 1), which holds no door in layer 'objects'"},
      {"off the map", edited("level.tmj", [](auto& o) { o["x"] = -20; }),
       "layer 'doors' object id 1 at x -20, y 160 lies off the map"},
      {"a second object on a door",
       edited("level.tmj",
              [](auto& o) {
                // Moves object 1 onto cell (6, 25), where object 2 already lies. Object 1 is read
                // first and takes the door, so the message blames object 2.
                o["x"] = 5 * 16;
                o["y"] = 24 * 16;
              }),
       "layer 'doors' object id 2 lies on door cell (6, 25), which layer 'doors' object id 1 "
       "links already"},
  };
  for (const auto& c : cases) {
    writeMap("bad.tmj", c.map);
    const ToolRun run = runTool({"import", "bad.tmj", "-o", "BAD.RVL"});
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << "\n" << run.err;
    // No case may create the file, so one left by an earlier case would make the later ones fail
    // too.
    EXPECT_FALSE(std::filesystem::exists("BAD.RVL")) << c.name;
  }
}

TEST_F(LevelToolDoorsTest, ImportReadsEveryDoorsLayerAndRefusesTwoThatDisagree) {
  ASSERT_EQ(runTool({"export", "LEVEL01.RVL", "-o", "level.tmj"}).status, 0);
  const auto exported = nlohmann::json::parse(readText("level.tmj"));
  // The exported doors layer under another name and id, its door at (51, 11) led to (exitH, 25).
  const auto doors = [&](const char* name, int id, int exitH) {
    nlohmann::json layer = exported["layers"][2];
    layer["name"] = name;
    layer["id"] = id;
    setExit(layer["objects"][0], exitH, 25);
    return layer;
  };
  const auto group = [](const char* name, const std::vector<nlohmann::json>& layers) {
    return nlohmann::json{{"id", 20}, {"layers", layers}, {"name", name}, {"type", "group"}};
  };
  const struct {
    const char* name;
    std::vector<nlohmann::json> layers;  // after 'tiles' and 'objects'
    int exitH;                           // of the door at (51, 11), when imported
    const char* message;                 // when refused
  } cases[] = {
      {"in a group", {group("level", {doors("doors", 3, 9)})}, 9, ""},
      {"renamed", {doors("Doors", 3, 9)}, 9, ""},
      {"in a group in a group", {group("a", {group("b", {doors("DOORS", 3, 9)})})}, 9, ""},
      {"doubled, agreeing", {doors("doors", 3, 9), doors("doors", 4, 9)}, 9, ""},
      {"doubled, one as exported",
       {doors("doors", 3, 7), doors("Doors", 4, 9)},
       0,
       "layers 'doors' and 'Doors' disagree: layer 'doors' object id 1 gives door cell (51, 11) "
       "exit (7, 25), layer 'Doors' object id 1 exit (9, 25); delete one of the layers or make "
       "them agree"},
      {"doubled under one name",
       {doors("doors", 3, 9), doors("doors", 4, 10)},
       0,
       "layers 'doors' (id 3) and 'doors' (id 4) disagree: layer 'doors' (id 3) object id 1 gives "
       "door cell (51, 11) exit (9, 25), layer 'doors' (id 4) object id 1 exit (10, 25)"},
      {"doubled, one in a group",
       {doors("doors", 3, 9), group("level", {doors("doors", 4, 10)})},
       0,
       "layers 'doors' and 'level/doors' disagree: layer 'doors' object id 1 gives door cell (51, "
       "11) exit (9, 25), layer 'level/doors' object id 1 exit (10, 25)"},
      {"a group's layer no layer",
       {group("level", {7})},
       0,
       "group 'level' layer 1 is a whole number, not an object"},
      {"a nameless group's layer no layer",
       {group("", {7})},
       0,
       "group '' layer 1 is a whole number, not an object"},
  };
  for (const auto& c : cases) {
    nlohmann::json map = exported;
    map["layers"].erase(2);
    for (const auto& layer : c.layers) map["layers"].push_back(layer);
    writeMap("doors.tmj", map);
    std::filesystem::remove("LEVEL0D.RVL");
    const ToolRun run = runTool({"import", "doors.tmj", "-o", "LEVEL0D.RVL"});
    if (std::string(c.message).empty()) {
      ASSERT_EQ(run.status, 0) << c.name << "\n" << run.err;
      LevelGrid grid;
      loadLevel(grid, "D");
      EXPECT_EQ(grid.objectPlane[51][11], doorCodeForExit(c.exitH, 25)) << c.name;
      EXPECT_EQ(grid.objectPlane[6][25], doorCodeForExit(50, 11)) << c.name;
      continue;
    }
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << "\n" << run.err;
    EXPECT_FALSE(std::filesystem::exists("LEVEL0D.RVL")) << c.name;
  }
}

TEST_F(LevelToolDoorsTest, ALevelWhoseEveryCellIsADoorComesBackWhole) {
  // The largest map export writes: 256 x 256 doors, each led somewhere of its own, over tiles
  // beyond the sheet, so that both layers keep a value for every cell besides 65,536 objects.
  std::vector<PlacedCode> tiles;
  std::vector<PlacedCode> codes;
  for (int v = 1; v <= kMaxLevelSize; ++v) {
    for (int h = 1; h <= kMaxLevelSize; ++h) {
      tiles.push_back({h, v, 60000 + h + v});
      codes.push_back({h, v, *doorCodeForExit(h % kLastDoorExitH + 1, v % (kLastDoorExitV + 1))});
    }
  }
  writeFile("LEVEL0D.RVL", levelWith(kMaxLevelSize, kMaxLevelSize, tiles, codes));
  ASSERT_EQ(runTool({"export", "LEVEL0D.RVL", "-o", "doors.tmj"}).status, 0);
  const ToolRun run = runTool({"import", "doors.tmj", "-o", "BACK.RVL"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile("BACK.RVL"), readFile("LEVEL0D.RVL"));
}

}  // namespace
}  // namespace brimstack
