// The mini-map: the whole level at a few pixels a cell (or a pixel for 2 x 2 cells beyond 128),
// its objects and doors marked, the map view's 20 x 20 cells outlined, and the door links when
// the overlay is on; drawn in the free area below the Monster Selector.
#ifndef BRIMSTACK_DRAWING_MINI_MAP_H
#define BRIMSTACK_DRAWING_MINI_MAP_H

#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/screen_layout.h"
#include "drawing/tile_atlas.h"
#include "level/cell_address.h"
#include "level/level_grid.h"
#include "platform/screen.h"

namespace brimstack {

// The palette entries the mini-map draws in, worked out once from the atlas and the palette:
// each tile number's nearest entry to its mean colour, and the marks'.
struct MiniMapColours {
  std::vector<uint8_t> tile;  // by tile number 0..2176; other numbers are drawn as tile 0
  uint8_t object = 0;         // a cell with a monster, an item or a marker
  uint8_t door = 0;           // a door cell, and the links
  uint8_t viewOutline = 0;    // the map view's cells
};
MiniMapColours miniMapColours(const TileAtlas& atlas, const Palette& palette);

// How the level fits the mini-map: pixelsPerCell pixels a cell up to 128 cells a side, or one
// pixel for cellsPerPixel x cellsPerPixel cells beyond.
struct MiniMapShape {
  int pixelsPerCell = 0;
  int cellsPerPixel = 1;
  int width = 0;  // pixels; 0 for a level of no cells
  int height = 0;
};
MiniMapShape miniMapShape(const LevelGrid& grid);

// What the mini-map shows besides the level.
struct MiniMapMarks {
  int ezoneX = 1;
  int ezoneY = 1;
  bool links = false;
};

// The level's picture without the view and the links, which change with every scroll: the
// editor keeps it until the level changes, so that a scroll only puts it back.
struct MiniMapPicture {
  MiniMapShape shape;
  std::vector<uint8_t> block;      // an image block of shape.width x shape.height
  std::vector<CellAddress> doors;  // every door cell of the level
};
MiniMapPicture miniMapPicture(const LevelGrid& grid, const MiniMapColours& colours);
// Paints again the pixels that show cells first..last (and the whole pixels they fall in) from the
// level as it is now, and their doors: after an edit within those cells. A level whose size
// changed is drawn whole.
void refreshMiniMapCells(MiniMapPicture& picture, const LevelGrid& grid,
                         const MiniMapColours& colours, CellAddress first, CellAddress last);

// Clears the area and draws the mini-map into it: the picture made of this level, then the links
// when asked and the view's outline.
void drawMiniMap(Screen& screen, const LevelGrid& grid, const MiniMapPicture& picture,
                 const MiniMapColours& colours, const MiniMapMarks& marks);
// The same with a picture made now.
void drawMiniMap(Screen& screen, const LevelGrid& grid, const MiniMapColours& colours,
                 const MiniMapMarks& marks);

// The level's cell under (x, y), a point of the mini-map's area: a point beside the picture
// counts as the nearest cell of it. Nothing outside the area or for a level of no cells.
std::optional<CellAddress> miniMapCellAt(const LevelGrid& grid, int x, int y);

}  // namespace brimstack

#endif
