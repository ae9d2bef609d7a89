// Drawing, picking and paging of the selector panels.
#include "drawing/panels.h"

#include <algorithm>

#include "drawing/frame.h"
#include "drawing/screen_layout.h"

namespace brimstack {

namespace {

using layout::selectorColumns;
using layout::selectorPitch;

// The Tiles Selector's frame has 14 edge pieces along each side; the Monster Selector's is as
// wide but has only six down each side.
constexpr int kTileFrameEdges = 14;
constexpr int kMonsterFrameSideEdges = 6;

// The cell in column c and row r has its tile's top-left pixel one pixel in from the grid origin.
void drawSelectorTiles(Screen& screen, const TileAtlas& atlas, int originX, int originY,
                       int firstTile, int rows) {
  int tile = firstTile;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < selectorColumns; ++c) {
      drawTile(screen, atlas, tile, originX + 1 + selectorPitch * c,
               originY + 1 + selectorPitch * r, DrawMode::Opaque);
      ++tile;
    }
  }
}

// Tests the cells in drawing order; the pick square of a cell at (X, Y) is X < x < X + 17 and
// Y < y < Y + 17. Returns the picked tile number, or -1 for none.
int pickedTile(int originX, int originY, int firstTile, int rows, int x, int y) {
  int tile = firstTile;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < selectorColumns; ++c) {
      const int cellX = originX + 1 + selectorPitch * c;
      const int cellY = originY + 1 + selectorPitch * r;
      if (cellX < x && x < cellX + selectorPitch && cellY < y && y < cellY + selectorPitch) {
        return tile;
      }
      ++tile;
    }
  }
  return -1;
}

}  // namespace

void drawTileSelector(Screen& screen, const TileAtlas& atlas, int selectorFirst) {
  drawSelectorTiles(screen, atlas, layout::tileCellOriginX, layout::tileCellOriginY, selectorFirst,
                    layout::tileSelectorRows);
  drawSquareFrame(screen, atlas, layout::tileSelectorX, layout::tileSelectorY, kTileFrameEdges);
}

void drawMonsterSelector(Screen& screen, const TileAtlas& atlas) {
  drawSelectorTiles(screen, atlas, layout::monsterCellOriginX, layout::monsterCellOriginY,
                    kFirstMonsterTile, layout::monsterSelectorRows);
  // The frame is as wide as the Tiles Selector's but only six edge pieces high, so its bottom
  // row overlaps the last tile row and the bottom corners sit on the last side pieces; the
  // corners come last so that they win.
  const int left = layout::monsterSelectorX;
  const int top = layout::monsterSelectorY;
  const int right = left + kTileSize * (kTileFrameEdges + 1);   // 650
  const int bottom = top + kTileSize * kMonsterFrameSideEdges;  // 366
  for (int k = 0; k < kTileFrameEdges; ++k) {
    const int x = left + kTileSize + kTileSize * k;
    drawTile(screen, atlas, FramePieces::top, x, top, DrawMode::Opaque);
    drawTile(screen, atlas, FramePieces::bottom, x, bottom, DrawMode::Opaque);
  }
  for (int k = 0; k < kMonsterFrameSideEdges; ++k) {
    const int y = top + kTileSize + kTileSize * k;
    drawTile(screen, atlas, FramePieces::left, left, y, DrawMode::Opaque);
    drawTile(screen, atlas, FramePieces::right, right, y, DrawMode::Opaque);
  }
  drawTile(screen, atlas, FramePieces::topRight, right, top, DrawMode::Opaque);
  drawTile(screen, atlas, FramePieces::topLeft, left, top, DrawMode::Opaque);
  drawTile(screen, atlas, FramePieces::bottomRight, right, bottom, DrawMode::Opaque);
  drawTile(screen, atlas, FramePieces::bottomLeft, left, bottom, DrawMode::Opaque);
}

void drawCurrentTilePreview(Screen& screen, const TileAtlas& atlas, int currentTile) {
  drawTile(screen, atlas, currentTile, layout::currentTilePreviewX, layout::currentTilePreviewY,
           DrawMode::Opaque);
}

bool insideTileSelector(int x, int y) { return layout::tileSelectorArea.contains(x, y); }

bool insideMonsterSelector(int x, int y) { return layout::monsterSelectorArea.contains(x, y); }

void pickFromTileSelector(Screen& screen, const TileAtlas& atlas, int x, int y, int selectorFirst,
                          int& currentTile) {
  if (!insideTileSelector(x, y)) return;
  const int tile = pickedTile(layout::tileCellOriginX, layout::tileCellOriginY, selectorFirst,
                              layout::tileSelectorRows, x, y);
  if (tile >= 0) currentTile = tile;
  drawCurrentTilePreview(screen, atlas, currentTile);
}

void pickFromMonsterSelector(int x, int y, int& currentTile) {
  if (!insideMonsterSelector(x, y)) return;
  const int tile = pickedTile(layout::monsterCellOriginX, layout::monsterCellOriginY,
                              kFirstMonsterTile, layout::monsterSelectorRows, x, y);
  if (tile >= 0) currentTile = tile;
}

void pageTileSelector(Screen& screen, const TileAtlas& atlas, PageCommand command,
                      int& selectorFirst) {
  int step = 0;
  switch (command) {
    case PageCommand::RowUp:
      step = -selectorColumns;
      break;
    case PageCommand::RowDown:
      step = selectorColumns;
      break;
    case PageCommand::PageUp:
      step = -layout::tileSelectorTiles;
      break;
    case PageCommand::PageDown:
      step = layout::tileSelectorTiles;
      break;
  }
  // Always within 0..selectorFirstLimit, so one clamp stops each direction at its end.
  selectorFirst = std::clamp(selectorFirst + step, 0, layout::selectorFirstLimit);
  drawTileSelector(screen, atlas, selectorFirst);
}

}  // namespace brimstack
