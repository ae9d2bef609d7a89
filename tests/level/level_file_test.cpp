// The level file: cell and header bytes, the reader with its run records, short and refused
// files, and a writer that never leaves a broken file behind (level_file_posix_test.cpp holds the
// cases that need POSIX's file modes, owners and file size limits).
#include "level/level_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "files/file_io.h"
#include "support/level_bytes.h"
#include "support/level_test_folder.h"

namespace brimstack {
namespace {

// The cells of both planes in file order: the tile plane row by row, then the object plane.
std::vector<int> cellStream(const LevelGrid& grid) {
  std::vector<int> cells;
  for (const Plane* plane : {&grid.tilePlane, &grid.objectPlane}) {
    for (int v = 1; v <= grid.mapV; ++v) {
      for (int h = 1; h <= grid.mapH; ++h) cells.push_back((*plane)[h][v]);
    }
  }
  return cells;
}

void fillPlanes(LevelGrid& grid, int32_t value) {
  for (int h = 0; h < kPlaneSize; ++h) {
    grid.tilePlane[h].fill(value);
    grid.objectPlane[h].fill(value);
  }
}

TEST(EncodeCellTest, KeepsTheLow16BitsOrTheLowByteOfNegatives) {
  struct Case {
    int32_t value;
    uint8_t low;
    uint8_t high;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{255, 255, 0}, Case{256, 0, 1}, Case{65535, 255, 255},
                        Case{70000, 112, 17}, Case{-1, 255, 0}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(encodeCell(c.value), (std::array<uint8_t, 2>{c.low, c.high}));
  }
}

TEST(BuildHeaderTest, MatchesTheKnownHeaderOf20By15) {
  const Bytes expected = {0xCC, 0x04, 0x00, 0x00, 0x14, 0x00, 0x0F, 0x00, 0x02, 0x00, 0xFF, 0x00,
                          0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x58, 0x02, 0xFF, 0xFF, 0xFF, 0x00,
                          0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00};
  EXPECT_EQ(buildHeader(20, 15), expected);
}

TEST(BuildHeaderTest, LengthsKeepTheirLow16BitsAndSizesAreSixteenBit) {
  const Bytes big = buildHeader(128, 128);
  ASSERT_EQ(big.size(), kHeaderSize);
  EXPECT_EQ(Bytes(big.begin(), big.begin() + 8), (Bytes{28, 0, 0, 0, 128, 0, 128, 0}));
  EXPECT_EQ(Bytes(big.begin() + 18, big.begin() + 20), (Bytes{0, 128}));  // 32768

  // 256 is stored as 0, 1, so a 256-wide level reads back as 256 wide.
  const Bytes wide = buildHeader(256, 10);
  ASSERT_EQ(wide.size(), kHeaderSize);
  EXPECT_EQ(Bytes(wide.begin(), wide.begin() + 8), (Bytes{0x1C, 0x28, 0, 0, 0, 1, 10, 0}));
  EXPECT_EQ(Bytes(wide.begin() + 18, wide.begin() + 20), (Bytes{0x00, 0x14}));  // 5120
  // The bytes that do not depend on the size are the same for every size.
  EXPECT_EQ(Bytes(wide.begin() + 8, wide.begin() + 18), Bytes(big.begin() + 8, big.begin() + 18));
  EXPECT_EQ(Bytes(wide.begin() + 20, wide.end()), Bytes(big.begin() + 20, big.end()));

  // The largest sizes a stranger's header can hold: their cell count does not fit 32 bits, and
  // the lengths still keep their low 16 bits (4 * 65535 * 65535 + 28 ends in 0x0020).
  const Bytes huge = buildHeader(65535, 65535);
  ASSERT_EQ(huge.size(), kHeaderSize);
  EXPECT_EQ(Bytes(huge.begin(), huge.begin() + 8), (Bytes{0x20, 0, 0, 0, 255, 255, 255, 255}));
  EXPECT_EQ(Bytes(huge.begin() + 18, huge.begin() + 20), (Bytes{0x02, 0}));
}

using LevelFileTest = LevelFolderTest;

struct RunCase {
  int count;
  std::vector<int> cells;  // tile plane then object plane of a 2 x 2 level
};
// Printed by its count, so that the test's name is the same in every run.
void PrintTo(const RunCase& runCase, std::ostream* out) { *out << "count " << runCase.count; }

class RunRecordTest : public LevelFolderTest, public ::testing::WithParamInterface<RunCase> {};

// One plain cell, then a run of 7s, then plain cells 3, 4, 5, 6, 8, 10: a run that outlasts the
// tile plane goes on into the object plane.
TEST_P(RunRecordTest, RunStandsForItsCountOfCells) {
  Bytes file = headerWithSize(2, 2);
  appendCells(file, {9, 0xFEFE, GetParam().count, 7, 3, 4, 5, 6, 8, 10});
  writeFile("LEVEL01.RVL", file);
  LevelGrid grid;
  loadLevel(grid, "1");
  EXPECT_EQ(cellStream(grid), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(Counts, RunRecordTest,
                         ::testing::Values(RunCase{0, {9, 7, 3, 4, 5, 6, 8, 10}},
                                           RunCase{1, {9, 7, 3, 4, 5, 6, 8, 10}},
                                           RunCase{5, {9, 7, 7, 7, 7, 7, 3, 4}}));

TEST_F(LevelFileTest, RunOfTheMarkerValueStartsAnotherRun) {
  Bytes file = headerWithSize(5, 1);
  appendCells(file, {0xFEFE, 2, 0xFEFE, 3, 11, 12});
  writeFile("LEVEL01.RVL", file);
  LevelGrid grid;
  loadLevel(grid, "1");
  EXPECT_EQ(cellStream(grid), (std::vector<int>{65278, 11, 11, 11, 12, 0, 0, 0, 0, 0}));
}

TEST_F(LevelFileTest, RunLeftOverByOneLoadDoesNotRepeatInTheNext) {
  Bytes unfinished = headerWithSize(1, 1);
  appendCells(unfinished, {1, 0xFEFE, 10, 5});  // the object cell leaves 9 repeats owed
  writeFile("LEVEL01.RVL", unfinished);
  Bytes plain = headerWithSize(2, 1);
  appendCells(plain, {1, 2, 3, 4});
  writeFile("LEVEL02.RVL", plain);

  LevelGrid grid;
  loadLevel(grid, "1");
  EXPECT_EQ(cellStream(grid), (std::vector<int>{1, 5}));
  loadLevel(grid, "2");
  EXPECT_EQ(cellStream(grid), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(LevelFileTest, TruncatedFileReadsZerosPastItsEnd) {
  Bytes file = headerWithSize(3, 2);
  appendCells(file, {1, 2, 0x1234});
  file.push_back(0x45);  // half a cell: it keeps its low byte
  writeFile("LEVEL01.RVL", file);
  LevelGrid grid;
  fillPlanes(grid, 99);
  loadLevel(grid, "1");
  EXPECT_EQ(grid.mapH, 3);
  EXPECT_EQ(grid.mapV, 2);
  EXPECT_EQ(grid.header, headerWithSize(3, 2));
  EXPECT_EQ(cellStream(grid), (std::vector<int>{1, 2, 0x1234, 0x45, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(LevelFileTest, FileShorterThanAHeaderKeepsItsBytesAsTheHeader) {
  const Bytes file = {1, 2, 3, 4, 2, 0, 1, 0, 9, 9};
  writeFile("LEVEL01.RVL", file);
  LevelGrid grid;
  loadLevel(grid, "1");
  EXPECT_EQ(grid.mapH, 2);
  EXPECT_EQ(grid.mapV, 1);
  EXPECT_EQ(grid.header, file);
  EXPECT_EQ(cellStream(grid), (std::vector<int>{0, 0, 0, 0}));

  grid.tilePlane[2][1] = 300;
  ASSERT_TRUE(saveLevel(grid, "1"));
  Bytes expected = file;
  appendCells(expected, {0, 300, 0, 0});
  EXPECT_EQ(readFile("LEVEL01.RVL"), expected);
}

TEST_F(LevelFileTest, EmptyFileGivesAnEmptyLevelThatSavesAsAnEmptyFile) {
  writeFile("LEVEL01.RVL", {});
  LevelGrid grid;
  grid.mapH = 5;
  grid.mapV = 5;
  grid.header = buildHeader(5, 5);
  grid.tilePlane[3][3] = 8;
  loadLevel(grid, "1");
  EXPECT_EQ(grid.mapH, 0);
  EXPECT_EQ(grid.mapV, 0);
  EXPECT_TRUE(grid.header.empty());
  EXPECT_EQ(grid.tilePlane[3][3], 0);
  EXPECT_FALSE(grid.fileRefused);
  ASSERT_TRUE(saveLevel(grid, "1"));
  EXPECT_TRUE(readFile("LEVEL01.RVL").empty());
}

// A name without a file gives the empty level and writes nothing; its save writes the 0-byte
// file that loads as the same level.
TEST_F(LevelFileTest, MissingFileGivesAnEmptyLevelAndStaysMissingUntilASave) {
  LevelGrid grid;
  fillPlanes(grid, 5);
  grid.mapH = 4;
  grid.header = buildHeader(4, 4);
  loadLevel(grid, "12");
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(grid.mapH, 0);
  EXPECT_EQ(grid.mapV, 0);
  EXPECT_TRUE(grid.header.empty());
  EXPECT_FALSE(grid.fileRefused);
  EXPECT_EQ(grid.tilePlane[200][200], 0);
  ASSERT_TRUE(saveLevel(grid, "12"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"LEVEL012.RVL"}));
  EXPECT_TRUE(readFile("LEVEL012.RVL").empty());
}

TEST_F(LevelFileTest, NameThatCannotBeReadLoadsEmptyAndIsMarkedToBeKept) {
  std::filesystem::create_directory("LEVEL01.RVL");
  LevelGrid grid;
  grid.mapH = 4;
  grid.header = buildHeader(4, 4);
  loadLevel(grid, "1");
  EXPECT_EQ(grid.mapH, 0);
  EXPECT_EQ(grid.mapV, 0);
  EXPECT_TRUE(grid.header.empty());
  EXPECT_TRUE(grid.fileRefused);
  EXPECT_TRUE(std::filesystem::is_directory("LEVEL01.RVL"));
}

TEST_F(LevelFileTest, CellsAreStoredRowByRowTilePlaneFirst) {
  LevelGrid grid;
  fillPlanes(grid, 5);  // row and column 0 and the cells beyond the level are not stored
  grid.mapH = 2;
  grid.mapV = 2;
  grid.header = buildHeader(2, 2);
  grid.tilePlane[1][1] = 1;
  grid.tilePlane[2][1] = 2;
  grid.tilePlane[1][2] = 3;
  grid.tilePlane[2][2] = 256;
  grid.objectPlane[1][1] = 70000;
  grid.objectPlane[2][1] = -1;
  grid.objectPlane[1][2] = 65278;
  grid.objectPlane[2][2] = 32768;
  ASSERT_TRUE(saveLevel(grid, "1"));
  Bytes expected = buildHeader(2, 2);
  expected.insert(expected.end(), {1, 0, 2, 0, 3, 0, 0, 1, 112, 17, 255, 0, 254, 254, 0, 128});
  EXPECT_EQ(readFile("LEVEL01.RVL"), expected);
}

class RoundTripTest : public LevelFolderTest, public ::testing::WithParamInterface<int> {};

TEST_P(RoundTripTest, SaveThenLoadGivesBackEveryCellAndTheHeader) {
  const int size = GetParam();
  LevelGrid saved;
  saved.mapH = size;
  saved.mapV = size / 2 + 1;
  saved.header = buildHeader(saved.mapH, saved.mapV);
  for (int h = 1; h <= saved.mapH; ++h) {
    for (int v = 1; v <= saved.mapV; ++v) {
      saved.tilePlane[h][v] = (h * 131 + v * 7919) % 65278;  // never the run marker
      saved.objectPlane[h][v] = (h * 257 + v * 3) % 65278;
    }
  }
  ASSERT_TRUE(saveLevel(saved, "5"));
  EXPECT_EQ(readFile("LEVEL05.RVL").size(), kHeaderSize + 4u * saved.mapH * saved.mapV);

  LevelGrid loaded;
  fillPlanes(loaded, 1);
  loadLevel(loaded, "5");
  EXPECT_EQ(loaded.mapH, saved.mapH);
  EXPECT_EQ(loaded.mapV, saved.mapV);
  EXPECT_EQ(loaded.header, saved.header);
  EXPECT_EQ(cellStream(loaded), cellStream(saved));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundTripTest, ::testing::Values(1, 37, 255, 256));

TEST_F(LevelFileTest, HeaderFromAFileWithRunsIsSavedUnchanged) {
  Bytes header = headerWithSize(3, 1);
  header[0] = 0xAB;  // bytes the reader does not use
  header[30] = 0x77;
  Bytes file = header;
  appendCells(file, {0xFEFE, 6, 4});
  writeFile("LEVEL01.RVL", file);
  LevelGrid grid;
  loadLevel(grid, "1");
  ASSERT_TRUE(saveLevel(grid, "1"));
  Bytes expected = header;
  appendCells(expected, {4, 4, 4, 4, 4, 4});
  EXPECT_EQ(readFile("LEVEL01.RVL"), expected);
}

class OversizedFileTest : public LevelFolderTest,
                          public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(OversizedFileTest, SizeBeyondThePlanesRefusesTheFile) {
  const auto [mapH, mapV] = GetParam();
  Bytes file = headerWithSize(mapH, mapV);
  appendCells(file, {1, 2, 3, 4, 5, 6, 7, 8});
  writeFile("LEVEL01.RVL", file);
  LevelGrid grid;
  fillPlanes(grid, 5);
  loadLevel(grid, "1");
  EXPECT_EQ(grid.mapH, 0);
  EXPECT_EQ(grid.mapV, 0);
  EXPECT_TRUE(grid.header.empty());
  EXPECT_TRUE(grid.fileRefused);
  // Cleared whole, as by any load.
  for (const auto& [h, v] : {std::pair{1, 1}, std::pair{200, 200}, std::pair{0, 256}}) {
    EXPECT_EQ(grid.tilePlane[h][v], 0) << h << "," << v;
  }
  EXPECT_EQ(readFile("LEVEL01.RVL"), file);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OversizedFileTest,
                         ::testing::Values(std::pair{257, 10}, std::pair{10, 257},
                                           std::pair{65535, 65535}));

TEST_F(LevelFileTest, TargetThatIsAFolderIsLeftAlone) {
  std::filesystem::create_directory("LEVEL01.RVL");
  EXPECT_FALSE(saveLevel(level20By15(), "1"));
  EXPECT_TRUE(std::filesystem::is_directory("LEVEL01.RVL"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"LEVEL01.RVL"}));
}

// A read takes what the reader can use and allocates what the file holds: a 2 GiB sparse file
// gives its first bytes up to the cap, a small file no more than itself.
TEST_F(LevelFileTest, ReadTakesAtMostItsCapAndAllocatesWhatTheFileHolds) {
  writeFile("sparse.bmp", {'B', 'M'});
  std::filesystem::resize_file("sparse.bmp", uintmax_t{2} << 30);
  const FileStart sparse = readFileStart("sparse.bmp", size_t{1} << 20);
  EXPECT_EQ(sparse.outcome, ReadOutcome::Read);
  EXPECT_EQ(sparse.bytes.size(), size_t{1} << 20);
  EXPECT_EQ(sparse.bytes[0], 'B');
  writeFile("small.RVL", Bytes(44, 7));
  const FileStart small = readFileStart("small.RVL", size_t{64} << 20);
  EXPECT_EQ(Bytes(small.bytes.begin(), small.bytes.end()), Bytes(44, 7));
  EXPECT_LT(small.bytes.capacity(), size_t{4096});
}

TEST_F(LevelFileTest, LevelBeyondThePlanesIsNotSaved) {
  LevelGrid grid = level20By15();
  grid.mapH = 300;
  EXPECT_FALSE(saveLevel(grid, "1"));
  EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace brimstack
