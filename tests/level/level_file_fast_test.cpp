// The level reader's and writer's fast ways held to the plain reading of the format: on the fuzz
// seeds' kinds of file and on random levels, both ways give the same grid and the same bytes; and
// a load from a file leaves the grid as clearing its corner and then reading did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "level/level_file.h"
#include "level_file_paths.h"
#include "support/level_bytes.h"
#include "support/level_file_reference.h"
#include "support/level_test_folder.h"

namespace brimstack {
namespace {

// Every cell of both planes, 0..256 each way, since a read leaves the cells beyond the level as
// they were.
void expectSameGrid(const LevelGrid& want, const LevelGrid& got, const std::string& what) {
  ASSERT_EQ(want.mapH, got.mapH) << what;
  ASSERT_EQ(want.mapV, got.mapV) << what;
  ASSERT_EQ(want.header, got.header) << what;
  ASSERT_EQ(want.fileRefused, got.fileRefused) << what;
  for (int h = 0; h < kPlaneSize; ++h) {
    ASSERT_EQ(want.tilePlane[h], got.tilePlane[h]) << what << ", tile column " << h;
    ASSERT_EQ(want.objectPlane[h], got.objectPlane[h]) << what << ", object column " << h;
  }
}

int32_t randomCell(std::mt19937& rng, bool forWriter) {
  switch (rng() % 8) {
    case 0:
      return 0;
    case 1:
      return static_cast<int32_t>(0xFE00 | (rng() & 0xFF));  // 254 as the high byte
    case 2:
      return static_cast<int32_t>(((rng() & 0xFF) << 8) | 0xFE);  // 254 as the low byte
    case 3:
      return static_cast<int32_t>(0xFF00 | (rng() & 0xFF));
    case 4:
      return forWriter ? static_cast<int32_t>(rng()) : static_cast<int32_t>(rng() % 20);
    case 5:
      return forWriter ? -static_cast<int32_t>(rng() % 70000) : 255;
    default:
      return static_cast<int32_t>(rng() & 0xFFFF);
  }
}

// A level of the editor's own making: every cell written, no run record unless a cell holds the
// marker pair.
LevelGrid randomGrid(std::mt19937& rng, int mapH, int mapV, bool forWriter) {
  LevelGrid grid;
  grid.mapH = mapH;
  grid.mapV = mapV;
  grid.header = buildHeader(mapH, mapV);
  if (rng() % 4 == 0) grid.header.resize(rng() % kHeaderSize);
  for (int h = 0; h < kPlaneSize; ++h) {
    for (int v = 0; v < kPlaneSize; ++v) {
      grid.tilePlane[h][v] = randomCell(rng, forWriter);
      grid.objectPlane[h][v] = randomCell(rng, forWriter);
      if (!forWriter && grid.tilePlane[h][v] == 0xFEFE) grid.tilePlane[h][v] = 1;
      if (!forWriter && grid.objectPlane[h][v] == 0xFEFE) grid.objectPlane[h][v] = 2;
    }
  }
  return grid;
}

// The kinds of file the fuzz seeds hold: saved levels of several sizes, a big one cut short,
// short headers, run records whole, unfinished and cut, and oversized headers.
std::vector<std::pair<std::string, Bytes>> seedFiles(std::mt19937& rng) {
  std::vector<std::pair<std::string, Bytes>> files;
  for (const auto& [h, v] :
       {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 5}, std::pair{20, 15},
        std::pair{30, 20}, std::pair{64, 48}, std::pair{128, 128}, std::pair{256, 1},
        std::pair{1, 256}, std::pair{256, 256}, std::pair{255, 249}}) {
    const LevelGrid grid = randomGrid(rng, h, v, false);
    files.emplace_back("saved " + std::to_string(h) + "x" + std::to_string(v),
                       referenceLevelFileBytes(grid));
  }
  Bytes big = files[10].second;
  big.resize(4000);
  files.emplace_back("256x256 cut", big);
  const Bytes level = files[4].second;
  for (const size_t length : {0u, 1u, 5u, 7u, 8u, 35u, 36u, 37u, 100u, 1235u, 1236u, 1237u}) {
    files.emplace_back("truncated " + std::to_string(length),
                       Bytes(level.begin(), level.begin() + std::min(length, level.size())));
  }
  for (const int repeats : {0, 1, 5, 65535}) {
    Bytes runs = headerWithSize(2, 2);
    appendCells(runs, {9, 0xFEFE, repeats, 7, 3, 4, 5, 6, 8, 10});
    files.emplace_back("run count " + std::to_string(repeats), runs);
  }
  Bytes markerRun = headerWithSize(5, 1);
  appendCells(markerRun, {0xFEFE, 2, 0xFEFE, 3, 11, 12});
  files.emplace_back("run of the marker", markerRun);
  Bytes unfinished = headerWithSize(1, 1);
  appendCells(unfinished, {1, 0xFEFE, 10, 5});
  files.emplace_back("run unfinished", unfinished);
  Bytes runHeavy = headerWithSize(128, 128);
  for (int i = 0; i < 4; ++i) appendCells(runHeavy, {0xFEFE, 8192, 40 + i});
  files.emplace_back("runs only", runHeavy);
  Bytes runCut = headerWithSize(4, 4);
  appendCells(runCut, {1, 2});
  runCut.insert(runCut.end(), {0xFE, 0xFE, 3});
  files.emplace_back("run cut", runCut);
  for (const auto& [h, v] : {std::pair{65535, 65535}, std::pair{257, 10}, std::pair{10, 257}}) {
    Bytes oversize = headerWithSize(h, v);
    appendCells(oversize, {1, 2, 3, 4});
    files.emplace_back("oversize " + std::to_string(h) + "x" + std::to_string(v), oversize);
  }
  return files;
}

// A random file: a saved level, then perhaps a run record or a marker pair put in among its
// cells (at an even or an odd offset), perhaps a byte more or cut short.
Bytes randomFile(std::mt19937& rng) {
  const int mapH = static_cast<int>(rng() % 257);
  const int mapV = static_cast<int>(rng() % 257);
  Bytes file = referenceLevelFileBytes(randomGrid(rng, mapH, mapV, false));
  if (file.size() > kHeaderSize + 8 && rng() % 3 == 0) {
    const size_t at = kHeaderSize + rng() % (file.size() - kHeaderSize - 4);
    if (rng() % 2 == 0) {
      Bytes run;
      appendRun(run, static_cast<int>(rng() % 300), static_cast<int>(rng() & 0xFFFF));
      file.insert(file.begin() + static_cast<std::ptrdiff_t>(at & ~size_t{1}), run.begin(),
                  run.end());
    } else {
      file[at] = kRunMarker;
      file[at + 1] = kRunMarker;
    }
  }
  switch (rng() % 4) {
    case 0:
      file.resize(rng() % (file.size() + 1));
      break;
    case 1:
      file.push_back(static_cast<uint8_t>(rng()));
      break;
    default:
      break;
  }
  return file;
}

TEST(LevelFileFastTest, ReadsAsTheReferenceOnSeedsAndRandomFiles) {
  std::mt19937 rng(20261224);
  std::vector<std::pair<std::string, Bytes>> files = seedFiles(rng);
  for (int i = 0; i < 300; ++i) files.emplace_back("random " + std::to_string(i), randomFile(rng));
  // One earlier level's cells everywhere, as a load after another level finds them.
  const auto before = std::make_unique<LevelGrid>(randomGrid(rng, 256, 256, true));
  int fastReads = 0;
  for (const auto& [what, file] : files) {
    auto want = std::make_unique<LevelGrid>(*before);
    auto fast = std::make_unique<LevelGrid>(*before);
    auto narrow = std::make_unique<LevelGrid>(*before);
    auto careful = std::make_unique<LevelGrid>(*before);
    referenceReadLevelBytes(*want, file);
    fastReads += readLevelBytesBy(*fast, file, LevelPath::Fast) == LevelPath::Fast ? 1 : 0;
    readLevelBytesBy(*narrow, file, LevelPath::FastNarrow);
    readLevelBytesBy(*careful, file, LevelPath::Careful);
    expectSameGrid(*want, *fast, what);
    expectSameGrid(*want, *narrow, what + " (narrow)");
    expectSameGrid(*want, *careful, what + " (careful)");
  }
  // Enough clean files for the fast way to have been held to the reference many times.
  EXPECT_GT(fastReads, 100);
}

TEST(LevelFileFastTest, WritesAsTheReferenceForAnyCellValuesAndSizes) {
  std::mt19937 rng(7);
  std::vector<std::pair<int, int>> sizes = {{0, 0},   {0, 5},     {5, 0},    {1, 1},   {7, 9},
                                            {8, 8},   {256, 256}, {255, 1},  {1, 255}, {-3, 4},
                                            {257, 1}, {1, 257},   {129, 130}};
  for (int i = 0; i < 200; ++i) {
    sizes.emplace_back(static_cast<int>(rng() % 257), static_cast<int>(rng() % 257));
  }
  // Cells of 0..65535 alone take the fast way; others (negative, or above) the careful one.
  int fastWrites = 0;
  for (const auto& [mapH, mapV] : sizes) {
    for (const bool anyValue : {false, true}) {
      const auto grid = std::make_unique<LevelGrid>(randomGrid(rng, mapH, mapV, anyValue));
      const std::string what = std::to_string(mapH) + "x" + std::to_string(mapV);
      const Bytes want = referenceLevelFileBytes(*grid);
      LevelPath taken = LevelPath::Careful;
      ASSERT_EQ(want, levelFileBytesBy(*grid, LevelPath::Fast, &taken)) << what;
      ASSERT_EQ(want, levelFileBytesBy(*grid, LevelPath::FastNarrow)) << what << " (narrow)";
      ASSERT_EQ(want, levelFileBytesBy(*grid, LevelPath::Careful)) << what << " (careful)";
      ASSERT_EQ(want, levelFileBytes(*grid)) << what;
      fastWrites += taken == LevelPath::Fast ? 1 : 0;
    }
  }
  EXPECT_GT(fastWrites, 100);
}

using LevelLoadTest = LevelFolderTest;

TEST_F(LevelLoadTest, LoadLeavesTheGridAsClearingTheCornerAndThenReadingDid) {
  std::mt19937 rng(1224);
  std::vector<std::pair<std::string, Bytes>> files = seedFiles(rng);
  for (int i = 0; i < 40; ++i) files.emplace_back("random " + std::to_string(i), randomFile(rng));
  const auto before = std::make_unique<LevelGrid>(randomGrid(rng, 256, 256, true));
  for (const auto& [what, file] : files) {
    writeFile("LEVEL01.RVL", file);
    auto want = std::make_unique<LevelGrid>(*before);
    clearGrid(*want);
    referenceReadLevelBytes(*want, file);
    auto got = std::make_unique<LevelGrid>(*before);
    loadLevel(*got, "1");
    expectSameGrid(*want, *got, what);
  }
}

}  // namespace
}  // namespace brimstack
