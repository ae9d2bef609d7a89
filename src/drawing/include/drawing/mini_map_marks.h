// Cells marked on the mini-map over its picture (the matches of a find), in a colour that no
// tile, object or door of the mini-map is drawn in, so that a mark never passes for a cell.
#ifndef BRIMSTACK_DRAWING_MINI_MAP_MARKS_H
#define BRIMSTACK_DRAWING_MINI_MAP_MARKS_H

#include <cstdint>
#include <vector>

#include "drawing/mini_map.h"
#include "level/cell_address.h"
#include "level/level_grid.h"
#include "platform/screen.h"

namespace brimstack {

// The palette entry that none of the colours draws in and whose colour lies farthest from all
// of theirs.
uint8_t miniMapMarkColour(const MiniMapColours& colours, const Palette& palette);
// Paints the pixels that show each cell of the level, in this colour.
void drawMiniMapCellMarks(Screen& screen, const LevelGrid& grid,
                          const std::vector<CellAddress>& cells, uint8_t colour);

}  // namespace brimstack

#endif
