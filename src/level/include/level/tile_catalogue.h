// The game's named numbers, in one place for the editor, the drawing code, the level tool and the
// tests: the tile sheet's shape, the tiles that have a meaning (frame, border, markers, the
// Monster Selector's symbols), which symbol tile stands for which object code, and the level
// file's run-record marker. A change here is a change to what stored levels and the committed
// tile sheet mean; the static_asserts below hold the facts that must agree.
#ifndef BRIMSTACK_LEVEL_TILE_CATALOGUE_H
#define BRIMSTACK_LEVEL_TILE_CATALOGUE_H

#include <cstdint>
#include <optional>

#include "level/level_grid.h"

namespace brimstack {

// ----- the tile sheet -----------------------------------------------------------------------

constexpr int kTileSize = 16;                               // pixels a side
constexpr int kSheetColumns = 13;                           // tiles per sheet row
constexpr int kSheetTileRows = 69;                          // tile rows that are cut
constexpr int kRealTiles = kSheetColumns * kSheetTileRows;  // 897: tiles 0..896
constexpr int kLastSheetTile = kRealTiles - 1;
constexpr int kTileSheetWidth = kSheetColumns * kTileSize;  // 208 pixels
constexpr int kTileSheetMinRows = kSheetTileRows * kTileSize;

// ----- tiles the editor draws by number -----------------------------------------------------

// The eight frame pieces around every panel: a 3 x 3 block of the sheet without its centre.
struct FramePieces {
  static constexpr int topLeft = 82;
  static constexpr int top = 83;
  static constexpr int topRight = 84;
  static constexpr int left = 95;
  static constexpr int right = 97;
  static constexpr int bottomLeft = 108;
  static constexpr int bottom = 109;
  static constexpr int bottomRight = 110;
  static constexpr int centre = 96;  // not a piece: the block's middle, never drawn by the frame
};

// The block written around every new level, and the copy region's corner markers, XORed over the
// map view.
constexpr int32_t kBorderTile = 272;
constexpr int kCopyCornerMarker1 = 695;
constexpr int kCopyCornerMarker2 = 709;

// Tiles from here on fill the Monster Selector; painting with one places an object code rather
// than a tile.
constexpr int kFirstMonsterTile = 858;
constexpr int kEraserTile = 877;          // clears a cell's object code
constexpr int kDoorOverlayTile = 878;     // over every door cell; placing it makes a door
constexpr int kDoorExitMarkerTile = 890;  // over the selected door's exit cell

// ----- object codes and their symbol tiles --------------------------------------------------

// Each object code the map view shows with a symbol, and that symbol's tile. The symbols of the
// Monster Selector (tile kFirstMonsterTile or above) also place their code when painted; codes 8
// and 13 are shown by sheet tiles that no selector offers.
struct ObjectSymbol {
  ObjectCode code;
  int tile;
};
constexpr ObjectSymbol kObjectSymbols[] = {
    {1, 859},     {2, 860},     {3, 861},     {4, 863},     {5, 868},     {6, 865},
    {7, 864},     {8, 157},     {9, 862},     {11, 866},    {12, 867},    {13, 386},
    {14, 872},    {15, 873},    {16, 874},    {17, 875},    {18, 876},    {19, 871},
    {255, 858},   {32768, 879}, {32769, 885}, {32770, 886}, {32771, 887}, {32772, 888},
    {32773, 889}, {32774, 884},
};

// The symbol tile of an object code, or -1 for a code the map view shows no symbol for (no
// object, a door, which has its own overlay, or a code of no meaning).
constexpr int symbolTileFor(ObjectCode code) {
  for (const ObjectSymbol& symbol : kObjectSymbols) {
    if (symbol.code == code) return symbol.tile;
  }
  return -1;
}

// The object code that painting with this tile places: a Monster Selector symbol's code, no
// object for the eraser, a door to (1, 1) for the door tile; nothing for any other tile.
constexpr std::optional<ObjectCode> placementFor(int tile) {
  if (tile == kEraserTile) return kNoObject;
  if (tile == kDoorOverlayTile) return kNewDoorCode;
  if (tile < kFirstMonsterTile) return std::nullopt;
  for (const ObjectSymbol& symbol : kObjectSymbols) {
    if (symbol.tile == tile) return symbol.code;
  }
  return std::nullopt;
}

// ----- the level file -----------------------------------------------------------------------

// Two cell bytes of 254, 254 start a run record: count and value follow, two bytes each. The cell
// value with those two bytes is the one value a saved file cannot hold.
constexpr uint8_t kRunMarker = 254;
constexpr int32_t kRunMarkerCell = kRunMarker * 256 + kRunMarker;  // 65278

// ----- what must agree ----------------------------------------------------------------------

namespace catalogue_checks {

constexpr bool symbolsAreDistinct() {
  for (const ObjectSymbol& a : kObjectSymbols) {
    for (const ObjectSymbol& b : kObjectSymbols) {
      if (&a != &b && (a.code == b.code || a.tile == b.tile)) return false;
    }
  }
  return true;
}
constexpr bool symbolsAreOnTheSheet() {
  for (const ObjectSymbol& symbol : kObjectSymbols) {
    if (symbol.tile < 0 || symbol.tile > kLastSheetTile) return false;
    if (symbol.code == kNoObject || isDoorCode(symbol.code)) return false;
  }
  return true;
}
constexpr bool framePiecesAreOneBlock() {
  constexpr int first = FramePieces::topLeft;
  return FramePieces::top == first + 1 && FramePieces::topRight == first + 2 &&
         FramePieces::left == first + kSheetColumns &&
         FramePieces::centre == first + kSheetColumns + 1 &&
         FramePieces::right == first + kSheetColumns + 2 &&
         FramePieces::bottomLeft == first + 2 * kSheetColumns &&
         FramePieces::bottom == first + 2 * kSheetColumns + 1 &&
         FramePieces::bottomRight == first + 2 * kSheetColumns + 2;
}

static_assert(symbolsAreDistinct(), "each object code has one symbol, each symbol one code");
static_assert(symbolsAreOnTheSheet(), "every symbol is a tile of the sheet, for a real object");
static_assert(framePiecesAreOneBlock(), "the frame pieces are a 3 x 3 block of the sheet");
static_assert(kBorderTile < kFirstMonsterTile && kCopyCornerMarker1 < kFirstMonsterTile &&
                  kCopyCornerMarker2 < kFirstMonsterTile,
              "the border and the markers are tiles, not symbols");
static_assert(kEraserTile >= kFirstMonsterTile && kDoorOverlayTile >= kFirstMonsterTile &&
                  kDoorExitMarkerTile <= kLastSheetTile,
              "the eraser and the door tile are Monster Selector tiles");
static_assert(symbolTileFor(kNoObject) < 0 && !placementFor(kBorderTile),
              "no symbol for an empty cell; painting a plain tile places nothing");
static_assert(placementFor(symbolTileFor(255)) == 255, "a selector symbol places its own code");
static_assert(kRunMarkerCell == 65278, "the run marker's two bytes as one cell");

}  // namespace catalogue_checks

}  // namespace brimstack

#endif
