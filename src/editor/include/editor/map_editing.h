// The seven operations that change or examine the level in the map view: paint, inspect, link a
// door, mark the two copy corners, copy and paste. Each takes the poll's pointer position, works
// on the editor's records and ends by redrawing the map view.
#ifndef BRIMSTACK_EDITOR_MAP_EDITING_H
#define BRIMSTACK_EDITOR_MAP_EDITING_H

#include <optional>

#include "editor/editor.h"
#include "level/cell_address.h"

namespace brimstack {

struct CellHit {
  CellAddress cell;
  int left = 0;  // top-left pixel of the cell's image
  int top = 0;
};

// The map cell under the pointer. A cell's hit square leaves out its image's first pixel row and
// column, so the lines x, y = 26 + 16c hit no cell.
std::optional<CellHit> cellAt(const EditorState& state, int x, int y);

// What a left-button paint with this tile writes into cell (h, v): a Tiles Selector tile sets the
// cell's tile; a Monster Selector tile places its object (the eraser clears it, the door tile
// places a new door); a tile that places nothing writes nothing.
void writePaint(LevelGrid& grid, int h, int v, int tile);
void paintCell(Editor& editor, int x, int y);
void inspectCell(Editor& editor, int x, int y);
void linkDoor(Editor& editor, int x, int y);
void setFirstCorner(Editor& editor, int x, int y);
void setSecondCorner(Editor& editor, int x, int y);
void copyBlock(Editor& editor, int x, int y);
void pasteBlock(Editor& editor, int x, int y);

}  // namespace brimstack

#endif
