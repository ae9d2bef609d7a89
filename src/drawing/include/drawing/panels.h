// The two selector panels on the right half of the window: the paged Tiles Selector and the fixed
// Monster Selector, picking the current tile from them, paging, and the current tile's preview.
#ifndef BRIMSTACK_DRAWING_PANELS_H
#define BRIMSTACK_DRAWING_PANELS_H

#include "drawing/tile_atlas.h"
#include "platform/screen.h"

namespace brimstack {

// 13 x 13 tiles from selectorFirst, then the frame over them.
void drawTileSelector(Screen& screen, const TileAtlas& atlas, int selectorFirst);
// 13 x 5 tiles from the first monster tile, then the frame, whose bottom row covers the lowest
// six pixel rows of the last tile row.
void drawMonsterSelector(Screen& screen, const TileAtlas& atlas);
// The current tile at (650, 450), opaque.
void drawCurrentTilePreview(Screen& screen, const TileAtlas& atlas, int currentTile);

// The panels' pointer areas: x 428..647 and y 28..247, or y 288..371 for the Monster Selector.
bool insideTileSelector(int x, int y);
bool insideMonsterSelector(int x, int y);

// A left click at (x, y). Each cell's pick square is its tile shifted one pixel right and down,
// so a click on a tile's top row or left column picks nothing and leaves currentTile alone.
// A click outside the panel does nothing. The Tiles Selector pick draws the preview at once;
// after a Monster Selector pick the main loop's next repaint shows it.
void pickFromTileSelector(Screen& screen, const TileAtlas& atlas, int x, int y, int selectorFirst,
                          int& currentTile);
void pickFromMonsterSelector(int x, int y, int& currentTile);

enum class PageCommand { RowUp = 1, RowDown = 2, PageUp = 3, PageDown = 4 };
// Moves selectorFirst by a row (13) or a page (169) within 0..689 and redraws the selector.
void pageTileSelector(Screen& screen, const TileAtlas& atlas, PageCommand command,
                      int& selectorFirst);

}  // namespace brimstack

#endif
