// The fill tools: Ctrl+B fills the block between the copy corners with the current tile, Ctrl+F
// floods the area of one tile under the pointer with it; each cell as a left-button paint of it
// would write it, each press one undo step, what it did told on the additions' notice row.
#ifndef BRIMSTACK_EDITOR_FILL_TOOLS_H
#define BRIMSTACK_EDITOR_FILL_TOOLS_H

#include <cstdint>
#include <optional>
#include <vector>

#include "editor/editor.h"

namespace brimstack {

// With the pointer at (x, y) over the map view: paints every cell of the level inside the block
// whose corners are the copy corners (in either order). Elsewhere, nothing.
void fillBlock(Editor& editor, int x, int y);

// With the pointer at (x, y) over a cell of the level: paints every cell of the level inside the
// block between the copy corners that holds the same tile as that cell (Ctrl+Shift+F: one tile
// replaced by another over a region, connected or not). Elsewhere, nothing.
void replaceInBlock(Editor& editor, int x, int y);

// With the pointer at (x, y) over a cell of the level: paints every cell of the level connected
// to it (up, down, left, right) through cells holding the same tile. Elsewhere, nothing. Never
// recurses: a whole 256 x 256 level floods through a list of its own.
void floodArea(Editor& editor, int x, int y);

// The cells a flood from (h, v) reaches in grid, as runs down the columns; none when (h, v) is
// not a cell of the level. Works in `work`, which it leaves sized for the next flood.
std::vector<ColumnSpan> floodedSpans(const LevelGrid& grid, int h, int v, FloodWork& work);
// Paints the tile into every cell of the runs as a stroke of the left button would, noting them in
// the history's open step first; the number of cells that changed. `tileHeld`, when given, is the
// tile every cell of the runs holds (a flood's).
long paintSpans(LevelGrid& grid, EditHistory& history, int tile,
                const std::vector<ColumnSpan>& spans,
                std::optional<int32_t> tileHeld = std::nullopt);

}  // namespace brimstack

#endif
