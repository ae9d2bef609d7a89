// The four resource bitmaps the editor reads at start-up, drawn by our own code: the tile sheet,
// the two blank button backgrounds and the exit icon. All share resourcePalette().
#ifndef BRIMSTACK_TOOLS_RESOURCE_ART_H
#define BRIMSTACK_TOOLS_RESOURCE_ART_H

#include "tools/art_canvas.h"

namespace brimstack::art {

constexpr int kSheetColumns = 13;
constexpr int kSheetTileRows = 69;
constexpr int kSheetTileCount = kSheetColumns * kSheetTileRows;  // tiles 0..896
constexpr int kSheetWidth = kSheetColumns * Tile::kSize;          // 208
constexpr int kSheetHeight = kSheetTileRows * Tile::kSize;        // 1104

// Tile n of the sheet, named or terrain.
Tile drawSheetTile(int n);
IndexedImage drawTileSheet();

// The paging buttons print their captions at button pixels x 16..31 ("Up") or 8..39 ("Down"),
// y 4..11, white on colour 0; the horizontal button frames that band with a colour-0 plate.
// The vertical one is its upright twin. Both stay within 765 pixels.
IndexedImage drawHorizontalButton();
IndexedImage drawVerticalButton();
// A house with an open door and an arrow leading out, over the word EXIT; 48 x 48.
IndexedImage drawExitIcon();

}  // namespace brimstack::art

#endif
