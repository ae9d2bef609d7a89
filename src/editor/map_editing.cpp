// Painting, inspecting, door linking and block copy and paste on the level grid.
#include "editor/map_editing.h"

#include <algorithm>
#include <string>
#include <utility>

#include "drawing/panels.h"
#include "drawing/screen_layout.h"
#include "drawing/tile_atlas.h"
#include "level/door_code.h"
#include "level/tile_catalogue.h"

namespace brimstack {

// Turns screen positions into level cells and applies the editing actions to them. The handlers
// that use a click get their cell from cellAt, which gives nothing for a position outside the view
// or on a line between cells; the map is redrawn either way. EditorState carries what one action
// leaves for another: inspectCell stores the door that linkDoor rewrites, and the two corners
// bound what copyBlock reads and pasteBlock writes. Each cell is noted in the history before it
// changes.
std::optional<CellHit> cellAt(const EditorState& state, int x, int y) {
  const int dx = x - layout::mapCellOriginX;
  const int dy = y - layout::mapCellOriginY;
  // Must come before the divisions: they round towards zero, so a small negative offset would pass
  // as column or row 0.
  if (dx <= 0 || dy <= 0) return std::nullopt;
  const int column = dx / kTileSize;
  const int row = dy / kTileSize;
  if (column >= layout::viewCols || row >= layout::viewRows) return std::nullopt;
  if (dx % kTileSize == 0 || dy % kTileSize == 0) return std::nullopt;
  CellHit hit;
  hit.cell = {state.ezoneX + column, state.ezoneY + row};
  hit.left = layout::mapCellOriginX + kTileSize * column;
  hit.top = layout::mapCellOriginY + kTileSize * row;
  return hit;
}

// Tiles from kFirstMonsterTile up go to the object plane and leave the tile beneath alone; one
// without a placement code writes nothing.
void writePaint(LevelGrid& grid, int h, int v, int tile) {
  if (tile < kFirstMonsterTile) {
    grid.tilePlane[h][v] = tile;
  } else if (const auto code = placementFor(tile)) {
    grid.objectPlane[h][v] = *code;
  }
}

void paintCell(Editor& editor, int x, int y) {
  EditorState& state = editor.state;
  LevelGrid& grid = editor.grid;
  if (const auto hit = cellAt(state, x, y)) {
    const auto [h, v] = hit->cell;
    state.history.noteCell(grid, h, v);
    writePaint(grid, h, v, state.currentTile);
    if (state.currentTile < kFirstMonsterTile) {
      drawTile(editor.screen(), editor.atlas, state.currentTile, hit->left, hit->top,
               DrawMode::Opaque);
    } else {
      // The cell's own tile goes down first, so it shows through the transparent parts of the
      // object.
      drawTile(editor.screen(), editor.atlas, grid.tilePlane[h][v], hit->left, hit->top,
               DrawMode::Opaque);
      drawTile(editor.screen(), editor.atlas, state.currentTile, hit->left, hit->top,
               DrawMode::Transparent);
    }
  }
  redrawMapView(editor);
}

void inspectCell(Editor& editor, int x, int y) {
  EditorState& state = editor.state;
  if (const auto hit = cellAt(state, x, y)) {
    const auto [h, v] = hit->cell;
    state.currentTile = editor.grid.tilePlane[h][v];
    state.editCell = hit->cell;
    const ObjectCode code = editor.grid.objectPlane[h][v];
    if (isDoorCode(code)) {
      state.doorSelection.exitCell = exitCellOf(code);
      state.doorSelection.doorCell = hit->cell;
    }
  }
  drawCurrentTilePreview(editor.screen(), editor.atlas, state.currentTile);
  redrawMapView(editor);
}

void linkDoor(Editor& editor, int x, int y) {
  EditorState& state = editor.state;
  if (const auto hit = cellAt(state, x, y)) {
    const CellAddress exit = hit->cell;
    DoorSelection& selection = state.doorSelection;
    const CellAddress door = selection.doorCell;
    if (door.h < 1 || door.v < 1) {
      // No door selected yet: the exit lands in cell (0, 0), which belongs to no level and is
      // never saved, so any exit may go there; the exit mark follows it as ever.
      const ObjectCode word = exitWordFor(exit.h, exit.v);
      state.history.noteCell(editor.grid, door.h, door.v);
      editor.grid.objectPlane[door.h][door.v] = word;
      selection.exitCell = exitCellOf(word);
      showAdditionsNotice(editor, "no door selected: right-click one or press Tab");
    } else if (const std::optional<DoorCode> code = doorCodeForExit(exit.h, exit.v)) {
      state.history.noteCell(editor.grid, door.h, door.v);
      editor.grid.objectPlane[door.h][door.v] = *code;
      selection.exitCell = exitCellOf(*code);
      showAdditionsNotice(editor, "door " + cellText(door) + " now leads to " + cellText(exit));
    } else {
      // No door code holds this exit (its code would be no door, or a door to another cell):
      // the door keeps the exit it has, and so does its mark.
      showAdditionsNotice(editor, "exit " + cellText(exit) + " refused: doors reach " +
                                      cellText({kLastDoorExitH, kLastDoorExitV}));
    }
  }
  redrawMapView(editor);
}

void setFirstCorner(Editor& editor, int x, int y) {
  if (const auto hit = cellAt(editor.state, x, y)) editor.state.copyRegion.corner1 = hit->cell;
  redrawMapView(editor);
}

void setSecondCorner(Editor& editor, int x, int y) {
  if (const auto hit = cellAt(editor.state, x, y)) editor.state.copyRegion.corner2 = hit->cell;
  redrawMapView(editor);
}

void copyBlock(Editor& editor, int, int) {
  EditorState& state = editor.state;
  const CellAddress first = state.copyRegion.corner1;
  const CellAddress second = state.copyRegion.corner2;
  // Made on the first copy: pasted before it, the block is all tile 0.
  if (state.copyBuffer.empty()) state.copyBuffer.resize(kPlaneSize);
  // Both loops test their end after the step, so the block always has at least one column and
  // one row, starting at the first corner.
  int v = first.v;
  do {
    int h = first.h;
    do {
      state.copyBuffer[h - first.h][v - first.v] = editor.grid.tilePlane[h][v];
      ++h;
    } while (h <= second.h);
    ++v;
  } while (v <= second.v);
  redrawMapView(editor);
}

void pasteBlock(Editor& editor, int x, int y) {
  EditorState& state = editor.state;
  if (const auto hit = cellAt(state, x, y)) state.editCell = hit->cell;
  const CellAddress first = state.copyRegion.corner1;
  const CellAddress second = state.copyRegion.corner2;
  const int width = std::max(0, second.h - first.h) + 1;
  const int height = std::max(0, second.v - first.v) + 1;
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const int h = state.editCell.h + i;
      const int v = state.editCell.v + j;
      // A block pasted near the planes' far edge loses the cells that would fall beyond them.
      if (!inPlanes(h, v)) continue;
      state.history.noteCell(editor.grid, h, v);
      editor.grid.tilePlane[h][v] = state.copyBuffer.empty() ? 0 : state.copyBuffer[i][j];
    }
  }
  redrawMapView(editor);
}

}  // namespace brimstack
