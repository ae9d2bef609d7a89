// Writes the fuzz targets' seed corpora from our own writers: level files of several sizes, with
// run records, truncated and oversized; BMP files of 1, 4, 8 and 24 bits with odd widths, colour
// counts and pixel offsets, and their damaged variants; Tiled maps exported from levels (a sample
// level among them), one as Tiled makes it, and the bad maps the import refuses; recovery stores
// of whole, cut and foreign records; dumps of small levels, whole and with the faults undump
// tells. Usage: brimstack-fuzz-seeds FOLDER (writes FOLDER/level, FOLDER/bitmap, FOLDER/tiled,
// FOLDER/recovery and FOLDER/dump).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "level/door_code.h"
#include "level/level_file.h"
#include "level/level_grid.h"
#include "level_tool/level_dump.h"
#include "level_tool/tiled_export.h"
#include "store/recovery_format.h"
#include "support/assets.h"
#include "support/bmp_bytes.h"
#include "support/fuzz_properties.h"
#include "support/level_bytes.h"

namespace brimstack {
namespace {

namespace fs = std::filesystem;

bool writeSeed(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// ---- Level files ----

// A level as the editor saves it: tiles in a pattern, a border, doors, monsters and items.
Bytes savedLevel(int mapH, int mapV) {
  LevelGrid grid;
  grid.mapH = mapH;
  grid.mapV = mapV;
  grid.header = buildHeader(mapH, mapV);
  for (int v = 1; v <= mapV; ++v) {
    for (int h = 1; h <= mapH; ++h) {
      grid.tilePlane[h][v] = (h * 7 + v * 13) % 858;
      const int pick = (h * 3 + v) % 11;
      grid.objectPlane[h][v] =
          pick == 0   ? *doorCodeForExit(v % kLastDoorExitH + 1, h % (kLastDoorExitV + 1))
          : pick == 1 ? 1 + h % 19
          : pick == 2 ? kFirstItemCode + v % 7
                      : kNoObject;
    }
  }
  addBorder(grid);
  return plainBytes(levelFileBytes(grid));
}

int writeLevelSeeds(const fs::path& folder) {
  int count = 0;
  const auto seed = [&](const std::string& name, const Bytes& bytes) {
    count += writeSeed(folder, name, bytes) ? 1 : 0;
  };
  for (const auto& [h, v] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 5},
                             std::pair{20, 15}, std::pair{30, 20}, std::pair{64, 48},
                             std::pair{128, 128}, std::pair{256, 1}, std::pair{1, 256}}) {
    seed("valid-" + std::to_string(h) + "x" + std::to_string(v), savedLevel(h, v));
  }
  // A 256 x 256 level cut short: its missing cells read as 0.
  Bytes big = savedLevel(256, 256);
  big.resize(4000);
  seed("valid-256x256-cut", big);

  const Bytes level = savedLevel(20, 15);
  for (const size_t length : {0u, 1u, 5u, 7u, 8u, 35u, 36u, 37u, 100u, 1235u}) {
    seed("truncated-" + std::to_string(length), Bytes(level.begin(), level.begin() + length));
  }

  for (const int repeats : {0, 1, 5, 65535}) {
    Bytes runs = headerWithSize(2, 2);
    appendCells(runs, {9, 0xFEFE, repeats, 7, 3, 4, 5, 6, 8, 10});
    seed("run-count-" + std::to_string(repeats), runs);
  }
  Bytes markerRun = headerWithSize(5, 1);
  appendCells(markerRun, {0xFEFE, 2, 0xFEFE, 3, 11, 12});
  seed("run-of-marker", markerRun);
  Bytes unfinished = headerWithSize(1, 1);
  appendCells(unfinished, {1, 0xFEFE, 10, 5});
  seed("run-unfinished", unfinished);
  // A whole 128 x 128 level from a few runs.
  Bytes runHeavy = headerWithSize(128, 128);
  for (int i = 0; i < 4; ++i) appendCells(runHeavy, {0xFEFE, 8192, 40 + i});
  seed("run-heavy-128x128", runHeavy);
  Bytes runCut = headerWithSize(4, 4);
  appendCells(runCut, {1, 2});
  runCut.insert(runCut.end(), {0xFE, 0xFE, 3});  // a run record cut inside its count
  seed("run-cut", runCut);

  for (const auto& [h, v] : {std::pair{65535, 65535}, std::pair{257, 10}, std::pair{10, 257}}) {
    Bytes oversize = headerWithSize(h, v);
    appendCells(oversize, {1, 2, 3, 4});
    seed("oversize-" + std::to_string(h) + "x" + std::to_string(v), oversize);
  }
  return count;
}

// ---- Bitmaps ----

std::string shapeName(const BmpShape& s) {
  return std::to_string(s.bits) + "bit-" + std::to_string(s.width) + "x" +
         std::to_string(s.height) + "-c" + std::to_string(s.colours) + "-g" + std::to_string(s.gap);
}

int writeBitmapSeeds(const fs::path& folder) {
  int count = 0;
  const auto seed = [&](const std::string& name, const Bytes& bytes) {
    count += writeSeed(folder, name + ".bmp", bytes) ? 1 : 0;
  };
  const auto pattern = [](int x, int y) { return static_cast<uint32_t>(x * 37 + y * 11 + x * y); };
  const BmpShape shapes[] = {
      {8, 8, 1, 2, 0},     {17, 3, 1, 2, 0},    {1, 1, 1, 1, 0},   {5, 3, 4, 16, 0},
      {16, 16, 4, 16, 0},  {9, 2, 4, 7, 2},     {1, 1, 8, 256, 0}, {16, 16, 8, 256, 0},
      {45, 17, 8, 256, 0}, {49, 17, 8, 256, 0}, {13, 7, 8, 3, 1},  {6, 6, 8, 0, 0},
      {50, 89, 8, 256, 0}, {31, 5, 8, 200, 3},  {4, 4, 24, 0, 0},  {3, 2, 24, 0, 2},
  };
  for (const BmpShape& shape : shapes) seed(shapeName(shape), makeBmp(shape, pattern));

  // Damaged variants of one good file.
  const Bytes good = makeBmp({12, 10, 8, 256, 0}, pattern);
  Bytes variant = good;
  variant.resize(good.size() - 3);
  seed("truncated", variant);
  variant = good;
  variant.resize(60);
  seed("truncated-in-table", variant);
  variant = good;
  put32(variant, 30, 1);
  seed("rle8", variant);
  variant = makeBmp({12, 10, 4, 16, 0}, pattern);
  put32(variant, 30, 2);
  seed("rle4", variant);
  variant = good;
  put32(variant, 22, static_cast<uint32_t>(-10));
  seed("top-down", variant);
  variant = good;
  put32(variant, 46, 300);
  seed("colour-count-300", variant);
  seed("colour-table-300", makeBmp({4, 4, 8, 300, 0}, pattern));
  variant = good;
  put32(variant, 10, static_cast<uint32_t>(good.size() + 10));
  seed("offset-past-end", variant);
  variant = good;
  put32(variant, 10, 20);
  seed("offset-inside-header", variant);
  variant = good;
  put32(variant, 14, 12);
  seed("old-header", variant);
  variant = good;
  put32(variant, 18, 8191);
  put32(variant, 22, 1);
  seed("very-wide", variant);
  variant = good;
  put16(variant, 28, 32);
  seed("32bit-field", variant);
  return count;
}

// ---- Tiled maps ----

// The map brimstack-level export writes for these level file bytes.
std::string exportedMap(const Bytes& level) {
  auto grid = std::make_unique<LevelGrid>();
  readLevelBytes(*grid, level);
  return tiledMapJson(*grid, level, TiledTileset{"BKResources/RVLTILES.bmp", Rgb{0, 0, 0}});
}

int writeTiledSeeds(const fs::path& folder) {
  int count = 0;
  const auto seed = [&](const std::string& name, const std::string& text) {
    count += writeSeed(folder, name + ".tmj", Bytes(text.begin(), text.end())) ? 1 : 0;
  };
  for (const auto& [h, v] :
       {std::pair{0, 0}, std::pair{1, 1}, std::pair{3, 5}, std::pair{20, 15}}) {
    seed("exported-" + std::to_string(h) + "x" + std::to_string(v), exportedMap(savedLevel(h, v)));
  }
  // Kept values in both layers: a tile beyond the sheet, a door's exit, a code without a symbol.
  Bytes kept = headerWithSize(3, 2);
  appendCells(kept, {2000, 1, 2, 3, 4, 5, *doorCodeForExit(2, 1), 0, 9999, 0, 0, 7});
  seed("exported-values", exportedMap(kept));
  // Run records and extra bytes: the file kept whole as source-file.
  Bytes runs = headerWithSize(2, 2);
  appendCells(runs, {9, 0xFEFE, 5, 7, 3, 4, 5, 6});
  seed("exported-runs", exportedMap(runs));
  Bytes markerRun = headerWithSize(5, 1);
  appendCells(markerRun, {0xFEFE, 2, 0xFEFE, 3, 11, 12});
  seed("exported-run-of-marker", exportedMap(markerRun));
  std::ifstream sample(assetsFolder() / "levels" / "LEVEL02.RVL", std::ios::binary);
  const Bytes sampleLevel{std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>()};
  if (!sampleLevel.empty()) seed("exported-sample-LEVEL02", exportedMap(sampleLevel));

  // As Tiled makes a map: no properties, and a second tileset.
  seed("tiled-made-2x2",
       R"({"type":"map","orientation":"orthogonal","infinite":false,"width":2,"height":2,)"
       R"("tilesets":[{"firstgid":1},{"firstgid":1000}],"layers":[)"
       R"({"type":"tilelayer","name":"tiles","width":2,"height":2,"data":[1,2,1007,4]},)"
       R"({"type":"tilelayer","name":"objects","width":2,"height":2,"data":[0,860,0,879]}]})");
  // What the import refuses: kept values off the map or twice, numbers beyond their range.
  const auto twoByOne = [](const std::string& values) {
    return R"({"width":2,"height":1,"layers":[{"type":"tilelayer","name":"tiles","width":2,)"
           R"("height":1,"data":[1,1],"properties":[{"name":"values","type":"string","value":")" +
           values +
           R"("}]},{"type":"tilelayer","name":"objects","width":2,"height":1,"data":[0,0]}]})";
  };
  seed("values-off-map", twoByOne("1,1=5 3,1=5"));
  seed("values-twice", twoByOne("1,1=5 1,1=6"));
  seed("number-1e400", R"({"width":1,"height":1,"tilesets":[{"firstgid":1e400}]})");
  seed("firstgid-2e63", R"({"width":1,"height":1,"tilesets":[{"firstgid":9223372036854775808}]})");
  return count;
}

// ---- Recovery stores ----

// Store files as checkRecoveryStore takes them: a recovery of the fuzz's level and folder, an
// open mark, an earlier version's recovery and its .folder file; whole, cut short and foreign.
int writeRecoverySeeds(const fs::path& folder) {
  const std::string working = "/fuzz/work";
  const Bytes level = savedLevel(3, 5);
  const std::vector<uint8_t> kept =
      encodeRecoveryRecord(working, "LEVEL01.RVL", {2147480000u, 1}, level);
  const std::vector<uint8_t> mark =
      encodeRecoveryRecord(working, "LEVEL01.RVL", {2147480001u, 1}, {});
  const std::vector<uint8_t> named(working.begin(), working.end());
  const std::vector<uint8_t> cut(kept.begin(), kept.begin() + 20);
  const std::vector<uint8_t> foreign =
      encodeRecoveryRecord("/elsewhere", "LEVEL01.RVL", {2147480000u, 1}, level);
  int count = 0;
  const auto seed = [&](const std::string& name, const std::vector<std::vector<uint8_t>>& files) {
    count += writeSeed(folder, name + ".store", fuzzing::recoveryStoreInput(files)) ? 1 : 0;
  };
  seed("recovery-and-mark", {kept, mark});
  seed("all-four", {kept, mark, Bytes(level.begin(), level.end()), named});
  seed("cut-short", {cut, cut});
  seed("foreign", {foreign, foreign, Bytes(level.begin(), level.end()), {'/', 'x'}});
  seed("empty", {{}, {}, {}, {}});
  return count;
}

// ---- Level dumps ----

// The dump of the level these file bytes load as.
std::string dumpOf(const Bytes& level) {
  auto grid = std::make_unique<LevelGrid>();
  readLevelBytes(*grid, level);
  return dumpLevel(*grid);
}

// The text with the first `from` in it changed to `to`.
std::string changed(std::string text, const std::string& from, const std::string& to) {
  if (const size_t at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

int writeDumpSeeds(const fs::path& folder) {
  int count = 0;
  const auto seed = [&](const std::string& name, const std::string& text) {
    count += writeSeed(folder, name + ".txt", Bytes(text.begin(), text.end())) ? 1 : 0;
  };
  for (const auto& [h, v] :
       {std::pair{0, 0}, std::pair{1, 1}, std::pair{3, 5}, std::pair{20, 15}}) {
    seed("dumped-" + std::to_string(h) + "x" + std::to_string(v), dumpOf(savedLevel(h, v)));
  }
  // A level without cells, with a header cut short, and values at the ends of their range.
  Bytes shortHeader = headerWithSize(0, 3);
  shortHeader.resize(8);
  seed("dumped-short-header", dumpOf(shortHeader));
  Bytes edges = headerWithSize(2, 1);
  appendCells(edges, {65535, 0, 65277, 65279});
  seed("dumped-edge-values", dumpOf(edges));
  // The faults undump tells, each in a dump that is otherwise whole.
  const std::string small = dumpOf(savedLevel(3, 5));
  seed("fault-first-line", changed(small, "dump 1", "dump 2"));
  seed("fault-size", changed(small, "size 3 x 5", "size 3 x 6"));
  seed("fault-marker", changed(small, "tile row   1:", "tile row   1: 65278"));
  seed("fault-doors", changed(small, "doors: ", "doors: 9"));
  seed("fault-cut", small.substr(0, small.size() / 2));
  return count;
}

}  // namespace
}  // namespace brimstack

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path top = argv[1];
  std::error_code error;
  std::filesystem::create_directories(top / "level", error);
  std::filesystem::create_directories(top / "bitmap", error);
  std::filesystem::create_directories(top / "tiled", error);
  std::filesystem::create_directories(top / "recovery", error);
  std::filesystem::create_directories(top / "dump", error);
  const int levels = brimstack::writeLevelSeeds(top / "level");
  const int bitmaps = brimstack::writeBitmapSeeds(top / "bitmap");
  const int maps = brimstack::writeTiledSeeds(top / "tiled");
  const int stores = brimstack::writeRecoverySeeds(top / "recovery");
  const int dumps = brimstack::writeDumpSeeds(top / "dump");
  std::printf("seeds: %d level files, %d bitmaps, %d maps, %d recovery stores, %d dumps in %s\n",
              levels, bitmaps, maps, stores, dumps, argv[1]);
  return levels > 0 && bitmaps > 0 && maps > 0 && stores > 0 && dumps > 0 ? 0 : 1;
}
