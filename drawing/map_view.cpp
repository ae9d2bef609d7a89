// Drawing the map view. It runs on every scroll and every paint, so it draws straight from the
// planes without allocating.
#include "drawing/map_view.h"

#include "drawing/frame.h"
#include "drawing/screen_layout.h"

namespace brimstack {

int overlayTileFor(ObjectCode code) {
  switch (code) {
    case 1: return 859;
    case 2: return 860;
    case 3: return 861;
    case 4: return 863;
    case 5: return 868;
    case 6: return 865;
    case 7: return 864;
    case 8: return 157;
    case 9: return 862;
    case 11: return 866;
    case 12: return 867;
    case 13: return 386;
    case 14: return 872;
    case 15: return 873;
    case 16: return 874;
    case 17: return 875;
    case 18: return 876;
    case 19: return 871;
    case 255: return 858;
    case 32768: return 879;
    case 32769: return 885;
    case 32770: return 886;
    case 32771: return 887;
    case 32772: return 888;
    case 32773: return 889;
    case 32774: return 884;
    default: return -1;
  }
}

void drawMapCell(Screen& screen, const TileAtlas& atlas, int tile, ObjectCode code, int x, int y) {
  drawTile(screen, atlas, tile, x, y, DrawMode::Opaque);
  const int overlay = overlayTileFor(code);
  if (overlay >= 0) drawTile(screen, atlas, overlay, x, y, DrawMode::Transparent);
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
