// Where everything lies in the 800 x 600 window, each place under one name, and the pointer
// areas computed from the same numbers, so that a panel and its pointer test always agree. Used
// by the drawing code and the editor; the tile numbers drawn by name are in level/tile_catalogue.h.
#ifndef BRIMSTACK_DRAWING_SCREEN_LAYOUT_H
#define BRIMSTACK_DRAWING_SCREEN_LAYOUT_H

#include "level/tile_catalogue.h"
#include "platform/screen.h"

namespace brimstack::layout {

// The vertical divider between the map half and the panel half.
constexpr int dividerX = kScreenWidth / 2;

// Selector grids: 13 columns of tiles at a 17-pixel pitch, counted from one pixel above and left
// of their first tile.
constexpr int selectorColumns = 13;
constexpr int tileSelectorRows = 13;
constexpr int monsterSelectorRows = 5;
constexpr int selectorPitch = 17;
constexpr int tileSelectorTiles = selectorColumns * tileSelectorRows;  // 169
// The Tiles Selector's last page starts here and ends just below the monster tiles.
constexpr int selectorFirstLimit = kFirstMonsterTile - tileSelectorTiles;  // 689

// The Tiles Selector: a frame at (410, 10) around 13 x 13 tiles.
constexpr int tileSelectorX = dividerX + 10;
constexpr int tileSelectorY = 10;
// The Monster Selector: the same columns, 5 rows, starting at kFirstMonsterTile.
constexpr int monsterSelectorX = tileSelectorX;
constexpr int monsterSelectorY = 270;
constexpr int tileCellOriginX = tileSelectorX + selectorPitch;
constexpr int tileCellOriginY = tileSelectorY + selectorPitch;
constexpr int monsterCellOriginX = monsterSelectorX + selectorPitch;
constexpr int monsterCellOriginY = monsterSelectorY + selectorPitch;

// The map view: a one-tile frame at (10, 10) around viewCols x viewRows cells of one tile each.
constexpr int mapViewX = 10;
constexpr int mapViewY = 10;
constexpr int viewCols = 20;
constexpr int viewRows = 20;
constexpr int mapCellOriginX = mapViewX + kTileSize;
constexpr int mapCellOriginY = mapViewY + kTileSize;

// The paging buttons (49 x 17 images) and the exit icon (50 x 50).
constexpr int buttonWidth = 49;
constexpr int buttonHeight = 17;
constexpr int upButtonX = 680;
constexpr int upButtonY = 100;
constexpr int downButtonX = 680;
constexpr int downButtonY = 250;
constexpr int exitIconX = 700;
constexpr int exitIconY = 500;
constexpr int exitIconSize = 50;

// The current tile's preview.
constexpr int currentTilePreviewX = 650;
constexpr int currentTilePreviewY = 450;

// The mini-map's area, edges included (nothing else draws there), and where its picture of at
// most 128 x 128 pixels starts.
constexpr int miniMapAreaLeft = 405;
constexpr int miniMapAreaTop = 452;
constexpr int miniMapAreaRight = 639;
constexpr int miniMapAreaBottom = 599;
constexpr int miniMapX = 410;
constexpr int miniMapY = 460;
constexpr int miniMapMaxPixels = 128;
static_assert(miniMapX + miniMapMaxPixels - 1 <= miniMapAreaRight &&
              miniMapY + miniMapMaxPixels - 1 <= miniMapAreaBottom);
static_assert(miniMapAreaRight < currentTilePreviewX, "the current tile's preview stays clear");

// A pointer area: the pixels strictly between its edges, as every area of the window is tested.
struct Area {
  int left;
  int top;
  int right;
  int bottom;
  constexpr bool contains(int x, int y) const {
    return x > left && x < right && y > top && y < bottom;
  }
};

// The paging buttons and the exit icon: their images' pixels within the outermost row and column.
constexpr Area upButtonArea{upButtonX, upButtonY, upButtonX + buttonWidth - 1,
                            upButtonY + buttonHeight - 1};
constexpr Area downButtonArea{downButtonX, downButtonY, downButtonX + buttonWidth - 1,
                              downButtonY + buttonHeight - 1};
constexpr Area exitIconArea{exitIconX, exitIconY, exitIconX + exitIconSize,
                            exitIconY + exitIconSize};
// The map view's cells, inside its frame.
constexpr Area mapCellsArea{mapCellOriginX, mapCellOriginY, mapCellOriginX + kTileSize* viewCols,
                            mapCellOriginY + kTileSize* viewRows};
// The selectors' tiles: their grid of pick squares.
constexpr Area tileSelectorArea{tileCellOriginX, tileCellOriginY,
                                tileCellOriginX + selectorPitch* selectorColumns,
                                tileCellOriginY + selectorPitch* tileSelectorRows};
constexpr Area monsterSelectorArea{monsterCellOriginX, monsterCellOriginY,
                                   monsterCellOriginX + selectorPitch* selectorColumns,
                                   monsterCellOriginY + selectorPitch* monsterSelectorRows};

// The numbers these areas had when they were written out by hand.
static_assert(upButtonArea.right == 728 && upButtonArea.bottom == 116);
static_assert(mapCellsArea.left == 26 && mapCellsArea.right == 346);
static_assert(tileSelectorArea.left == 427 && tileSelectorArea.right == 648 &&
              tileSelectorArea.bottom == 248);
static_assert(monsterSelectorArea.top == 287 && monsterSelectorArea.bottom == 372);

}  // namespace brimstack::layout

#endif
