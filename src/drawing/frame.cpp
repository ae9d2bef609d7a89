// The square tile frame shared by the Tiles Selector and the map view.
#include "drawing/frame.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "drawing/screen_layout.h"

namespace brimstack {

void drawSquareFrame(Screen& screen, const TileAtlas& atlas, int left, int top, int edgePieces) {
  const int far = kTileSize * (edgePieces + 1);  // from the near corners to the far ones
  drawFrameRow(screen, atlas, left, top, edgePieces, FrameRow::Top);
  for (int k = 0; k < edgePieces; ++k) {
    const int along = kTileSize + kTileSize * k;
    drawTile(screen, atlas, FramePieces::left, left, top + along, DrawMode::Opaque);
    drawTile(screen, atlas, FramePieces::right, left + far, top + along, DrawMode::Opaque);
  }
  drawFrameRow(screen, atlas, left, top + far, edgePieces, FrameRow::Bottom);
}

void drawFrameRow(Screen& screen, const TileAtlas& atlas, int left, int y, int edgePieces,
                  FrameRow which) {
  assert(edgePieces >= 0 && "a frame has its two corners and no fewer edge pieces than none");
  // The row in pieces of a window's width, without allocating.
  std::array<TileCell, kScreenWidth / kTileSize> pieces;
  const int count = edgePieces + 2;
  for (int first = 0; first < count; first += static_cast<int>(pieces.size())) {
    const int inPiece = std::min(count - first, static_cast<int>(pieces.size()));
    for (int k = 0; k < inPiece; ++k) {
      pieces[static_cast<size_t>(k)].tile =
          tileImage(atlas, frameRowPiece(which, first + k, edgePieces));
    }
    screen.putTiles(left + kTileSize * first, y, inPiece,
                    std::span(pieces).first(static_cast<size_t>(inPiece)));
  }
}

}  // namespace brimstack
