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

// The catalogue's symbols as two tables, codes 0..255 and the item codes, so that every cell of a
// redraw finds its overlay with one load instead of a search.
struct OverlayTables {
  std::array<int16_t, 256> small{};
  std::array<int16_t, kLastItemCode - kFirstItemCode + 1> items{};
};

constexpr OverlayTables makeOverlayTables() {
  OverlayTables tables;
  tables.small.fill(-1);
  tables.items.fill(-1);
  for (const auto& [code, tile] : kObjectSymbols) {
    if (code < 256) {
      tables.small[code] = static_cast<int16_t>(tile);
    } else {
      tables.items[code - kFirstItemCode] = static_cast<int16_t>(tile);
    }
  }
  return tables;
}

constexpr OverlayTables kOverlayTables = makeOverlayTables();

int overlayTile(ObjectCode code) {
  if (code >= 0 && code < 256) return kOverlayTables.small[code];
  if (code >= kFirstItemCode && code <= kLastItemCode) {
    return kOverlayTables.items[code - kFirstItemCode];
  }
  return -1;
}

}  // namespace

void drawMapCell(Screen& screen, const TileAtlas& atlas, int tile, ObjectCode code, int x, int y) {
  const int overlay = overlayTile(code);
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
    drawTile(screen, atlas, kDoorOverlayTile, x, y, DrawMode::Transparent);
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
        drawTile(screen, atlas, kDoorExitMarkerTile, x, y, DrawMode::Transparent);
      }
      if (cell == marks.corner1) {
        drawTile(screen, atlas, kCopyCornerMarker1, x, y, DrawMode::Xor);
      }
      if (cell == marks.corner2) {
        drawTile(screen, atlas, kCopyCornerMarker2, x, y, DrawMode::Xor);
      }
    }
  }
}

}  // namespace brimstack
