// Where everything lies in the 800 x 600 window, and the tile numbers the editor draws by name.
// Shared by the drawing code and the editor, so that a panel and its pointer test agree.
#ifndef BRIMSTACK_DRAWING_SCREEN_LAYOUT_H
#define BRIMSTACK_DRAWING_SCREEN_LAYOUT_H

namespace brimstack::layout {

constexpr int screenWidth = 800;
constexpr int screenHeight = 600;

// The vertical divider between the map half and the panel half.
constexpr int dividerX = screenWidth / 2;

// The Tiles Selector: a frame at (410, 10) around 13 x 13 tiles at a 17-pixel pitch.
constexpr int tileSelectorX = screenWidth / 2 + 10;
constexpr int tileSelectorY = 10;
// The Monster Selector: the same columns, 5 rows, starting at this tile number. Tiles from
// firstMonsterTile up place object codes rather than paint tiles.
constexpr int monsterSelectorX = 410;
constexpr int monsterSelectorY = 270;
constexpr int firstMonsterTile = 858;

// The map view: a one-tile frame at (10, 10) around viewCols x viewRows cells of 16 pixels.
constexpr int mapViewX = 10;
constexpr int mapViewY = 10;
constexpr int viewCols = 20;
constexpr int viewRows = 20;

// The paging buttons (49 x 17 images) and the exit icon.
constexpr int upButtonX = 680;
constexpr int upButtonY = 100;
constexpr int downButtonX = 680;
constexpr int downButtonY = 250;
constexpr int exitIconX = 700;
constexpr int exitIconY = 500;

// The map view's first cell lies inside its 16-pixel frame; the selector grids are counted from
// one pixel above and left of their first tile.
constexpr int mapCellOriginX = mapViewX + 16;
constexpr int mapCellOriginY = mapViewY + 16;
constexpr int tileCellOriginX = tileSelectorX + 17;
constexpr int tileCellOriginY = tileSelectorY + 17;
constexpr int monsterCellOriginX = monsterSelectorX + 17;
constexpr int monsterCellOriginY = monsterSelectorY + 17;

// The current tile's preview.
constexpr int currentTilePreviewX = 650;
constexpr int currentTilePreviewY = 450;

// Selector grids.
constexpr int selectorColumns = 13;
constexpr int tileSelectorRows = 13;
constexpr int monsterSelectorRows = 5;
constexpr int selectorPitch = 17;
constexpr int tileSelectorTiles = selectorColumns * tileSelectorRows;  // 169
// The Tiles Selector's last page starts here and ends just below the monster tiles.
constexpr int selectorFirstLimit = firstMonsterTile - tileSelectorTiles;  // 689

// The eight frame pieces, a 3 x 3 block of the sheet without its centre.
struct FramePieces {
  static constexpr int topLeft = 82;
  static constexpr int top = 83;
  static constexpr int topRight = 84;
  static constexpr int left = 95;
  static constexpr int right = 97;
  static constexpr int bottomLeft = 108;
  static constexpr int bottom = 109;
  static constexpr int bottomRight = 110;
};

// Named tiles of the Monster Selector and the map view's markers.
constexpr int eraserTile = 877;          // clears a cell's object code
constexpr int doorOverlayTile = 878;     // over every door cell; placing it makes a door
constexpr int doorExitMarkerTile = 890;  // over the selected door's exit cell
constexpr int copyCornerMarker1 = 695;   // XORed over the copy region's first corner
constexpr int copyCornerMarker2 = 709;   // XORed over its second corner

}  // namespace brimstack::layout

#endif
