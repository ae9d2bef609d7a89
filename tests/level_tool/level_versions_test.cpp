// Levels under version control, headless: diff's lines and counts, its picture against one built
// here from render's, dump read back, and the three-way merge; then the commands' statuses and
// files as the program gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/resource_bitmap.h"
#include "drawing/tile_atlas.h"
#include "level/door_code.h"
#include "level/level_file.h"
#include "level_tool/level_compare.h"
#include "level_tool/level_diff.h"
#include "level_tool/level_diff_picture.h"
#include "level_tool/level_dump.h"
#include "level_tool/level_merge.h"
#include "level_tool/level_render.h"
#include "platform/image_block.h"
#include "support/assets.h"
#include "support/level_bytes.h"
#include "support/level_test_folder.h"
#include "support/png_picture.h"
#include "support/tool_run.h"

namespace brimstack {
namespace {

using Edit = std::function<void(LevelGrid&)>;

// A level of w x h, tile 1 in every cell and no objects, as a level file would hold it.
LevelGrid smallLevel(int w = 8, int h = 5) {
  // Both planes are indexed column first, then row, and count from 1, so the loops run from 1 up
  // to and including w and h. Index 0 is no cell of the level.
  LevelGrid grid;
  grid.mapH = w;
  grid.mapV = h;
  grid.header = buildHeader(w, h);
  for (int v = 1; v <= h; ++v) {
    for (int x = 1; x <= w; ++x) grid.tilePlane[x][v] = 1;
  }
  return grid;
}

// The edit works on a copy, so one base can serve many cases. An empty Edit, as the nullptr of an
// unchanged case gives, returns the copy as it is; calling an empty std::function would throw.
LevelGrid edited(const LevelGrid& base, const Edit& edit) {
  LevelGrid grid = base;
  if (edit) edit(grid);
  return grid;
}

// Changes the size without touching the planes: cells that fall outside a smaller size keep their
// old values, and a caller that widens the level sets the new cells itself where it wants a tile
// in them.
void resize(LevelGrid& grid, int w, int h) {
  grid.mapH = w;
  grid.mapV = h;
  const LevelHeader sized = buildHeader(w, h);
  // Only these header bytes are taken from a fresh header of the new size; the rest keep the
  // level's own values. Bytes 4-7 hold the size, low byte first: 3 x 2 is 03 00 02 00, as the dump
  // test shows. The size in mapH and mapV must agree with them, or a dump of the level is refused
  // when read back.
  for (const size_t at : {0, 1, 4, 5, 6, 7, 18, 19}) grid.header[at] = sized[at];
}

// The result is dereferenced unchecked, so h and v must be an exit that has a code. door(3, 2) is
// 770, that is 3 * 256 + 2, the number the dump test expects in its object row.
DoorCode door(int h, int v) { return *doorCodeForExit(h, v); }

// diff and merge write this code as "860 bat", while a dump's object rows give the bare number.
constexpr ObjectCode kBat = 2;
// A code that diff has no name for and so prints as "code 61426".
constexpr ObjectCode kStray = 61426;

// Each case is compared twice, once from grids and once from the bytes of the same levels as
// files, so both ways of reading must give the same lines.
TEST(LevelDiffTest, RunsOfRowsInOrderWithTheCounts) {
  const LevelGrid base = smallLevel();
  const struct {
    const char* name;
    Edit edit;
    std::vector<std::string> lines;
    const char* counts;
  } cases[] = {
      {"the same",
       nullptr,
       {},
       "0 cells changed (0 tiles, 0 objects, 0 door exits), 0 added, 0 removed"},
      {"a run and a lone cell changed otherwise",
       [](LevelGrid& g) {
         // Columns 3 to 5 go from 1 to 2 and join in one line. Column 6 is next to them but goes
         // from 1 to 7, so it must not join the run.
         for (int h = 3; h <= 5; ++h) g.tilePlane[h][3] = 2;
         g.tilePlane[6][3] = 7;
       },
       {"(3..5, 3) tile 1 -> 2", "(6, 3) tile 1 -> 7"},
       "4 cells changed (4 tiles, 0 objects, 0 door exits), 0 added, 0 removed"},
      {"a bat moved, rows in order, a tile before its object",
       [](LevelGrid& g) {
         // The lower row is edited first, and its object before its tile, so the expected order
         // can only come from the cells' positions. Cell (6, 4) changes in both planes yet counts
         // as one cell: 2 cells, 1 tile, 2 objects.
         g.objectPlane[6][4] = kBat;
         g.tilePlane[6][4] = 3;
         g.objectPlane[4][3] = kStray;
       },
       {"(4, 3) object none -> code 61426", "(6, 4) tile 1 -> 3", "(6, 4) object none -> 860 bat"},
       "2 cells changed (1 tile, 2 objects, 0 door exits), 0 added, 0 removed"},
      {"a door and its exit",
       [](LevelGrid& g) { g.objectPlane[3][4] = door(12, 7); },
       {"(3, 4) door exit (5, 7) -> (12, 7)"},
       "1 cell changed (0 tiles, 0 objects, 1 door exit), 0 added, 0 removed"},
      {"wider and shorter",
       [](LevelGrid& g) {
         // From 8 x 5 to 9 x 4, column 9 adds 4 cells and row 5 loses 8. Cells that only one level
         // has are counted as added or removed, not as changed, so the changed count stays 0.
         resize(g, 9, 4);
         for (int v = 1; v <= 4; ++v) g.tilePlane[9][v] = 272;
         g.objectPlane[9][2] = kBat;
       },
       // A run is a row's: column 9 gets a line in each row.
       {"size 8 x 5 -> 9 x 4", "(9, 1) added: tile 272", "(9, 2) added: tile 272, object 860 bat",
        "(9, 3) added: tile 272", "(9, 4) added: tile 272", "(1..8, 5) removed: tile 1"},
       "0 cells changed (0 tiles, 0 objects, 0 door exits), 4 added, 8 removed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The door case starts from a door to (5, 7); the others have none.
    LevelGrid from = base;
    // The name is wrapped in a std::string so that the text is compared and not two pointers. The
    // door is put into the starting level, before c.edit runs on a copy of it, so that case
    // changes an existing exit from (5, 7) to (12, 7).
    from.objectPlane[3][4] = std::string(c.name) == "a door and its exit" ? door(5, 7) : kNoObject;
    const LevelDiff diff = diffLevels(from, edited(from, c.edit));
    const std::vector<std::string>& expected = c.lines;
    EXPECT_EQ(diff.lines, expected);
    EXPECT_EQ(diffCountsLine(diff.counts), c.counts);
    // The only case without an edit is the only one whose levels may count as the same.
    EXPECT_EQ(diff.counts.same(), c.edit == nullptr);
    // Read in place from the files the editor would save, the same lines.
    const FileBytes fromFile = levelFileBytes(from);
    const FileBytes toFile = levelFileBytes(edited(from, c.edit));
    // StoredCells::of gives nothing for a file it can't read in place. Dereferencing it here
    // relies on levelFileBytes writing plain files without run records.
    EXPECT_EQ(diffLevels(*StoredCells::of(fromFile), *StoredCells::of(toFile)).lines, expected);
  }
}

class LevelVersionsFolderTest : public LevelFolderTest {
 protected:
  void SetUp() override {
    // The base class's set-up has to come first, as the work folder is laid out inside the folder
    // it prepares.
    LevelFolderTest::SetUp();
    layOutWorkFolder(folder_);
  }
  void writeLevel(const std::string& name, const LevelGrid& grid) {
    writeFile(name, levelFileBytes(grid));
  }
  LevelGrid readLevel(const std::string& name) {
    LevelGrid grid;
    readLevelBytes(grid, readFile(name));
    return grid;
  }
};

// The expected picture is worked out pixel by pixel from the plain render of the newer level:
// unchanged cells are dimmed, changed cells keep their colours inside an outline.
TEST_F(LevelVersionsFolderTest, PictureIsTheRenderOutlinedAndDimmed) {
  auto sheet = std::make_unique<TileSheet>();
  ASSERT_EQ(loadTileSheet("BKResources/RVLTILES.bmp", *sheet), SheetLoad::Loaded);
  auto atlas = std::make_unique<TileAtlas>();
  cutTileAtlas(*sheet, *atlas);
  const DiffColours colours = diffPictureColours(*atlas, sheet->palette);
  // No tile is drawn in the outline's colour, and dimming darkens.
  for (int tile = 0; tile < kRealTiles; ++tile) {
    // The first four bytes of a tile's image are skipped, so only what follows them is searched
    // for the outline's colour.
    const auto image = tileImage(*atlas, tile).subspan(4);
    ASSERT_EQ(std::count(image.begin(), image.end(), colours.outline), 0) << "tile " << tile;
  }
  for (size_t i = 0; i < 256; ++i) {
    const Rgb& c = sheet->palette[i];
    const Rgb& d = sheet->palette[colours.dimmed[i]];
    // Colours whose three parts add up to 180 or less are left out of the darkening check: a
    // palette of 256 fixed colours need not have a darker one to offer. A sum of 181 is already
    // checked.
    if (c.red + c.green + c.blue > 3 * 60) {
      EXPECT_LT(d.red + d.green + d.blue, c.red + c.green + c.blue);
    }
    // Holds for every index, dark ones too: a dimmed pixel that took the outline's index would
    // make an unchanged cell look partly outlined.
    EXPECT_NE(colours.dimmed[i], colours.outline);
  }

  const LevelGrid from = smallLevel(5, 4);
  // Three kinds of change: a tile at (3, 2), an object at (4, 3) and the four cells of the added
  // column 6. That makes the six outlined cells counted at the end.
  LevelGrid to = from;
  to.tilePlane[3][2] = 44;
  to.objectPlane[4][3] = kBat;
  resize(to, 6, 4);  // column 6 is added: outlined too
  const int scale = 2;
  const PngBytes png = renderDiffPng(from, to, *atlas, sheet->palette, scale, BandWork{2, 1});
  ASSERT_EQ(png.error, "");
  const Picture picture = readPngBytes(png.bytes);

  // Drawn from the newer level alone, so the picture must have its size, 6 x 4 cells, and not the
  // older level's 5 x 4.
  const LevelPicture drawn = renderLevel(to, *atlas, true, scale);
  ASSERT_EQ(picture.width, drawn.width);
  ASSERT_EQ(picture.height, drawn.height);
  const int side = kTileSize * scale;
  size_t outlined = 0;
  for (int y = 0; y < drawn.height; ++y) {
    for (int x = 0; x < drawn.width; ++x) {
      // Pixels count from 0 and cells from 1. With a side of s pixels, x from 0 to s - 1 is column
      // 1 and x = s starts column 2.
      const int h = 1 + x / side;
      const int v = 1 + y / side;
      const bool changed = (h == 3 && v == 2) || (h == 4 && v == 3) || h == 6;
      const int inX = x % side;
      const int inY = y % side;
      // The outline lies inside the cell and is scale pixels thick on each edge, so it never
      // reaches into a neighbour.
      const bool ring = inX < scale || inY < scale || inX >= side - scale || inY >= side - scale;
      // The render holds palette indexes, while the PNG is read back as three bytes a pixel. The
      // dimming and the outline are therefore applied to the index, and the palette is looked up
      // last.
      uint8_t index = drawn.pixels[size_t(y) * size_t(drawn.width) + size_t(x)];
      if (!changed) {
        index = colours.dimmed[index];
      } else if (ring) {
        index = colours.outline;
        ++outlined;
      }
      const Rgb& want = sheet->palette[index];
      const uint8_t* got = &picture.rgb[(size_t(y) * size_t(picture.width) + size_t(x)) * 3];
      // An ASSERT, so a wrong picture stops at its first bad pixel instead of reporting thousands.
      ASSERT_TRUE(got[0] == want.red && got[1] == want.green && got[2] == want.blue)
          << "pixel (" << x << ", " << y << ") of cell (" << h << ", " << v << ")";
    }
  }
  // A ring is side² - (side - 2 * scale)² pixels, which is (4 * side - 4 * scale) * scale; the
  // corners are counted once. The total shows that the ring branch was really reached in all six
  // cells.
  EXPECT_EQ(outlined, size_t(6) * size_t(4 * side - 4 * scale) * size_t(scale));
}

TEST_F(LevelVersionsFolderTest, DumpReadsBackAsTheSameLevel) {
  LevelGrid doors = smallLevel(3, 2);
  doors.objectPlane[2][1] = door(3, 2);
  // 65535 stays in its object row as a number but is no door: the dump still says "doors: 1" and
  // lists only the one at (2, 1).
  doors.objectPlane[3][2] = 65535;
  EXPECT_EQ(dumpLevel(doors),
            "brimstack-level dump 1\n"
            "size 3 x 2\n"
            "header 34 00 00 00 03 00 02 00 02 00 FF 00 FF FF FF 00 FF FF 0C 00 FF FF FF 00 FF "
            "FF FF 00 FF FF FF 00 FF FF FF 00\n"
            "tile row   1:   1   1   1\n"
            "tile row   2:   1   1   1\n"
            "object row   1:   0 770   0\n"
            "object row   2:   0   0 65535\n"
            "doors: 1\n"
            "door (2, 1) -> exit (3, 2)\n");
  LevelGrid empty;
  for (const char* name : {"LEVEL01.RVL", "LEVEL02.RVL", "LEVEL03.RVL"}) {
    const std::vector<uint8_t> bytes = readFile(name);
    const ComparedLevel level = readComparedLevel(bytes, LevelReading::Sound);
    ASSERT_TRUE(level.grid) << name;
    std::string text = dumpLevel(*level.grid);
    const DumpReading back = readLevelDump(text);
    ASSERT_TRUE(back.grid) << name << ": " << back.error;
    // Comparing the file bytes covers the header as well as both planes, so a dump has to carry
    // everything that the level file holds.
    EXPECT_EQ(levelFileBytes(*back.grid), bytes) << name;
    EXPECT_TRUE(diffLevels(*level.grid, *back.grid).counts.same());
    // As a Windows editor saves the text, too.
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(readLevelDump(crlf).grid) << name;
  }
  // Only the plain files the editor saves are read in place.
  EXPECT_TRUE(StoredCells::of(readFile("LEVEL03.RVL")));
  Bytes runs = buildHeader(2, 1);
  // A 2 x 1 level has four values, two tiles and two objects, and this one run of 4 fives stands
  // for all of them. The file is valid, but its cells are not laid out one by one.
  appendRun(runs, 4, 5);
  Bytes marker = buildHeader(1, 1);
  appendCells(marker, {kRunMarkerCell, 0});
  // Four different reasons to refuse: a run record, a cell that holds the run marker's own value,
  // a width one past the limit of 256, and a file shorter than the 36-byte header.
  for (const Bytes& file : {runs, marker, headerWithSize(257, 1), Bytes(4, 0)}) {
    EXPECT_FALSE(StoredCells::of(file));
  }
  const DumpReading none = readLevelDump(dumpLevel(empty));
  ASSERT_TRUE(none.grid) << none.error;
  EXPECT_TRUE(levelFileBytes(*none.grid).empty());  // an empty file, the editor's new level
}

// Each text is a good dump with one thing wrong. For this 3 x 2 level the lines are 1 the title, 2
// the size, 3 the header, 4-5 the tile rows, 6-7 the object rows, 8 the door count and 9 the door.
TEST(LevelDumpTest, ReaderTellsTheFirstFaultWithItsLine) {
  LevelGrid grid = smallLevel(3, 2);
  grid.objectPlane[2][1] = door(3, 2);
  const std::string good = dumpLevel(grid);
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    // If the dump's wording changes and from is no longer found, replace throws out_of_range, so a
    // case can't quietly test the unaltered text.
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"hello\n", "line 1: not a level dump"},
      {replaced("size 3 x 2", "size 4 x 2"), "line 3: the header's bytes 4-7 give the size 3 x 2"},
      {replaced("size 3 x 2", "size 300 x 2"), "line 2: the size is not from 0 x 0 to 256 x 256"},
      {replaced("header 34", "header 3"), "line 3: the header's bytes are two hex digits each"},
      {replaced("tile row   2:   1   1   1", "tile row   2:   1   1"),
       "line 5: tile row 2 has fewer than 3 values"},
      {replaced("tile row   2:   1   1   1", "tile row   2:   1   1   1 1"),
       "line 5: tile row 2 has more than 3 values"},
      {replaced("tile row   2:   1", "tile row   3:   1"), "line 5: expected tile row 2:"},
      {replaced("tile row   1:   1", "tile row   1: 65278"), "line 4: cell (1, 1) holds 65278"},
      {replaced("tile row   1:   1", "tile row   1: 70000"),
       "line 4: the value 70000 of cell (1, 1) is not from 0 to 65535"},
      {replaced("exit (3, 2)", "exit (3, 1)"), "line 9: expected 'door (2, 1) -> exit (3, 2)'"},
      {replaced("doors: 1", "doors: 2"), "line 8: the object rows hold 1 doors, not 2"},
      {good.substr(0, good.find("doors:")), "line 7: expected doors: N"},
      {good + "more\n", "line 10: nothing follows the doors"},
  };
  for (const auto& c : cases) {
    const DumpReading reading = readLevelDump(c.text);
    EXPECT_FALSE(reading.grid) << c.error;
    // rfind from position 0 asks whether the error starts with the expected text; what follows it
    // is free.
    EXPECT_EQ(reading.error.rfind(c.error, 0), 0u) << reading.error;
  }
}

// A value changed on one side is taken from that side. Changed differently on both, ours stays and
// a conflict is listed. A size is treated alike, except that theirs is not taken when it would
// drop a cell ours has edited: in the narrower case 8 x 5 stays for the sake of (8, 2), and both
// the size and that tile are reported.
TEST(LevelMergeTest, CellByCellDoorsAndSizes) {
  LevelGrid base = smallLevel();
  base.objectPlane[3][3] = door(5, 2);
  const struct {
    const char* name;
    Edit ours;
    Edit theirs;
    Edit expected;  // on base
    std::vector<std::string> conflicts;
  } cases[] = {
      {"one side each, in different cells",
       [](LevelGrid& g) { g.tilePlane[3][2] = 44; },
       [](LevelGrid& g) { g.objectPlane[6][4] = kBat; },
       [](LevelGrid& g) {
         g.tilePlane[3][2] = 44;
         g.objectPlane[6][4] = kBat;
       },
       {}},
      {"both alike",
       [](LevelGrid& g) { g.tilePlane[3][2] = 44; },
       [](LevelGrid& g) { g.tilePlane[3][2] = 44; },
       [](LevelGrid& g) { g.tilePlane[3][2] = 44; },
       {}},
      {"both differently: ours kept",
       [](LevelGrid& g) { g.tilePlane[3][2] = 44; },
       [](LevelGrid& g) { g.tilePlane[3][2] = 45; },
       [](LevelGrid& g) { g.tilePlane[3][2] = 44; },
       {"(3, 2) tile: ours 44, theirs 45, base 1"}},
      {"a door's exit on one side, its tile on the other",
       [](LevelGrid& g) { g.objectPlane[3][3] = door(6, 2); },
       [](LevelGrid& g) { g.tilePlane[3][3] = 9; },
       [](LevelGrid& g) {
         // Tile and object of one cell are merged separately, so changes to the same cell from
         // both sides need not conflict.
         g.objectPlane[3][3] = door(6, 2);
         g.tilePlane[3][3] = 9;
       },
       {}},
      {"a door linked to two exits",
       [](LevelGrid& g) { g.objectPlane[3][3] = door(6, 2); },
       [](LevelGrid& g) { g.objectPlane[3][3] = kBat; },
       [](LevelGrid& g) { g.objectPlane[3][3] = door(6, 2); },
       {"(3, 3) object: ours door to (6, 2), theirs 860 bat, base door to (5, 2)"}},
      {"theirs wider, ours edited",
       [](LevelGrid& g) { g.tilePlane[3][2] = 44; },
       [](LevelGrid& g) {
         resize(g, 9, 5);
         g.tilePlane[9][1] = 272;
       },
       [](LevelGrid& g) {
         // Only theirs changed the size, so its 9 x 5 is taken, and the edit of ours inside the
         // old size survives.
         resize(g, 9, 5);
         g.tilePlane[3][2] = 44;
         g.tilePlane[9][1] = 272;
       },
       {}},
      {"theirs narrower where ours edited",
       [](LevelGrid& g) { g.tilePlane[8][2] = 44; },
       [](LevelGrid& g) { resize(g, 7, 5); },
       [](LevelGrid& g) { g.tilePlane[8][2] = 44; },
       {"size: ours 8 x 5, theirs 7 x 5, base 8 x 5",
        "(8, 2) tile: ours 44, theirs no cell, base 1"}},
      {"sizes changed differently",
       [](LevelGrid& g) { resize(g, 8, 6); },
       [](LevelGrid& g) { resize(g, 8, 4); },
       [](LevelGrid& g) { resize(g, 8, 6); },
       {"size: ours 8 x 6, theirs 8 x 4, base 8 x 5"}},
      {"a header byte on one side, another on both",
       [](LevelGrid& g) {
         // Header bytes are merged one by one like cells: 12 comes from ours, 13 from theirs, and
         // 30, changed on both sides, keeps the 1 of ours. None of them is among the bytes that
         // resize sets.
         g.header[12] = 7;
         g.header[30] = 1;
       },
       [](LevelGrid& g) {
         g.header[13] = 9;
         g.header[30] = 2;
       },
       [](LevelGrid& g) {
         g.header[12] = 7;
         g.header[13] = 9;
         g.header[30] = 1;
       },
       {"header byte 30: ours 1, theirs 2, base 255"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelGrid ours = edited(base, c.ours);
    const LevelGrid theirs = edited(base, c.theirs);
    const LevelMerge merge = mergeLevels(base, ours, theirs);
    EXPECT_EQ(merge.conflicts, c.conflicts);
    const FileBytes expected = levelFileBytes(edited(base, c.expected));
    // The grid is there even when there are conflicts. Comparing file bytes leaves out plane
    // values beyond the level's size, which resize doesn't clear.
    EXPECT_EQ(levelFileBytes(*merge.grid), expected);
    // The files merged in place where all three are of one size, with the same result.
    const FileBytes files[] = {levelFileBytes(base), levelFileBytes(ours), levelFileBytes(theirs)};
    const auto inPlace = mergeStoredLevels(*StoredCells::of(files[0]), *StoredCells::of(files[1]),
                                           *StoredCells::of(files[2]));
    const bool oneSize = ours.mapH == base.mapH && ours.mapV == base.mapV &&
                         theirs.mapH == base.mapH && theirs.mapV == base.mapV;
    // The in-place merge must decline whenever one size differs, not give a wrong result. ASSERT,
    // because the checks below dereference it.
    ASSERT_EQ(inPlace.has_value(), oneSize);
    if (oneSize) {
      EXPECT_EQ(inPlace->bytes, expected);
      EXPECT_EQ(inPlace->conflicts, c.conflicts);
      EXPECT_EQ(inPlace->fromTheirs, merge.fromTheirs);
    }
  }
}

TEST_F(LevelVersionsFolderTest, CommandsStatusesAndFiles) {
  const LevelGrid base = smallLevel();
  writeLevel("BASE.RVL", base);
  // OURS and OTHER change the same tile to 44 and 46 and so conflict; THEIRS changes the next cell
  // and merges with OURS without one.
  writeLevel("OURS.RVL", edited(base, [](LevelGrid& g) { g.tilePlane[3][2] = 44; }));
  writeLevel("THEIRS.RVL", edited(base, [](LevelGrid& g) { g.tilePlane[4][2] = 45; }));
  writeLevel("OTHER.RVL", edited(base, [](LevelGrid& g) { g.tilePlane[3][2] = 46; }));
  // The same cells with a run record: other bytes, no difference.
  Bytes runs = buildHeader(2, 1);
  // Two tiles of 5 as a single run, then the two objects written out as 0: the same level that
  // PLAIN.RVL holds cell by cell.
  appendRun(runs, 2, 5);
  appendCells(runs, {0, 0});
  writeFile("RUNS.RVL", runs);
  writeLevel("PLAIN.RVL", edited(smallLevel(2, 1), [](LevelGrid& g) {
               g.tilePlane[1][1] = 5;
               g.tilePlane[2][1] = 5;
             }));
  Bytes cut = plainBytes(levelFileBytes(base));
  // The whole file is 196 bytes, 36 of header and 40 cells of 4 bytes. Without the last 3 it has
  // 193, the numbers in the expected message.
  cut.resize(cut.size() - 3);
  writeFile("CUT.RVL", cut);
  Bytes wide = headerWithSize(300, 2);
  writeFile("WIDE.RVL", wide);

  // Status 0 means no difference or a merge without conflicts, 1 a difference or a conflict, 2 a
  // command that could not be carried out. CUT.RVL stops a merge but can still be dumped. With
  // both --name and -o, the message names the -o file.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* out;  // the start of standard output, or of standard error for status 2
  } runs_[] = {
      {{"diff", "BASE.RVL", "OURS.RVL"}, 1, "(3, 2) tile 1 -> 44\n1 cell changed"},
      {{"diff", "BASE.RVL", "BASE.RVL"}, 0, "0 cells changed"},
      {{"diff", "RUNS.RVL", "PLAIN.RVL", "--quiet"}, 0, ""},
      {{"diff", "BASE.RVL", "OURS.RVL", "--stat"}, 1, "1 cell changed (1 tile,"},
      {{"diff", "BASE.RVL", "WIDE.RVL"}, 2, "brimstack-level: WIDE.RVL: its size 300 x 2"},
      {{"diff", "BASE.RVL"}, 2, "brimstack-level diff: needs two level files"},
      {{"diff", "BASE.RVL", "OURS.RVL", "--stat", "--quiet"}, 2, "brimstack-level diff: --stat"},
      {{"merge", "BASE.RVL", "OURS.RVL", "CUT.RVL"},
       2,
       "brimstack-level: CUT.RVL: it is 193 bytes, but its header and cells need 196"},
      {{"merge", "RUNS.RVL", "RUNS.RVL", "PLAIN.RVL", "-o", "M.RVL"}, 0, "merged into M.RVL"},
      {{"merge", "BASE.RVL", "OURS.RVL", "OTHER.RVL", "-o", "M.RVL"},
       1,
       "(3, 2) tile: ours 44, theirs 46, base 1\nmerged into M.RVL: 0 values from theirs, 1 "
       "conflict (ours kept in each)\n"},
      {{"merge", "BASE.RVL", "OURS.RVL", "OTHER.RVL", "--name", "rooms/L.RVL", "-o", "M.RVL"},
       1,
       "(3, 2) tile: ours 44, theirs 46, base 1\nmerged into M.RVL: 0 values"},
      {{"merge", "BASE.RVL", "OURS.RVL", "THEIRS.RVL", "--name"},
       2,
       "brimstack-level merge: --name needs the level's path"},
      {{"merge", "BASE.RVL", "OURS.RVL", "THEIRS.RVL", "-o", "THEIRS.RVL"},
       2,
       "brimstack-level: cannot write THEIRS.RVL: it is the input file THEIRS.RVL itself"},
      {{"dump", "CUT.RVL", "-o", "cut.txt"}, 0, ""},
      {{"undump", "OURS.RVL", "-o", "U.RVL"}, 2, "brimstack-level: OURS.RVL: line 1: not a"},
  };
  // The rows all share OURS.RVL, so it is compared after each one. Every merge row without -o must
  // therefore be one that fails.
  const std::vector<uint8_t> ours = readFile("OURS.RVL");
  for (const auto& r : runs_) {
    const ToolRun run = runTool(r.args);
    SCOPED_TRACE(r.args[0] + " " + r.args[1] + " ...\n" + run.out + run.err);
    EXPECT_EQ(run.status, r.status);
    const std::string& text = r.status == 2 ? run.err : run.out;
    EXPECT_EQ(text.substr(0, std::string(r.out).size()), r.out);
    EXPECT_EQ(readFile("OURS.RVL"), ours);  // only a merge without -o writes it
  }
  // The note for a file the editor reads otherwise than it saves, and the dump read back.
  EXPECT_NE(runTool({"dump", "CUT.RVL"}).err.find("note: CUT.RVL: it is 193 bytes"),
            std::string::npos);
  ASSERT_EQ(runTool({"dump", "LEVEL03.RVL", "-o", "l3.txt"}).status, 0);
  ASSERT_EQ(runTool({"undump", "l3.txt", "-o", "L3.RVL"}).status, 0);
  EXPECT_EQ(readFile("L3.RVL"), readFile("LEVEL03.RVL"));

  // A merge driver's run: the result in OURS, replaced whole, nothing else left behind.
  const std::vector<std::string> before = entries();
  // Without -o the result goes to the second file. The one value from theirs is the 45 at (4, 2).
  const ToolRun merged = runTool({"merge", "BASE.RVL", "OURS.RVL", "THEIRS.RVL"});
  EXPECT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.out, "merged into OURS.RVL: 1 value from theirs, 0 conflicts\n");
  LevelGrid both = edited(base, [](LevelGrid& g) {
    g.tilePlane[3][2] = 44;
    g.tilePlane[4][2] = 45;
  });
  EXPECT_EQ(readFile("OURS.RVL"), levelFileBytes(both));
  EXPECT_EQ(entries(), before);
  // As git runs it: OURS is git's temporary file, and the line names the level's own path.
  writeFile("OURS.RVL", levelFileBytes(edited(base, [](LevelGrid& g) { g.tilePlane[3][2] = 44; })));
  // The option may come before the files, and its path may contain a space. It changes only the
  // name in the message: no rooms folder is needed, and the result still goes to OURS.RVL.
  const ToolRun driven =
      runTool({"merge", "--name", "rooms/LEVEL 1.RVL", "BASE.RVL", "OURS.RVL", "THEIRS.RVL"});
  EXPECT_EQ(driven.status, 0) << driven.err;
  EXPECT_EQ(driven.out, "merged into rooms/LEVEL 1.RVL: 1 value from theirs, 0 conflicts\n");
  EXPECT_EQ(readFile("OURS.RVL"), levelFileBytes(both));
}

}  // namespace
}  // namespace brimstack
