// The level file format checked from its description alone: files written out byte by byte here
// (header, cells row by row, tile plane first, run records), read with the public reader and
// written with the public writer, with nothing else of the product between them and the bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "level/level_file.h"
#include "level/level_grid.h"

namespace brimstack {
namespace {

using Bytes = std::vector<uint8_t>;

// The header of a new 20 x 15 level, as the format's description gives it in hexadecimal.
const Bytes kHeader20By15 = {0xCC, 0x04, 0x00, 0x00, 0x14, 0x00, 0x0F, 0x00, 0x02,
                             0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF,
                             0x58, 0x02, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF,
                             0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00};

// A 36-byte header of any other bytes, with this size at offsets 4 to 7.
Bytes headerOfSize(int mapH, int mapV) {
  Bytes header(36, 0xA5);
  header[4] = static_cast<uint8_t>(mapH & 0xFF);
  header[5] = static_cast<uint8_t>(mapH >> 8);
  header[6] = static_cast<uint8_t>(mapV & 0xFF);
  header[7] = static_cast<uint8_t>(mapV >> 8);
  return header;
}

// Two bytes a value, low byte first.
void put(Bytes& bytes, std::initializer_list<int> values) {
  for (const int value : values) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
}

LevelGrid read(const Bytes& file) {
  LevelGrid grid;
  readLevelBytes(grid, file);
  return grid;
}

TEST(LevelFormatTest, ANewLevelsHeaderIsTheDescribedBytes) {
  EXPECT_EQ(buildHeader(20, 15), kHeader20By15);
}

TEST(LevelFormatTest, CellsAreStoredRowByRowTilePlaneFirstAndWrittenBackTheSame) {
  // A 3 x 2 level: tiles 1..6 and objects 11..16, each plane V by V, H fastest.
  Bytes file = headerOfSize(3, 2);
  put(file, {1, 2, 3, 4, 5, 6});
  put(file, {11, 12, 13, 14, 15, 16});
  const LevelGrid grid = read(file);
  EXPECT_EQ(grid.mapH, 3);
  EXPECT_EQ(grid.mapV, 2);
  EXPECT_EQ(grid.header, Bytes(file.begin(), file.begin() + 36)) << "kept as read";
  const int tiles[3][2] = {{1, 4}, {2, 5}, {3, 6}};
  for (int h = 1; h <= 3; ++h) {
    for (int v = 1; v <= 2; ++v) {
      EXPECT_EQ(grid.tilePlane[h][v], tiles[h - 1][v - 1]) << h << ", " << v;
      EXPECT_EQ(grid.objectPlane[h][v], tiles[h - 1][v - 1] + 10) << h << ", " << v;
    }
  }
  EXPECT_EQ(levelFileBytes(grid), file);
}

TEST(LevelFormatTest, ARunRecordStandsForItsCountOfCellsAcrossRowsAndPlanes) {
  const struct {
    const char* name;
    int count;
    int cellsOfTheRun;  // of the seven cells after the first tile
  } cases[] = {{"count 5", 5, 5}, {"count 1", 1, 1}, {"count 0", 0, 1}};
  for (const auto& c : cases) {
    // A 2 x 2 level: one plain tile, then the run (marker 254 254, count, value 9), then plain
    // cells 20, 21, ... for what the run leaves.
    Bytes file = headerOfSize(2, 2);
    put(file, {7});
    file.insert(file.end(), {254, 254});
    put(file, {c.count, 9});
    for (int k = 0; k < 7 - c.cellsOfTheRun; ++k) put(file, {20 + k});
    const LevelGrid grid = read(file);
    std::vector<int> cells = {grid.tilePlane[1][1],   grid.tilePlane[2][1],
                              grid.tilePlane[1][2],   grid.tilePlane[2][2],
                              grid.objectPlane[1][1], grid.objectPlane[2][1],
                              grid.objectPlane[1][2], grid.objectPlane[2][2]};
    std::vector<int> expected = {7};
    for (int k = 0; k < c.cellsOfTheRun; ++k) expected.push_back(9);
    for (int k = 0; k < 7 - c.cellsOfTheRun; ++k) expected.push_back(20 + k);
    EXPECT_EQ(cells, expected) << c.name;
    // Written back as plain cells, never as a run, under the header as read.
    Bytes plain(file.begin(), file.begin() + 36);
    for (const int cell : expected) put(plain, {cell});
    EXPECT_EQ(levelFileBytes(grid), plain) << c.name;
  }
}

TEST(LevelFormatTest, ValuesAreStoredInTwoBytesAndAShortFileReadsZerosPastItsEnd) {
  // The writer: 70000 keeps its low 16 bits (112, 17); -1 its low byte (255, 0).
  Bytes empty = headerOfSize(2, 1);
  put(empty, {0, 0, 0, 0});
  LevelGrid grid = read(empty);
  grid.tilePlane[1][1] = 70000;
  grid.tilePlane[2][1] = -1;
  grid.objectPlane[1][1] = 65535;
  grid.objectPlane[2][1] = 256;
  Bytes expected = headerOfSize(2, 1);
  expected.insert(expected.end(), {112, 17, 255, 0, 255, 255, 0, 1});
  EXPECT_EQ(levelFileBytes(grid), expected);

  // The reader: a file cut in the middle of its third cell keeps that cell's low byte, and the
  // cells past the end read as 0.
  Bytes cut = headerOfSize(2, 1);
  cut.insert(cut.end(), {5, 1, 6, 0, 0x34});
  const LevelGrid cutShort = read(cut);
  EXPECT_EQ(cutShort.tilePlane[1][1], 261);
  EXPECT_EQ(cutShort.tilePlane[2][1], 6);
  EXPECT_EQ(cutShort.objectPlane[1][1], 0x34);
  EXPECT_EQ(cutShort.objectPlane[2][1], 0);
}

}  // namespace
}  // namespace brimstack
