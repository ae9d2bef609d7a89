// Level files read for comparing, and the words for cells and their values.
#include "level_tool/level_compare.h"

#include <iterator>

#include "level/door_code.h"
#include "level/level_file.h"
#include "level/tile_catalogue.h"

namespace brimstack {

namespace {

// Pairs one object code with the word shown for it; the views point at string literals, so they
// stay valid for the whole run.
struct ObjectNaming {
  ObjectCode code;
  std::string_view name;
};
// After the pictures of our tile sheet's symbols.
constexpr ObjectNaming kObjectNames[] = {
    {1, "slime"},      {2, "bat"},      {3, "skeleton"},   {4, "ghost"},         {5, "flame"},
    {6, "crab"},       {7, "bee"},      {8, "bomb"},       {9, "spider"},        {11, "eye"},
    {12, "robot"},     {13, "orb"},     {14, "coin"},      {15, "ruby"},         {16, "emerald"},
    {17, "potion"},    {18, "key"},     {19, "heart"},     {255, "player"},      {32768, "flag"},
    {32769, "lever"},  {32770, "star"}, {32771, "shield"}, {32772, "hourglass"}, {32773, "crown"},
    {32774, "spring"},
};

// Looks up each symbol's code among the names at compile time, so a symbol added without a name
// stops the build.
constexpr bool everySymbolIsNamed() {
  for (const ObjectSymbol& symbol : kObjectSymbols) {
    bool named = false;
    for (const ObjectNaming& naming : kObjectNames) named = named || naming.code == symbol.code;
    if (!named) return false;
  }
  // Equal lengths rule out a name left over for a code that has no symbol, which the loop above
  // cannot notice.
  return std::size(kObjectNames) == std::size(kObjectSymbols);
}
static_assert(everySymbolIsNamed(), "each object with a symbol has a name, and only those");

// The first cell of a level that reads as the run marker, which no saved file can hold.
bool findMarkerCell(const LevelGrid& grid, int& atH, int& atV, const char*& plane) {
  // Goes row by row and looks at a cell's tile before its object; the three outputs are set only
  // when it returns true.
  for (int v = 1; v <= grid.mapV; ++v) {
    for (int h = 1; h <= grid.mapH; ++h) {
      for (const bool objects : {false, true}) {
        const Plane& cells = objects ? grid.objectPlane : grid.tilePlane;
        if (cells[h][v] != kRunMarkerCell) continue;
        atH = h;
        atV = v;
        plane = objects ? "object" : "tile";
        return true;
      }
    }
  }
  return false;
}

}  // namespace

// On return either the grid is there and the error is empty, or the error says why and the grid is
// null.
ComparedLevel readComparedLevel(std::span<const uint8_t> file, LevelReading reading) {
  ComparedLevel level{std::make_unique<LevelGrid>(), {}};
  LevelGrid& grid = *level.grid;
  const bool asStored = readLevelBytes(grid, file);
  if (grid.fileRefused) {
    level.error = levelFileDamage(file);
    // A refused file must carry some error text, since an empty one would read as success.
    if (level.error.empty()) level.error = "the editor refuses it";
    level.grid.reset();
    return level;
  }
  // A file read the fast way holds every cell and no run record: nothing to refuse.
  if (reading == LevelReading::AsTheEditorLoads || asStored || file.empty()) return level;
  // Only the stricter reading of a file the fast reader did not take gets here. Damage to the file
  // is told first, and a marker cell is looked for only when there is none.
  level.error = levelFileDamage(file);
  int h = 0;
  int v = 0;
  const char* plane = "";
  if (level.error.empty() && findMarkerCell(grid, h, v, plane)) {
    level.error = std::string(plane) + " cell " + cellRunName(h, h, v) +
                  " reads as 65278, which no saved level can hold";
  }
  if (!level.error.empty()) level.grid.reset();
  return level;
}

// Accepts only a file whose cells can be read in place: a whole header, a size within the limit,
// the exact length and no run marker.
std::optional<StoredCells> StoredCells::of(std::span<const uint8_t> file) {
  if (file.size() < kHeaderSize) return std::nullopt;
  const int mapH = file[4] | file[5] << 8;
  const int mapV = file[6] | file[7] << 8;
  if (mapH > kMaxLevelSize || mapV > kMaxLevelSize) return std::nullopt;
  // Bytes of one plane, not a count of cells: 10 x 5 gives 100, so the file must be the header
  // plus 200.
  const size_t cells = 2 * size_t(mapH) * size_t(mapV);
  if (file.size() != kHeaderSize + 2 * cells) return std::nullopt;
  // Steps by whole cells, so two marker bytes that straddle neighbouring cells do not count. The
  // length check above keeps at + 1 inside the file.
  for (size_t at = kHeaderSize; at < file.size(); at += 2) {
    if (file[at] == kRunMarker && file[at + 1] == kRunMarker) return std::nullopt;
  }
  return StoredCells(file, mapH, mapV);
}

// Gives an empty view for a code without a name.
std::string_view objectName(ObjectCode code) {
  for (const ObjectNaming& naming : kObjectNames) {
    if (naming.code == code) return naming.name;
  }
  return {};
}

std::string objectWords(ObjectCode code) {
  switch (objectKindOf(code)) {
    case ObjectKind::Nothing:
      return "none";
    case ObjectKind::Door: {
      const DoorExit exit = doorExitOf(code);
      return "door to " + cellRunName(exit.h, exit.h, exit.v);
    }
    case ObjectKind::KnownObject:
      return std::to_string(symbolTileFor(code)) + " " + std::string(objectName(code));
    case ObjectKind::Unknown:
      break;
  }
  return "code " + std::to_string(code);
}

// A run of one cell is written as a single cell: 3, 3, 7 gives "(3, 7)", while 3, 5, 7 gives
// "(3..5, 7)".
std::string cellRunName(int firstH, int lastH, int v) {
  std::string name = "(" + std::to_string(firstH);
  if (lastH != firstH) name += ".." + std::to_string(lastH);
  return name + ", " + std::to_string(v) + ")";
}

}  // namespace brimstack
