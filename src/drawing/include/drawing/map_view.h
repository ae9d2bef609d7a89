// The map view: a framed 20 x 20 window onto the level, each cell showing its tile with the
// overlay of its object code, the door overlay, the door-exit marker and the copy-corner markers.
#ifndef BRIMSTACK_DRAWING_MAP_VIEW_H
#define BRIMSTACK_DRAWING_MAP_VIEW_H

#include <span>

#include "drawing/tile_atlas.h"
#include "level/cell_address.h"
#include "level/level_grid.h"
#include "level/tile_catalogue.h"
#include "platform/screen.h"

namespace brimstack {

// What the view shows besides the level: the map cell in its top-left corner and the cells that
// carry markers. Cells of (0, 0), the editor's "not set", never appear in a view.
struct MapViewMarks {
  int ezoneX = 1;
  int ezoneY = 1;
  CellAddress exitCell;  // the selected door's exit
  CellAddress corner1;   // the copy region's corners
  CellAddress corner2;
};

// One map cell at (x, y) as the view draws it: the tile opaque, then the code's overlay, then the
// door overlay for a door code, both transparent so the tile shows through.
void drawMapCell(Screen& screen, const TileAtlas& atlas, int tile, ObjectCode code, int x, int y);

// What a map cell shows: its tile number and its object code, as the planes hold them.
struct MapCellContent {
  int tile = 0;
  ObjectCode code = kNoObject;
};
// Cells in rows of `columns` from (x, y), cell i at (x + 16 (i % columns), y + 16 (i / columns)):
// the same pixels as drawMapCell of each, drawn a row at a time (the level tool's render).
void drawMapCells(Screen& screen, const TileAtlas& atlas, std::span<const MapCellContent> cells,
                  int columns, int x, int y);

// Redraws the whole panel, frame and all 400 cells. Cells beyond the level's size are drawn
// from the planes like any other (after a load they hold 0: tile 0, no object).
void drawMapView(Screen& screen, const TileAtlas& atlas, const LevelGrid& grid,
                 const MapViewMarks& marks);

}  // namespace brimstack

#endif
