// The square tile frame shared by the Tiles Selector and the map view.
#include "drawing/frame.h"

#include "drawing/screen_layout.h"

namespace brimstack {

void drawSquareFrame(Screen& screen, const TileAtlas& atlas, int left, int top, int edgePieces) {
  const int far = kTileSize * (edgePieces + 1);  // from the near corners to the far ones
  drawTile(screen, atlas, FramePieces::topLeft, left, top, DrawMode::Opaque);
  drawTile(screen, atlas, FramePieces::bottomLeft, left, top + far, DrawMode::Opaque);
  for (int k = 0; k < edgePieces; ++k) {
    const int along = kTileSize + kTileSize * k;
    drawTile(screen, atlas, FramePieces::top, left + along, top, DrawMode::Opaque);
    drawTile(screen, atlas, FramePieces::bottom, left + along, top + far, DrawMode::Opaque);
    drawTile(screen, atlas, FramePieces::left, left, top + along, DrawMode::Opaque);
    drawTile(screen, atlas, FramePieces::right, left + far, top + along, DrawMode::Opaque);
  }
  drawTile(screen, atlas, FramePieces::topRight, left + far, top, DrawMode::Opaque);
  drawTile(screen, atlas, FramePieces::bottomRight, left + far, top + far, DrawMode::Opaque);
}

}  // namespace brimstack
