// Drawing the map view. It runs on every scroll and every paint, so it draws straight from the
// planes without allocating.
#include "drawing/map_view.h"

#include <array>
#include <cstdint>
#include <utility>

#include "drawing/frame.h"
#include "drawing/screen_layout.h"

namespace brimstack {

namespace {

// Object code -> overlay tile, as listed for the game's monsters, items and markers.
constexpr std::pair<ObjectCode, int> kOverlayList[] = {
    {1, 859},     {2, 860},     {3, 861},     {4, 863},     {5, 868},     {6, 865},
    {7, 864},     {8, 157},     {9, 862},     {11, 866},    {12, 867},    {13, 386},
    {14, 872},    {15, 873},    {16, 874},    {17, 875},    {18, 876},    {19, 871},
    {255, 858},   {32768, 879}, {32769, 885}, {32770, 886}, {32771, 887}, {32772, 888},
    {32773, 889}, {32774, 884},
};

// The same list as two tables, codes 0..255 and the item codes, so that every cell of a redraw
// finds its overlay with one load instead of a chain of tests that the codes keep mispredicting.
struct OverlayTables {
  std::array<int16_t, 256> small{};
  std::array<int16_t, kLastItemCode - kFirstItemCode + 1> items{};
};

constexpr OverlayTables makeOverlayTables() {
  OverlayTables tables;
  tables.small.fill(-1);
  tables.items.fill(-1);
  for (const auto& [code, tile] : kOverlayList) {
    if (code < 256) {
      tables.small[code] = static_cast<int16_t>(tile);
    } else {
      tables.items[code - kFirstItemCode] = static_cast<int16_t>(tile);
    }
  }
  return tables;
}

constexpr OverlayTables kOverlayTables = makeOverlayTables();

}  // namespace

int overlayTileFor(ObjectCode code) {
  if (code >= 0 && code < 256) return kOverlayTables.small[code];
  if (code >= kFirstItemCode && code <= kLastItemCode) {
    return kOverlayTables.items[code - kFirstItemCode];
  }
  return -1;
}

void drawMapCell(Screen& screen, const TileAtlas& atlas, int tile, ObjectCode code, int x, int y) {
  const int overlay = overlayTileFor(code);
  if (overlay >= 0) {
    // The tile and its overlay in one call, which blends each pixel row once: with an object on
    // every cell a redraw then costs little more than copying the cells.
    const BlockLayer layers[] = {{tileImage(atlas, tile), DrawMode::Opaque},
                                 {tileImage(atlas, overlay), DrawMode::Transparent}};
    screen.putBlockLayers(x, y, layers);
  } else {
    drawTile(screen, atlas, tile, x, y, DrawMode::Opaque);
  }
  if (isDoorCode(code)) {
    drawTile(screen, atlas, layout::doorOverlayTile, x, y, DrawMode::Transparent);
  }
}

void drawMapView(Screen& screen, const TileAtlas& atlas, const LevelGrid& grid,
                 const MapViewMarks& marks) {
  drawSquareFrame(screen, atlas, layout::mapViewX, layout::mapViewY, layout::viewCols);
  for (int j = 0; j < layout::viewRows; ++j) {
    for (int i = 0; i < layout::viewCols; ++i) {
      const int x = layout::mapCellOriginX + kTileSize * i;
      const int y = layout::mapCellOriginY + kTileSize * j;
      const CellAddress cell{marks.ezoneX + i, marks.ezoneY + j};
      // Scrolling keeps the view inside the planes for any level of at most 256 x 256; a cell
      // beyond them shows tile 0 and no object.
      const bool inside = inPlanes(cell.h, cell.v);
      const int tile = inside ? grid.tilePlane[cell.h][cell.v] : 0;
      const ObjectCode code = inside ? grid.objectPlane[cell.h][cell.v] : kNoObject;
      drawMapCell(screen, atlas, tile, code, x, y);
      if (cell == marks.exitCell) {
        drawTile(screen, atlas, layout::doorExitMarkerTile, x, y, DrawMode::Transparent);
      }
      if (cell == marks.corner1) {
        drawTile(screen, atlas, layout::copyCornerMarker1, x, y, DrawMode::Xor);
      }
      if (cell == marks.corner2) {
        drawTile(screen, atlas, layout::copyCornerMarker2, x, y, DrawMode::Xor);
      }
    }
  }
}

}  // namespace brimstack
