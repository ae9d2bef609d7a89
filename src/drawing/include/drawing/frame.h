// The square frame of tiles that closes around the Tiles Selector and the map view.
#ifndef BRIMSTACK_DRAWING_FRAME_H
#define BRIMSTACK_DRAWING_FRAME_H

#include "drawing/tile_atlas.h"
#include "platform/screen.h"

namespace brimstack {

// A ring of frame pieces, all opaque, with its top-left corner at (left, top) and edgePieces
// pieces along each side between the corners: the top-left and bottom-left corners, then for
// each k the top, bottom, left and right edge piece k, then the two right-hand corners.
void drawSquareFrame(Screen& screen, const TileAtlas& atlas, int left, int top, int edgePieces);

// The frame's top or bottom row alone, with its left corner at (left, y): the same pixels as the
// square frame draws there.
enum class FrameRow { Top, Bottom };
void drawFrameRow(Screen& screen, const TileAtlas& atlas, int left, int y, int edgePieces,
                  FrameRow which);

// The tile of piece `along` of the frame's top or bottom row: 0 its left corner, 1..edgePieces
// its edge pieces, edgePieces + 1 its right corner. The map view draws its frame with its cells.
constexpr int frameRowPiece(FrameRow which, int along, int edgePieces) {
  const bool top = which == FrameRow::Top;
  if (along == 0) return top ? FramePieces::topLeft : FramePieces::bottomLeft;
  if (along == edgePieces + 1) return top ? FramePieces::topRight : FramePieces::bottomRight;
  return top ? FramePieces::top : FramePieces::bottom;
}

}  // namespace brimstack

#endif
