// The tile sheet laid out for designers (docs/tile-sheet.png): every tile at twice its size with
// its number below it, one band per Tiles Selector page and a last band for the Monster Selector,
// the tiles the editor draws by number labelled in gold.
#ifndef BRIMSTACK_LEVEL_TOOL_TILE_SHEET_PICTURE_H
#define BRIMSTACK_LEVEL_TOOL_TILE_SHEET_PICTURE_H

#include "drawing/tile_atlas.h"
#include "level_tool/level_render.h"
#include "platform/screen.h"

namespace brimstack {

// True for the tiles the editor draws by their number rather than as a cell's own tile: the
// frame pieces, the border, the copy-corner markers, every Monster Selector tile and every
// object's symbol.
bool tileDrawnByNumber(int n);

// All kRealTiles tiles of the atlas, in the sheet's palette: the text and lines take the entries
// of that palette nearest to their colours, so the picture needs no colours of its own.
LevelPicture drawTileSheetPicture(const TileAtlas& atlas, const Palette& palette);

}  // namespace brimstack

#endif
